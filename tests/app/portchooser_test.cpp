// The "Порт…" dialog and what its choice does: the rows the driver's ports give, the re-attach with the start-up
// reset on the new port, the settings file, and the remembered port at start-up.
#include "tests/app/windowfixture.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "app/portchooser.h"
#include "app/portdialog.h"
#include "platform/ui/application.h"
#include "port/registers.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>

namespace {

// Feeds PortDialog made-up port listings and PortChooser made-up choices, then looks at the rows,
// the calls the library recorded, the port's trace and the settings file. A listing has one line
// per port, with tab-separated fields: kind, device, address or chip, state, and sometimes a fix.
// The dialog turns the selected row back into a PortChoice, and use() attaches the port, resets it
// and remembers it. The start-up tests write the settings first and then build a new window,
// because the remembered port is taken while the window is made.
const char* const kTwoPorts = "hw\tparport0\t0x378\tok\n"
                              "hw\tparport1\t0xD010\tparallel port parport1 is busy: the printer driver lp holds it\t"
                              "unload the printer driver (sudo modprobe -r lp) or stop the printing service\n";

} // namespace

class PortChooserTest : public WindowTest {
protected:
    // One path for both directions: tests read here what use() has written, and place files here
    // for the next window to find.
    QString settingsFile() const { return controlFolder.filePath(QStringLiteral("kelvo-lpt/kelvo-lpt.conf")); }
    QByteArray settingsBytes() const { return contentOf(settingsFile()); }
    void writeSettings(const QByteArray& bytes)
    {
        // The folder is made first, since opening a file for writing does not create missing
        // folders.
        QDir().mkpath(controlFolder.filePath(QStringLiteral("kelvo-lpt")));
        put(settingsFile(), bytes);
    }
};

TEST_F(PortChooserTest, TheItemComesAfterASeparatorInTheModeMenu)
{
    // associatedObjects gives the widgets the action was added to, and the first is taken as the
    // menu. If there is none, the empty list makes the size check fail instead of constFirst
    // running on an empty list.
    const QList<QAction*> items = action("Hand1")->associatedObjects().isEmpty()
                                      ? QList<QAction*>()
                                      : qobject_cast<QMenu*>(action("Hand1")->associatedObjects().constFirst())->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->objectName(), QStringLiteral("Port1"));
}

TEST_F(PortChooserTest, TheDialogListsTheSimulatedPortAndEveryRealOneWithItsState)
{
    PortDialog dialog(form.get());
    // FormShow is given the listing as text, so the rows do not depend on the ports of the machine
    // running the test.
    dialog.FormShow(kTwoPorts, {QStringLiteral("hw"), QStringLiteral("parport0")});
    // Two listed ports plus the simulated one, which is in row 0 without being in the listing.
    ASSERT_EQ(dialog.PortList->count(), 3);
    EXPECT_EQ(dialog.PortList->item(0)->text(), QStringLiteral("Симуляция"));
    EXPECT_EQ(dialog.PortList->item(1)->text(), QStringLiteral("parport0 (0x378) — свободен"));
    // The state field picks the wording: "ok" becomes "свободен", while a text that is no known
    // state is shown as the reason the port is unavailable. The fix field goes to the tooltip.
    EXPECT_EQ(dialog.PortList->item(2)->text(),
              QStringLiteral("parport1 (0xD010) — недоступен: parallel port parport1 is busy: the printer driver lp holds it"));
    EXPECT_EQ(dialog.PortList->item(2)->toolTip(),
              QStringLiteral("Что сделать: unload the printer driver (sudo modprobe -r lp) or stop the printing service"));
    // The current choice, hw with parport0, matches the first listed port, which is row 1 after
    // the simulated one.
    EXPECT_EQ(dialog.PortList->currentRow(), 1);
    EXPECT_TRUE(dialog.EnvironmentNote->isHidden());
    dialog.PortList->setCurrentRow(0);
    // The simulated port has no device, so its choice carries an empty string there.
    EXPECT_EQ(dialog.choice(), (PortChoice{QStringLiteral("sim"), QString()}));
}

