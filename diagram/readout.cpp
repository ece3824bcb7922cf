/*
 * Composes the readout from the view's pointer and marker positions and from measurements of the
 * recording. readoutText fills separate groups for the pointer, the markers and the stretch
 * between them, where pulseText and statsText word what pulseAt and measureLine found. Cursor and
 * marker times are shown relative to the view's zero, while measuring uses the recording's own
 * times.
 */
#include "diagram/readout.h"

#include "diagram/measure.h"
#include "diagram/timeformat.h"
#include "diagram/traceview.h"
#include "port/portlines.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace diagram {

namespace {

QString pulseText(const Pulse& pulse)
{
    // width is missing while the level still lasts, period when no next stretch of that level was
    // found. A stretch that starts at 2000 ns, ends at 2400 and starts again at 3000 has width 400
    // and period 1000.
    const auto width = pulse.width();
    const auto period = pulse.period();
    const QString level = pulse.high ? QStringLiteral("1") : QStringLiteral("0");
    const QString widthText = width ? formatTime(*width) : QCoreApplication::translate("diagram::Readout", "идёт");
    if (!period)
        return QCoreApplication::translate("diagram::Readout", "Импульс %1: %2").arg(level, widthText);
    return QCoreApplication::translate("diagram::Readout", "Импульс %1: %2, период %3 (%4)")
        .arg(level, widthText, formatTime(*period), formatFrequency(*period));
}

// Between the markers, taken in time order, on the line under the pointer.
QString statsText(const PortRecorder& recording, const TraceView& view, int line)
{
    // Both markers must be set here; readoutText comes here only when markerDelta has a value.
    const int64_t a = *view.marker(0);
    const int64_t b = *view.marker(1);
    const LineStats stats = measureLine(recording, line, std::min(a, b), std::max(a, b));
    // No value when the line was unknown throughout, shown as a dash; 0.25 reads 25.0 %.
    const auto duty = stats.duty();
    return QCoreApplication::translate("diagram::Readout", "%1: фронтов %2, высокий %3, низкий %4, заполнение %5")
        .arg(QString::fromLatin1(portlines::kLines[size_t(line)].name))
        .arg(stats.risingEdges)
        .arg(formatTime(stats.highNs), formatTime(stats.lowNs),
             duty ? QCoreApplication::translate("diagram::Readout", "%1 %").arg(*duty * 100, 0, 'f', 1)
                  : QStringLiteral("—"));
}

} // namespace

QString readoutText(const PortRecorder& recording, const TraceView& view)
{
    QStringList pointer, markers;
    QString between;
    const int64_t zero = view.zeroNs();
    if (const auto cursor = view.cursorNs()) {
        pointer << QCoreApplication::translate("diagram::Readout", "Курсор: %1")
                       .arg(formatTime(*cursor - zero, pixelPrecision(view.nsPerPixel())));
        if (const auto line = view.lineUnderPointer())
            if (const auto pulse = pulseAt(recording, *line, *cursor))
                pointer << pulseText(*pulse);
    }
    for (int which = 0; which < 2; ++which)
        if (const auto& marker = view.marker(which))
            markers << QStringLiteral("%1: %2").arg(which == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                                                   formatTime(*marker - zero));
    if (const auto delta = view.markerDelta()) {
        // In time order: B before A reads as A − B, never as a negative time beside a positive frequency.
        const QString difference = *delta < 0 ? QStringLiteral("A − B") : QStringLiteral("B − A");
        // With A at 500 ns and B at 200 the delta is −300, shown as A − B with 300 ns.
        markers << QStringLiteral("%1: %2").arg(difference, formatTime(std::abs(*delta)))
                << QStringLiteral("1/(%1): %2").arg(difference, formatFrequency(std::abs(*delta)));
        if (const auto line = view.lineUnderPointer())
            between = statsText(recording, view, *line);
    }
    // A group with no text takes no line. The test is on the joined text because
    // QStringList(between) holds one element even when between is empty.
    QStringList lines;
    for (const QStringList& parts : {pointer, markers, QStringList(between)})
        if (!parts.join(QString()).isEmpty())
            lines << parts.join(QStringLiteral("    "));
    if (lines.isEmpty())
        lines << QCoreApplication::translate("diagram::Readout", "Щелчок ставит метку A, правый щелчок — метку B");
    return lines.join(u'\n');
}

} // namespace diagram
