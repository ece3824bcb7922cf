/*
 * Turns the argument list into a script path or a refusal, and composes the help text from the
 * settings path and the control socket's current state.
 */
#include "app/commandline.h"

#include "app/portsettings.h"
#include "control/socketpath.h"

#include <QFileInfo>

CommandLine readCommandLine(const QStringList& arguments)
{
    // The program's name counts as one entry, so three entries mean two arguments, which is one
    // too many.
    if (arguments.size() > 2)
        return {false, {}};
    // The defaults say it all: valid, with no script.
    if (arguments.size() < 2)
        return {};
    // The path is made absolute but the file is not looked for, so a missing one is still valid
    // here.
    return {true, QFileInfo(arguments[1]).absoluteFilePath()};
}

QString helpText()
{
    const control::SocketPlace place = control::socketPlace();
    // The order matters: off is tested first, then an error, and the path is used only when
    // neither applies.
    const QString socket =
        place.off ? QStringLiteral("The control socket is off (%1=off).\n").arg(QLatin1String(control::kControlVariable))
        : !place.error.isEmpty() ? QStringLiteral("No control socket: %1\n").arg(place.error)
                                 : QStringLiteral("Other programs of this user drive the port through the control socket\n"
                                                  "  %1\n").arg(place.path);
    // Each arg call fills only the literal it follows, before the pieces are joined, so a percent
    // sign in a path is never taken for a placeholder.
    return QString::fromLatin1(kUsage) +
           QStringLiteral("Drives the lines of the parallel port by hand and by scripts; FILE.par opens a script.\n") +
           QStringLiteral("The port chosen in the window is kept in the settings file\n  %1\n"
                          "(KELVO_LPT_PORT in the environment wins over it).\n")
               .arg(settingsFilePath()) +
           QStringLiteral("The window speaks Russian when your first UI language (LANGUAGE, LC_ALL, LC_MESSAGES,\n"
                          "LANG) is Russian or C/POSIX, English for any other; KELVO_LPT_LANG=ru|en chooses.\n") +
           socket +
           QStringLiteral("A second window serves at control-2, then control-3, ...; %1=PATH serves at PATH,\n"
                          "%1=off serves nothing. The protocol: man kelvo-lpt-control.\n")
               .arg(QLatin1String(control::kControlVariable));
}
