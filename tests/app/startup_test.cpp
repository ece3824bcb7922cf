// Start-up: the port reset, the state's first values, and the two ways the driver can be missing.
#include "tests/app/windowfixture.h"
#include "tests/support/casenames.h"
#include "app/driverlibrary.h"

#include "app/about.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/lamppictures.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"
#include "platform/ui/application.h"
#include "port/registers.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// Builds the main window on test clocks and a recorded port, then checks what construction alone
// leaves behind: port writes, state values, lamps, status texts, help paths and dialogs. The plain
// tests look at the fixture's ready-made form. The driver tests build a window of their own with a
// loader that fails, to see that one message appears and start-up ends early. Lamps are compared
// by the colour of their centre pixel, so the rest of the picture goes unchecked.
QRgb centre(const QPixmap& picture)
{
    return picture.toImage().pixel(picture.width() / 2, picture.height() / 2);
}

// The reference is requested at the lamp image's own pixel ratio, so both pictures are sampled at
// the same scale. Two pictures with the same centre colour cannot be told apart here.
bool lampShows(PaintBox* lamp, LampPicture picture)
{
    return centre(lamp->image) == centre(lampPicture(picture, lamp->image.devicePixelRatio()));
}

} // namespace

TEST_F(WindowTest, StartUpResetsThePortWithTheSendPulse)
{
    const std::vector<PortAccess> expected{
        {0, true, DataPort, 0}, {0, true, ControlPort, 1}, {50, true, ControlPort, 0}};
    // Compares the whole trace and not just the writes, so a stray port read during start-up fails
    // the test too. The entries show control 1 held for 50 ms and then released to 0.
    EXPECT_EQ(port->trace, expected);
    EXPECT_EQ(form->state.sendControlBefore, 1);
    EXPECT_EQ(form->state.sendControlAfter, 0);
    EXPECT_EQ(form->state.controlValue, 0);
    EXPECT_EQ(form->state.genValue, 1);
    EXPECT_EQ(form->state.timerResolution, 1);
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_TRUE(lampShows(form->lamps->dataLamps[bit], RedDark)) << bit;
    for (int bit = 0; bit < 4; ++bit)
        EXPECT_TRUE(lampShows(form->lamps->controlLamps[bit], RedDark)) << bit;
    EXPECT_TRUE(lampShows(form->PaintBox19, RedLit));
    EXPECT_TRUE(lampShows(form->PaintBox13, RedDark));
}

