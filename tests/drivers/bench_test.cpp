// The virtual bench lptsim: what it shows of the program's accesses, and how it treats bad arguments.
#include "driverfixture.h"
#include "drivers/sim/simport.h"
#include "platform/clockwait.h"
#include "port/registers.h"

#include <cstring>
#include <regex>
#include <sstream>

namespace {

// Read just before and just after the accesses under test, so that the times in the trace can be
// bounded from both sides.
uint64_t monotonicNs()
{
    return static_cast<uint64_t>(platform::monotonicNowNs());
}

// The newline that ends the text adds no empty last element, so the size equals the number of
// printed lines, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

TEST_F(DriverTest, ShowPrintsTheRegistersTheProgramWrote)
{
    InpoutLibrary& port = loadDriver();
    port.Out32(DataPort, 0x01);
    port.Out32(ControlPort, 0x0A);
    ASSERT_EQ(lptsim({"set", "BUSY=0", "SLCT=0"}).exitCode, 0);

    const ProgramResult shown = lptsim({"show"});

    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // Bit 7 of the status byte holds BUSY inverted, so BUSY=0 sets 0x80. ACK, PE and ERROR add
    // 0x40, 0x20 and 0x08, and SLCT=0 leaves 0x10 out, which makes 0xE8.
    EXPECT_EQ(shown.out, "data    0x01\n"
                         "control 0x0A\n"
                         "status  0xE8\n"
                         "BUSY=0 ACK=1 PE=1 SLCT=0 ERROR=1\n"
                         "loopback off\n");
}

TEST_F(DriverTest, ShowWithTheLoopbackPlugPrintsThePinsTheDataDrives)
{
    InpoutLibrary& port = loadDriver();
    ASSERT_EQ(lptsim({"loopback", "on"}).exitCode, 0);
    port.Out32(DataPort, 0x13);

    const ProgramResult shown = lptsim({"show"});

    // 0x13 has three bits set and three lines read high: SLCT gives 0x10, ERROR gives 0x08, and
    // BUSY=1 clears the inverted bit 7, so the status is 0x18.
    EXPECT_EQ(shown.out, "data    0x13\n"
                         "control 0x00\n"
                         "status  0x18\n"
                         "BUSY=1 ACK=0 PE=0 SLCT=1 ERROR=1\n"
                         "loopback on\n");
}

TEST_F(DriverTest, TraceListsEveryAccessWithItsMonotonicTime)
{
    InpoutLibrary& port = loadDriver();
    // Starts from an empty trace, because the list at the end must match the four accesses
    // exactly.
    ASSERT_EQ(lptsim({"trace", "--clear"}).exitCode, 0);
    const uint64_t before = monotonicNs();
    port.Out32(DataPort, 0x55);
    port.Inp32(StatusPort);
    port.Out32(0x3BC, 0x12);
    port.Inp32(ControlPort);
    const uint64_t after = monotonicNs();

    const ProgramResult traced = lptsim({"trace"});

    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    const std::regex format(R"((\d+)\.(\d{6}) (out|in) (0x[0-9A-F]{3}) (0x[0-9A-F]{2}))");
    std::vector<std::string> accesses;
    // Both bounds are cut to whole microseconds, the resolution of the printed times. Compared in
    // nanoseconds, an access printed as 5000 us would seem earlier than a start at 5000800 ns.
    uint64_t previousUs = before / 1000;
    for (const std::string& line : lines(traced.out)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, format)) << line;
        const uint64_t us = std::stoull(m[1]) * 1000000u + std::stoull(m[2]);
        EXPECT_GE(us, previousUs) << line;
        EXPECT_LE(us, after / 1000) << line;
        previousUs = us;
        accesses.push_back(m[3].str() + " " + m[4].str() + " " + m[5].str());
    }
    // The write to 0x3BC is listed like the others but leaves the registers at 0x378 alone:
    // control still reads 0x00 after it.
    EXPECT_EQ(accesses, (std::vector<std::string> {"out 0x378 0x55", "in 0x379 0x78", "out 0x3BC 0x12", "in 0x37A 0x00"}));
}

