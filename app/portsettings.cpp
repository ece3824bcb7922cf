/*
 * Stores the chosen port in the user's settings and reads it back. Every function opens its own
 * QSettings object, so no state is shared between calls and each read sees the file as it is then.
 * Failures go to stderr and come back as an empty result or false, so a bad file does not stop the
 * program.
 */
#include "app/portsettings.h"

#include <QSettings>

#include <cstdio>
#include <memory>

namespace {

const QString kKind = QStringLiteral("port/kind");
const QString kDevice = QStringLiteral("port/device");

std::unique_ptr<QSettings> programSettings()
{
    return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("kelvo-lpt"),
                                       QStringLiteral("kelvo-lpt"));
}

bool readable(const QSettings& settings)
{
    // A file that does not exist yet is no error for QSettings, so a first start passes silently.
    if (settings.status() == QSettings::NoError)
        return true;
    std::fprintf(stderr, "kelvo-lpt: the settings file %s cannot be read and is ignored\n",
                 qPrintable(settings.fileName()));
    return false;
}

} // namespace

std::optional<PortChoice> rememberedPort()
{
    const auto settings = programSettings();
    if (!readable(*settings) || !settings->contains(kKind))
        return std::nullopt;
    const PortChoice choice{settings->value(kKind).toString(), settings->value(kDevice).toString()};
    // Callers thus get one of the three known kinds or nothing. The device is passed on unchecked.
    if (choice.kind != u"sim" && choice.kind != u"hw" && choice.kind != u"ftdi") {
        std::fprintf(stderr, "kelvo-lpt: the settings file %s names no port kind and is ignored\n",
                     qPrintable(settings->fileName()));
        return std::nullopt;
    }
    return choice;
}

bool rememberPort(const PortChoice& choice)
{
    const auto settings = programSettings();
    settings->setValue(kKind, choice.kind);
    settings->setValue(kDevice, choice.device);
    // setValue() only changes the copy in memory; sync() writes it out, and only then does
    // status() tell whether the write worked.
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    std::fprintf(stderr, "kelvo-lpt: the settings file %s cannot be written\n", qPrintable(settings->fileName()));
    return false;
}

QString settingsFilePath()
{
    return programSettings()->fileName();
}

bool environmentChoosesPort()
{
    // True even for a variable set to an empty value.
    return qEnvironmentVariableIsSet("KELVO_LPT_PORT");
}
