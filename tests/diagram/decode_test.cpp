// "Декодировать…": sigrok-cli's decoders over a stretch of the recording, their annotations as a row of the
// diagram; the dialog's refusals; sigrok-cli's output read back as times.
#include "diagram/decodedialog.h"
#include "port/portlines.h"
#include "tests/diagram/diagramfixture.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

using diagram::Annotation;
using diagram::DecodeDialog;
using diagram::DiagramWindow;

// Far more than any decode here takes; the wait ends when sigrok-cli does.
constexpr int kDecodeWaitMs = 60'000;

class Decode : public DiagramTest {
protected:
    DecodeDialog* openDialog(DiagramWindow& on)
    {
        QTest::mouseClick(on.DecodeButton, Qt::LeftButton);
        auto* dialog = on.findChild<DecodeDialog*>();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    DecodeDialog* openDialog() { return openDialog(window); }
    // The decode started last has ended (it may have ended already).
    void waitForDecode()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !decodeEnded.isEmpty(); }, kDecodeWaitMs));
        decodeEnded.clear();
    }
    static void assign(DecodeDialog* dialog, int channel, const char* line)
    {
        dialog->ChannelBoxes[size_t(channel)]->setCurrentIndex(dialog->ChannelBoxes[size_t(channel)]->findText(QString::fromLatin1(line)));
    }
    // SPI mode 0 as a script bit-bangs it a millisecond a step: CLK on D0, MOSI on D1, MISO on D2, CS on nSTROBE
    // (the STROBE bit set drives it low); then the whole recording in view. Gives each byte's start in ms.
    std::vector<int64_t> bitBang(const std::vector<std::pair<uint8_t, uint8_t>>& mosiMiso)
    {
        out(ControlPort, 0x00);
        out(DataPort, 0x00);
        advanceMs(5);
        out(ControlPort, 0x01);
        advanceMs(1);
        std::vector<int64_t> byteStarts;
        for (const auto& [mosiByte, misoByte] : mosiMiso) {
            byteStarts.push_back(clock.nowMs());
            for (int bit = 7; bit >= 0; --bit) {
                const uint8_t lines = uint8_t((mosiByte >> bit & 1) << 1 | (misoByte >> bit & 1) << 2);
                out(DataPort, lines);
                advanceMs(1);
                out(DataPort, lines | 1);
                advanceMs(1);
            }
        }
        out(DataPort, 0x00);
        advanceMs(1);
        out(ControlPort, 0x00);
        advanceMs(5);
        window.FitButton->click();
        return byteStarts;
    }
    // "Декодировать…" with spi on the lines bitBang() drives; miso on D2 when asked.
    void decodeSpi(bool withMiso)
    {
        DecodeDialog* dialog = openDialog();
        dialog->DecoderBox->setCurrentText(QStringLiteral("spi"));
        assign(dialog, 0, "D0");
        assign(dialog, 1, "D1");
        if (withMiso)
            assign(dialog, 2, "D2");
        else
            dialog->ChannelBoxes[2]->setCurrentIndex(0); // not assigned
        assign(dialog, 3, "nSTROBE");
        dialog->OkClick();
        EXPECT_FALSE(dialog->isVisible());
        waitForDecode();
    }
    // "Декодировать…" with uart on D0, after D0 went high, ready for OK.
    DecodeDialog* uartOnD0(DiagramWindow& on)
    {
        out(DataPort, 1);
        advanceMs(100);
        DecodeDialog* dialog = openDialog(on);
        dialog->DecoderBox->setCurrentText(QStringLiteral("uart"));
        assign(dialog, 0, "D0");
        return dialog;
    }
    DecodeDialog* uartOnD0() { return uartOnD0(window); }
    // A sigrok-cli that is a shell script in dir, found before any other on PATH (the caller restores PATH).
    static void putFakeSigrokCliFirst(const QTemporaryDir& dir, const char* script)
    {
        put(dir.filePath(QStringLiteral("sigrok-cli")), QByteArray("#!/bin/sh\n") + script, 0700);
        qputenv("PATH", dir.path().toUtf8() + ":" + qgetenv("PATH"));
    }
    static QStringList texts(const std::vector<Annotation>& row)
    {
        QStringList bytes;
        for (const Annotation& a : row)
            bytes << a.text;
        return bytes;
    }

    QSignalSpy decodeEnded{&window, &DiagramWindow::decodeFinished};
};

