#pragma once
// The control server: a local socket (same user only) where other programs drive the port with JSON lines.
// The window and `lptrun --serve` each make one over their target and timers:
//     control::ControlServer server(target, timers);
// It listens at once (or stays off, as KELVO_LPT_CONTROL says), never waits on a client, and removes its
// socket when it goes. It must go before the target and the timers.
#include "control/client.h"
#include "control/commands.h"
#include "control/controltarget.h"
#include "control/lineevents.h"
#include "control/socketpath.h"
#include "platform/timers.h"

#include <QLocalServer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace control {

class ControlServer final : public QObject {
    Q_OBJECT
public:
    ControlServer(ControlTarget& target, platform::MultimediaTimers& timers, const SocketPlace& place = socketPlace());
    ~ControlServer() override;

    bool listening() const { return server_.isListening(); }
    // Where it serves; empty when it is off or could not listen.
    QString path() const { return listening() ? path_ : QString(); }
    // Why it does not serve, as said on standard error; empty when it serves or was turned off.
    const QString& error() const { return error_; }
    int clientCount() const { return int(clients_.size()); }

private:
    void listen(const SocketPlace& place);
    void accept();
    void admit(QLocalSocket* socket);
    // One failure line to a connection that may not stay, then closed.
    void turnAway(QLocalSocket* socket, const QString& errorCode, const QString& message);
    void handleLine(ControlClient& client, const ReadLine& line);
    void drop(ControlClient& client);
    void deliverEvents();

    ControlTarget& target_;
    LineEvents events_;
    Commands commands_;
    QLocalServer server_;
    QTimer eventFlush_; // hands out line changes made outside any request (a run, the generator)
    // Children of the server, deleted once their socket has closed.
    std::vector<ControlClient*> clients_;
    QString path_;
    QString error_;
};

} // namespace control
