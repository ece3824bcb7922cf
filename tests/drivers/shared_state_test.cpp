// The simulated port's state file shared by several programs: nothing another program or a damaged file does
// may crash, wedge or silently reset a user of the port.
#include "driverfixture.h"
#include "otheruser.h"
#include "drivers/sim/simport.h"
#include "port/registers.h"
#include "tests/support/casenames.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using inpout::LockKind;

// Makes a header with the right magic but a version and size of the caller's choice, so that a
// file passes for a state file of another layout. The length is given explicitly because the bytes
// may contain zeros.
std::string headerOf(uint32_t version, uint32_t size)
{
    const inpout::SimStateHeader header {inpout::kSimStateMagic, version, size};
    return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

// Changes bytes in place: without O_CREAT and O_TRUNC the file must exist and the rest of it
// stays. A failed ASSERT leaves only this function; the calling test runs on.
void overwrite(const std::string& path, off_t at, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

const std::string kDamageTold = "was cut short or overwritten while in use";

// One way to harm the file while the driver uses it. The function gets the path at run time, since
// each test has its own state file.
struct Damage {
    const char* title;
    std::function<void(const std::string& path)> apply;
    bool told; // the header is hit, so the port notices and says so
};

void PrintTo(const Damage& c, std::ostream* os)
{
    *os << c.title;
}

// The garbage row takes the file's length at that moment, so the size stays right and only the
// content is wrong. A cut at 100 bytes leaves the registers whole, so the accesses that follow at
// once say nothing.
const std::vector<Damage> kDamages {
    {"CutToNothing", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 0), 0); }, true},
    {"CutInsideTheHeader", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 6), 0); }, true},
    {"CutInsideTheRegisters", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 70), 0); }, true},
    {"CutAfterTheRegisters", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 100), 0); }, false},
    {"GarbageOverEverything",
     [](const std::string& path) { overwrite(path, 0, std::string(contentOf(path).size(), '\xFF')); }, true},
    // Where the former layout kept its lock: no content of the file can wedge the lock now.
    {"GarbageWhereTheLockWas", [](const std::string& path) { overwrite(path, 16, std::string(4, '\xA7')); }, false},
    {"HeaderOfAnotherLayout", [](const std::string& path) { overwrite(path, 0, headerOf(1, 65608)); }, true},
};

class DamagedUnderTheDriver : public DriverTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedUnderTheDriver, PortGoesOnAndTellsOnce)
{
    InpoutLibrary& port = loadDriver();
    // Set before the damage and not written again, so reading it back later shows whether the port
    // went on from its last state.
    port.Out32(ControlPort, 0x0B);

