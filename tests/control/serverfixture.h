#pragma once
// A control server over a session on the virtual clock and an in-memory port, with clients that talk to it
// through the real socket. Replies are read by turning the event loop; the clock moves only when told.
#include "control/server.h"
#include "control/sessiontarget.h"
#include "exec/session.h"
#include "files/scriptfile.h"
#include "platform/errors.h"
#include "platform/virtualclock.h"
#include "port/recordingdriver.h"
#include "tests/port/portfixture.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

// A port that fails on demand, as a state file refused or a port unplugged does.
class FailingDriver final : public PortDriver {
public:
    explicit FailingDriver(PortDriver& port) : port_(port) {}
    void Out32(uint16_t address, uint16_t value) override
    {
        failIfBroken();
        port_.Out32(address, value);
    }
    uint16_t Inp32(uint16_t address) override
    {
        failIfBroken();
        return port_.Inp32(address);
    }
    bool broken = false;

private:
    void failIfBroken() const
    {
        if (broken)
            throw platform::Exception(QStringLiteral("the simulated port's state file was refused"));
    }
    PortDriver& port_;
};

class TestClient {
public:
    explicit TestClient(const QString& path);
    bool connected() const { return socket_.state() == QLocalSocket::ConnectedState; }
    void send(const QByteArray& line);
    // The next line the server sent, waiting for it; an empty object once the connection has closed.
    QJsonObject next();
    // The next reply, skipping events.
    QJsonObject reply();
    // Lines already here, without waiting.
    std::vector<QJsonObject> received();
    void disconnect() { socket_.disconnectFromServer(); }

private:
    bool takeLine(QJsonObject& line);
    QLocalSocket socket_;
    QByteArray buffer_;
    std::deque<QJsonObject> events_;
};

// Turns the event loop until done() or the guard runs out (a test that would hang fails instead).
bool pumpUntil(const std::function<bool()>& done);
// Turns the event loop until nothing is left to do right now.
void pumpPending();

class ServerFixture {
public:
    ServerFixture();
    ~ServerFixture();

    std::unique_ptr<TestClient> connect();
    // One request and its reply.
    QJsonObject ask(TestClient& client, const QByteArray& line);
    // The script's rows: command and first parameter.
    void load(const std::vector<std::pair<QString, QString>>& rows);
    void pressRun();

    QTemporaryDir folder;
    platform::VirtualClock clock;
    RecordingDriver port{[this] { return clock.nowMs(); }};
    FailingDriver failing{port};
    files::OpenedScript script;
    SessionHost host;
    RecordingLamps lamps{clock, port};
    MainState state;
    std::unique_ptr<Session> session;
    std::unique_ptr<control::SessionTarget> target;
    std::unique_ptr<control::ControlServer> server;
    QString socketPath;
};
