// The help viewer: one argument with the help path, kept track of, and closed at shutdown only while it runs.
#include "tests/app/windowfixture.h"

#include "app/diagram.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/widgettexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>

namespace {

// A stand-in viewer that writes its arguments to a file and then stays open, or ends at once.
void writeViewer(const QString& folder, bool staysOpen)
{
    put(folder + QStringLiteral("/xchm"),
        QByteArray("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> \"$(dirname \"$0\")/arguments\"\n") +
            (staysOpen ? "exec sleep 60\n" : "exit 0\n"),
        0700);
}

// What the stand-in viewer was started with, once it has written it.
QString viewerArguments(const QString& folder)
{
    const QString arguments = folder + QStringLiteral("/arguments");
    for (int i = 0; i < 2000 && QFileInfo(arguments).size() == 0; ++i)
        QTest::qWait(10);
    return textOf(arguments);
}

bool alive(int pid)
{
    return kill(pid, 0) == 0;
}

// The machine's processes, with a count of the viewers ended.
class CountingProcesses final : public platform::Processes {
public:
    explicit CountingProcesses(const QString& folder) : real(QStringLiteral("xchm"), folder) {}
    QString windowsDirectory() const override { return real.windowsDirectory(); }
    bool createProcess(const QString& program, const QString& line, platform::ProcessInformation& info) override
    {
        return real.createProcess(program, line, info);
    }
    bool getExitCodeProcess(int pid, uint32_t& code) override { return real.getExitCodeProcess(pid, code); }
    bool terminateProcess(int pid, uint32_t code) override
    {
        ++terminated;
        return real.terminateProcess(pid, code);
    }
    platform::SystemProcesses real;
    int terminated = 0;
};

} // namespace

class Help : public WindowTest {
protected:
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/help viewer XXXXXX")};
};

TEST_F(Help, ViewerGetsTheHelpPathAsOneArgument)
{
    writeViewer(folder.path(), true);
    platform::SystemProcesses processes(QStringLiteral("xchm"), folder.path());
    auto window = makeWindow(processes, folder.path() + QStringLiteral("/kelvo-lpt"));
    window->Content1Click();
    EXPECT_EQ(window->helpViewer.exitCode, platform::STILL_ACTIVE);
    const int pid = window->helpViewer.process.processId;
    ASSERT_GT(pid, 0);
    EXPECT_EQ(viewerArguments(folder.path()),
              QStringLiteral("1|%1/help.chm|").arg(folder.path()));
    window.reset();
    EXPECT_FALSE(alive(pid));
}

// F1 in the timing diagram opens the help at the diagram's page.
TEST_F(Help, TheDiagramsF1OpensItsPage)
{
    writeViewer(folder.path(), true);
    platform::SystemProcesses processes(QStringLiteral("xchm"), folder.path());
    auto window = makeWindow(processes, folder.path() + QStringLiteral("/kelvo-lpt"));
    window->Diagram1Click();
    ASSERT_NE(window->timingDiagram().window(), nullptr);
    emit window->timingDiagram().window()->helpRequested(); // what F1 there does (the diagram's own tests)
    EXPECT_EQ(viewerArguments(folder.path()),
              QStringLiteral("1|file:%1/help.chm#xchm:/diagram.html|").arg(folder.path()));
}

TEST_F(Help, ShutdownEndsOnlyTheNewestViewer)
{
    writeViewer(folder.path(), true);
    platform::SystemProcesses processes(QStringLiteral("xchm"), folder.path());
    auto window = makeWindow(processes, folder.path() + QStringLiteral("/kelvo-lpt"));
    window->Content1Click();
    const int first = window->helpViewer.process.processId;
    window->Content1Click();
    const int second = window->helpViewer.process.processId;
    ASSERT_NE(first, second);
    window.reset();
    EXPECT_FALSE(alive(second));
    EXPECT_TRUE(alive(first));
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
}

TEST_F(Help, AViewerTheUserClosedIsLeftAlone)
{
    writeViewer(folder.path(), false);
    CountingProcesses processes(folder.path());
    auto window = makeWindow(processes, folder.path() + QStringLiteral("/kelvo-lpt"));
    window->Content1Click();
    const int pid = window->helpViewer.process.processId;
    // Wait until the viewer has ended by itself; it stays a zombie of ours until shutdown looks at it.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);
    window.reset();
    EXPECT_EQ(processes.terminated, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Help, AMissingViewerGivesTheMessage)
{
    platform::SystemProcesses processes(QStringLiteral("xchm"), folder.path());
    auto window = makeWindow(processes);
    window->Content1Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Справка доступна, при запуске программы по ОС, начиная с Win98"));
    EXPECT_EQ(boxes.shown[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(window->helpViewer.exitCode, 0u);
    EXPECT_EQ(window->helpViewer.process.processId, 0);
}

namespace {

// A process service that starts nothing and keeps the viewer's arguments it was asked to start with.
class ArgumentsKept final : public platform::Processes {
public:
    QString windowsDirectory() const override { return QStringLiteral("/nonexistent"); }
    bool createProcess(const QString&, const QString& line, platform::ProcessInformation&) override
    {
        lines.append(line);
        return false;
    }
    bool getExitCodeProcess(int, uint32_t&) override { return false; }
    bool terminateProcess(int, uint32_t) override { return false; }
    QStringList lines;
};

struct HelpFileCase {
    const char* name;
    platform::Language language;
    const char* contents;      // the viewer's arguments for the help's contents
    const char* diagramsPage;  // and for F1 in the timing diagram
};

void PrintTo(const HelpFileCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

class HelpFileByLanguage : public WindowTest, public ::testing::WithParamInterface<HelpFileCase> {};

// The help the viewer opens speaks the language the window speaks.
TEST_P(HelpFileByLanguage, TheViewerOpensTheHelpInTheWindowsLanguage)
{
    const HelpFileCase& c = GetParam();
    ArgumentsKept processes;
    ScopedLanguage language(c.language);
    auto window = makeWindow(processes, QStringLiteral("/opt/kelvo tools/kelvo-lpt"));
    window->Content1Click();
    window->Diagram1Click();
    ASSERT_NE(window->timingDiagram().window(), nullptr);
    emit window->timingDiagram().window()->helpRequested();
    EXPECT_EQ(processes.lines, QStringList({QString::fromUtf8(c.contents), QString::fromUtf8(c.diagramsPage)}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HelpFileByLanguage,
    ::testing::Values(HelpFileCase{"Russian", platform::Language::Russian, " /opt/kelvo tools/help.chm",
                                   " file:/opt/kelvo tools/help.chm#xchm:/diagram.html"},
                      HelpFileCase{"English", platform::Language::English, " /opt/kelvo tools/help_en.chm",
                                   " file:/opt/kelvo tools/help_en.chm#xchm:/diagram.html"}),
    PrintedName());