TEST_F(DriverTest, TraceKeepsTheNewestAccessesAndSaysHowManyWereDropped)
{
    InpoutLibrary& port = loadDriver();
    // A literal, so a change of the ring's capacity fails here. The expected bytes follow from it:
    // 4106 writes are numbered 0 to 4105, the first 10 are dropped, and 4105 & 0xFF is 0x09.
    const int kept = 4096;
    for (int i = 0; i < kept + 10; ++i)
        port.Out32(DataPort, static_cast<uint16_t>(i & 0xFF));

    const ProgramResult traced = lptsim({"trace"});

    const std::vector<std::string> printed = lines(traced.out);
    ASSERT_EQ(printed.size(), static_cast<size_t>(kept));
    EXPECT_TRUE(printed.front().ends_with(" out 0x378 0x0A")) << printed.front(); // access number 10
    EXPECT_TRUE(printed.back().ends_with(" out 0x378 0x09")) << printed.back();   // number 4105
    EXPECT_NE(traced.err.find("10 older accesses"), std::string::npos) << traced.err;
}

TEST_F(DriverTest, AfterMoreAccessesThanTheRingHoldsTheFileStopsGrowing)
{
    InpoutLibrary& port = loadDriver();
    // Taken after loading but before the first access: the file must already have the full size of
    // SimLayout, ring included.
    const size_t size = contentOf(statePath()).size();
    for (size_t i = 0; i < 3 * inpout::SimPort::kTraceCapacity; ++i)
        port.Out32(DataPort, static_cast<uint16_t>(i & 0xFF));

    EXPECT_EQ(contentOf(statePath()).size(), size);
    EXPECT_EQ(size, sizeof(inpout::SimLayout));
    const std::vector<std::string> printed = lines(lptsim({"trace"}).out);
    ASSERT_EQ(printed.size(), inpout::SimPort::kTraceCapacity);
    // With 4096 slots the loop makes 12288 writes; the last has i = 12287, whose low byte is 0xFF.
    EXPECT_TRUE(printed.back().ends_with(" out 0x378 0xFF")) << printed.back();
}

TEST_F(DriverTest, OneAccessMoreThanTheRingHoldsIsToldAsOne)
{
    InpoutLibrary& port = loadDriver();
    // The <= makes one write more than the capacity, so exactly one access is dropped and the
    // message must use the singular.
    for (size_t i = 0; i <= inpout::SimPort::kTraceCapacity; ++i)
        port.Out32(DataPort, 0x01);

    const ProgramResult traced = lptsim({"trace"});

    EXPECT_EQ(lines(traced.out).size(), inpout::SimPort::kTraceCapacity);
    EXPECT_EQ(traced.err, "lptsim: 1 older access is no longer kept\n");
}

// A slot whose sequence is not its access's number + 1 is being written, or holds an older access.
TEST_F(DriverTest, TraceLeavesOutSlotsBeingWrittenOrOverwritten)
{
    InpoutLibrary& port = loadDriver();
    ASSERT_EQ(lptsim({"trace", "--clear"}).exitCode, 0);
    for (uint16_t value = 1; value <= 4; ++value)
        port.Out32(DataPort, value);
    std::string bytes = contentOf(statePath());
    // The count is read from the file instead of assumed to be 4, so the slots are found whatever
    // number the accesses start from after a clear.
    uint64_t count = 0;
    std::memcpy(&count, bytes.data() + inpout::kTraceCountOffset, sizeof count);
    // A slot takes 24 bytes and begins with its 8-byte sequence; access numbers wrap around the
    // ring by the modulo.
    const auto slot = [&](uint64_t number) { return inpout::kTraceOffset + number % inpout::kTraceCapacity * 24; };
    const uint64_t writing = 0;
    // The sequence that the access one full round earlier would have left in this slot. The
    // subtraction is unsigned and wraps for a small count, but the result still differs from the
    // expected count - 2.
    const uint64_t stale = count - 3 + 1 - inpout::kTraceCapacity; // the access number - 4096 + 1
    std::memcpy(bytes.data() + slot(count - 4), &writing, sizeof writing);
    std::memcpy(bytes.data() + slot(count - 3), &stale, sizeof stale);
    put(statePath(), bytes, 0600);

    const ProgramResult traced = lptsim({"trace"});

    const std::vector<std::string> printed = lines(traced.out);
    ASSERT_EQ(printed.size(), 2u) << traced.out;
    // The slots of values 1 and 2 were altered, so only 3 and 4 remain, still in order.
    EXPECT_TRUE(printed[0].ends_with(" out 0x378 0x03")) << printed[0];
    EXPECT_TRUE(printed[1].ends_with(" out 0x378 0x04")) << printed[1];
    EXPECT_EQ(traced.err, "lptsim: 2 accesses are left out: being written or overwritten while read\n");
}

