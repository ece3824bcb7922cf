/*
 * Serves a local socket: admits connections of the same user up to a limit, hands each request
 * line to commands_, and sends line changes to the clients subscribed to them. Changes gather in
 * events_ and go out through deliverEvents, called by a zero-interval timer or by commands_. The
 * list clients_ ties these together: admit adds to it, drop takes away, and deliverEvents walks a
 * copy.
 */
#include "control/server.h"

#include "control/peeruid.h"
#include "control/say.h"
#include "port/portlines.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace control {
namespace {

QJsonObject failureLine(const QString& errorCode, const QString& message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), errorCode}, {QStringLiteral("message"), message}};
}

} // namespace

ControlServer::ControlServer(ControlTarget& target, platform::MultimediaTimers& timers, const SocketPlace& place)
    : target_(target),
      events_(timers,
              [this] {
                  // Changes noted while the timer is pending share one delivery: three before the
                  // event loop turns give one deliverEvents call.
                  if (!eventFlush_.isActive())
                      eventFlush_.start();
              }),
      commands_(target, timers, events_, [this] { deliverEvents(); })
{
    // Registered only here, once every member exists: the callback in events_ uses eventFlush_,
    // which is declared, and so built, after it.
    target_.addObserver(events_);
    eventFlush_.setSingleShot(true);
    eventFlush_.setInterval(0);
    connect(&eventFlush_, &QTimer::timeout, this, &ControlServer::deliverEvents);
    connect(&server_, &QLocalServer::newConnection, this, &ControlServer::accept);
    listen(place);
}

ControlServer::~ControlServer()
{
    // The target outlives the server, so it must let go of events_ before that member is
    // destroyed.
    target_.removeObserver(events_);
    // The clients are child objects, deleted by the QObject base after commands_ is gone, so
    // commands_ has to forget them now.
    for (const auto& client : clients_)
        commands_.forget(*client);
    server_.close();
    // path_ is set only after a successful listen, so a path this server never held is not
    // removed.
    if (!path_.isEmpty())
        QFile::remove(path_);
}

void ControlServer::listen(const SocketPlace& place)
{
    if (place.off)
        return;
    error_ = place.error;
    // An error found while choosing the place skips the claim. That error, a failed claim and a
    // failed listen all end in the one message at the bottom.
    const QString path = error_.isEmpty() ? claimSocketPath(place, error_) : QString();
    if (!path.isEmpty() && path != place.path)
        say(QStringLiteral("another window serves at %1; this one serves at %2").arg(place.path, path));
    if (!path.isEmpty()) {
        // The folder keeps others out and the peer check refuses them; the socket's own mode says the same.
        if (server_.listen(path)) {
            path_ = path;
            ::chmod(QFile::encodeName(path).constData(), 0600);
        } else {
            error_ = QStringLiteral("cannot listen at %1: %2").arg(path, server_.errorString());
        }
    }
    if (!error_.isEmpty())
        say(QStringLiteral("no control socket: %1").arg(error_));
}

void ControlServer::accept()
{
    // Several connections may be waiting by the time this runs, so it takes them until none is
    // left.
    while (QLocalSocket* socket = server_.nextPendingConnection())
        admit(socket);
}

void ControlServer::admit(QLocalSocket* socket)
{
    const std::optional<uid_t> uid = peerUid(int(socket->socketDescriptor()));
    // A peer whose user cannot be found out is refused like a stranger. This comes before the
    // limit, so strangers are told nothing about the number of clients.
    if (!uid || *uid != ::geteuid()) {
        turnAway(socket, code::kRefused, QStringLiteral("only the user running the program may connect"));
        return;
    }
    if (clients_.size() >= size_t(kMaxClients)) {
        turnAway(socket, code::kBusy, QStringLiteral("%1 clients are connected already").arg(kMaxClients));
        return;
    }
    auto* client = new ControlClient(
        socket, [this](ControlClient& from, const ReadLine& line) { handleLine(from, line); },
        [this](ControlClient& gone) { drop(gone); });
    client->setParent(this);
    clients_.push_back(client);
}

void ControlServer::turnAway(QLocalSocket* socket, const QString& errorCode, const QString& message)
{
    socket->setParent(this);
    // The socket never enters clients_, so it has to delete itself. The connection is made before
    // disconnectFromServer, which may close at once when nothing is left to write, and otherwise
    // sends the pending line first.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(QJsonDocument(failureLine(errorCode, message)).toJson(QJsonDocument::Compact) + '\n');
    socket->disconnectFromServer();
}

void ControlServer::handleLine(ControlClient& client, const ReadLine& line)
{
    if (line.tooLong) {
        // The overlong text is not parsed. Its failure travels as an otherwise empty Request, so
        // it is handled on the same path as other failures.
        const Failure tooLong{code::kTooLong,
                              QStringLiteral("a request line is over %1 bytes; the rest of it was dropped").arg(kMaxLineBytes)};
        commands_.handle(client, Request{{}, {}, {}, tooLong});
        return;
    }
    commands_.handle(client, readRequest(line.text));
}

void ControlServer::drop(ControlClient& client)
{
    commands_.forget(client);
    clients_.erase(std::remove(clients_.begin(), clients_.end(), &client), clients_.end());
    // The client itself calls drop through its callback, so it may still be on the call stack;
    // deletion waits for the event loop.
    client.deleteLater();
}

void ControlServer::deliverEvents()
{
    // The timer and commands_ both lead here, so one may find that the other has already taken the
    // changes.
    if (!events_.hasChanges())
        return;
    const std::vector<LineChange> changes = events_.takeChanges();
    // A client cut off on the way leaves the list at once; the copy keeps the walk whole.
    const std::vector<ControlClient*> clients = clients_;
    for (ControlClient* client : clients) {
        if (client->subscribedLines == 0)
            continue;
        for (const LineChange& change : changes) {
            for (int line = 0; line < portlines::kCount; ++line) {
                if (!portlines::level(client->subscribedLines, line) || !change.changed(line))
                    continue;
                const QJsonObject event{{QStringLiteral("event"), QStringLiteral("line")},
                                        {QStringLiteral("name"), QLatin1String(portlines::kLines[size_t(line)].name)},
                                        {QStringLiteral("level"), int(pinLevel(change.after, line))},
                                        {QStringLiteral("t_ns"), qint64(change.tNs)}};
                if (!client->send(event))
                    break;
            }
        }
    }
}

} // namespace control
