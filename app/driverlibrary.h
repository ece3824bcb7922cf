#pragma once
// The port driver library as the program loads it: the driver, and why the library would not serve.
#include "port/inpout.h"

#include <QString>

#include <memory>
#include <string>

// Loads the library by its plain name; on success driver holds it.
InpoutLibrary::LoadResult loadDriverLibrary(const std::string& plainName, std::unique_ptr<PortLibrary>& driver);

// "REASON\nfix: FIX" from the library's LibraryRefusal entry; empty when it did not refuse, was never loaded
// or has no such entry. The library stays loaded after a refusal, so it can still be asked.
QString driverRefusal(const std::string& plainName);
