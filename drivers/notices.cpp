/*
 * Prints each notice to standard error, then queues its text without the WHO prefix under a mutex
 * for takeNotices to collect.
 */
#include "drivers/notices.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace inpout {
namespace {

std::mutex guard;
std::deque<std::string> kept;

} // namespace

void tell(const char* who, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", who, what.c_str());
    const std::lock_guard lock(guard);
    kept.push_back(what);
    // With 16 lines waiting, a new one pushes out the oldest.
    if (kept.size() > kNoticesKept)
        kept.pop_front();
}

std::string takeNotices()
{
    const std::lock_guard lock(guard);
    std::string lines;
    for (const std::string& line : kept)
        lines += line + '\n';
    kept.clear();
    return lines;
}

} // namespace inpout
