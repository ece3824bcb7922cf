// Where the server listens: the private default folder, the numbered names, stale sockets, and the variable.
#include "rawclient.h"
#include "serverfixture.h"

#include "control/socketpath.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sets (or with a null value, unsets) one environment variable for the test's life.
class ScopedEnv {
public:
    // Members are initialised in the order they are declared, so the old value is saved before the
    // body overwrites it. had_ tells a variable that was unset from one set to an empty value.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    // Nested instances for one name have to end in reverse order, as locals do: the inner one puts
    // back the outer one's value.
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name has to outlive this object, as a literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// lstat looks at the path itself and not at a link's target. The mask keeps the setuid, setgid and
// sticky bits, so a match with 0700 also means these are clear. A missing path gives 0, as st
// starts zeroed.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A socket file whose server is gone, as a crash leaves it.
void leaveStaleSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the file and closing the descriptor does not remove it, so the name stays with
    // nobody behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// The order of the members matters: runtime lies inside the folder of s, and the variables are set
// before a test body builds its server. They are restored before s and its folder go.
class SocketPath : public ::testing::Test {
protected:
    ServerFixture s; // its own server listens elsewhere, in its folder
    QString runtime = s.folder.filePath(QStringLiteral("run"));
    // A null value unsets the variable, so one set in the tester's own environment cannot redirect
    // these tests.
    ScopedEnv noVariable{control::kControlVariable, QByteArray()};
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", QFile::encodeName(runtime)};
    // Kept as a member for its effect: the folder exists before the test body starts.
    bool made = QDir().mkpath(runtime);
};

// The inner block ends the server's life, so that the last check sees what its destructor left
// behind. Only the runtime folder existed beforehand, so the private folder is the server's own
// work.
TEST_F(SocketPath, TheDefaultIsAPrivateSocketInAPrivateFolderRemovedOnExit)
{
    const QString expected = runtime + QStringLiteral("/kelvo-lpt/control");
    {
        control::ControlServer server(*s.target, s.clock);
        EXPECT_EQ(server.path(), expected);
        EXPECT_EQ(modeOf(runtime + QStringLiteral("/kelvo-lpt")), 0700u);
        EXPECT_EQ(modeOf(expected), 0600u);
        TestClient client(expected);
        EXPECT_TRUE(client.connected());
    }
    EXPECT_FALSE(QFile::exists(expected));
}

// All three servers live to the end of the test. The first holds the plain name and the second
// holds -2, so the third has to go on to -3.
TEST_F(SocketPath, ASecondServerSaysSoAndTakesTheNextNumberedName)
{
    control::ControlServer first(*s.target, s.clock);
    testing::internal::CaptureStderr();
    control::ControlServer second(*s.target, s.clock);
    control::ControlServer third(*s.target, s.clock);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(second.path(), first.path() + QStringLiteral("-2"));
    EXPECT_EQ(third.path(), first.path() + QStringLiteral("-3"));
    EXPECT_NE(said.find("serves at " + second.path().toStdString()), std::string::npos) << said;
}

TEST_F(SocketPath, AStaleSocketIsRemovedAndItsNameReused)
{
    const QString folder = runtime + QStringLiteral("/kelvo-lpt");
    const QString path = folder + QStringLiteral("/control");
    // The folder is made with 0700 because one open to others is refused before the stale socket
    // could matter.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    leaveStaleSocket(path);
    // The same path goes from Stale to Live, which shows that the new server replaced the dead
    // file instead of taking a numbered name.
    EXPECT_EQ(control::pathUse(path), control::PathUse::Stale);
    control::ControlServer server(*s.target, s.clock);
    EXPECT_EQ(server.path(), path);
    EXPECT_EQ(control::pathUse(path), control::PathUse::Live);
}

TEST_F(SocketPath, WithoutARuntimeFolderTheSimulatedPortsFolderIsUsed)
{
    // Overrides the fixture's value for this test. HOME points into the temporary folder, so the
    // fallback path does not touch the tester's own cache.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
    ScopedEnv home("HOME", QFile::encodeName(runtime));
    control::ControlServer server(*s.target, s.clock);
    EXPECT_EQ(server.path(), runtime + QStringLiteral("/.cache/kelvo-lpt/control"));
}

TEST_F(SocketPath, AFolderOthersCanReachIsRefused)
{
    const QString folder = runtime + QStringLiteral("/kelvo-lpt");
    // The mode mkpath gives depends on the umask, so 0755 is set explicitly afterwards. The
    // refusal shows as listening() being false and a line on stderr, not as an exception.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    testing::internal::CaptureStderr();
    control::ControlServer server(*s.target, s.clock);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(server.listening());
    EXPECT_NE(said.find("not a folder private to you"), std::string::npos) << said;
}

// A named path gets no numbered fallback: the second server stays without a socket and keeps the
// reason in error(). With off there is no socket either, but error() is empty, which tells a
// choice from a failure.
TEST_F(SocketPath, TheVariableNamesAPathOrTurnsTheServerOff)
{
    const QString named = runtime + QStringLiteral("/lab.sock");
    {
        ScopedEnv variable(control::kControlVariable, QFile::encodeName(named));
        control::ControlServer server(*s.target, s.clock);
        EXPECT_EQ(server.path(), named);
        // A named path is that path or nothing: a live server there is not passed by.
        testing::internal::CaptureStderr();
        control::ControlServer second(*s.target, s.clock);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(second.listening());
        EXPECT_NE(second.error().indexOf(QStringLiteral("held by a running server")), -1);
    }
    ScopedEnv off(control::kControlVariable, "off");
    control::ControlServer server(*s.target, s.clock);
    EXPECT_FALSE(server.listening());
    EXPECT_TRUE(server.error().isEmpty());
}

// Unlike a stale socket, an ordinary file at the named path is not removed to make room, and the
// server does not listen.
TEST_F(SocketPath, AFileThatIsNoSocketIsLeftAlone)
{
    const QString named = runtime + QStringLiteral("/notes.txt");
    put(named, "keep me");
    ScopedEnv variable(control::kControlVariable, QFile::encodeName(named));
    testing::internal::CaptureStderr();
    control::ControlServer server(*s.target, s.clock);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(server.listening());
    EXPECT_EQ(contentOf(named), "keep me");
}

} // namespace
