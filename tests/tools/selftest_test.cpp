// The loopback self-test: over a fake port whose plug is wired as each case says, and as lptrun on the
// simulated port with lptsim's loopback plug in and out.
#include "port/registers.h"
#include "tools/lptrun/selftest.h"
#include "tests/support/casenames.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>
#include <functional>
#include <string>

namespace {

// A port whose status pins are what the plug makes of the data lines (image bits: ERROR 0 .. BUSY 4).
class WiredPort final : public PortDriver {
public:
    // Called anew at each status read, so it has to be set before the port is used; calling an
    // empty std::function throws.
    std::function<uint8_t(uint8_t data)> plug;
    // Starts as a mixed pattern, so that a self-test that leaves its own last byte on the lines,
    // or clears them, is noticed.
    uint8_t data = 0x3C;
    uint8_t stuckHighDataBits = 0; // data register bits that read back as 1 whatever was written

    void Out32(uint16_t address, uint16_t value) override
    {
        // Writes to any other address are dropped, so they cannot disturb the data lines.
        if (address == DataPort)
            data = uint8_t(value);
    }
    uint16_t Inp32(uint16_t address) override
    {
        if (address == DataPort)
            return data | stuckHighDataBits;
        // With a good plug and 0x1F on the data lines the pins are 0x1F; turning BUSY over gives
        // 0x0F, and the shift makes it 0x78. With 0x00 on the lines the result is 0x80.
        if (address == StatusPort) // as the register reads the pins: bits 3..7, BUSY inverted
            return uint16_t(((plug(data) ^ kBusy) & 0x1F) << 3);
        return 0xFF;
    }
};

// Serves both kinds of run: the self-test called in this process, and a child program, whose
// output is followed by its error output.
struct Report {
    int exitCode;
    std::string text;
};

Report selfTest(WiredPort& port)
{
    char* buffer = nullptr;
    size_t size = 0;
    // The stream allocates the buffer itself and keeps the pointer and the size up to date only on
    // a flush or a close.
    std::FILE* out = open_memstream(&buffer, &size);
    const int exitCode = runSelfTest(port, out);
    // Must come before the buffer is read, or the pointer and the size may be stale.
    std::fclose(out);
    Report report {exitCode, std::string(buffer, size)};
    // The buffer belongs to the caller once the stream is closed; the report already holds a copy
    // of it.
    std::free(buffer);
    return report;
}

uint8_t bit(uint8_t byte, int n)
{
    return (byte >> n) & 1;
}

// One way to wire the plug, with the report it must lead to. The expected text is the fixed
// headline, then wires, then end.
struct PlugCase {
    const char* name;
    std::function<uint8_t(uint8_t)> plug;
    uint8_t stuckHighDataBits;
    std::string wires; // the five wire lines
    std::string end;   // the read-back and result lines
    int exitCode;
};

// Found by GoogleTest through its name; it prints a case by its name instead of by its bytes.
void PrintTo(const PlugCase& c, std::ostream* out)
{
    *out << c.name;
}

// Data line n belongs to bit n of the status image, from D0 on ERROR to D4 on BUSY. The simulated
// port's test expects the same five lines.
const std::string kAllWiresOk = "D0 (pin 2) -> ERROR (pin 15): ok\n"
                                "D1 (pin 3) -> SLCT (pin 13): ok\n"
                                "D2 (pin 4) -> PE (pin 12): ok\n"
                                "D3 (pin 5) -> ACK (pin 10): ok\n"
                                "D4 (pin 6) -> BUSY (pin 11): ok\n";

class Plugs : public ::testing::TestWithParam<PlugCase> {};

TEST_P(Plugs, EachWireIsReportedAndOnlyAGoodPlugPasses)
{
    const PlugCase& c = GetParam();
    WiredPort port;
    port.plug = c.plug;
    port.stuckHighDataBits = c.stuckHighDataBits;
    const Report report = selfTest(port);
    EXPECT_EQ(report.text,
              "Loopback self-test: D0..D4 driven, read back on ERROR, SLCT, PE, ACK, BUSY\n" + c.wires + c.end);
    EXPECT_EQ(report.exitCode, c.exitCode);
    // The self-test can only put back what it read. With bit 7 stuck high it finds 0x3C as 0xBC,
    // so 0xBC is what it writes at the end.
    EXPECT_EQ(port.data, 0x3C | c.stuckHighDataBits) << "the data lines are left as they read when found";
}

// The last case counts 9 wrong bytes of 18. The bytes are 0x00, the eight with one bit set, 0xFF
// and the eight with one bit clear. With bit 7 stuck high, those written with that bit clear read
// back wrong: 0x00, the seven single bits below it, and 0x7F. The five wires stay right, as D7 is
// not among them, yet the test as a whole must fail.
INSTANTIATE_TEST_SUITE_P(
    SelfTest, Plugs,
    ::testing::Values(
        PlugCase {"GoodPlug", [](uint8_t d) { return uint8_t(d & 0x1F); }, 0, kAllWiresOk,
                  "data register read-back: ok\npassed: 5 of 5 wires ok\n", kSelfTestPassed},
        PlugCase {"NoPlug", [](uint8_t) { return uint8_t(0x1F); }, 0,
                  "D0 (pin 2) -> ERROR (pin 15): stuck at 1\n"
                  "D1 (pin 3) -> SLCT (pin 13): stuck at 1\n"
                  "D2 (pin 4) -> PE (pin 12): stuck at 1\n"
                  "D3 (pin 5) -> ACK (pin 10): stuck at 1\n"
                  "D4 (pin 6) -> BUSY (pin 11): stuck at 1\n",
                  "data register read-back: ok\nFAILED: 0 of 5 wires ok\n", kSelfTestFailed},
        PlugCase {"SlctShortedToGround", [](uint8_t d) { return uint8_t(d & 0x1F & ~kSlct); }, 0,
                  "D0 (pin 2) -> ERROR (pin 15): ok\n"
                  "D1 (pin 3) -> SLCT (pin 13): stuck at 0\n"
                  "D2 (pin 4) -> PE (pin 12): ok\n"
                  "D3 (pin 5) -> ACK (pin 10): ok\n"
                  "D4 (pin 6) -> BUSY (pin 11): ok\n",
                  "data register read-back: ok\nFAILED: 4 of 5 wires ok\n", kSelfTestFailed},
        PlugCase {"D2AndD3Swapped",
                  [](uint8_t d) { return uint8_t((d & 0x13) | bit(d, 3) << 2 | bit(d, 2) << 3); }, 0,
                  "D0 (pin 2) -> ERROR (pin 15): ok\n"
                  "D1 (pin 3) -> SLCT (pin 13): ok\n"
                  "D2 (pin 4) -> PE (pin 12): crossed with D3 (pin 5)\n"
                  "D3 (pin 5) -> ACK (pin 10): crossed with D2 (pin 4)\n"
                  "D4 (pin 6) -> BUSY (pin 11): ok\n",
                  "data register read-back: ok\nFAILED: 3 of 5 wires ok\n", kSelfTestFailed},
        // Only ERROR's wire goes astray, to D1: it is named from ERROR's side, and SLCT is still right.
        PlugCase {"ErrorOnD1", [](uint8_t d) { return uint8_t((d & 0x1E) | bit(d, 1)); }, 0,
                  "D0 (pin 2) -> ERROR (pin 15): crossed with D1 (pin 3)\n"
                  "D1 (pin 3) -> SLCT (pin 13): ok\n"
                  "D2 (pin 4) -> PE (pin 12): ok\n"
                  "D3 (pin 5) -> ACK (pin 10): ok\n"
                  "D4 (pin 6) -> BUSY (pin 11): ok\n",
                  "data register read-back: ok\nFAILED: 4 of 5 wires ok\n", kSelfTestFailed},
        PlugCase {"D0AndD1Touching",
                  [](uint8_t d) {
                      // Two lines that touch are both high only when both are driven high. With D0
                      // alone high both pins read 0, so neither pin follows D0 or D1.
                      const uint8_t both = bit(d, 0) & bit(d, 1);
                      return uint8_t((d & 0x1C) | both | both << 1);
                  },
                  0,
                  "D0 (pin 2) -> ERROR (pin 15): follows no single data line\n"
                  "D1 (pin 3) -> SLCT (pin 13): follows no single data line\n"
                  "D2 (pin 4) -> PE (pin 12): ok\n"
                  "D3 (pin 5) -> ACK (pin 10): ok\n"
                  "D4 (pin 6) -> BUSY (pin 11): ok\n",
                  "data register read-back: ok\nFAILED: 3 of 5 wires ok\n", kSelfTestFailed},
        PlugCase {"DataBit7ReadsHigh", [](uint8_t d) { return uint8_t(d & 0x1F); }, 0x80, kAllWiresOk,
                  "data register read-back: wrong, 0x00 written, 0x80 read (9 of 18 bytes wrong)\n"
                  "FAILED: 5 of 5 wires ok, data register read-back wrong\n",
                  kSelfTestFailed}),
    PrintedName());

// lptrun --self-test on a simulated port of its own, the plug put in or taken out with lptsim.
class SelfTestOnTheSimulatedPort : public ::testing::Test {
protected:
    // Both programs get the settings made from the same folder, so what lptsim does to the port is
    // what lptrun then finds.
    Report run(const char* program, const QStringList& arguments)
    {
        const ProgramResult result = runProgram({program, argumentsOf(arguments), privateSimulatedPort(folder.path())});
        return {result.exitCode, result.out + result.err};
    }

