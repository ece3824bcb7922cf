#pragma once
// What a port tells its user during a session (the simulated port's state file cut or replaced, a board gone):
// each line goes to standard error at once as "WHO: WHAT", and WHAT also waits, the newest few only, for the
// driver library's LibraryNotices to hand it to the program, which may show it in its window.
#include <cstddef>
#include <string>

namespace inpout {

// Lines kept for the program; older ones are dropped from what it gets, never from standard error.
inline constexpr size_t kNoticesKept = 16;

void tell(const char* who, const std::string& what);
// The kept lines, oldest first, each ending in "\n"; empty when there are none. They are kept no longer.
std::string takeNotices();

} // namespace inpout
