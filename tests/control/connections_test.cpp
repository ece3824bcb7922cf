// Who may connect and how many, and what happens to clients that do not keep up.
#include "rawclient.h"
#include "replies.h"
#include "serverfixture.h"
#include "tests/support/program.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Connections, The33rdClientIsToldBusyAndClosedWhileThe32GoOn)
{
    ServerFixture s;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 32; ++i)
        clients.push_back(s.connect());
    TestClient extra(s.socketPath);
    EXPECT_TRUE(hasFields(extra.next(), json(R"({"ok":false,"error":"busy"})")));
    EXPECT_TRUE(pumpUntil([&] { return !extra.connected(); }));
    EXPECT_TRUE(hasFields(s.ask(*clients.back(), R"({"cmd":"hello"})"), json(R"({"ok":true})")));
    clients.pop_back();
    ASSERT_TRUE(pumpUntil([&] { return s.server->clientCount() == 31; }));
    auto next = s.connect();
    EXPECT_TRUE(hasFields(s.ask(*next, R"({"cmd":"hello"})"), json(R"({"ok":true})")));
}

TEST(Connections, AClientThatStopsReadingItsEventsIsCutOffAndTheOthersGoOn)
{
    ServerFixture s;
    const int sleeper = connectRaw(s.socketPath);
    ASSERT_GE(sleeper, 0);
    const QByteArray subscribe = R"({"cmd":"subscribe"})" "\n";
    ASSERT_EQ(::write(sleeper, subscribe.constData(), size_t(subscribe.size())), subscribe.size());
    auto writer = s.connect();
    ASSERT_TRUE(pumpUntil([&] { return s.server->clientCount() == 2; }));
    // Each request flips all eight data lines: eight events for the sleeper, about 600 bytes.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4000 && s.server->clientCount() == 2; ++i)
        s.ask(*writer, i % 2 ? R"({"cmd":"set_data","value":0})" : R"({"cmd":"set_data","value":255})");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.server->clientCount(), 1);
    EXPECT_NE(said.find("left over 1048576 bytes unread; disconnected it"), std::string::npos) << said;
    EXPECT_TRUE(hasFields(s.ask(*writer, R"({"cmd":"hello"})"), json(R"({"ok":true})")));
    ::close(sleeper);
}

// A child that becomes another user and connects: the socket and its folder are open to all, so only the
// peer's user id can keep it out.
TEST(Connections, AnotherUserGetsOneErrorLineAndIsClosed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    ServerFixture s;
    ::chmod(QFile::encodeName(s.folder.path()).constData(), 0777);
    ::chmod(QFile::encodeName(s.socketPath).constData(), 0777);
    const ChildOutcome outcome = runInChild(
        [&]() -> std::string {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                return "cannot become user 65534";
            const int fd = connectRaw(s.socketPath);
            return fd < 0 ? "cannot connect" : readUntilClosed(fd);
        },
        [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string& got = outcome.said;
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 1) << got;
    EXPECT_TRUE(hasFields(json(got.c_str()), json(R"({"ok":false,"error":"refused"})"))) << got;
    EXPECT_EQ(s.server->clientCount(), 0);
}

} // namespace
