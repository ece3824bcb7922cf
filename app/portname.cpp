/*
 * Builds the port's name from two environment variables: kind "hw" with device "parport0" gives
 * "hardware parport0", while an unset kind gives "simulated" whatever the device.
 */
#include "app/portname.h"

#include <QByteArray>

QString libraryPortName()
{
    const QString kind = qEnvironmentVariable("KELVO_LPT_PORT");
    if (kind.isEmpty() || kind == u"sim")
        return QStringLiteral("simulated");
    const QString device = qEnvironmentVariable("KELVO_LPT_DEVICE");
    const QString named = kind == u"hw" ? QStringLiteral("hardware") : kind;
    return device.isEmpty() ? named : QStringLiteral("%1 %2").arg(named, device);
}
