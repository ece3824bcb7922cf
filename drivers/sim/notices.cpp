/*
 * Prints the simulated port's notices under that name and queues their bare text under a mutex
 * until takeNotices empties the queue.
 */
#include "drivers/sim/notices.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace inpout {
namespace {

std::mutex guard;
std::deque<std::string> kept;

} // namespace

void tell(const std::string& what)
{
    std::fprintf(stderr, "simulated port: %s\n", what.c_str());
    // Taken after printing, so a slow standard error does not hold up takeNotices.
    const std::lock_guard lock(guard);
    kept.push_back(what);
    if (kept.size() > kNoticesKept)
        kept.pop_front();
}

void tellOnce(bool& told, const std::string& what)
{
    if (!told)
        tell(what);
    told = true;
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
