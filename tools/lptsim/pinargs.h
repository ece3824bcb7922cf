#pragma once
// Status pin settings given on the command line as NAME=0|1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PinChange {
    uint8_t mask = 0;   // the lines named
    uint8_t levels = 0; // their new levels
};

// Every argument is checked before anything is applied; error names the first bad one.
std::optional<PinChange> parsePinArguments(const std::vector<std::string>& arguments, std::string& error);