// A fake sigrok-cli that writes down its process id and then sleeps, for as long as no one kills it.
class SleepingSigrokCli : public Decode {
protected:
    SleepingSigrokCli()
    {
        putFakeSigrokCliFirst(tools, QByteArray("echo $$ > '" + pidFile.toUtf8() + ".new' && mv '" + pidFile.toUtf8() +
                                                ".new' '" + pidFile.toUtf8() + "'\nexec sleep 30\n")
                                         .constData());
    }
    ~SleepingSigrokCli() override { qputenv("PATH", path); }
    // The sleeping sigrok-cli's process id, once it has started.
    pid_t startedPid()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(pidFile); }, kDecodeWaitMs));
        return pid_t(contentOf(pidFile).trimmed().toInt());
    }
    // Gone and reaped: a zombie would still answer.
    static bool gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

    const QByteArray path = qgetenv("PATH");
    const QTemporaryDir tools;
    const QString pidFile = tools.filePath(QStringLiteral("pid"));
};

TEST_F(Decode, SpiBytesABitBangingScriptSentReadBackAsThoseBytes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")).isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/test.sh installs it)";
    const std::vector<int64_t> byteStarts = bitBang({{0xA5, 0}, {0x3C, 0}, {0x01, 0}});
    decodeSpi(false);
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
    const std::vector<Annotation>& row = view->decoderRow();
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].text, QStringLiteral("A5"));
    EXPECT_EQ(row[1].text, QStringLiteral("3C"));
    EXPECT_EQ(row[2].text, QStringLiteral("01"));
    for (size_t i = 0; i < row.size(); ++i) // from the first clock edge of the byte, within a sample
        EXPECT_NEAR(double(row[i].startNs), double((byteStarts[i] + 1) * kMs), 1000.0) << i;
}

// MOSI and MISO both assigned: a row each, labelled, with its own bytes at the same times.
TEST_F(Decode, SpiWithMosiAndMisoGivesARowEachWithItsOwnBytes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")).isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/test.sh installs it)";
    bitBang({{0xA5, 0x5A}, {0x3C, 0xC3}});
    decodeSpi(true);
    EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
    const std::vector<diagram::DecodedRow>& rows = view->decoderRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, QStringLiteral("spi MOSI"));
    EXPECT_EQ(texts(rows[0].annotations), (QStringList{QStringLiteral("A5"), QStringLiteral("3C")}));
    EXPECT_EQ(rows[1].name, QStringLiteral("spi MISO"));
    EXPECT_EQ(texts(rows[1].annotations), (QStringList{QStringLiteral("5A"), QStringLiteral("C3")}));
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(rows[0].annotations[i].startNs, rows[1].annotations[i].startNs) << i;
    // The rows are drawn under the lines, one below the other.
    EXPECT_GE(view->minimumHeight(), diagram::TraceView::kRulerHeight + 20 * diagram::TraceView::kRowHeight);

    // Decoded again without MISO: its row goes.
    decodeSpi(false);
    ASSERT_EQ(view->decoderRows().size(), 1u);
    EXPECT_EQ(view->decoderRows()[0].name, QStringLiteral("spi MOSI"));
}

// The same bytes from a script: SET_CNTRL pulls nSTROBE low, SET_DATA rows clock the bits out on D0 and D1;
// lptrun runs it on the simulated port and writes the VCD the decoder reads.
TEST(DecodeScript, SpiBytesAScriptBitBangsOnTheSimulatedPortDecodeToThoseBytes)
{
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/test.sh installs it)";
    QByteArray script;
    int row = 0;
    auto add = [&](const char* command, int value) {
        script += "[" + QByteArray::number(++row) + "]\r\nCommand=" + command + "\r\nPar1=" + QByteArray::number(value) + "\r\n";
    };
    add("SET_CNTRL", 1);
    for (int byte : {0x5A, 0xC3})
        for (int bit = 7; bit >= 0; --bit) {
            const int mosi = (byte >> bit & 1) << 1;
            add("SET_DATA", mosi);
            add("SET_DATA", mosi | 1);
        }
    add("SET_DATA", 0);
    add("SET_CNTRL", 0);
    add("STOP", 0);
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("spi.par"));
    put(scriptPath, script);
    const QString vcd = dir.filePath(QStringLiteral("spi.vcd"));
    const ProgramResult lptrun =
        runProgram(Program(LPTRUN_PATH, argumentsOf({QStringLiteral("--virtual"), QStringLiteral("--vcd"), vcd, scriptPath})));
    ASSERT_EQ(lptrun.exitCode, 0) << lptrun.err;

    diagram::DecodeRequest request;
    request.decoder = 0; // spi
    request.lines = {0, 1, -1, portlines::kFirstControl}; // clk D0, mosi D1, no miso, cs nSTROBE
    const ProgramResult decoder =
        runProgram(Program(sigrok.toStdString(), argumentsOf(diagram::decodeArguments(request, vcd, 0))));
    ASSERT_EQ(decoder.exitCode, 0) << decoder.err;
    const auto annotations = diagram::readAnnotations(QString::fromStdString(decoder.out), 0, 1000);
    QStringList bytes;
    for (const Annotation& a : annotations)
        bytes << a.text;
    EXPECT_EQ(bytes, (QStringList{QStringLiteral("5A"), QStringLiteral("C3")}));
}

