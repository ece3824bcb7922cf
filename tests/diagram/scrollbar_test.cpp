// The recording's scroll bar repaints when what it shows changes, and only then.
#include "diagram/recordingscrollbar.h"
#include "tests/diagram/paintwatch.h"
#include "tests/support/casenames.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The bar is 400 pixels wide, so a pixel stands for at least 2,500 of these steps. A change of 10
// cannot move the slider by one, while a tenth, 100,000, moves it far enough to see.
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
    // One step short of the maximum of 990,000, so that going to the end changes the value by 1
    // and the slider by nothing.
    bar.setValue(kSteps - kPage - 1);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // The paints that showing the bar has queued must be delivered before the watch starts, or
    // they would count as the change's own.
    QApplication::processEvents();
    PaintWatch watch(&bar);

    GetParam().change(bar);
    QApplication::processEvents();

    EXPECT_EQ(watch.paints > 0, GetParam().repaints);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ScrollBarChange,
    ::testing::Values(ChangeCase{"nothing", [](QScrollBar&) {}, false},
                      ChangeCase{"valueByLessThanAPixel", [](QScrollBar& b) { b.setValue(b.value() - 10); }, false},
                      ChangeCase{"rangeByLessThanAPixel", [](QScrollBar& b) { b.setMaximum(b.maximum() + 10); }, false},
                      ChangeCase{"valueByATenth", [](QScrollBar& b) { b.setValue(b.value() - kSteps / 10); }, true},
                      ChangeCase{"pageTwiceAsLong",
                                 [](QScrollBar& b) {
                                     // Page and maximum change together, 20,000 and 980,000, so
                                     // their sum stays 1,000,000. The lower maximum also pulls the
                                     // value back from 989,999 to 980,000.
                                     b.setPageStep(2 * kPage);
                                     b.setMaximum(kSteps - 2 * kPage);
                                 },
                                 true},
                      // The slider stays where it is, but the arrow that moves it on can no longer.
                      ChangeCase{"valueToTheEnd", [](QScrollBar& b) { b.setValue(b.maximum()); }, true}),
    PrintedName());

} // namespace
