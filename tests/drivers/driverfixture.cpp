/*
 * Gives the driver tests their surroundings: environment variables and a temporary folder that are
 * put back or removed on scope exit, a library loaded with its stderr captured, and bench programs
 * run as child processes. Some helpers also set up a looping lptrun or a foreign SIGBUS handler.
 */
#include "driverfixture.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    // saved_ stays empty if the variable was unset, so the destructor can tell unset from set to
    // an empty string.
    if (const char* old = std::getenv(name))
        saved_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (saved_)
        setenv(name_.c_str(), saved_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-drivers-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Tests leave folders with modes that forbid removal of their contents.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

InpoutLibrary::LoadResult DriverTest::load(const char* name)
{
    testing::internal::CaptureStderr();
    const auto result = InpoutLibrary::load(name, library);
    loadErrors = testing::internal::GetCapturedStderr();
    return result;
}

InpoutLibrary& DriverTest::loadDriver()
{
    const auto result = load();
    EXPECT_EQ(result, InpoutLibrary::LoadResult::Loaded) << loadErrors;
    if (!library)
        throw std::runtime_error("the driver library did not load: " + loadErrors);
    return *library;
}

// The thread writes to run by reference: the caller must keep run alive and join before reading
// it.
std::thread DriverTest::startLoopingLptrun(ProgramResult& run, const std::string& maxMs)
{
    const std::string script = folder.path() + "/loop.par";
    put(script, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=WAIT\r\nPar1=5\r\n[3]\r\nCommand=GOTO\r\nPar1=1\r\n",
              0600);
    std::thread lptrun([&run, script, maxMs] { run = runProgram({besideTestExecutable("lptrun"), {"--max-ms", maxMs, script}}); });
    // Waits until the trace shows that the script is running, for at most 500 tries with 10 ms
    // pauses.
    for (int tries = 0; tries < 500 && lptsim({"trace"}).out.size() < 100; ++tries)
        usleep(10000);
    return lptrun;
}

// The order matters: the foreign handler replaces the guard from the first load, and the second
// load then finds it in place.
InpoutLibrary& DriverTest::loadDriverOnTheLockedAccess()
{
    loadDriver(); // installs the guard
    foreignHandler.emplace();
    library.reset();
    return loadDriver();
}

ForeignBusHandler::ForeignBusHandler()
{
    struct sigaction foreign {};
    foreign.sa_handler = [](int) {
        const char told[] = "the host's SIGBUS handler was reached\n";
        (void)!write(STDERR_FILENO, told, sizeof told - 1);
        _exit(97);
    };
    sigemptyset(&foreign.sa_mask);
    sigaction(SIGBUS, &foreign, &previous_);
}

ForeignBusHandler::~ForeignBusHandler()
{
    sigaction(SIGBUS, &previous_, nullptr);
}

ProgramResult DriverTest::lptsim(const std::vector<std::string>& arguments)
{
    return runProgram({besideTestExecutable("lptsim"), arguments});
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Moving on by one character counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
