/*
 * Loads the port driver, and asks an already loaded library why it refused.
 */
#include "app/driverlibrary.h"

#include "platform/dynlib.h"

#include <dlfcn.h>

InpoutLibrary::LoadResult loadDriverLibrary(const std::string& plainName, std::unique_ptr<PortLibrary>& driver)
{
    std::unique_ptr<InpoutLibrary> library;
    const auto result = InpoutLibrary::load(plainName, library);
    // Runs after a failed load too, so whatever driver held before is released.
    driver = std::move(library);
    return result;
}

QString driverRefusal(const std::string& plainName)
{
    // Only a library already in the process: nothing is loaded for the question.
    void* handle = dlopen(platform::DynamicLibrary::fileNameFor(plainName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return {};
    using Refusal = const char* (*)();
    const auto refusal = reinterpret_cast<Refusal>(dlsym(handle, "LibraryRefusal"));
    // Copied into a QString before dlclose, since the text belongs to the library.
    const QString told = refusal ? QString::fromLocal8Bit(refusal()) : QString();
    // Gives back the reference that the successful dlopen added.
    dlclose(handle);
    return told;
}
