/*
 * Turns NAME=0|1 words into a mask of named lines and a matching set of levels, stopping at the
 * first word that fails.
 */
#include "tools/lptsim/pinargs.h"

#include "drivers/sim/pins.h"

#include <algorithm>
#include <cctype>

namespace {

std::string upper(std::string text)
{
    // toupper is undefined for negative char values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Only the typed name is upper-cased, so table names must be in capitals to match; nullptr if none
// does.
const inpout::StatusLine* lineNamed(const std::string& name)
{
    for (const inpout::StatusLine& line : inpout::kStatusLines)
        if (upper(name) == line.name)
            return &line;
    return nullptr;
}

} // namespace

std::optional<PinChange> parsePinArguments(const std::vector<std::string>& arguments, std::string& error)
{
    PinChange change;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        // Without '=', name is the whole argument and the empty value fails the level check below.
        const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        const inpout::StatusLine* line = lineNamed(name);
        if (!line) {
            error = "unknown status line \"" + name + "\" (use BUSY, ACK, PE, SLCT or ERROR)";
            return std::nullopt;
        }
        if (value != "0" && value != "1") {
            error = "\"" + argument + "\": the level must be 0 or 1, as in " + line->name + "=0";
            return std::nullopt;
        }
        if (change.mask & line->bit) {
            error = std::string(line->name) + " is given more than once";
            return std::nullopt;
        }
        // "=0" sets the bit in mask alone, so levels stays a subset of mask.
        change.mask |= line->bit;
        if (value == "1")
            change.levels |= line->bit;
    }
    return change;
}
