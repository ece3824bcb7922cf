#pragma once
// Why the port driver library would not serve, as the library itself tells it.
#include <QString>

#include <string>

// "REASON\nfix: FIX" from the library's LibraryRefusal entry; empty when it did not refuse, was never loaded
// or has no such entry. The library stays loaded after a refusal, so it can still be asked.
QString driverRefusal(const std::string& plainName);
