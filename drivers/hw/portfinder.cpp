/*
 * Asks libieee1284 for its ports, drops those without a folder in the kernel's parport directory,
 * and picks one by index or name. findPort makes the list and hands it to choosePort; listedPorts
 * goes through findPort too, then copies out each port that passes the same filter. The chosen
 * port points into the list, so the two travel together in FoundPort.
 */
#include "drivers/hw/portfinder.h"

#include "drivers/hw/refusals.h"

#include <charconv>
#include <ieee1284.h>
#include <sys/stat.h>
#include <vector>

namespace inpout {
namespace {

void freePorts(parport_list* list)
{
    // This frees what the library allocated inside the list; the struct itself came from new in
    // findPort, hence the delete.
    ieee1284_free_ports(list);
    delete list;
}

// When the kernel lists no port, libieee1284 offers guessed legacy addresses; only listed ports are real.
bool kernelListsPort(const KernelFiles& kernel, const char* name)
{
    struct stat st {};
    return stat((kernel.parportProc + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

parport* choosePort(const parport_list& list, const std::string& choice, const KernelFiles& kernel, Refusal& refusal)
{
    std::vector<std::string> names;
    std::vector<parport*> ports;
    for (int i = 0; i < list.portc; ++i)
        if (kernelListsPort(kernel, list.portv[i]->name)) {
            ports.push_back(list.portv[i]);
            names.emplace_back(list.portv[i]->name);
        }
    if (ports.empty()) {
        refusal = noPortFound(kernel);
        return nullptr;
    }
    if (choice.empty())
        return ports.front();
    // An index must use up the whole text and counts listed ports only: with parport1 alone
    // listed, "0" gives parport1. "parport0" does not parse as a number and an index past the end
    // is refused here, so both are then tried as names.
    size_t index = 0;
    const auto [end, error] = std::from_chars(choice.data(), choice.data() + choice.size(), index);
    if (error == std::errc() && end == choice.data() + choice.size() && index < ports.size())
        return ports[index];
    for (parport* port : ports)
        if (choice == port->name)
            return port;
    refusal = noSuchPort(choice, names);
    return nullptr;
}

} // namespace

std::vector<ListedPort> listedPorts(const KernelFiles& kernel, Refusal& refusal)
{
    std::vector<ListedPort> listed;
    FoundPort found = findPort({}, kernel, refusal);
    if (!found.port)
        return listed;
    // Names are copied into strings, because the list is freed when found goes out of scope.
    for (int i = 0; i < found.list->portc; ++i)
        if (kernelListsPort(kernel, found.list->portv[i]->name))
            listed.push_back({found.list->portv[i]->name, found.list->portv[i]->base_addr});
    return listed;
}

FoundPort findPort(const std::string& choice, const KernelFiles& kernel, Refusal& refusal)
{
    FoundPort found {PortList(new parport_list {}, freePorts), nullptr};
    if (ieee1284_find_ports(found.list.get(), 0) != E1284_OK) {
        refusal = cannotListPorts();
        return found;
    }
    found.port = choosePort(*found.list, choice, kernel, refusal);
    return found;
}

} // namespace inpout
