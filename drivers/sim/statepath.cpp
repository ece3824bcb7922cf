/*
 * Works out which file holds the simulated port's state and prepares the default folder for it. A
 * file named in the environment wins and is returned as it stands, with no folder made or checked.
 * Otherwise a base folder is chosen, and makeFolder must come before isPrivateFolder, which
 * inspects what is really there. Every failure fills the caller's refusal with a reason and a
 * remedy.
 */
#include "drivers/sim/statepath.h"

#include "drivers/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace inpout {
namespace {

// An empty variable counts as unset, so an empty XDG_RUNTIME_DIR falls through to HOME.
const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string elsewhereFix()
{
    return std::string("set ") + kSimFileVariable + " to a file in a folder of yours";
}

// Creates one level only, so the parent must exist. EEXIST passes even for a file or a link of
// that name; the caller has to check what it found.
bool makeFolder(const std::string& path, Refusal& refusal)
{
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
    // Copied at once, because building the message strings may change errno.
    const int error = errno;
    if (error == EEXIST)
        return true;
    refusal = {"cannot create the folder " + path + ": " + std::strerror(error), elsewhereFix()};
    return false;
}

// What to do about a folder that is not private to the user: only a file of the user's is for removing.
std::string privateFolderFix(const std::string& path, const struct stat& st)
{
    if (S_ISDIR(st.st_mode) && st.st_uid == geteuid())
        return "run: chmod 700 " + path;
    if (S_ISREG(st.st_mode) && st.st_uid == geteuid())
        return "remove the file " + path + ", or " + elsewhereFix();
    return elsewhereFix();
}

// The folder holding the state file must be ours alone, or another user could swap the file.
bool isPrivateFolder(const std::string& path, Refusal& refusal)
{
    struct stat st {};
    // lstat looks at a link itself, so a link to a private folder is refused as well.
    if (lstat(path.c_str(), &st) != 0) {
        const int error = errno;
        refusal = {"cannot inspect the folder " + path + ": " + std::strerror(error), "check it, or " + elsewhereFix()};
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        refusal = {path + " is not a folder private to you (it must be yours, mode 0700)", privateFolderFix(path, st)};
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
