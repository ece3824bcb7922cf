#pragma once
// One line on standard error in the program's name, for what the server must tell whoever started it.
#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace control {

inline void say(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
}

} // namespace control
