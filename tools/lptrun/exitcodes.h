#pragma once
// lptrun's exit status, as its help text lists it.

enum ExitCode { kEnded = 0, kRowError = 1, kCannotStart = 2, kDidNotEnd = 3 };
