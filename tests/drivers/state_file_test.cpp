// The simulated port's state file: where it lives, that it stays private, and what is refused.
#include "driverfixture.h"
#include "drivers/sim/simport.h"
#include "port/registers.h"
#include "tests/support/casenames.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using LoadResult = InpoutLibrary::LoadResult;

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask drops
// the file type and keeps the permission and special bits. If lstat fails, the check is recorded
// and the zeroed struct yields mode 0.
unsigned modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST_F(DriverTest, StateFileIsPrivateToTheUser)
{
    loadDriver();

    EXPECT_EQ(modeOf(statePath()), 0600u);
}

struct LocationCase {
    const char* title;
    bool runtimeDirSet;
    const char* expected; // below the test's folder
};

void PrintTo(const LocationCase& c, std::ostream* os)
{
    *os << c.title;
}

class DefaultLocation : public DriverTest, public ::testing::WithParamInterface<LocationCase> {};

// With no file named in the environment, the driver has to choose the place itself: below
// XDG_RUNTIME_DIR if that is set, otherwise below .cache in HOME. Only the two parent folders are
// made here, so the driver must create the rest, and with private modes.
TEST_P(DefaultLocation, IsAPrivateFolderOfTheUser)
{
    const std::string runtime = folder.path() + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder.path() + "/home").c_str(), 0700), 0);
    ScopedEnv noFile("KELVO_LPT_SIM_FILE", nullptr);
    ScopedEnv xdg("XDG_RUNTIME_DIR", GetParam().runtimeDirSet ? runtime.c_str() : nullptr);
    ScopedEnv home("HOME", (folder.path() + "/home").c_str());

    loadDriver().Out32(DataPort, 0x5A);

    const std::string file = folder.path() + GetParam().expected;
    EXPECT_EQ(modeOf(file), 0600u);
    // Cuts the path at its last slash to get the folder: "/run/kelvo-lpt/sim-port" leaves
    // "/run/kelvo-lpt".
    EXPECT_EQ(modeOf(file.substr(0, file.rfind('/'))), 0700u);
    const ProgramResult shown = lptsim({"show"});
    // The 13 characters are the whole first line with its newline. Reading it through the bench
    // also proves that the tool picks the same default file as the driver.
    EXPECT_EQ(shown.out.substr(0, 13), "data    0x5A\n") << shown.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, DefaultLocation,
                         ::testing::Values(LocationCase {"RuntimeFolder", true, "/run/kelvo-lpt/sim-port"},
                                           LocationCase {"CacheWithoutRuntimeFolder", false,
                                                         "/home/.cache/kelvo-lpt/sim-port"}),
                         [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.title); });

TEST_F(DriverTest, DefaultFolderOthersCanEnterIsRefused)
{
    const std::string runtime = folder.path() + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((runtime + "/kelvo-lpt").c_str(), 0700), 0);
    // The mode is set in a separate step because the umask can take bits away from the one given
    // to mkdir, but not from chmod.
    ASSERT_EQ(chmod((runtime + "/kelvo-lpt").c_str(), 0755), 0);
    ScopedEnv noFile("KELVO_LPT_SIM_FILE", nullptr);
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.c_str());

    EXPECT_EQ(load(), LoadResult::CannotLoad);

    EXPECT_NE(loadErrors.find("chmod 700 " + runtime + "/kelvo-lpt"), std::string::npos) << loadErrors;
}

// One thing at the state file's path that must be turned down. The prepare function puts it there,
// and errorMentions is a piece of text that must appear both in the driver's error and in the
// bench's.
struct RefusedFile {
    const char* title;
    std::function<void(const std::string& path)> prepare;
    const char* errorMentions;
};

void PrintTo(const RefusedFile& c, std::ostream* os)
{
    *os << c.title;
}

class RefusedStateFile : public DriverTest, public ::testing::WithParamInterface<RefusedFile> {};

