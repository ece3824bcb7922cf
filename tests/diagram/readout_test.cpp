// The line under the traces: the cursor's and the markers' times from the chosen zero, and what lies between
// the markers.
#include "tests/diagram/diagramfixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

class Readout : public DiagramTest {
protected:
    QString text() const { return window.ReadoutLabel->text(); }
};

TEST_F(Readout, CountsFromTheLastRunsStartOnceThereIsOneAndFromStartUpWhenChosen)
{
    advanceMs(1000);
    showFrom(0, 1e6);
    view->setMarker(0, 700 * kMs);
    EXPECT_EQ(text(), QStringLiteral("A: 700 мс")); // no run yet: from start-up
    EXPECT_EQ(window.ZeroBox->currentText(), QStringLiteral("Время от начала прогона"));

    window.setRunStart(200 * kMs);
    EXPECT_EQ(text(), QStringLiteral("A: 500 мс"));
    window.setRunStart(900 * kMs); // the last run's start
    EXPECT_EQ(text(), QStringLiteral("A: -200 мс"));
    EXPECT_EQ(view->zeroNs(), 900 * kMs);

    window.ZeroBox->setCurrentIndex(window.ZeroBox->findText(QStringLiteral("Время от запуска программы")));
    EXPECT_EQ(text(), QStringLiteral("A: 700 мс"));
    window.setRunStart(950 * kMs); // a later run leaves the user's choice alone
    EXPECT_EQ(text(), QStringLiteral("A: 700 мс"));
}

TEST_F(Readout, WithOnlyMarkerASetShowsNoDifference)
{
    advanceMs(100);
    view->setMarker(0, 20 * kMs);
    EXPECT_EQ(text(), QStringLiteral("A: 20 мс"));
    EXPECT_FALSE(text().contains(QStringLiteral("B − A")));
}

// At exactly a power of ten a pixel the cursor reads to that power, no coarser.
TEST_F(Readout, CursorAtExactlyAPowerOfTenAPixelReadsToThatPower)
{
    advanceMs(100);
    showFrom(20, 1000); // 1 µs a pixel from 20 ms on
    mouse(QEvent::MouseMove, view->xOfTime(20 * kMs + 37'000), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(text(), QStringLiteral("Курсор: 20.037 мс"));
    showFrom(20, 999); // just under: a tenth of that
    mouse(QEvent::MouseMove, view->xOfTime(20 * kMs + 36'963), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(text(), QStringLiteral("Курсор: 20.0369 мс"));
}

} // namespace
