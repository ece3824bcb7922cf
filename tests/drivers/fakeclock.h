#pragma once
// A virtual clock for the simulated port: it moves only when the test moves it or the port naps.
#include "drivers/sim/simclock.h"

#include <cstdint>

inline int64_t fakeNowNs = 0;
inline int napsTaken = 0;

inline const inpout::SimClock kFakeClock {[] { return fakeNowNs; },
                                          [](int64_t ns) {
                                              fakeNowNs += ns;
                                              ++napsTaken;
                                          }};
