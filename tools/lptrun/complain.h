#pragma once
// lptrun's own messages on standard error, each one line starting "lptrun: ".
#include <QString>

#include <cstdio>

inline void complain(const QString& message)
{
    std::fprintf(stderr, "lptrun: %s\n", qPrintable(message));
}
