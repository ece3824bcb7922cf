#pragma once
// Runs a program built beside the test executable and collects what it printed.
#include <string>
#include <vector>

struct ChildResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The file name of a program in the folder of the running test executable.
std::string besideTestExecutable(const std::string& name);

// Runs program with arguments and the test's environment; waits for it to end.
ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments);
