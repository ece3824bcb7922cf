// Loading the driver library by its plain name: the real one, missing and broken ones, and its port settings.
#include "tests/drivers/driverfixture.h"

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace {

using LoadResult = InpoutLibrary::LoadResult;

// Each row is one run of LoadingTest: portKind goes into KELVO_LPT_PORT, the library is loaded by
// its plain name, then the result, the owner object and the printed errors are compared with the
// row. The title is also used as the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct LoadCase {
    const char* title;
    const char* library;
    const char* portKind; // KELVO_LPT_PORT, nullptr for unset
    LoadResult expected;
    std::vector<std::string> errorsMention; // empty: the library prints nothing
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.title;
}

class LoadingTest : public DriverTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingTest, GivesTheResultAndExplainsRefusals)
{
    const LoadCase& c = GetParam();
    // Set before the load, since the UnknownKind row expects the load itself to fail on a bad
    // value.
    ScopedEnv kind("KELVO_LPT_PORT", c.portKind);

    EXPECT_EQ(load(c.library), c.expected);

    // An owner exists exactly when the result is Loaded; both CannotLoad and MissingEntry must
    // leave the pointer null.
    EXPECT_EQ(library != nullptr, c.expected == LoadResult::Loaded);
    if (c.errorsMention.empty()) {
        EXPECT_EQ(loadErrors, "");
    }
    // The fragments are searched for one by one, so neither their order nor the text between them
    // is checked.
    for (const std::string& fragment : c.errorsMention)
        EXPECT_NE(loadErrors.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in: " << loadErrors;
}

// An unset, an empty and a "sim" kind must all load without a word. The spaces in " sim " and " hw
// " ask for whole words, so "simulated" alone would not satisfy the row.
INSTANTIATE_TEST_SUITE_P(
    Drivers, LoadingTest,
    ::testing::Values(LoadCase {"NotThere", "InpoutNothere", nullptr, LoadResult::CannotLoad, {}},
                      LoadCase {"WithoutInp32", "InpoutBroken", nullptr, LoadResult::MissingEntry, {}},
                      LoadCase {"RefusingToAttach", "InpoutRefuses", nullptr, LoadResult::CannotLoad, {}},
                      LoadCase {"SimulatedByDefault", "Inpout32", nullptr, LoadResult::Loaded, {}},
                      LoadCase {"EmptyKindIsSimulated", "Inpout32", "", LoadResult::Loaded, {}},
                      LoadCase {"SimulatedByName", "Inpout32", "sim", LoadResult::Loaded, {}},
                      LoadCase {"UnknownKind", "Inpout32", "bogus", LoadResult::CannotLoad,
                                {"inpout32: ", "\"bogus\"", "fix: ", " sim ", " hw "}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.title); });

// True if the kernel has a directory for a real port. "default" is there without one, so it does
// not count: "default" alone gives false, "default" and "parport0" give true.
bool kernelListsAParallelPort()
{
    // With an error code, a directory that cannot be opened yields the end iterator instead of an
    // exception, so a kernel without parport support gives false.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/sys/dev/parport", error))
        if (entry.is_directory() && entry.path().filename() != "default")
            return true;
    return false;
}

TEST_F(DriverTest, HardwareWithoutAPortRefusesToAttachWithReasonAndFix)
{
    // With a real port the hardware kind might attach, and the refusal expected below would not
    // come.
    if (kernelListsAParallelPort())
        GTEST_SKIP() << "this machine has a parallel port";
    ScopedEnv kind("KELVO_LPT_PORT", "hw");

    EXPECT_EQ(load(), LoadResult::CannotLoad);

    // The reason is matched with its line end, so nothing may follow it on that line.
    EXPECT_NE(loadErrors.find("inpout32: no parallel port found\n"), std::string::npos) << loadErrors;
    EXPECT_NE(loadErrors.find("inpout32: fix: "), std::string::npos) << loadErrors;
    EXPECT_NE(loadErrors.find("parport_pc"), std::string::npos) << loadErrors;
}

TEST_F(DriverTest, DescribesTheSimulatedPortByItsStateFileWhileAttached)
{
    InpoutLibrary& driver = loadDriver();
    EXPECT_EQ(driver.description(), "kind=sim\nfile=" + statePath());
    // Destroys the object that driver refers to; driver must not be used from here on.
    library.reset();
    // The library stays loaded, and says nothing of a port it no longer drives.
    void* handle = dlopen("libinpout32.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only for a library already in the process, so a null one would
    // mean the reset had unloaded it.
    ASSERT_TRUE(handle);
    const auto entry = reinterpret_cast<const char* (*)()>(dlsym(handle, "LibraryDescription"));
    // Gives back only the reference taken by the dlopen above, so entry can still be called
    // afterwards.
    dlclose(handle);
    ASSERT_TRUE(entry);
    EXPECT_STREQ(entry(), "");
}

// The lines the port prints on standard error wait for the program's next question, and are handed over once.
TEST_F(DriverTest, HandsOverWhatThePortToldOnStandardErrorOnce)
{
    InpoutLibrary& driver = loadDriver();
    EXPECT_EQ(driver.notices(), "");
    // Cut while the port is in use; the write below is the first access to meet the damage.
    ASSERT_EQ(truncate(statePath().c_str(), 16), 0);
    testing::internal::CaptureStderr();
    driver.Out32(0x378, 0x5A);
    const std::string printed = testing::internal::GetCapturedStderr();

    const std::string cut = statePath() + " was cut short or overwritten while in use";
    EXPECT_NE(printed.find("simulated port: " + cut), std::string::npos) << printed;
    const std::string handed = driver.notices();
    // rfind with position 0 is a test for a prefix: the text handed over starts without the
    // "simulated port: " that the printed line carries.
    EXPECT_EQ(handed.rfind(cut, 0), 0u) << handed;
    EXPECT_EQ(handed.back(), '\n');
    EXPECT_EQ(driver.notices(), "");
    // The write that met the damage must itself have taken effect.
    EXPECT_EQ(driver.Inp32(0x378), 0x5A);
}

TEST_F(DriverTest, ListsNoRealPortOnAMachineWithout)
{
    if (kernelListsAParallelPort())
        GTEST_SKIP() << "this machine has a parallel port";
    // The simulated port is attached here, yet it must not be listed.
    EXPECT_EQ(loadDriver().ports(), "");
}

TEST_F(DriverTest, AReattachThatIsRefusedKeepsThePortInUseAndSaysWhy)
{
    InpoutLibrary& driver = loadDriver();
    driver.Out32(0x378, 0x5A);
    std::string refusal;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.reattach("parallel", "", refusal));
    testing::internal::GetCapturedStderr();

    // The caller gets the reason and the fix as plain lines, starting right at the variable's
    // name.
    EXPECT_EQ(refusal.rfind("KELVO_LPT_PORT=\"parallel\" is not a port kind\nfix: ", 0), 0u) << refusal;
    EXPECT_EQ(driver.Inp32(0x378), 0x5A);
    EXPECT_EQ(driver.description(), "kind=sim\nfile=" + statePath());
}

TEST_F(DriverTest, AReattachGoesOnWithTheNewPortForEveryOwner)
{
    InpoutLibrary& driver = loadDriver();
    std::unique_ptr<InpoutLibrary> second;
    ASSERT_EQ(InpoutLibrary::load(InpoutLibrary::kLibraryName, second), LoadResult::Loaded);
    driver.Out32(0x378, 0x5A);
    const std::string other = folder.path() + "/other-port";
    // In place before the reattach, which has to take the new port's file from it.
    ScopedEnv otherFile("KELVO_LPT_SIM_FILE", other.c_str());
    std::string refusal;

    ASSERT_TRUE(driver.reattach("sim", "", refusal)) << refusal;

    EXPECT_EQ(driver.description(), "kind=sim\nfile=" + other);
    // The old file held 0x5A, so 0x00 shows that the second owner has moved to the new file too,
    // without a call of its own.
    EXPECT_EQ(second->Inp32(0x378), 0x00); // a fresh state file
    second->Out32(0x378, 0x3C);
    EXPECT_EQ(driver.Inp32(0x378), 0x3C);
}

TEST_F(DriverTest, ASecondOwnerKeepsThePortWhenTheFirstLetsGo)
{
    InpoutLibrary& first = loadDriver();
    first.Out32(0x378, 0x3C);
    std::unique_ptr<InpoutLibrary> second;
    ASSERT_EQ(InpoutLibrary::load(InpoutLibrary::kLibraryName, second), LoadResult::Loaded);

    // Ends the object behind first; only second may be used below.
    library.reset();

    EXPECT_EQ(second->Inp32(0x378), 0x3C);
    second->Out32(0x378, 0xC3);
    EXPECT_EQ(second->Inp32(0x378), 0xC3);
}

} // namespace
