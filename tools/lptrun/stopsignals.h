#pragma once
// SIGINT, SIGTERM and SIGHUP ask the run to end as the stop button would, so that its VCD file is finished and
// put in place; lptrun then exits 128 + the signal's number, as a shell reports a program the signal ended.

void catchStopSignals();
// The first of those signals that came, or 0.
int stopSignal();
