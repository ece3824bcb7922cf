#pragma once
// The loopback self-test of a port. A plug wires D0..D4 to ERROR, SLCT, PE, ACK and BUSY (DB-25 pins 2-15,
// 3-13, 4-12, 5-10, 6-11); walking ones and zeros on the data lines, read back on the status lines, tell each
// wire's state. The data register is read back too; the control register is not touched, and the data lines
// are left as they were found.
#include "port/driver.h"

#include <cstdio>

// Exit codes of the self-test: every wire and the read-back right, or something wrong.
inline constexpr int kSelfTestPassed = 0;
inline constexpr int kSelfTestFailed = 1;

// Runs the test on port and prints a line for each wire, the read-back and the result to out.
int runSelfTest(PortDriver& port, std::FILE* out);

// The plug's wiring as --help shows it.
extern const char* const kLoopbackPlugHelp;
