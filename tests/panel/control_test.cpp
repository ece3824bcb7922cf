// The control-line dialog: four boxes for the low nibble of controlValue.
#include "dialogprobe.h"
#include "panel/control.h"

namespace {

// One round through the dialog. Box n stands for bit 4 - n: a loaded 5 is 4 + 1 and shows boxes 2
// and 4, and leaving only box 3 checked stores 2.
struct ControlCase {
    const char* name;
    uint8_t loaded;
    std::vector<int> shown;   // checked among CheckBox1 (SLCTN IN) .. CheckBox4 (STROBE)
    std::vector<int> checked; // what the user leaves checked
    uint8_t stored;
};

void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

class ControlDialog : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlDialog, ShowsTheNibbleAndStoresTheBoxes)
{
    const ControlCase& c = GetParam();
    MainState state;
    state.controlValue = c.loaded;
    TFormSetControl dialog(state);
    dialog.FormShow();
    // Compared before the boxes are changed, so loading and storing are checked separately.
    EXPECT_EQ(checkedBoxes(dialog, 1, 4), c.shown);
    checkOnly(dialog, 1, 4, c.checked);
    clickOk(dialog);
    EXPECT_EQ(state.controlValue, c.stored);
}

// HighBitsDropped loads 0xF8: only its low nibble, 8, is shown, as box 1, and OK stores 8, so the
// upper four bits are not carried over.
INSTANTIATE_TEST_SUITE_P(Table, ControlDialog,
                         ::testing::Values(ControlCase{"InitAndStrobe", 5, {2, 4}, {3}, 2},
                                           ControlCase{"AllLines", 15, {1, 2, 3, 4}, {1, 2, 3, 4}, 15},
                                           ControlCase{"HighBitsDropped", 0xF8, {1}, {1}, 8},
                                           ControlCase{"NoneChecked", 0, {}, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlDialogCancel, LeavesTheValue)
{
    MainState state;
    state.controlValue = 5;
    TFormSetControl dialog(state);
    dialog.show();
    // Box 1 alone would store 8, so a cancel that stored the boxes would not leave 5.
    checkOnly(dialog, 1, 4, {1});
    clickCancel(dialog);
    EXPECT_EQ(state.controlValue, 5);
}

} // namespace
