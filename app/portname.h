#pragma once
// Which port the driver library drives, as its own settings say, for the control socket's hello.
#include <QString>

// "simulated", "hardware", "hardware parport0", "ftdi", "ftdi i:0x0403:0x6010", or the setting itself when
// the library would refuse it.
QString libraryPortName();
