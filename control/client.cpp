/*
 * Turns what a local socket receives into lines for onLine_ and writes JSON objects back, one to a
 * line. A client that leaves too much unread is aborted in send, and the close reaches the owner
 * through onGone_.
 */
#include "control/client.h"

#include "control/say.h"

#include <QJsonDocument>

namespace control {

ControlClient::ControlClient(QLocalSocket* socket, std::function<void(ControlClient&, const ReadLine&)> onLine,
                             std::function<void(ControlClient&)> onGone)
    : socket_(socket), onLine_(std::move(onLine)), onGone_(std::move(onGone))
{
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &ControlClient::readAvailable);
    connect(socket_, &QLocalSocket::disconnected, this, [this] {
        // The flag keeps onGone_ to one call, even if the socket signals disconnected again.
        if (!gone_) {
            gone_ = true;
            onGone_(*this);
        }
    });
}

void ControlClient::readAvailable()
{
    reader_.append(socket_->readAll());
    // A line's handler may close the socket; what it sent before is still written.
    while (connected()) {
        const std::optional<ReadLine> line = reader_.next();
        if (!line)
            break;
        onLine_(*this, *line);
    }
}

bool ControlClient::send(const QJsonObject& message)
{
    if (!connected())
        return false;
    socket_->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    // The check follows the write, so the message that crosses the limit is dropped with the rest
    // of the queue.
    if (socket_->bytesToWrite() <= kMaxUnsentBytes)
        return true;
    say(QStringLiteral("a control client left over %1 bytes unread; disconnected it").arg(kMaxUnsentBytes));
    socket_->abort();
    return false;
}

} // namespace control
