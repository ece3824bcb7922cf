// The VCD file: its header, the changes at their times, its end, and the same bytes whether streamed from a run
// or exported from a recording.
#include "files/vcdwriter.h"
#include "platform/virtualclock.h"
#include "port/portrecorder.h"
#include "port/registers.h"
#include "tests/support/files.h"
#include "tests/support/vcdchanges.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Compares VCD output byte for byte, with a virtual clock supplying the time. Port accesses go to
// a writer whose sink appends to a string; finish then adds the closing time stamp and tells
// whether the output succeeded. The same accesses can also go to a recorder, whose export must
// equal the streamed text. This header opens each expected text: 17 wires, all x at #0, so the
// first access to a register writes a level for each of its lines.
const char* const kHeader = "$version Kelvo LPT $end\n"
                            "$timescale 1 us $end\n"
                            "$scope module lpt $end\n"
                            "$var wire 1 D0 D0 $end\n$var wire 1 D1 D1 $end\n$var wire 1 D2 D2 $end\n"
                            "$var wire 1 D3 D3 $end\n$var wire 1 D4 D4 $end\n$var wire 1 D5 D5 $end\n"
                            "$var wire 1 D6 D6 $end\n$var wire 1 D7 D7 $end\n"
                            "$var wire 1 nSTROBE nSTROBE $end\n$var wire 1 nAUTOFD nAUTOFD $end\n"
                            "$var wire 1 nINIT nINIT $end\n$var wire 1 nSLCTIN nSLCTIN $end\n"
                            "$var wire 1 nERROR nERROR $end\n$var wire 1 SLCT SLCT $end\n$var wire 1 PE PE $end\n"
                            "$var wire 1 nACK nACK $end\n$var wire 1 BUSY BUSY $end\n"
                            "$upscope $end\n$enddefinitions $end\n"
                            "#0\n$dumpvars\n"
                            "xD0\nxD1\nxD2\nxD3\nxD4\nxD5\nxD6\nxD7\nxnSTROBE\nxnAUTOFD\nxnINIT\nxnSLCTIN\n"
                            "xnERROR\nxSLCT\nxPE\nxnACK\nxBUSY\n$end\n";

class VcdFile : public ::testing::Test {
protected:
    // The clock moves in whole milliseconds; extraNs adds the finer part, so that a test can place
    // accesses within one microsecond.
    int64_t nowNs() const { return clock.nowMs() * 1'000'000 + extraNs; }
    // The accesses of a short send: data, the strobe pulse of 50 ms, two status reads that see the same lines.
    void send(PortObserver& observer)
    {
        observer.portAccessed(DataPort, 0x01, true);
        clock.advance(1);
        // Setting bit 0 pulls nSTROBE low because that pin is inverted. nINIT is not inverted, so
        // its clear bit gives 0 on the pin.
        observer.portAccessed(ControlPort, 0x01, true);
        clock.advance(50);
        observer.portAccessed(ControlPort, 0x00, true);
        clock.advance(9);
        // 0x78 has bits 3 to 6 set and bit 7 clear. BUSY is inverted, so all five status lines
        // come out as 1; the second read changes no line and must write nothing.
        observer.portAccessed(StatusPort, 0x78, false);
        observer.portAccessed(StatusPort, 0x78, false);
    }

    platform::VirtualClock clock;
    int64_t extraNs = 0;
    std::string text;
    // Declared last because its callbacks use the clock, extraNs and text, which must be
    // constructed before it and outlive it.
    files::VcdWriter writer{[this](const char* data, size_t size) {
                                text.append(data, size);
                                return true;
                            },
                            0, [this] { return nowNs(); }};
};

TEST_F(VcdFile, SeventeenOneBitWiresInMicrosecondsUnknownAtFirst)
{
    EXPECT_TRUE(writer.finish(0));
    // The initial values already hold #0, and the end must come later, so finishing at 0 gives #1.
    EXPECT_EQ(text, std::string(kHeader) + "#1\n");
}

