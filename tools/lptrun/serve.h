#pragma once
// lptrun --serve: the control server without a window, over the driver library's port or a virtual one.
#include "port/inpout.h"
#include "tools/lptrun/options.h"

#include <functional>
#include <memory>

// Serves until SIGINT or SIGTERM (exit 0), or with a script file until the script ends (exit 0, or 1 for a
// row error; a signal then gives 130 or 143). The socket is removed either way.
int serveControl(const RunnerOptions& options, const std::function<std::unique_ptr<InpoutLibrary>()>& loadDriver);
