#pragma once
// The simulated port on a state file of its own, so a benchmark disturbs no other program's port.
#include "port/inpout.h"

#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace bench {

// Loads the driver library on a state file in `folder`; null (with the reason on standard error) when it cannot.
inline std::unique_ptr<InpoutLibrary> loadPrivateSimulatedPort(const QTemporaryDir& folder)
{
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder for the simulated port\n");
        return nullptr;
    }
    qputenv("KELVO_LPT_PORT", "sim");
    qputenv("KELVO_LPT_SIM_FILE", folder.filePath("sim-port").toLocal8Bit());
    std::unique_ptr<InpoutLibrary> driver;
    if (InpoutLibrary::load(InpoutLibrary::kLibraryName, driver) != InpoutLibrary::LoadResult::Loaded) {
        std::fprintf(stderr, "cannot load the port driver library %s (build the inpout32 target first)\n",
                     InpoutLibrary::kLibraryName);
        return nullptr;
    }
    return driver;
}

} // namespace bench