    Report selfTestWithLoopback(const char* onOrOff)
    {
        // lptsim has ended before lptrun starts, so the plug's state has to outlast the process
        // that set it.
        const Report plug = run(LPTSIM_PATH, {QStringLiteral("loopback"), QString::fromLatin1(onOrOff)});
        EXPECT_EQ(plug.exitCode, 0) << plug.text;
        return run(LPTRUN_PATH, {QStringLiteral("--self-test")});
    }

    // A new folder for each test, so a plug left in by one test is not there for the next.
    QTemporaryDir folder;
};

TEST_F(SelfTestOnTheSimulatedPort, PassesWithTheLoopbackPlug)
{
    const Report report = selfTestWithLoopback("on");
    EXPECT_EQ(report.exitCode, 0) << report.text;
    // Searched for and not compared whole, so other lines may stand around the result.
    EXPECT_NE(report.text.find(kAllWiresOk + "data register read-back: ok\npassed: 5 of 5 wires ok\n"),
              std::string::npos)
        << report.text;
}

TEST_F(SelfTestOnTheSimulatedPort, ReportsEveryWireStuckWithoutThePlug)
{
    const Report report = selfTestWithLoopback("off");
    EXPECT_EQ(report.exitCode, 1) << report.text;
    // The first and the last wire are looked up by name; the count of 0 good wires covers the
    // three between them.
    for (const char* line : {"D0 (pin 2) -> ERROR (pin 15): stuck at 1\n", "D4 (pin 6) -> BUSY (pin 11): stuck at 1\n",
                             "FAILED: 0 of 5 wires ok\n"})
        EXPECT_NE(report.text.find(line), std::string::npos) << report.text;
}

TEST_F(SelfTestOnTheSimulatedPort, TakesNoScriptAndShowsThePlugInItsHelp)
{
    // The file does not exist, and an unreadable script also exits with 2. Only the message shows
    // that the arguments were refused.
    const Report withFile = run(LPTRUN_PATH, {QStringLiteral("--self-test"), QStringLiteral("x.par")});
    EXPECT_EQ(withFile.exitCode, 2);
    EXPECT_NE(withFile.text.find("--self-test tests the driver library's port; it takes --trace only"),
              std::string::npos)
        << withFile.text;
    const Report help = run(LPTRUN_PATH, {QStringLiteral("--help")});
    EXPECT_NE(help.text.find("D0 pin 2 - pin 15 ERROR"), std::string::npos) << help.text;
    EXPECT_NE(help.text.find("D4 pin 6 - pin 11 BUSY"), std::string::npos) << help.text;
}

TEST_F(SelfTestOnTheSimulatedPort, RefusesTheVirtualPortAndAVcdFile)
{
    for (const QStringList& options : {QStringList{QStringLiteral("--virtual")},
                                       QStringList{QStringLiteral("--vcd"), folder.filePath(QStringLiteral("t.vcd"))}}) {
        const Report refused = run(LPTRUN_PATH, QStringList{QStringLiteral("--self-test")} + options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.text.find("--self-test tests the driver library's port; it takes --trace only"),
                  std::string::npos)
            << refused.text;
    }
    // The refusal must come before the output file is created.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("t.vcd"))));
}

TEST_F(SelfTestOnTheSimulatedPort, TraceShowsEveryAccessOfTheTest)
{
    // An ASSERT, because without the plug the self-test fails and its trace proves nothing.
    const Report plug = run(LPTSIM_PATH, {QStringLiteral("loopback"), QStringLiteral("on")});
    ASSERT_EQ(plug.exitCode, 0) << plug.text;
    const Report report = run(LPTRUN_PATH, {QStringLiteral("--self-test"), QStringLiteral("--trace")});
    EXPECT_EQ(report.exitCode, 0) << report.text;

    // The data lines as found, then each pattern written, read back and seen on the status lines, then the data
    // lines as they were.
    std::string expected = "in 0x378 0x00\n";
    // The order matters, as the trace is compared line by line: 0x00, a single 1 moving up from
    // bit 0, 0xFF, then a single 0 moving up. That makes 18 patterns.
    std::vector<unsigned> patterns{0x00};
    for (int bit = 0; bit < 8; ++bit)
        patterns.push_back(1u << bit);
    patterns.push_back(0xFF);
    for (int bit = 0; bit < 8; ++bit)
        patterns.push_back(0xFFu & ~(1u << bit));
    for (const unsigned written : patterns) {
        char lines[64];
        // For 0x01 this gives "out 0x378 0x01", "in 0x378 0x01" and "in 0x379 " with its byte left
        // off. That is 38 characters, so the buffer has room to spare.
        std::snprintf(lines, sizeof lines, "out 0x378 0x%02X\nin 0x378 0x%02X\nin 0x379 ", written, written);
        expected += lines;
        expected += "\n";
    }
    expected += "out 0x378 0x00\n";

    std::string accesses; // without the times and the status bytes
    std::istringstream lines(report.text);
    for (std::string line; std::getline(lines, line);) {
        // The first "o" or "i" of a trace line starts its "out" or "in", behind the time.
        const size_t direction = line.find_first_of("oi");
        // Trace lines begin with their time, so a line that does not start with a digit belongs to
        // the report and is passed over.
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) || direction == std::string::npos)
            continue;
        const std::string access = line.substr(direction);
        // A line such as "3 in 0x379 0x80" is cut to "in 0x379 ", trailing blank included, to
        // match the expected text exactly.
        accesses += (access.rfind("in 0x379 ", 0) == 0 ? std::string("in 0x379 ") : access) + "\n";
    }
    EXPECT_EQ(accesses, expected) << report.text;
}

} // namespace
