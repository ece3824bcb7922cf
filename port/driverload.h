#pragma once
// What the window and lptrun say when the port driver library cannot be loaded.
#include "port/inpout.h"

#include <QString>

// The text for a load that did not give a driver; the program ends after showing it.
QString driverLoadFailureText(InpoutLibrary::LoadResult result);
