#pragma once
// One connected program: its socket, its unread request bytes, its subscription and its waits. Writing to it
// never waits: output queues in the socket, and a client that lets too much pile up is cut off.
#include "control/linereader.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QObject>

#include <cstdint>
#include <functional>
#include <set>

namespace control {

class ControlClient final : public QObject {
    Q_OBJECT
public:
    // Takes the socket over; lines are handed to onLine, and onGone runs once the socket has closed.
    ControlClient(QLocalSocket* socket, std::function<void(ControlClient&, const ReadLine&)> onLine,
                  std::function<void(ControlClient&)> onGone);

    // Queues one JSON line; false when the client has just been cut off for not reading.
    bool send(const QJsonObject& message);
    bool connected() const { return socket_->state() == QLocalSocket::ConnectedState; }

    // Lines (bit n for line n) whose changes the client receives; 0 when it has not subscribed.
    uint32_t subscribedLines = 0;
    // The wait_status timers armed for this client, cancelled when it goes.
    std::set<uint32_t> waitTimers;

private:
    void readAvailable();

    QLocalSocket* socket_;
    LineReader reader_;
    std::function<void(ControlClient&, const ReadLine&)> onLine_;
    std::function<void(ControlClient&)> onGone_;
    bool gone_ = false;
};

} // namespace control
