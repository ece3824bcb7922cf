/*
 * Talks to the control server over its real socket by turning the Qt event loop. pumpUntil is the
 * base: connecting, next() and reply() wait on it, and a real-time guard ends a wait that would
 * hang. Bytes gather in a client's buffer, takeLine cuts whole lines from it, and reply() queues
 * the events it passes so that next() and received() hand them out first, in order. The fixture
 * builds the session, then the target over it, then the server over that. Nothing here advances
 * the virtual clock, so scripts move only when a test says so.
 */
#include "serverfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>

namespace {

// Long enough for any reply on a loaded machine; only a hang reaches it.
constexpr int kGuardMs = 10000;

} // namespace

bool pumpUntil(const std::function<bool()>& done)
{
    QDeadlineTimer guard(kGuardMs);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pumpPending()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

TestClient::TestClient(const QString& path)
{
    socket_.connectToServer(path);
    pumpUntil([this] { return socket_.state() != QLocalSocket::ConnectingState; });
}

void TestClient::send(const QByteArray& line)
{
    socket_.write(line + '\n');
    socket_.flush();
}

// A line without its newline stays in the buffer for a later call. Text that is not a JSON object
// still counts as a line and gives an empty object.
bool TestClient::takeLine(QJsonObject& line)
{
    buffer_.append(socket_.readAll());
    const qsizetype newline = buffer_.indexOf('\n');
    if (newline < 0)
        return false;
    line = QJsonDocument::fromJson(buffer_.left(newline)).object();
    buffer_.remove(0, newline + 1);
    return true;
}

QJsonObject TestClient::next()
{
    if (!events_.empty()) {
        QJsonObject line = events_.front();
        events_.pop_front();
        return line;
    }
    QJsonObject line;
    // takeLine is tried before the state, so a line sent just before the server closed is still
    // delivered.
    pumpUntil([&] { return takeLine(line) || socket_.state() == QLocalSocket::UnconnectedState; });
    return line;
}

QJsonObject TestClient::reply()
{
    for (;;) {
        QJsonObject line;
        if (!pumpUntil([&] { return takeLine(line) || socket_.state() == QLocalSocket::UnconnectedState; }) ||
            line.isEmpty())
            return line;
        if (!line.contains(QStringLiteral("event")))
            return line;
        events_.push_back(line);
    }
}

std::vector<QJsonObject> TestClient::received()
{
    pumpPending();
    std::vector<QJsonObject> lines(events_.begin(), events_.end());
    events_.clear();
    QJsonObject line;
    while (takeLine(line))
        lines.push_back(line);
    return lines;
}

ServerFixture::ServerFixture()
{
    session = std::make_unique<Session>(failing, SessionTimers{clock, clock, clock}, script, lamps, state, host);
    control::RunOwner owner{[this] { pressRun(); }, [this] { session->endRun(); }};
    target = std::make_unique<control::SessionTarget>(*session, script, owner, QStringLiteral("virtual"));
    socketPath = folder.filePath(QStringLiteral("control"));
    control::SocketPlace place;
    place.path = socketPath;
    server = std::make_unique<control::ControlServer>(*target, clock, place);
}

ServerFixture::~ServerFixture()
{
    // The server goes first, while the target, session and clock it uses still exist, and the loop
    // is turned so that what its closing left pending runs before they go.
    server.reset();
    pumpPending();
}

std::unique_ptr<TestClient> ServerFixture::connect()
{
    // Waits for the server's count to rise, not just for the socket to connect. A client that is
    // turned away would leave this waiting until the guard runs out.
    const int before = server->clientCount();
    auto client = std::make_unique<TestClient>(socketPath);
    pumpUntil([&] { return server->clientCount() > before; });
    return client;
}

QJsonObject ServerFixture::ask(TestClient& client, const QByteArray& line)
{
    client.send(line);
    return client.reply();
}

void ServerFixture::load(const std::vector<std::pair<QString, QString>>& rows)
{
    script.rows = {};
    for (const auto& [command, par1] : rows)
        script.rows.push_back({command, par1, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), {}});
}

void ServerFixture::pressRun()
{
    session->startRun();
}
