// The measurements against generated trains: between the markers on the line under the pointer, and the pulse
// under the pointer.
#include "diagram/measure.h"
#include "port/portlines.h"
#include "tests/diagram/diagramfixture.h"

#include <QLabel>

namespace {

using diagram::TraceView;

constexpr int64_t kUs = 1000;

class Measurements : public DiagramTest {
protected:
    // D0 high for highNs of every periodNs, count times, from 10 ms on; the other data lines stay low.
    void train(int64_t highNs, int64_t periodNs, int count)
    {
        out(DataPort, 0);
        advanceMs(10);
        const int64_t origin = clock.nowMs() * kMs;
        for (int i = 0; i < count; ++i) {
            at(origin + i * periodNs);
            out(DataPort, 1);
            at(origin + i * periodNs + highNs);
            out(DataPort, 0);
        }
        at(origin + count * periodNs);
    }
    // Moves the recording's clock to ns (never back).
    void at(int64_t ns)
    {
        clock.advance(ns / kMs - clock.nowMs());
        extraNs = ns % kMs;
    }
    QString text() const { return window.ReadoutLabel->text(); }
};

TEST_F(Measurements, AOneKilohertzQuarterDutyTrainReadsOneKilohertzAndTwentyFivePercent)
{
    train(250 * kUs, 1000 * kUs, 20);
    view->setMarker(0, 10 * kMs + 2 * kMs); // rising edges two and twelve: ten periods
    view->setMarker(1, 10 * kMs + 12 * kMs);
    showFrom(0, 20 * kUs);
    mouse(QEvent::MouseMove, view->xOfTime(15 * kMs), Qt::NoButton, Qt::NoButton, rowY(0));
    EXPECT_TRUE(text().contains(QStringLiteral("B − A: 10 мс    1/(B − A): 100.0 Гц"))) << text().toStdString();
    EXPECT_TRUE(text().contains(QStringLiteral("D0: фронтов 10, высокий 2.5 мс, низкий 7.5 мс, заполнение 25.0 %")))
        << text().toStdString();

    view->setMarker(1, 10 * kMs + 3 * kMs); // one period
    EXPECT_TRUE(text().contains(QStringLiteral("1/(B − A): 1.000 кГц"))) << text().toStdString();
    EXPECT_TRUE(text().contains(QStringLiteral("заполнение 25.0 %"))) << text().toStdString();
}

TEST_F(Measurements, HoveringAPulseShowsItsWidthAndPeriod)
{
    train(250 * kUs, 1000 * kUs, 5);
    showFrom(0, 20 * kUs);
    mouse(QEvent::MouseMove, view->xOfTime(12 * kMs + 100 * kUs), Qt::NoButton, Qt::NoButton, rowY(0));
    EXPECT_TRUE(text().contains(QStringLiteral("Импульс 1: 250 мкс, период 1 мс (1.000 кГц)"))) << text().toStdString();
    mouse(QEvent::MouseMove, view->xOfTime(12 * kMs + 500 * kUs), Qt::NoButton, Qt::NoButton, rowY(0));
    EXPECT_TRUE(text().contains(QStringLiteral("Импульс 0: 750 мкс, период 1 мс"))) << text().toStdString();
    // D1 never changed: no pulse to speak of.
    mouse(QEvent::MouseMove, view->xOfTime(12 * kMs + 500 * kUs), Qt::NoButton, Qt::NoButton, rowY(1));
    EXPECT_FALSE(text().contains(QStringLiteral("Импульс"))) << text().toStdString();
}

TEST_F(Measurements, MarkersBBeforeAAreTakenInOrder)
{
    train(250 * kUs, 1000 * kUs, 20);
    view->setMarker(0, 22 * kMs);
    view->setMarker(1, 12 * kMs);
    mouse(QEvent::MouseMove, view->xOfTime(15 * kMs), Qt::NoButton, Qt::NoButton, rowY(0));
    EXPECT_TRUE(text().contains(QStringLiteral("A − B: 10 мс    1/(A − B): 100.0 Гц"))) << text().toStdString();
    EXPECT_FALSE(text().contains(QStringLiteral("-10"))) << text().toStdString();
    EXPECT_TRUE(text().contains(QStringLiteral("D0: фронтов 10,"))) << text().toStdString();
    // Between them, the same figures as with A first.
    EXPECT_TRUE(text().contains(QStringLiteral("высокий 2.5 мс, низкий 7.5 мс, заполнение 25.0 %"))) << text().toStdString();
}

// The walk over a long steady stretch and over a busy one gives the same counts as going moment by moment.
TEST(LineMeasure, AgreesWithAPlainCountOverBusyAndQuietStretches)
{
    int64_t nowNs = 0;
    PortRecorder recording([&nowNs] { return nowNs; }, 1 << 16);
    uint32_t seed = 7;
    auto random = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int i = 0; i < 40000; ++i) {
        nowNs += 1 + random() % 1000;
        // Long quiet stretches on the control lines, busy data.
        recording.portAccessed(DataPort, uint8_t(random()), true);
        if (i % 5000 == 0)
            recording.portAccessed(ControlPort, uint8_t(i / 5000), true);
    }
    for (int line : {0, 7, portlines::kFirstControl, portlines::kFirstControl + 2}) {
        const int64_t from = 1'000'000, to = nowNs - 3'000'000;
        diagram::LineStats plain;
        bool level = portlines::level(portlines::pinLevels(recording.linesAt(recording.lowerBound(from) - 1)), line);
        int64_t since = from;
        for (uint64_t i = recording.lowerBound(from); i < recording.lowerBound(to); ++i) {
            const bool next = portlines::level(portlines::pinLevels(recording.linesAt(i)), line);
            if (next == level)
                continue;
            (level ? plain.highNs : plain.lowNs) += recording.timeAt(i) - since;
            plain.risingEdges += next;
            since = recording.timeAt(i);
            level = next;
        }
        (level ? plain.highNs : plain.lowNs) += to - since;
        const diagram::LineStats walked = diagram::measureLine(recording, line, from, to);
        EXPECT_EQ(walked.risingEdges, plain.risingEdges) << line;
        EXPECT_EQ(walked.highNs, plain.highNs) << line;
        EXPECT_EQ(walked.lowNs, plain.lowNs) << line;
    }
}

} // namespace