// The strobe pulse is nSTROBE low for its 50 ms: the levels are the pins', not the register bits'.
TEST_F(VcdFile, LinesChangeAtTheirTimesAndStatusAtTheReadThatSawIt)
{
    send(writer);
    EXPECT_TRUE(writer.finish(100'000'000));
    // The data levels need no stamp of their own, since the write at time 0 falls under the
    // header's #0.
    EXPECT_EQ(text, std::string(kHeader)
                        + "1D0\n0D1\n0D2\n0D3\n0D4\n0D5\n0D6\n0D7\n"
                          "#1000\n0nSTROBE\n1nAUTOFD\n0nINIT\n1nSLCTIN\n"
                          "#51000\n1nSTROBE\n"
                          "#60000\n1nERROR\n1SLCT\n1PE\n1nACK\n1BUSY\n"
                          "#100000\n");
}

TEST_F(VcdFile, ChangesWithinOneMicrosecondShareItsStampAndTheEndComesAfterThem)
{
    extraNs = 2'999;
    writer.portAccessed(DataPort, 0x01, true);
    extraNs = 2'400;
    clock.advance(1);
    writer.portAccessed(DataPort, 0x00, true);
    extraNs = 2'900;
    writer.portAccessed(DataPort, 0x01, true);
    EXPECT_TRUE(writer.finish(nowNs()));
    // Times are cut down to whole microseconds: 2999 ns gives #2, and 1002400 and 1002900 ns both
    // give #1002, where D0 falls and rises under one stamp. The end, also at 1002900 ns, is pushed
    // on to #1003.
    EXPECT_EQ(text, std::string(kHeader) + "#2\n1D0\n0D1\n0D2\n0D3\n0D4\n0D5\n0D6\n0D7\n#1002\n0D0\n1D0\n#1003\n");
}

TEST(VcdOutput, AFailedWriteIsReported)
{
    files::VcdWriter writer([](const char*, size_t) { return false; }, 0, [] { return int64_t(0); });
    EXPECT_FALSE(writer.finish(1000));
}

TEST_F(VcdFile, ExportOfARecordingIsTheFileTheRunStreamed)
{
    PortRecorder recorder([this] { return nowNs(); }, 4096);
    // Passes each access to both observers with no clock step between them, so both see the same
    // time.
    struct Both final : PortObserver {
        PortObserver& a;
        PortObserver& b;
        Both(PortObserver& first, PortObserver& second) : a(first), b(second) {}
        void portAccessed(uint16_t address, uint8_t value, bool write) override
        {
            a.portAccessed(address, value, write);
            b.portAccessed(address, value, write);
        }
    } both(writer, recorder);
    send(both);
    // 1 + 50 + 9 + 40 ms puts the end at #100000. The clock must then stand still until the
    // export, as the recording's end follows it too.
    clock.advance(40);
    ASSERT_TRUE(writer.finish(nowNs()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.vcd"));
    QString error;
    // 1000 ns a tick is the writer's own microsecond scale; another value would change the header
    // and the stamps.
    ASSERT_TRUE(files::exportVcd(recorder, files::wholeRecording(recorder), 1000, path, error)) << error.toStdString();
    EXPECT_EQ(contentOf(path).toStdString(), text);
    EXPECT_EQ(readVcd(QString::fromStdString(text)).lastTime, 100'000);
}

TEST(VcdExport, AFileThatCannotBeWrittenIsReported)
{
    PortRecorder recorder([] { return int64_t(0); }, 4096);
    QString error;
    // Even with nothing recorded, the export must fail on the folder that does not exist and leave
    // a message.
    EXPECT_FALSE(files::exportVcd(recorder, files::wholeRecording(recorder), 1000, QStringLiteral("/nonexistent/folder/run.vcd"), error));
    EXPECT_FALSE(error.isEmpty());

}

} // namespace
