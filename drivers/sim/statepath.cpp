#include "drivers/sim/statepath.h"

#include "drivers/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace inpout {
namespace {

const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool makeFolder(const std::string& path, Refusal& refusal)
{
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    refusal = {"cannot create the folder " + path + ": " + std::strerror(errno),
               std::string("set ") + kSimFileVariable + " to a file in a folder you can write to"};
    return false;
}

// The folder holding the state file must be ours alone, or another user could swap the file.
bool isPrivateFolder(const std::string& path, Refusal& refusal)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        refusal = {"cannot inspect the folder " + path + ": " + std::strerror(errno), "remove it and try again"};
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        refusal = {path + " is not a folder private to you (it must be yours, mode 0700)",
                   "remove it, or run: chmod 700 " + path};
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> simStatePath(Refusal& refusal)
{
    if (const char* file = nonEmptyEnv(kSimFileVariable))
        return std::string(file);

    std::string base;
    if (const char* runtime = nonEmptyEnv("XDG_RUNTIME_DIR")) {
        base = runtime;
    } else if (const char* home = nonEmptyEnv("HOME")) {
        base = std::string(home) + "/.cache";
        if (!makeFolder(base, refusal))
            return std::nullopt;
    } else {
        refusal = {"neither XDG_RUNTIME_DIR nor HOME is set, so there is no place for the simulated port's state",
                   std::string("set ") + kSimFileVariable + " to a file path"};
        return std::nullopt;
    }
    const std::string folder = base + "/kelvo-lpt";
    if (!makeFolder(folder, refusal) || !isPrivateFolder(folder, refusal))
        return std::nullopt;
    return folder + "/sim-port";
}

} // namespace inpout
