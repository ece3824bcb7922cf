#pragma once
// lptrun's command line.
#include <QString>

#include <cstdint>
#include <optional>

struct RunnerOptions {
    QString file;
    bool trace = false;
    bool virtualPort = false;
    std::optional<uint8_t> rawStatus;
    std::optional<int64_t> maxMs;
    bool selfTest = false;
    bool ports = false; // list the ports the driver library sees
    bool serve = false; // the control server, with or without a script
    QString vcdFile; // empty: no VCD file
    bool verbose = false;
    bool help = false;
};

struct ParsedOptions {
    RunnerOptions options;
    QString error; // empty when the command line is good
};

ParsedOptions parseOptions(int argc, char** argv);

const char* helpText();
