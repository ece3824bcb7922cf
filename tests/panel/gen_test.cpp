// The generator settings: data byte and toggle mask as two rows of bit boxes, and the two phase times.
#include "dialogprobe.h"
#include "panel/gen.h"
#include "tests/support/answering.h"

#include <QLabel>
#include <QTest>

namespace {

// Upper row CheckBox1 (bit 7) .. CheckBox8 (bit 0), lower row CheckBox9 .. CheckBox16.
class GenDialog : public ::testing::Test {
protected:
    // Must stay above the dialog: members are built in order of declaration, and the dialog's
    // constructor takes the state.
    MainState state;
    RecordingMessageBoxes messages;
    TFormGenConf dialog{state};
};

// Boxes 8 and 16 are bit 0 of the two rows, so both bytes start as 1. CancelLeavesAllValues relies
// on the same starting values.
TEST_F(GenDialog, ShowsTheStartUpValues)
{
    dialog.FormShow();
    EXPECT_EQ(edit(dialog, "Edit1")->text(), "500");
    EXPECT_EQ(edit(dialog, "Edit2")->text(), "250");
    EXPECT_EQ(checkedBoxes(dialog, 1, 16), (std::vector<int>{8, 16}));
}

TEST_F(GenDialog, ShowsBothBytesBitForBit)
{
    // 0xA1 has bits 7, 5 and 0, which are boxes 1, 3 and 8 by 8 - bit. 0x12 has bits 4 and 1,
    // which are boxes 12 and 15 by 16 - bit.
    state.genValue = 0xA1;
    state.genToggleMask = 0x12;
    // A negative time cannot be typed, but one already in the state is shown as it is.
    state.genHighMs = -3;
    dialog.FormShow();
    EXPECT_EQ(checkedBoxes(dialog, 1, 16), (std::vector<int>{1, 3, 8, 12, 15}));
    EXPECT_EQ(edit(dialog, "Edit1")->text(), "-3");
}

// The boxes left checked and the two bytes that OK must make of them.
struct BitsCase {
    const char* name;
    std::vector<int> checked;
    uint8_t value;
    uint8_t mask;
};

void PrintTo(const BitsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// Test base beside the one from GenDialog.
class GenBits : public GenDialog, public ::testing::WithParamInterface<BitsCase> {};

TEST_P(GenBits, OkStoresEachRowAsItsByte)
{
    dialog.FormShow();
    // Covers both rows, so the boxes checked at start-up are cleared as well unless the case lists
    // them.
    checkOnly(dialog, 1, 16, GetParam().checked);
    clickOk(dialog);
    EXPECT_EQ(state.genValue, GetParam().value);
    EXPECT_EQ(state.genToggleMask, GetParam().mask);
}

// Box 7 is bit 1 of the upper row and gives 2. Boxes 9 and 16 are bits 7 and 0 of the lower row
// and give 128 + 1 = 129. Filling one row at a time shows that neither leaks into the other byte.
INSTANTIATE_TEST_SUITE_P(Table, GenBits,
                         ::testing::Values(BitsCase{"UpperBit1", {7}, 2, 0},
                                           BitsCase{"LowerBits7And0", {9, 16}, 0, 129},
                                           BitsCase{"UpperBits7And0", {1, 8}, 129, 0},
                                           BitsCase{"Everything",
                                                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                                    255,
                                                    255},
                                           BitsCase{"Nothing", {}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimesCase {
    const char* name;
    QString high;
    QString low;
    int32_t highMs;
    int32_t lowMs;
};

void PrintTo(const TimesCase& c, std::ostream* out)
{
    *out << c.name;
}

class GenTimes : public GenDialog, public ::testing::WithParamInterface<TimesCase> {};

TEST_P(GenTimes, OkStoresTheTimesOrSilentlyFallsBack)
{
    // Loaded values that differ from the fallbacks 500 and 250, so that a fallback cannot be
    // mistaken for the old value being kept.
    state.genHighMs = 7;
    state.genLowMs = 8;
    dialog.FormShow();
    edit(dialog, "Edit1")->setText(GetParam().high);
    edit(dialog, "Edit2")->setText(GetParam().low);
    clickOk(dialog);
    EXPECT_EQ(state.genHighMs, GetParam().highMs);
    EXPECT_EQ(state.genLowMs, GetParam().lowMs);
    // Unlike the data dialogs, which report an empty field, this one replaces it without a
    // message.
    EXPECT_TRUE(messages.shown.empty());
}

// Zero is accepted as a time and does not count as missing. 2147483647 is the largest int32_t and
// is stored; one more already falls back to 500.
INSTANTIATE_TEST_SUITE_P(Table, GenTimes,
                         ::testing::Values(TimesCase{"Typed", "1000", "20", 1000, 20},
                                           TimesCase{"Empty", "", "", 500, 250},
                                           TimesCase{"Zero", "0", "0", 0, 0},
                                           TimesCase{"Largest", "2147483647", "1", 2147483647, 1},
                                           TimesCase{"BeyondInt32", "2147483648", "99999999999", 500, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GenDialog, TheTimeFieldsTakeDigitsWithoutLimit)
{
    dialog.FormShow();
    edit(dialog, "Edit1")->clear();
    // The minus sign and the letter are dropped, while all eight digits stay, unlike in the
    // three-digit data field.
    QTest::keyClicks(edit(dialog, "Edit1"), "12-x345678");
    EXPECT_EQ(edit(dialog, "Edit1")->text(), "12345678");
}

TEST_F(GenDialog, CancelLeavesAllValues)
{
    dialog.show();
    // Boxes 1 and 9 are bit 7 of each row and would store 128 twice, so the expected 1 and 1 prove
    // that nothing was taken over.
    checkOnly(dialog, 1, 16, {1, 9});
    edit(dialog, "Edit1")->setText("1");
    edit(dialog, "Edit2")->setText("2");
    clickCancel(dialog);
    EXPECT_EQ(state.genValue, 1);
    EXPECT_EQ(state.genToggleMask, 1);
    EXPECT_EQ(state.genHighMs, 500);
    EXPECT_EQ(state.genLowMs, 250);
}

TEST_F(GenDialog, TabGoesTimesButtonsUpperRowLeftwardsLowerRowRightwards)
{
    // Twenty stops are two fields, two buttons and sixteen boxes: one full round without a repeat.
    EXPECT_EQ(tabStops(dialog, "Edit1", 20),
              (std::vector<QString>{"Edit1", "Edit2", "BitBtn1", "BitBtn2", "CheckBox8", "CheckBox7", "CheckBox6",
                                    "CheckBox5", "CheckBox4", "CheckBox3", "CheckBox2", "CheckBox1", "CheckBox9",
                                    "CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13", "CheckBox14", "CheckBox15",
                                    "CheckBox16"}));
}

TEST_F(GenDialog, OpensOnTheFirstTime)
{
    dialog.show();
    // Focus is read from the dialog itself, so the check does not depend on its window being the
    // active one.
    EXPECT_EQ(dialog.focusWidget(), edit(dialog, "Edit1"));
}

TEST_F(GenDialog, ThePulsePicturesShowAHighAndALowPulse)
{
    const QImage high = control<QLabel>(dialog, "Image1")->pixmap().toImage();
    const QImage low = control<QLabel>(dialog, "Image2")->pixmap().toImage();
    // On a high-density screen the image has more pixels than its nominal size, so the coordinates
    // below are scaled: at a ratio of 2, point (7, 3) is pixel (14, 6).
    const qreal scale = high.devicePixelRatio();
    // The middle of the top row band is red in the positive pulse, the middle of the bottom band in the negative.
    const auto at = [scale](const QImage& image, int x, int y) {
        return image.pixelColor(int(x * scale), int(y * scale));
    };
    EXPECT_EQ(at(high, 7, 3), QColor(Qt::red));
    // The opposite band must be fully transparent, so a picture with both bands painted, or the
    // two pictures swapped, would fail.
    EXPECT_EQ(at(high, 7, 11).alpha(), 0);
    EXPECT_EQ(at(low, 7, 11), QColor(Qt::red));
    EXPECT_EQ(at(low, 7, 3).alpha(), 0);
}

} // namespace