TEST_F(Decode, ARequiredChannelLeftUnassignedIsRefusedWithTheReason)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")).isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    out(DataPort, 1);
    advanceMs(100);
    DecodeDialog* dialog = openDialog();
    dialog->DecoderBox->setCurrentText(QStringLiteral("i2c"));
    assign(dialog, 0, "D0");
    dialog->OkClick();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ReasonLabel->text().contains(QStringLiteral("sda"))) << dialog->ReasonLabel->text().toStdString();
    EXPECT_TRUE(view->decoderRow().empty());
}

TEST_F(Decode, WithoutSigrokCliItSaysWhichPackageIsNeeded)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    QTest::mouseClick(window.DecodeButton, Qt::LeftButton);
    qputenv("PATH", path);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("sigrok-cli"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(window.findChild<DecodeDialog*>(), nullptr);
}

// A sigrok-cli that fails: its own words reach the user, and no row appears.
TEST_F(Decode, AFailingSigrokCliIsReportedWithItsOutput)
{
    const QByteArray path = qgetenv("PATH");
    const QTemporaryDir tools;
    putFakeSigrokCliFirst(tools, "echo 'srd: no such decoder here' >&2\nexit 1\n");
    DecodeDialog* dialog = uartOnD0();
    dialog->OkClick();
    qputenv("PATH", path);
    waitForDecode();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("srd: no such decoder here"))) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(view->decoderRow().empty());
    EXPECT_TRUE(window.DecodeButton->isEnabled());
}

// A sigrok-cli that never ends: given up at the deadline with a message, the time it took shown while it ran, the
// window live meanwhile and usable after.
TEST_F(Decode, AHangingSigrokCliIsGivenUpAtTheDeadlineAndTheWindowStaysUsable)
{
    const QByteArray path = qgetenv("PATH");
    const QTemporaryDir tools;
    putFakeSigrokCliFirst(tools, "exec sleep 30\n");
    window.setDecodeDeadline(400);
    DecodeDialog* dialog = uartOnD0();

    // While it runs: frames go on and follow the recording, the button waits, and the time so far is shown.
    QString progress;
    bool buttonWaited = false;
    bool followed = false;
    QTimer::singleShot(150, &window, [&] {
        out(DataPort, 0);
        clock.advance(5000); // only the window's own frames can bring the view here
    });
    QTimer::singleShot(330, &window, [&] {
        progress = window.DecodeProgress->isVisible() ? window.DecodeProgress->text() : QString();
        buttonWaited = !window.DecodeButton->isEnabled();
        followed = view->following() && view->endNs() >= recorder.now() && view->startNs() < recorder.now();
    });
    dialog->OkClick();
    qputenv("PATH", path);
    waitForDecode();

    EXPECT_TRUE(progress.startsWith(QStringLiteral("Декодирование идёт 0."))) << progress.toStdString();
    EXPECT_TRUE(buttonWaited);
    EXPECT_TRUE(followed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("не закончил работу за 400 мс"))) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(view->decoderRows().empty());
    EXPECT_TRUE(window.DecodeButton->isEnabled());
    EXPECT_FALSE(window.DecodeProgress->isVisible());
    EXPECT_EQ(window.DecodeButton->text(), QStringLiteral("Декодировать…"));
}