TEST_F(DriverTest, TraceClearEmptiesIt)
{
    loadDriver().Out32(DataPort, 0x01);

    ASSERT_EQ(lptsim({"trace", "--clear"}).exitCode, 0);

    const ProgramResult traced = lptsim({"trace"});
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_EQ(traced.out, "");
}

// One rejected command line. The title becomes part of the test's name, so it must be unique and
// made of letters and digits; errorMentions is a piece of text that stderr must contain.
struct BadArguments {
    const char* title;
    std::vector<std::string> arguments;
    const char* errorMentions;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title in place of the
// struct's raw bytes.
void PrintTo(const BadArguments& c, std::ostream* os)
{
    *os << c.title;
}

class BenchRejects : public DriverTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(BenchRejects, WithStatus2AndChangesNothing)
{
    InpoutLibrary& port = loadDriver();
    port.Out32(DataPort, 0x15);

    const ProgramResult bench = lptsim(GetParam().arguments);

    EXPECT_EQ(bench.exitCode, 2);
    EXPECT_NE(bench.err.find(GetParam().errorMentions), std::string::npos) << bench.err;
    EXPECT_EQ(bench.out, "");
    // 0x78 means all five lines are high. Had the bench applied the BUSY=0 that precedes a bad
    // argument in several rows, bit 7 would be set and this would read 0xF8.
    EXPECT_EQ(port.Inp32(StatusPort), 0x78);
    EXPECT_EQ(port.Inp32(DataPort), 0x15);
}

// Rows that put a good setting before the bad one check that the arguments are judged as a whole
// before anything is applied. LineTwice expects busy and BUSY to count as the same line.
INSTANTIATE_TEST_SUITE_P(
    Drivers, BenchRejects,
    ::testing::Values(BadArguments {"UnknownLineAfterAGoodOne", {"set", "BUSY=0", "FOO=1"}, "\"FOO\""},
                      BadArguments {"LevelNotABit", {"set", "BUSY=0", "ACK=2"}, "ACK=2"},
                      BadArguments {"LevelMissing", {"set", "BUSY=0", "ACK"}, "ACK"},
                      BadArguments {"LevelEmpty", {"set", "BUSY="}, "BUSY="},
                      BadArguments {"LineTwice", {"set", "BUSY=0", "busy=1"}, "BUSY"},
                      BadArguments {"NothingToSet", {"set"}, "set"},
                      BadArguments {"LoopbackNeitherOnNorOff", {"loopback", "yes"}, "on or off"},
                      BadArguments {"UnknownCommand", {"unplug"}, "\"unplug\""},
                      BadArguments {"TraceWithSomethingElse", {"trace", "junk"}, "trace takes nothing or --clear"},
                      BadArguments {"NoCommand", {}, "Usage"}),
    [](const ::testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.title); });

// Help that was asked for goes to stdout with status 0, while the NoCommand row above expects the
// usage on stderr with status 2.
TEST_F(DriverTest, HelpNamesEveryCommandAndSetting)
{
    const ProgramResult help = lptsim({"--help"});

    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"show", "set LINE=0|1", "loopback on|off", "trace", "trace --clear", "KELVO_LPT_SIM_FILE",
                             "KELVO_LPT_PORT", "KELVO_LPT_DEVICE"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

} // namespace