// The content is read before and after both attempts, so a refusal that had already truncated or
// initialised the file would fail the last check.
TEST_P(RefusedStateFile, KeepsTheDriverAndTheBenchOutAndLosesNothing)
{
    GetParam().prepare(statePath());
    const std::string bytes = contentOf(statePath());

    EXPECT_EQ(load(), LoadResult::CannotLoad);
    const ProgramResult bench = lptsim({"show"});

    EXPECT_NE(loadErrors.find(GetParam().errorMentions), std::string::npos) << loadErrors;
    EXPECT_NE(loadErrors.find("inpout32: fix: "), std::string::npos) << loadErrors;
    EXPECT_EQ(bench.exitCode, 1);
    EXPECT_NE(bench.err.find(GetParam().errorMentions), std::string::npos) << bench.err;
    EXPECT_EQ(contentOf(statePath()), bytes);
}

// Applies the exact mode whatever the umask is. The function returns void because a failing ASSERT
// leaves through a plain return, which also holds for the lambdas below that use ASSERT directly.
void chmodded(const std::string& path, unsigned mode)
{
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// Some cases look for the reason ("mode 0644") and one for the advice ("chmod 600"), so both
// halves of the message are covered. Mode 0604 catches a check that looks at the group bits alone.
// The link's target is itself private, which leaves the link as the only ground for refusal.
INSTANTIATE_TEST_SUITE_P(
    Drivers, RefusedStateFile,
    ::testing::Values(
        RefusedFile {"ReadableByOthers",
                     [](const std::string& path) {
                         put(path, "", 0600);
                         chmodded(path, 0644);
                     },
                     "mode 0644"},
        RefusedFile {"WritableByTheGroup",
                     [](const std::string& path) {
                         put(path, "", 0600);
                         chmodded(path, 0660);
                     },
                     "chmod 600"},
        RefusedFile {"OnlyOthersMayRead",
                     [](const std::string& path) {
                         put(path, "", 0600);
                         chmodded(path, 0604);
                     },
                     "mode 0604"},
        RefusedFile {"SymbolicLink",
                     [](const std::string& path) {
                         put(path + ".real", "", 0600);
                         ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
                     },
                     "symbolic link"},
        RefusedFile {"Folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); },
                     "cannot open"},
        RefusedFile {"SomethingElse", [](const std::string& path) { put(path, "my notes\n", 0600); },
                     "is not a state file of the simulated port"}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.title); });

// A state file whose header differs from the current layout in version, in size or in both. The
// size is that of the whole file, header included.
struct LayoutCase {
    const char* title;
    uint32_t version;
    uint32_t size;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.title;
}

class StateOfAnotherLayout : public DriverTest, public ::testing::WithParamInterface<LayoutCase> {};

// Unlike the refused files, a file with the right magic but another layout is replaced, and the
// driver loads with fresh registers.
TEST_P(StateOfAnotherLayout, StartsAfresh)
{
    const inpout::SimStateHeader other {inpout::kSimStateMagic, GetParam().version, GetParam().size};
    // The header counts for 12 bytes of the stated size, so size 80 gets 68 filler bytes. The
    // filler is not zero: if the old content were taken over as registers, the data port could not
    // be relied on to read 0x00 below.
    put(statePath(),
              std::string(reinterpret_cast<const char*>(&other), sizeof other) + std::string(GetParam().size - 12, '\x5A'),
              0600);

    InpoutLibrary& port = loadDriver();

    EXPECT_EQ(port.Inp32(DataPort), 0x00);
    EXPECT_EQ(port.Inp32(StatusPort), 0x78);
}

// The first start after an update meets the file the former layout left.
INSTANTIATE_TEST_SUITE_P(Drivers, StateOfAnotherLayout,
                         ::testing::Values(LayoutCase {"Former", 1, 65608},
                                           LayoutCase {"Newer", inpout::kSimStateVersion + 1, 80},
                                           LayoutCase {"OnlyTheVersionOlder", inpout::kSimStateVersion - 1,
                                                       sizeof(inpout::SimLayout)},
                                           LayoutCase {"OnlyTheVersionNewer", inpout::kSimStateVersion + 1,
                                                       sizeof(inpout::SimLayout)}),
                         PrintedName());