    // The driver already has the file open here; this is damage in use, not a bad file at opening.
    GetParam().apply(statePath());
    testing::internal::CaptureStderr();
    port.Out32(DataPort, 0x5A);
    const uint16_t data = port.Inp32(DataPort);
    const uint16_t control = port.Inp32(ControlPort);
    port.Out32(DataPort, 0x5B);
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(data, 0x5A);
    if (GetParam().told) {
        EXPECT_EQ(control, 0x0B) << "the last state is not what the port went on from";
        EXPECT_EQ(occurrences(told, kDamageTold), 1u) << told;
        EXPECT_NE(told.find(statePath()), std::string::npos) << told;
    }
    // Counts every line over all four accesses, so a repeated report or an unrelated message fails
    // too.
    EXPECT_EQ(occurrences(told, "\n"), GetParam().told ? 1u : 0u) << told;
    const ProgramResult shown = lptsim({"show"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // Read by another program: the port must have gone on in the file itself, not just in its own
    // memory.
    EXPECT_EQ(shown.out.substr(0, 13), "data    0x5B\n") << shown.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, DamagedUnderTheDriver, ::testing::ValuesIn(kDamages),
                         PrintedName());

// Only the locked access takes a lock for each access.
TEST_F(DriverTest, AnAccessThatAnotherUserBlocksGoesOnAfterTheWait)
{
    InpoutLibrary& port = loadDriverOnTheLockedAccess();
    port.Out32(DataPort, 0x11);
    testing::internal::CaptureStderr();
    {
        // The block bounds the lock: both writes meet it, and the destructor closes the descriptor
        // and releases it before the read below.
        const OtherUser stuck(statePath(), inpout::kAccessLockByte, LockKind::Exclusive);
        port.Out32(DataPort, 0x22);
        port.Out32(DataPort, 0x33);
    }
    const uint16_t data = port.Inp32(DataPort);
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(data, 0x33);
    // Two writes were blocked but one line is allowed: the second must neither wait nor report
    // again.
    EXPECT_EQ(occurrences(told, "\n"), 1u) << told;
    EXPECT_NE(told.find("another program has held " + statePath() + " for more than 1000 ms"), std::string::npos) << told;
}

TEST_F(DriverTest, AnotherLayoutInUseIsRefusedAndKept)
{
    // A version one above the current one, with filler behind the header that would show any
    // change.
    put(statePath(), headerOf(inpout::kSimStateVersion + 1, 80) + std::string(68, '\x5A'), 0600);
    const std::string bytes = contentOf(statePath());
    {
        // A shared lock on this byte marks a user of the file; it is what makes the reset below
        // fail.
        const OtherUser olderProgram(statePath(), inpout::kUsersLockByte, LockKind::Shared);

        const ProgramResult shown = lptsim({"show"});
        const ProgramResult reset = lptsim({"reset"});
        // The driver must refuse as lptsim does, and point to the same remedy.
        EXPECT_EQ(load(), InpoutLibrary::LoadResult::CannotLoad);

        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_NE(shown.err.find(statePath()), std::string::npos) << shown.err;
        EXPECT_NE(shown.err.find("lptsim reset"), std::string::npos) << shown.err;
        EXPECT_NE(loadErrors.find("lptsim reset"), std::string::npos) << loadErrors;
        EXPECT_EQ(reset.exitCode, 1);
        EXPECT_NE(reset.err.find("is in use by another program"), std::string::npos) << reset.err;
        // The whole file is compared, so a refused program may not have written even one byte.
        EXPECT_EQ(contentOf(statePath()), bytes);
    }
    // Once nobody uses it, it is laid out afresh.
    EXPECT_EQ(loadDriver().Inp32(StatusPort), 0x78);
}

TEST_F(DriverTest, AFileEmptiedUnderItsUsersIsNotLaidOutAgainByANewcomer)
{
    // Empty before any newcomer opens it; only the lock taken next tells it from a file nobody has
    // laid out yet.
    put(statePath(), "", 0600);
    const OtherUser running(statePath(), inpout::kUsersLockByte, LockKind::Shared);

    const ProgramResult shown = lptsim({"show"});

    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.err.find(statePath() + " was emptied while a program uses it"), std::string::npos) << shown.err;
    // The refused program must not have given the file a size or a header.
    EXPECT_EQ(contentOf(statePath()), "");
}

TEST_F(DriverTest, ResetStartsAfreshOnlyWhenNobodyUsesThePort)
{
    loadDriver().Out32(DataPort, 0x42);
    // The driver loaded above is still attached and counts as the user that blocks the reset.
    const ProgramResult refused = lptsim({"reset"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(statePath() + " is in use by another program"), std::string::npos) << refused.err;
    EXPECT_EQ(library->Inp32(DataPort), 0x42);
    // Drops the last user, so the same command can succeed below.
    library.reset();
    // Gives the reset something to undo beyond the registers; show must report loopback off again.
    ASSERT_EQ(lptsim({"loopback", "on"}).exitCode, 0);

    const ProgramResult reset = lptsim({"reset"});
    const ProgramResult shown = lptsim({"show"});
    const ProgramResult traced = lptsim({"trace"});

    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(shown.out, "data    0x00\ncontrol 0x00\nstatus  0x78\nBUSY=1 ACK=1 PE=1 SLCT=1 ERROR=1\nloopback off\n");
    // The trace must be emptied along with the registers, although the port was written to before.
    EXPECT_EQ(traced.out, "");
}

TEST_F(DriverTest, ResetLeavesAFileThatIsNotOursAlone)
{
    // No one holds this file, so the refusal has to come from its content alone.
    put(statePath(), "my notes\n", 0600);
    const ProgramResult reset = lptsim({"reset"});
    EXPECT_EQ(reset.exitCode, 1);
    EXPECT_NE(reset.err.find("is not a state file of the simulated port"), std::string::npos) << reset.err;
    EXPECT_EQ(contentOf(statePath()), "my notes\n");
}

using Bench = std::function<ProgramResult(const std::vector<std::string>& arguments)>;

// Damage done while a separate lptrun process is using the port, with the report expected from it.
struct RunningDamage {
    const char* title;
    // The bench is passed in because lptsim belongs to the fixture, which does not exist yet when
    // the rows are built.
    std::function<void(const std::string& path, const Bench& lptsim)> apply;
    // Points into kDamageTold where it is set; that string is a constant of this file and outlives
    // the tests.
    const char* told; // on lptrun's standard error, once; nullptr for nothing
};

void PrintTo(const RunningDamage& c, std::ostream* os)
{
    *os << c.title;
}

class DamagedUnderLptrun : public DriverTest, public ::testing::WithParamInterface<RunningDamage> {};

TEST_P(DamagedUnderLptrun, RunGoesOnToItsEnd)
{
    ProgramResult run;
    // The thread fills run, so run may be read only after the join.
    std::thread lptrun = startLoopingLptrun(run, "1500");
    GetParam().apply(statePath(), [this](const std::vector<std::string>& arguments) { return lptsim(arguments); });
    lptrun.join();

    // The script loops, so running into its time limit is the expected end: exit code 3 with the
    // time-out line shows that the damage did not stop it sooner.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("did not end within 1500 ms"), std::string::npos) << run.err;
    if (GetParam().told) {
        EXPECT_EQ(occurrences(run.err, GetParam().told), 1u) << run.err;
    }
    // The time-out line is always there; a damage report makes it two.
    EXPECT_EQ(occurrences(run.err, "\n"), GetParam().told ? 2u : 1u) << run.err;
    const ProgramResult shown = lptsim({"show"});
    // The looping program's value must be in the file at the path after the run, whatever was done
    // to it in between.
    EXPECT_EQ(shown.out.substr(0, 13), "data    0x01\n") << shown.err;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DamagedUnderLptrun,
    ::testing::Values(
        RunningDamage {"CutToNothing", [](const std::string& path, const Bench&) { ASSERT_EQ(::truncate(path.c_str(), 0), 0); },
                       kDamageTold.c_str()},
        RunningDamage {"GarbageWhereTheLockWas",
                       [](const std::string& path, const Bench&) { overwrite(path, 16, std::string(4, '\xA7')); }, nullptr},
        RunningDamage {"RelayoutAttempted",
                       [](const std::string& path, const Bench& lptsim) {
                           // Refused because lptrun holds the file; the header is then overwritten
                           // directly, past the lock that stopped the reset.
                           const ProgramResult reset = lptsim({"reset"});
                           EXPECT_EQ(reset.exitCode, 1) << reset.err;
                           overwrite(path, 0, headerOf(1, 65608)); // what an older bench would have done
                       },
                       kDamageTold.c_str()}),
    PrintedName());

} // namespace