TEST_F(WindowTest, StartUpStateAndStatusBar)
{
    const MainState& s = form->state;
    EXPECT_EQ(s.dataValue, 0);
    EXPECT_EQ(s.statusValue, 0);
    EXPECT_EQ(s.genHighMs, 500);
    EXPECT_EQ(s.genLowMs, 250);
    EXPECT_EQ(s.monitorMask, 31);
    EXPECT_EQ(s.monitorPeriodMs, 50u);
    EXPECT_EQ(s.rowCount, 1);
    EXPECT_EQ(s.waitDelayMs, 500);
    EXPECT_EQ(s.gotoTarget, 1u);
    EXPECT_EQ(s.loopCountSetting, 1);
    EXPECT_EQ(s.ifGotoTarget, 1);
    EXPECT_EQ(form->helpViewer.exeDirectory, "/opt/kelvo/");
    // The leading space is part of the value. It is followed by the executable's folder, trailing
    // slash included, and the help file's name.
    EXPECT_EQ(form->helpViewer.commandLine, " /opt/kelvo/help.chm");
    EXPECT_EQ(statusText(0), QStringLiteral("Режим: Ручной"));
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
    EXPECT_EQ(statusText(2), QStringLiteral("Создать"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo LPT"));
}

struct HelpLineCase {
    const char* name;
    const char* executable;
    const char* commandLine;
};

void PrintTo(const HelpLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class HelpCommandLine : public WindowTest, public ::testing::WithParamInterface<HelpLineCase> {};

TEST_P(HelpCommandLine, IsOneSpaceThenTheUnquotedPath)
{
    // The help paths derive from the executable path given at construction, so each case needs a
    // new window. For /kelvo-lpt the folder is just "/", which gives " /help.chm"; a space inside
    // a folder name is kept and adds no quotes.
    auto window = makeWindow(noProcesses, QString::fromUtf8(GetParam().executable));
    EXPECT_EQ(window->helpViewer.commandLine, GetParam().commandLine);
}

INSTANTIATE_TEST_SUITE_P(Folders, HelpCommandLine,
                         ::testing::Values(HelpLineCase{"AtTheRoot", "/kelvo-lpt", " /help.chm"},
                                           HelpLineCase{"InAFolderWithASpace", "/home/ann/my tools/kelvo-lpt",
                                                        " /home/ann/my tools/help.chm"}),
                         PrintedName());

struct DriverFailure {
    const char* library;
    const char* message;
};

void PrintTo(const DriverFailure& c, std::ostream* out)
{
    *out << c.library;
}

class MissingDriver : public WindowTest, public ::testing::WithParamInterface<DriverFailure> {};

TEST_P(MissingDriver, ShowsItsMessageAndEndsWithoutTouchingThePort)
{
    TMainForm window(MainFormPlatform{clock, clock, clock, noProcesses,
                                      [](std::unique_ptr<PortLibrary>& driver) {
                                          // A reference to a unique_ptr of the base class cannot
                                          // bind to one of the derived class, so load fills this
                                          // local and the result is moved into driver afterwards.
                                          std::unique_ptr<InpoutLibrary> library;
                                          const auto result = InpoutLibrary::load(GetParam().library, library);
                                          driver = std::move(library);
                                          return result;
                                      },
                                      QStringLiteral("/opt/kelvo/kelvo-lpt")});
    EXPECT_FALSE(window.driverLoaded());
    // A failed load does not throw: the window object is still built, and the end of the program
    // is only requested.
    EXPECT_TRUE(platform::Application::terminateRequested());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, QString::fromLatin1(GetParam().message));
    // The rest of the start-up was skipped.
    EXPECT_TRUE(window.helpViewer.commandLine.empty());
    // A successful start-up sets this to 1, so 0 shows that the constructor stopped before that
    // point.
    EXPECT_EQ(window.state.timerResolution, 0);
}

// The broken library beside the test exports Out32 only.
INSTANTIATE_TEST_SUITE_P(
    Failures, MissingDriver,
    ::testing::Values(DriverFailure{"InpoutNothere", "Cannot load input32.dll. This program will be terminated."},
                      DriverFailure{"InpoutBroken",
                                    "Error for output/input function(s). This program will be terminated."}),
    PrintedName());

// A refused port keeps the message's own text and shows the driver's reason and fix below it.
TEST_F(WindowTest, ARefusedPortShowsTheDriversReasonAndFixAsTheDetails)
{
    const QString fifo = controlFolder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The loader runs inside the window's constructor, so both variables must be set before the
    // window is built.
    qputenv("KELVO_LPT_PORT", "sim");
    qputenv("KELVO_LPT_SIM_FILE", QFile::encodeName(fifo));
    TMainForm window(MainFormPlatform{clock, clock, clock, noProcesses,
                                      [](std::unique_ptr<PortLibrary>& driver) {
                                          // The load and the later question about its refusal use
                                          // the same library name, so the reason shown belongs to
                                          // this attempt.
                                          return loadDriverLibrary(InpoutLibrary::kLibraryName, driver);
                                      },
                                      QStringLiteral("/opt/kelvo/kelvo-lpt"), platform::monotonicNowNs,
                                      [] { return driverRefusal(InpoutLibrary::kLibraryName); }});
    // The environment is shared by the whole process. It is cleaned up before the first assertion,
    // because a failing ASSERT returns at once and would leave the variables set for later tests.
    qunsetenv("KELVO_LPT_SIM_FILE");
    qunsetenv("KELVO_LPT_PORT");
    EXPECT_FALSE(window.driverLoaded());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Cannot load input32.dll. This program will be terminated."));
    EXPECT_EQ(boxes.shown.back().details,
              fifo + QStringLiteral(" is not a regular file\nfix: set KELVO_LPT_SIM_FILE to another path"));
}

TEST_F(WindowTest, TheTenDialogsExistOnceTheWindowIsBuilt)
{
    const std::vector<std::pair<QWidget*, const char*>> dialogs{
        {form->FormStatus, "Входные сигналы"},  {form->FormGenConf, "Установки генерации"},
        {form->FormSetControl, "Установка управляющих сигналов"}, {form->FormDelay, "Задержка"},
        {form->FormGoto, "Переход"},            {form->FormOnlySetData, "Шина данных"},
        {form->FormSetData, "Шины данных и управления"}, {form->FormCompare, "Если"},
        {form->FormAbout, "О программе"},       {form->FormLoop, "Цикл"}};
    for (const auto& [dialog, caption] : dialogs) {
        // ASSERT rather than EXPECT, because the next lines dereference the pointer; a missing
        // dialog ends the test here with its caption in the message.
        ASSERT_NE(dialog, nullptr) << caption;
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(caption));
        // The dialogs are created together with the window but must stay hidden until something
        // opens them.
        EXPECT_FALSE(dialog->isVisible());
    }
}
