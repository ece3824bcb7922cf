#include "app/portdescription.h"

#include "drivers/hw/portfinder.h"
#include "drivers/settings.h"
#include "drivers/sim/statepath.h"

#include <ieee1284.h>

namespace {

PortDescription simulatedPort()
{
    inpout::Refusal refusal;
    const auto path = inpout::simStatePath(refusal);
    const QString file = path ? QString::fromStdString(*path) : QString::fromStdString(refusal.reason);
    return {QStringLiteral("симуляция"),
            QStringLiteral("Симулированный порт (%1=sim), файл состояния: %2; его показывает и меняет lptsim")
                .arg(QLatin1String(inpout::kPortVariable), file),
            QStringLiteral("simulated")};
}

// The port the library's own finder picks for the same choice: its name and base address.
PortDescription hardwarePort(const QString& device)
{
    inpout::Refusal refusal;
    const inpout::FoundPort found = inpout::findPort(device.toStdString(), inpout::KernelFiles{}, refusal);
    if (!found.port)
        return {QStringLiteral("реальный"), QString::fromStdString(refusal.reason), QStringLiteral("hardware")};
    const QString name = QString::fromLocal8Bit(found.port->name);
    const QString base = QStringLiteral("0x%1").arg(QString::number(found.port->base_addr, 16).toUpper());
    return {QStringLiteral("%1 (%2)").arg(name, base),
            QStringLiteral("Реальный порт %1 через libieee1284, базовый адрес %2").arg(name, base),
            QStringLiteral("hardware %1").arg(name)};
}

PortDescription ftdiBoard(const QString& device)
{
    const QString board = device.isEmpty() ? QStringLiteral("первая найденная") : device;
    return {device.isEmpty() ? QStringLiteral("FTDI") : QStringLiteral("FTDI %1").arg(device),
            QStringLiteral("Плата FTDI через libftdi1: %1").arg(board),
            device.isEmpty() ? QStringLiteral("ftdi") : QStringLiteral("ftdi %1").arg(device)};
}

} // namespace

PortDescription describeLibraryPort()
{
    const QString kind = qEnvironmentVariable(inpout::kPortVariable);
    const QString device = qEnvironmentVariable(inpout::kDeviceVariable);
    if (kind == u"hw")
        return hardwarePort(device);
    if (kind == u"ftdi")
        return ftdiBoard(device);
    return simulatedPort();
}

QString portPanelText(const PortDescription& port)
{
    return QStringLiteral("Порт: %1").arg(port.shown);
}

QString portPanelToolTip(const PortDescription& port, const QString& controlPath)
{
    const QString control = controlPath.isEmpty() ? QStringLiteral("Сокет управления выключен")
                                                  : QStringLiteral("Сокет управления: %1").arg(controlPath);
    return port.details + u'\n' + control;
}
