/*
 * Loads a shared library, lets it refuse to attach, and unloads it on destruction. An object
 * exists only for a library that loaded and did not refuse, so handle_ is never null. Pointers
 * from symbol() are valid only while the object lives.
 */
#include "platform/dynlib.h"

#include <algorithm>
#include <cctype>
#include <dlfcn.h>

namespace platform {

std::string DynamicLibrary::fileNameFor(const std::string& plainName)
{
    std::string lower = plainName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return "lib" + lower + ".so";
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::load(const std::string& plainName)
{
    // A plain name only: anything with a path would bypass the search rules.
    if (plainName.empty() || plainName.find('/') != std::string::npos)
        return nullptr;
    // RTLD_NOW makes unresolved symbols fail here rather than at a first call.
    void* handle = dlopen(fileNameFor(plainName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    using Attach = int (*)();
    if (auto attach = reinterpret_cast<Attach>(dlsym(handle, "LibraryAttach")); attach && attach() == 0) {
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary()
{
    using Detach = void (*)();
    // Runs before dlclose, while the library's code is still mapped.
    if (auto detach = reinterpret_cast<Detach>(dlsym(handle_, "LibraryDetach")))
        detach();
    dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const
{
    return dlsym(handle_, name);
}

} // namespace platform
