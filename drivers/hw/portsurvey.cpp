/*
 * Finds out whether each listed port can be had by really opening and claiming it, and turns the
 * answers into tab-separated lines.
 */
#include "drivers/hw/portsurvey.h"

#include "drivers/hw/hwport.h"

#include <cstdio>
#include <ieee1284.h>

namespace inpout {

std::vector<SeenPort> surveyPorts(const std::string& inUse, const KernelFiles& kernel)
{
    std::vector<SeenPort> seen;
    Refusal none;
    for (const ListedPort& listed : listedPorts(kernel, none)) {
        SeenPort port {listed.name, listed.base, listed.name == inUse, {}};
        // The port in use is skipped, since this library's own claim would make it look busy. The
        // probe is destroyed at the closing brace, so each port is released before the next one is
        // tried.
        if (!port.inUse) {
            const auto probe = HardwarePort::open(listed.name, port.refusal, kernel); // and let go again at once
        }
        seen.push_back(port);
    }
    return seen;
}

std::string surveyLines(const std::vector<SeenPort>& ports)
{
    std::string lines;
    for (const SeenPort& port : ports) {
        char base[24];
        std::snprintf(base, sizeof base, "0x%lX", port.base);
        lines += "hw\t" + port.name + "\t" + base + "\t" + surveyState(port.inUse, port.refusal) + "\n";
    }
    return lines;
}

} // namespace inpout
