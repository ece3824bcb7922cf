#pragma once
// Which port the driver library drives, in the window's words: for the port's status panel and the control
// socket's hello.
#include "app/portsettings.h"

#include <QString>

struct PortDescription {
    QString shown;       // after "Порт: ": "симуляция", "parport0 (0x378)", "FTDI i:0x0403:0x6010"
    QString details;     // the whole description, for the panel's tooltip
    QString controlName; // "simulated", "hardware parport0", "ftdi i:0x0403:0x6010"
};

// From the library's LibraryDescription: lines "key=value", "kind=" first (drivers/inpout32.h).
PortDescription describeLibraryPort(const QString& libraryDescription);

// The same description as the port dialog names its choices.
PortChoice portChoiceOf(const QString& libraryDescription);

// The port panel's text and tooltip; controlPath empty when the control socket is off.
QString portPanelText(const PortDescription& port);
QString portPanelToolTip(const PortDescription& port, const QString& controlPath);