TEST_F(DriverTest, AStateFileOfAnotherUserIsRefusedAndKept)
{
    // The file is empty and has mode 0600, so after the chown its owner is the only thing left to
    // object to.
    put(statePath(), "", 0600);
    if (chown(statePath().c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a file to another user here (" << std::strerror(errno) << "); needs root";

    EXPECT_EQ(load(), LoadResult::CannotLoad);
    const ProgramResult shown = lptsim({"show"});

    EXPECT_NE(loadErrors.find(statePath() + " belongs to another user"), std::string::npos) << loadErrors;
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.err.find(statePath() + " belongs to another user"), std::string::npos) << shown.err;
    EXPECT_EQ(contentOf(statePath()), "");
}

// Supplies a path that exists but holds no ordinary file. The function may create it in the given
// folder or ignore the folder, as the /dev/null case does.
struct NotAFile {
    const char* title;
    std::function<std::string(const std::string& folder)> make; // the path to use as the state file
};

void PrintTo(const NotAFile& c, std::ostream* os)
{
    *os << c.title;
}

class StateFileNotARegularFile : public DriverTest, public ::testing::WithParamInterface<NotAFile> {};

// Following advice to remove the path would be harmful for something like /dev/null, so the fix
// must not contain that word. The search starts at "fix: " and leaves the reason out of it.
TEST_P(StateFileNotARegularFile, IsRefusedWithoutAdviceToRemoveIt)
{
    const std::string path = GetParam().make(folder.path());
    ScopedEnv file("KELVO_LPT_SIM_FILE", path.c_str());

    const ProgramResult shown = lptsim({"show"});

    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.err.find(path + " is not a regular file"), std::string::npos) << shown.err;
    const size_t fix = shown.err.find("fix: ");
    ASSERT_NE(fix, std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.find("remove", fix), std::string::npos) << shown.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, StateFileNotARegularFile,
                         ::testing::Values(NotAFile {"DevNull", [](const std::string&) { return std::string("/dev/null"); }},
                                           NotAFile {"Fifo",
                                                     [](const std::string& folder) {
                                                         const std::string fifo = folder + "/fifo";
                                                         // EXPECT is needed here because ASSERT does not
                                                         // compile in a function that returns a value.
                                                         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                                                         return fifo;
                                                     }}),
                         PrintedName());

TEST_F(DriverTest, AStateFileThatDoesNotFitSaysHowFarTheWriteGot)
{
    const std::string small = folder.path() + "/small";
    ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
    // The file system holds 64 KB, which is 65536 bytes, and the state is larger. The write
    // therefore stops part way, and the message must name both numbers.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a 64 KB tmpfs here (" << std::strerror(errno) << "); needs root";
    ScopedEnv file("KELVO_LPT_SIM_FILE", (small + "/sim-port").c_str());

    const ProgramResult shown = lptsim({"show"});
    // Unmounts before the checks, so the mount does not depend on their outcome and the test's
    // folder can be cleared.
    umount(small.c_str());

    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.err.find("short write (65536 of " + std::to_string(sizeof(inpout::SimLayout)) + " bytes)"),
              std::string::npos)
        << shown.err;
    // A short write is not a system error and sets no errno. Appending the error text regardless
    // could print "Success" next to a failure.
    EXPECT_EQ(shown.err.find("Success"), std::string::npos) << shown.err;
}

// Calls the library's exported functions directly, since the refusal text is wanted here as the
// library returns it, without the prefix that is printed to stderr.
TEST_F(DriverTest, TheLibraryTellsTheLastRefusalsReasonAndFix)
{
    const std::string fifo = folder.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScopedEnv file("KELVO_LPT_SIM_FILE", fifo.c_str());
    void* driver = dlopen(besideTestExecutable("libinpout32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(driver) << dlerror();
    const auto attach = reinterpret_cast<int (*)()>(dlsym(driver, "LibraryAttach"));
    const auto refusal = reinterpret_cast<const char* (*)()>(dlsym(driver, "LibraryRefusal"));
    ASSERT_TRUE(attach && refusal);

    testing::internal::CaptureStderr();
    const int attached = attach();
    testing::internal::GetCapturedStderr();
    // Copies the text into a string while the library is still loaded. The pointer may lead into
    // the library's own memory, which dlclose can unmap.
    const std::string told = refusal();
    dlclose(driver);

    EXPECT_EQ(attached, 0);
    EXPECT_EQ(told, fifo + " is not a regular file\nfix: set KELVO_LPT_SIM_FILE to another path");
    EXPECT_EQ(load(), LoadResult::CannotLoad);
}

} // namespace
