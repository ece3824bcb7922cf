#pragma once
// What the simulated port tells its user during a session (its state file cut, replaced, or reached another way):
// each line goes to standard error at once and also waits, the newest few only, for the driver library's
// LibraryNotices to hand it to the program, which may show it in its window.
#include <cstddef>
#include <string>

namespace inpout {

// Lines kept for the program; older ones are dropped from what it gets, never from standard error.
inline constexpr size_t kNoticesKept = 16;

// Prints "simulated port: WHAT" and keeps WHAT.
void tell(const std::string& what);
// As tell, once for each told flag.
void tellOnce(bool& told, const std::string& what);
// The kept lines, oldest first, each ending in "\n"; empty when there are none. They are kept no longer.
std::string takeNotices();

} // namespace inpout