TEST_F(PortChooserTest, TheSelectedRowIsShownWholeWithItsFixBelowTheList)
{
    PortDialog dialog(form.get());
    dialog.FormShow(kTwoPorts, {QStringLiteral("hw"), QStringLiteral("parport0")});
    // The details are already filled for the row selected by FormShow, before any change of row.
    EXPECT_EQ(dialog.PortDetails->text(), QStringLiteral("parport0 (0x378) — свободен"));
    dialog.PortList->setCurrentRow(2);
    // The same text as the row, then the fix on a line of its own; parport0 above has no fix and
    // so shows one line.
    EXPECT_EQ(dialog.PortDetails->text(),
              QStringLiteral("parport1 (0xD010) — недоступен: parallel port parport1 is busy: the printer driver lp holds it\n"
                             "Что сделать: unload the printer driver (sudo modprobe -r lp) or stop the printing service"));
    EXPECT_TRUE(dialog.PortDetails->wordWrap());
}

// Covers the states a row can show: free, in use, and refused with a fix. With the simulated port
// in row 0, parport0 is row 1, the board FT1234 row 2, d:1/7 row 3 and d:3/12 row 4.
const char* const kBoards = "hw\tparport0\t0x378\tok\n"
                            "ftdi\ts:0x0403:0x6010:FT1234\tFT2232H\tok\n"
                            "ftdi\td:1/7\tFT232R\tin use\n"
                            "ftdi\td:3/12\tFT232H\tpermission denied on /dev/bus/usb/003/012 (FTDI board 0403:6014)\t"
                            "install the package's udev rule\n";

TEST_F(PortChooserTest, TheDialogListsEveryFtdiBoardByItsDeviceAndChip)
{
    PortDialog dialog(form.get());
    dialog.FormShow(kBoards, {QStringLiteral("sim"), QString()});
    ASSERT_EQ(dialog.PortList->count(), 5);
    EXPECT_EQ(dialog.PortList->item(2)->text(), QStringLiteral("s:0x0403:0x6010:FT1234 (FT2232H) — свободен"));
    EXPECT_EQ(dialog.PortList->item(3)->text(), QStringLiteral("d:1/7 (FT232R) — используется сейчас"));
    dialog.PortList->setCurrentRow(4);
    EXPECT_EQ(dialog.PortDetails->text(),
              QStringLiteral("d:3/12 (FT232H) — недоступен: permission denied on /dev/bus/usb/003/012 (FTDI board "
                             "0403:6014)\nЧто сделать: install the package's udev rule"));
    dialog.PortList->setCurrentRow(2);
    // The device comes back exactly as listed, without the chip shown beside it, because this
    // string is what gets attached and remembered.
    EXPECT_EQ(dialog.choice(), (PortChoice{QStringLiteral("ftdi"), QStringLiteral("s:0x0403:0x6010:FT1234")}));
}

struct SelectedCase {
    const char* name;
    // The port the dialog is told is chosen now, as kind and device.
    PortChoice current;
    int row;
};

void PrintTo(const SelectedCase& c, std::ostream* out)
{
    *out << c.name;
}

class SelectedAtFirst : public PortChooserTest, public ::testing::WithParamInterface<SelectedCase> {};

