/*
 * Turns the driver library's "key=value" text into words for the window and the control socket.
 * readFields() splits the text into a hash, and the "kind" value then picks the function that
 * builds the three texts. A missing key reads as an empty string, so an absent or unfamiliar kind
 * ends in the "unknown" description instead of an error. portChoiceOf() reads the same text but
 * returns the pair that the port dialog and settings use.
 */
#include "app/portdescription.h"
#include "app/windowtexts.h"

#include <QHash>
#include <QStringList>

namespace {

using Fields = QHash<QString, QString>;

Fields readFields(const QString& description)
{
    Fields fields;
    for (const QString& line : description.split(u'\n', Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may contain more of them: "file=/tmp/a=b"
        // gives key "file" and value "/tmp/a=b". A line with no sign (-1) or an empty key (0) is
        // dropped. For a repeated key the last line wins.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            fields.insert(line.left(equals), line.mid(equals + 1));
    }
    return fields;
}

PortDescription simulatedPort(const Fields& fields)
{
    return {WindowTexts::tr("симуляция"),
            WindowTexts::tr("Симулированный порт (KELVO_LPT_PORT=sim), файл состояния: %1; его показывает и меняет lptsim")
                .arg(fields.value(QStringLiteral("file"))),
            QStringLiteral("simulated")};
}

PortDescription hardwarePort(const Fields& fields)
{
    const QString name = fields.value(QStringLiteral("name"));
    const QString base = fields.value(QStringLiteral("base"));
    // With name=parport0 and base=0x378 the panel shows "parport0 (0x378)" and the control name is
    // "hardware parport0".
    return {QStringLiteral("%1 (%2)").arg(name, base),
            WindowTexts::tr("Реальный порт %1 через libieee1284, базовый адрес %2").arg(name, base),
            QStringLiteral("hardware %1").arg(name)};
}

PortDescription ftdiBoard(const Fields& fields)
{
    const QString device = fields.value(QStringLiteral("device"));
    // An empty device means no particular board was named, so the details say the first one found
    // and the short names stay plain "FTDI" and "ftdi".
    const QString board = device.isEmpty() ? WindowTexts::tr("первая найденная") : device;
    return {device.isEmpty() ? QStringLiteral("FTDI") : QStringLiteral("FTDI %1").arg(device),
            WindowTexts::tr("Плата FTDI через libftdi1: %1").arg(board),
            device.isEmpty() ? QStringLiteral("ftdi") : QStringLiteral("ftdi %1").arg(device)};
}

} // namespace

PortDescription describeLibraryPort(const QString& libraryDescription)
{
    const Fields fields = readFields(libraryDescription);
    const QString kind = fields.value(QStringLiteral("kind"));
    if (kind == u"sim")
        return simulatedPort(fields);
    if (kind == u"hw")
        return hardwarePort(fields);
    if (kind == u"ftdi")
        return ftdiBoard(fields);
    // A library of another making, or one that does not describe its port.
    return {WindowTexts::tr("неизвестен"), WindowTexts::tr("Библиотека драйвера не называет свой порт"),
            QStringLiteral("unknown")};
}

PortChoice portChoiceOf(const QString& libraryDescription)
{
    const Fields fields = readFields(libraryDescription);
    const QString kind = fields.value(QStringLiteral("kind"));
    // Real ports are identified by their name, the other kinds by device. A description without
    // that key gives an empty device.
    return {kind, fields.value(kind == u"hw" ? QStringLiteral("name") : QStringLiteral("device"))};
}

QString portPanelText(const PortDescription& port)
{
    return WindowTexts::tr("Порт: %1").arg(port.shown);
}

QString portPanelToolTip(const PortDescription& port, const QString& controlPath)
{
    const QString control = controlPath.isEmpty() ? WindowTexts::tr("Сокет управления выключен")
                                                  : WindowTexts::tr("Сокет управления: %1").arg(controlPath);
    return port.details + u'\n' + control;
}