// While sigrok-cli runs, the window takes clicks and the wheel: a marker is set and the view zooms, and the
// decode goes on.
TEST_F(SleepingSigrokCli, TheWindowAnswersWhileSigrokCliRuns)
{
    uartOnD0()->OkClick();
    startedPid();
    ASSERT_TRUE(window.DecodeCancelButton->isVisible());
    const int x = diagram::TraceView::kLabelWidth + 300;
    const double nsPerPixel = view->nsPerPixel();
    wheel(x, 1);
    EXPECT_NEAR(view->nsPerPixel(), nsPerPixel / 2, 1e-6);
    ASSERT_FALSE(view->marker(0));
    click(x, Qt::LeftButton);
    EXPECT_TRUE(view->marker(0));
    EXPECT_FALSE(window.DecodeButton->isEnabled()); // one decode at a time
    EXPECT_TRUE(window.DecodeCancelButton->isVisible());
    EXPECT_TRUE(decodeEnded.isEmpty());
}

// "Отмена": sigrok-cli is killed at once, the rows stay as they were, nothing is reported, and the next decode
// runs as usual.
TEST_F(SleepingSigrokCli, CancelKillsSigrokCliAndKeepsTheRows)
{
    view->setDecoderRows({{QStringLiteral("uart RX"), {{0, kMs, QStringLiteral("55")}}}});
    uartOnD0()->OkClick();
    const pid_t pid = startedPid();
    ASSERT_FALSE(gone(pid));
    EXPECT_EQ(window.DecodeCancelButton->text(), QStringLiteral("Отмена"));
    QTest::mouseClick(window.DecodeCancelButton, Qt::LeftButton);

    EXPECT_TRUE(gone(pid));
    EXPECT_EQ(decodeEnded.count(), 1);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(view->decoderRows().size(), 1u);
    EXPECT_EQ(texts(view->decoderRows()[0].annotations), QStringList{QStringLiteral("55")});
    EXPECT_FALSE(window.DecodeCancelButton->isVisible());
    EXPECT_FALSE(window.DecodeProgress->isVisible());
    EXPECT_TRUE(window.DecodeButton->isEnabled());
    EXPECT_EQ(window.DecodeButton->text(), QStringLiteral("Декодировать…"));

    putFakeSigrokCliFirst(tools, "echo '10-20 uart-1: 41'\n");
    decodeEnded.clear();
    uartOnD0()->OkClick();
    waitForDecode();
    ASSERT_EQ(view->decoderRows().size(), 1u);
    EXPECT_EQ(texts(view->decoderRows()[0].annotations), QStringList{QStringLiteral("41")});
    EXPECT_TRUE(boxes.shown.empty());
}

// Closing the window (which only hides it) or destroying it while sigrok-cli runs kills sigrok-cli and reaps it.
TEST_F(SleepingSigrokCli, ClosingOrDestroyingTheWindowLeavesNoSigrokCli)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        QFile::remove(pidFile);
        auto other = std::make_unique<DiagramWindow>(recorder, sampler);
        other->show();
        QSignalSpy ended(other.get(), &DiagramWindow::decodeFinished);
        uartOnD0(*other)->OkClick();
        const pid_t pid = startedPid();
        ASSERT_FALSE(gone(pid));
        if (destroy) {
            other.reset();
        } else {
            other->close();
            EXPECT_FALSE(other->isVisible());
            EXPECT_TRUE(other->DecodeButton->isEnabled());
            EXPECT_EQ(ended.count(), 1);
        }
        EXPECT_TRUE(gone(pid));
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST(DecoderOutput, SampleNumbersBecomeTimesFromTheRangesStart)
{
    const auto read = diagram::readAnnotations(QStringLiteral("1020-1180 spi-1: A5\n"
                                                              "noise that is not an annotation\n"
                                                              "1190-1350 i2c-1: Address write: 50\n"),
                                               5'000'000, 100);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].startNs, 5'000'000 + 102'000);
    EXPECT_EQ(read[0].endNs, 5'000'000 + 118'000);
    EXPECT_EQ(read[0].text, QStringLiteral("A5"));
    EXPECT_EQ(read[1].text, QStringLiteral("Address write: 50"));
}

TEST(DecoderOutput, TheSamplePeriodKeepsLongStretchesWithinTensOfMillionsOfSamples)
{
    EXPECT_EQ(diagram::samplePeriodFor({0, 1'000'000'000}), 100); // a second at 100 ns: 10 M samples
    EXPECT_EQ(diagram::samplePeriodFor({0, 60'000'000'000}), 10'000); // a minute at 10 µs
}

} // namespace