// An exact match of kind and device wins over the row in use: FT1234 gives row 2 although d:1/7 in
// row 3 is marked as in use.
TEST_P(SelectedAtFirst, IsTheCurrentChoiceElseThePortInUse)
{
    PortDialog dialog(form.get());
    dialog.FormShow(kBoards, GetParam().current);
    EXPECT_EQ(dialog.PortList->currentRow(), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SelectedAtFirst,
    ::testing::Values(SelectedCase {"ABoardByItsDevice", {QStringLiteral("ftdi"), QStringLiteral("s:0x0403:0x6010:FT1234")}, 2},
                      SelectedCase {"TheSimulatedPort", {QStringLiteral("sim"), QString()}, 0},
                      // Taken as the first board found: no row has its (empty) device, the board in use is it.
                      SelectedCase {"TheFirstBoardFound", {QStringLiteral("ftdi"), QString()}, 3}),
    PrintedName());

TEST_F(PortChooserTest, AChosenBoardIsRememberedAndTakenAgainAtTheNextStart)
{
    form->portChooser().use({QStringLiteral("ftdi"), QStringLiteral("d:1/7")});
    EXPECT_EQ(library->reattached, std::vector<std::string>{"ftdi d:1/7"});
    // The old window is destroyed before the new one is made, so the second start can learn of the
    // board only from what was stored.
    form.reset();
    form = makeWindow(noProcesses);
    // One entry and not two: the list belongs to the new window's library, which was told of the
    // board during start-up.
    EXPECT_EQ(library->reattached, std::vector<std::string>{"ftdi d:1/7"});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PortChooserTest, TheDialogSaysWhenTheEnvironmentNamesThePort)
{
    qputenv("KELVO_LPT_PORT", "hw");
    PortDialog dialog(form.get());
    dialog.FormShow("", {QStringLiteral("sim"), QString()});
    // Unset before the checks; the note was filled while the variable was still set.
    qunsetenv("KELVO_LPT_PORT");
    EXPECT_FALSE(dialog.EnvironmentNote->isHidden());
    EXPECT_TRUE(dialog.EnvironmentNote->text().startsWith(QStringLiteral("Порт задан переменной окружения KELVO_LPT_PORT=hw")));
}

TEST_F(PortChooserTest, AChosenPortIsTakenAtOnceResetAndRemembered)
{
    clock.advance(1000);
    const int64_t at = clock.nowMs();
    // Drops what start-up wrote, so that the trace holds the accesses of use() alone.
    port->trace.clear();
    form->portChooser().use({QStringLiteral("hw"), QStringLiteral("parport0")});
    EXPECT_EQ(library->reattached, std::vector<std::string>{"hw parport0"});
    // The reset writes 0 to the data port and 1 to the control port, then 0 to the control port 50
    // ms later. The test does not advance the clock in between, so use() itself waits out the 50
    // ms on it.
    const std::vector<PortAccess> reset{{at, true, DataPort, 0}, {at, true, ControlPort, 1}, {at + 50, true, ControlPort, 0}};
    EXPECT_EQ(port->trace, reset);
    EXPECT_EQ(settingsBytes(), QByteArray("[port]\ndevice=parport0\nkind=hw\n"));
}

TEST_F(PortChooserTest, APortThatCannotBeHadIsToldAndNeitherTakenNorRemembered)
{
    // Makes the library turn down the port; the same text must reach the message box as its
    // details.
    library->refuses = "permission denied on /dev/parport0\nfix: add yourself to group lp";
    port->trace.clear();
    form->portChooser().use({QStringLiteral("hw"), QStringLiteral("parport0")});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Этот порт получить не удалось; программа работает с прежним."));
    EXPECT_EQ(boxes.shown.back().details, QStringLiteral("permission denied on /dev/parport0\nfix: add yourself to group lp"));
    // No reset may be written after a refusal, as it would go to the previous port, which stays in
    // use.
    EXPECT_TRUE(port->trace.empty());
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(PortChooserTest, WithTheEnvironmentNamingThePortTheChoiceIsOnlyRemembered)
{
    qputenv("KELVO_LPT_PORT", "sim");
    form->portChooser().use({QStringLiteral("hw"), QStringLiteral("parport1")});
    qunsetenv("KELVO_LPT_PORT");
    // The variable decides the port of this session, so nothing is attached, but the file still
    // gets the choice for a start without it.
    EXPECT_TRUE(library->reattached.empty());
    EXPECT_EQ(settingsBytes(), QByteArray("[port]\ndevice=parport1\nkind=hw\n"));
}

struct StartUpAnswer {
    const char* name;
    // Queued for the message box before the window is made.
    platform::Answer answer;
    // Whether the window ends up with a driver, as driverLoaded reports it.
    bool goesOn;
};

void PrintTo(const StartUpAnswer& c, std::ostream* out)
{
    *out << c.name;
}

class RememberedPortFails : public PortChooserTest, public ::testing::WithParamInterface<StartUpAnswer> {};

// The driver failure's message, the reason as its details, then the offer to go on with the simulated port.
TEST_P(RememberedPortFails, OffersTheSimulatedPort)
{
    // Here kind comes before device, the reverse of the order use() writes, so reading does not
    // depend on the order of the keys.
    writeSettings("[port]\nkind=hw\ndevice=parport9\n");
    // What the library says of itself once the user goes on; the status panel takes its text from
    // this.
    describedPort = "kind=sim\nfile=/tmp/sim-port";
    // The box is shown while the window is being constructed, so the answer has to be waiting
    // already.
    boxes.answers.push_back(GetParam().answer);
    form.reset();
    const std::string refusal = "no parallel port \"parport9\" (found: parport0)\nfix: set KELVO_LPT_DEVICE";
    // Built by hand instead of with makeWindow, because the library must refuse from its first
    // moment: the remembered port is asked for inside the constructor.
    form = std::make_unique<TMainForm>(MainFormPlatform{
        clock, clock, clock, noProcesses,
        [&](std::unique_ptr<PortLibrary>& driver) {
            auto made = std::make_unique<RecordingLibrary>([this] { return clock.nowMs(); }, describedPort);
            made->refuses = refusal;
            // The raw pointer is kept before the move, which leaves made empty; from then on the
            // window owns the library.
            library = made.get();
            driver = std::move(made);
            // The library itself loads; it is the port that is refused, and the user gets the same
            // message as for a failed load.
            return InpoutLibrary::LoadResult::Loaded;
        },
        QStringLiteral("/opt/kelvo/kelvo-lpt")});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Cannot load input32.dll. This program will be terminated."));
    EXPECT_EQ(boxes.shown.back().details, QString::fromStdString(refusal));
    EXPECT_EQ(form->driverLoaded(), GetParam().goesOn);
    if (GetParam().goesOn) {
        EXPECT_EQ(form->StatusBar1[4]->text(), QStringLiteral("Порт: симуляция"));
    } else {
        // Ending is only requested, not carried out, so the test process lives on to check it.
        EXPECT_TRUE(platform::Application::terminateRequested());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RememberedPortFails,
                         ::testing::Values(StartUpAnswer{"YesGoesOnSimulated", platform::Answer::Yes, true},
                                           StartUpAnswer{"NoEnds", platform::Answer::No, false}),
                         PrintedName());

struct UnreadableSettings {
    const char* name;
    bool asFolder; // a folder where the file should be
    // Written as the file's contents; the folder case does not use it.
    const char* bytes;
};

void PrintTo(const UnreadableSettings& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsIgnored : public PortChooserTest, public ::testing::WithParamInterface<UnreadableSettings> {};

TEST_P(SettingsIgnored, WithOneLineOnStandardErrorAndTheDefaultPort)
{
    if (GetParam().asFolder)
        ASSERT_TRUE(QDir().mkpath(settingsFile()));
    else
        writeSettings(GetParam().bytes);
    form.reset();
    // Capturing starts after the old window is gone, so the text holds only what the new one says
    // at start-up.
    testing::internal::CaptureStderr();
    form = makeWindow(noProcesses);
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(library->reattached.empty());
    // Compared whole, so a second line on standard error would fail the test as well.
    EXPECT_EQ(told, "kelvo-lpt: the settings file " + settingsFile().toStdString() + " cannot be read and is ignored\n");
    EXPECT_TRUE(boxes.shown.empty());
}

// The damaged file has an unclosed section header and bytes that are not valid UTF-8. Its readable
// line kind=hw must not be used either, as the whole file is ignored.
INSTANTIATE_TEST_SUITE_P(Unreadable, SettingsIgnored,
                         ::testing::Values(UnreadableSettings{"Damaged", false, "[port\nkind=hw\n\xff\xfe=\n"},
                                           UnreadableSettings{"AFolderInItsPlace", true, ""}),
                         PrintedName());
