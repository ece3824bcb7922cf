// The monitor settings: which input lines end monitoring, and the polling period.
#include "dialogprobe.h"
#include "panel/status.h"
#include "tests/support/answering.h"

namespace {

// CheckBox1 BUSY (16), CheckBox2 ACK (8), CheckBox3 PE (4), CheckBox4 SLCT (2), CheckBox5 ERROR (1).
struct MaskCase {
    // Each checked box adds its bit to the mask, so "BusyAndPe" is 16 + 4 = 20 and shows boxes 1
    // and 3.
    const char* name;
    uint8_t mask;
    std::vector<int> shown;
};

void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatusMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(StatusMask, ShowsTheMaskAndStoresItBackUnchanged)
{
    MainState state;
    state.monitorMask = GetParam().mask;
    TFormStatus dialog(state);
    dialog.FormShow();
    EXPECT_EQ(checkedBoxes(dialog, 1, 5), GetParam().shown);
    // Overwritten with a value that no case uses, so the mask found after OK must have come from
    // the boxes and not from the value set at the start.
    state.monitorMask = 0xFF;
    clickOk(dialog);
    EXPECT_EQ(state.monitorMask, GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusMask,
                         ::testing::Values(MaskCase{"StartUp", 31, {1, 2, 3, 4, 5}},
                                           MaskCase{"BusyAndPe", 20, {1, 3}},
                                           MaskCase{"AllButError", 30, {1, 2, 3, 4}},
                                           MaskCase{"None", 0, {}},
                                           MaskCase{"ErrorOnly", 1, {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusDialog, ShowsThePeriodUnsigned)
{
    MainState state;
    TFormStatus dialog(state);
    dialog.FormShow();
    EXPECT_EQ(dialog.Edit1->text(), "50");
    // The largest 32-bit value; formatted as a signed number it would show as -1.
    state.monitorPeriodMs = 4294967295u;
    dialog.FormShow();
    EXPECT_EQ(dialog.Edit1->text(), "4294967295");
}

struct PeriodCase {
    const char* name;
    QString typed;
    uint32_t stored;
};

void PrintTo(const PeriodCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatusPeriod : public ::testing::TestWithParam<PeriodCase> {};

// Only text that does not convert to a signed 32-bit number falls back to 50: the empty text, and
// 3000000000, which lies above 2147483647. Small numbers are no reason to fall back, so 10 and
// even 0 are stored as typed.
TEST_P(StatusPeriod, OkStoresThePeriodOrSilentlyFallsBackTo50)
{
    MainState state;
    // Differs from every expected result, so a period that OK left untouched would fail the test.
    state.monitorPeriodMs = 7;
    RecordingMessageBoxes messages;
    TFormStatus dialog(state);
    dialog.FormShow();
    dialog.Edit1->setText(GetParam().typed);
    clickOk(dialog);
    EXPECT_EQ(state.monitorPeriodMs, GetParam().stored);
    // The fallback must not open a message box, unlike the send dialog, which reports a number it
    // cannot read.
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, StatusPeriod,
                         ::testing::Values(PeriodCase{"Typed", "200", 200}, PeriodCase{"BelowFifty", "10", 10},
                                           PeriodCase{"Zero", "0", 0}, PeriodCase{"Empty", "", 50},
                                           PeriodCase{"BeyondInt32", "3000000000", 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusDialog, CancelLeavesMaskAndPeriod)
{
    MainState state;
    TFormStatus dialog(state);
    dialog.show();
    checkOnly(dialog, 1, 5, {});
    dialog.Edit1->setText("7");
    clickCancel(dialog);
    // The starting values of a fresh state; had the edits been taken over, the mask would be 0 and
    // the period 7.
    EXPECT_EQ(state.monitorMask, 31);
    EXPECT_EQ(state.monitorPeriodMs, 50u);
}

} // namespace
