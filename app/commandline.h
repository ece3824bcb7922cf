#pragma once
// The program's command line: one optional argument, a script to open. Nothing else is read.
#include <QString>
#include <QStringList>

struct CommandLine {
    // False when there is more than one argument.
    bool valid = true;
    // The script's full path (a relative one counts from the current folder); empty when none was given.
    QString script;
};

// arguments as QCoreApplication gives them, the program's own name first and Qt's options taken out.
CommandLine readCommandLine(const QStringList& arguments);

inline constexpr char kUsage[] = "Usage: kelvo-lpt [FILE.par]\n";

// kelvo-lpt --help: the usage and where other programs find the control socket; needs no display.
QString helpText();
