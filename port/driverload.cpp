#include "port/driverload.h"

QString driverLoadFailureText(InpoutLibrary::LoadResult result)
{
    return result == InpoutLibrary::LoadResult::MissingEntry
               ? QStringLiteral("Error for output/input function(s). This program will be terminated.")
               : QStringLiteral("Cannot load input32.dll. This program will be terminated.");
}
