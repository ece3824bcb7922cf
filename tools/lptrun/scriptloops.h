#pragma once
// The loops that drive a script's run: on the virtual clock, as fast as it goes, or under the real timer
// service and Qt's event loop, as the window runs it.
#include "files/scriptfile.h"
#include "platform/realtimers.h"
#include "platform/virtualclock.h"
#include "port/recordingdriver.h"
#include "tools/lptrun/options.h"
#include "tools/lptrun/runpath.h"

// Runs the script on the virtual clock; memoryPort, under run.port, has its record dropped on the way.
int runOnVirtualClock(Run& run, files::OpenedScript& script, platform::VirtualClock& clock, RecordingDriver& memoryPort,
                      const RunnerOptions& options);

// Runs the script under the real timers until it ends, stalls or reaches --max-ms.
int runOnRealTimers(Run& run, files::OpenedScript& script, platform::RealMultimediaTimers& timers,
                    const RunnerOptions& options);
