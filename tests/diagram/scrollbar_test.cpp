// The recording's scroll bar repaints when what it shows changes, and only then.
#include "diagram/recordingscrollbar.h"
#include "tests/support/casenames.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Paints final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

constexpr int kSteps = 1'000'000;
constexpr int kPage = 10'000;

struct ChangeCase {
    const char* name;
    std::function<void(QScrollBar&)> change;
    bool repaints;
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScrollBarChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ScrollBarChange, RepaintsOnlyWhenTheBarLooksDifferent)
{
    diagram::RecordingScrollBar bar(nullptr);
    bar.resize(400, bar.sizeHint().height());
    bar.setRange(0, kSteps - kPage);
    bar.setPageStep(kPage);
    bar.setValue(kSteps - kPage - 1);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QApplication::processEvents();
    Paints paints;
    bar.installEventFilter(&paints);

    GetParam().change(bar);
    QApplication::processEvents();

    EXPECT_EQ(paints.count > 0, GetParam().repaints);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ScrollBarChange,
    ::testing::Values(ChangeCase{"nothing", [](QScrollBar&) {}, false}, ChangeCase{"valueByLessThanAPixel", [](QScrollBar& b) { b.setValue(b.value() - 10); }, false},
                      ChangeCase{"rangeByLessThanAPixel", [](QScrollBar& b) { b.setMaximum(b.maximum() + 10); }, false},
                      ChangeCase{"valueByATenth", [](QScrollBar& b) { b.setValue(b.value() - kSteps / 10); }, true},
                      ChangeCase{"pageTwiceAsLong",
                                 [](QScrollBar& b) {
                                     b.setPageStep(2 * kPage);
                                     b.setMaximum(kSteps - 2 * kPage);
                                 },
                                 true},
                      // The slider stays where it is, but the arrow that moves it on can no longer.
                      ChangeCase{"valueToTheEnd", [](QScrollBar& b) { b.setValue(b.maximum()); }, true}),
    PrintedName());

} // namespace
