#pragma once
// Loads the real driver library on a simulated port whose state file lives in a fresh folder of the test.
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "port/inpout.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <signal.h>
#include <string>
#include <thread>

// Sets (or, with nullptr, unsets) an environment variable for its lifetime, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A SIGBUS handler of the host's own in place of the port's guard, as long as it lives; a fault that reaches it
// ends the test program with status 97.
class ForeignBusHandler {
public:
    ForeignBusHandler();
    ~ForeignBusHandler();
    ForeignBusHandler(const ForeignBusHandler&) = delete;
    ForeignBusHandler& operator=(const ForeignBusHandler&) = delete;

private:
    struct sigaction previous_ {};
};

class DriverTest : public ::testing::Test {
protected:
    // Loads by plain name into library; what the library printed on standard error lands in loadErrors.
    InpoutLibrary::LoadResult load(const char* name = InpoutLibrary::kLibraryName);
    // Loads Inpout32 and fails the test unless it loaded.
    InpoutLibrary& loadDriver();
    // Loads Inpout32 again once the host has replaced the port's SIGBUS guard: it falls back to locked accesses.
    InpoutLibrary& loadDriverOnTheLockedAccess();
    ProgramResult lptsim(const std::vector<std::string>& arguments);
    // lptrun in real time on the simulated port, SET_DATA 1, WAIT 5, GOTO 1 until --max-ms ends it; returns once
    // the run is under way (its accesses fill the trace). Join the thread before reading run.
    std::thread startLoopingLptrun(ProgramResult& run, const std::string& maxMs);
    std::string statePath() const { return folder.path() + "/sim-port"; }

    TempFolder folder;
    ScopedEnv simFile {"KELVO_LPT_SIM_FILE", statePath().c_str()};
    ScopedEnv portKind {"KELVO_LPT_PORT", nullptr};
    ScopedEnv device {"KELVO_LPT_DEVICE", nullptr};
    std::string loadErrors;
    std::optional<ForeignBusHandler> foreignHandler;
    // Last, so it is unloaded first: dlopen hands back a loaded library as it is, settings and all.
    std::unique_ptr<InpoutLibrary> library;
};

size_t occurrences(const std::string& text, const std::string& part);
