/*
 * Picks the message for a failed driver load: MissingEntry gets its own text, and any other
 * result, even Loaded, gets the cannot-load one.
 */
#include "port/driverload.h"

#include <QCoreApplication>

QString driverLoadFailureText(InpoutLibrary::LoadResult result)
{
    return result == InpoutLibrary::LoadResult::MissingEntry
               ? QCoreApplication::translate("port::DriverLoad",
                                             "Error for output/input function(s). This program will be terminated.")
               : QCoreApplication::translate("port::DriverLoad",
                                             "Cannot load input32.dll. This program will be terminated.");
}
