// Behaviour both data dialogs share: the number and the eight bit boxes, and storing dataValue.
#include "dialogprobe.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "tests/support/answering.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Holds a factory instead of a dialog, because each test needs a fresh one bound to its own state.
// The common base type lets the same test body drive both dialogs.
struct DataDialogKind {
    const char* name;
    std::function<std::unique_ptr<platform::Form>(MainState&)> make;
};

void PrintTo(const DataDialogKind& kind, std::ostream* out)
{
    *out << kind.name;
}

const DataDialogKind kOnlySetData{"OnlySetData", [](MainState& s) { return std::make_unique<TFormOnlySetData>(s); }};
const DataDialogKind kSetData{"SetData", [](MainState& s) { return std::make_unique<TFormSetData>(s); }};

// CheckBox9 is bit 7 … CheckBox16 bit 0.
int boxOfBit(int bit)
{
    return 16 - bit;
}

// Runs each test on both dialogs. Tests set the state first and then call FormShow or show, so
// that the dialog loads the value they chose.
class DataDialog : public ::testing::TestWithParam<DataDialogKind> {
protected:
    void SetUp() override
    {
        // The state is prepared before the dialog is built on it.
        deriveSendControl(state);
        dialog = GetParam().make(state);
    }
    // Goes from bit 7 down, so expected lists start with the highest bit: 165 is 128 + 32 + 4 + 1
    // and reads 7, 5, 2, 0.
    std::vector<int> checkedBits()
    {
        std::vector<int> bits;
        for (int bit = 7; bit >= 0; --bit)
            if (box(*dialog, boxOfBit(bit))->isChecked())
                bits.push_back(bit);
        return bits;
    }
    void shiftEnter() { QTest::keyClick(edit(*dialog), Qt::Key_Return, Qt::ShiftModifier); }

    // Declared before the dialog, which is built with a reference to it: members are destroyed in
    // reverse order, so the state outlives the dialog.
    MainState state;
    RecordingMessageBoxes messages;
    std::unique_ptr<platform::Form> dialog;
};

TEST_P(DataDialog, ShowsTheDataValueAsNumberAndBits)
{
    state.dataValue = 165;
    dialog->FormShow();
    EXPECT_EQ(edit(*dialog)->text(), "165");
    EXPECT_EQ(checkedBits(), (std::vector<int>{7, 5, 2, 0}));
}

TEST_P(DataDialog, ConfirmingTooLargeANumberStores255AndShowsIt)
{
    // Both numbers tell clamping from folding: modulo 256 they would become 44 and 0, not 255.
    for (const char* typed : {"300", "256"}) {
        dialog->FormShow();
        edit(*dialog)->setText(typed);
        clickOk(*dialog);
        EXPECT_EQ(state.dataValue, 255) << typed;
        EXPECT_EQ(edit(*dialog)->text(), "255") << typed;
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << typed;
        EXPECT_TRUE(messages.shown.empty()) << typed;
        // Clears the 255 just stored; otherwise the second number would pass even if nothing were
        // stored for it.
        state.dataValue = 0;
    }
}

TEST_P(DataDialog, ConfirmingStoresTheFieldNotTheBoxes)
{
    dialog->FormShow();
    edit(*dialog)->setText("12"); // typing leaves the boxes at 0
    clickOk(*dialog);
    EXPECT_EQ(state.dataValue, 12);
}

// The user loads a value, types a number, then clicks the box of one bit.
struct BitClickCase {
    const char* name;
    uint8_t loaded;
    QString typed;
    int bit;
    QString expected;
};

void PrintTo(const BitClickCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes its dialog from the parameter pair instead of the DataDialog fixture, so the test builds
// its own state and dialog.
class DataBitClick : public ::testing::TestWithParam<std::tuple<DataDialogKind, BitClickCase>> {};

TEST_P(DataBitClick, PutsTheBoxBitIntoTheFoldedNumber)
{
    const auto& [kind, c] = GetParam();
    MainState state;
    state.dataValue = c.loaded;
    auto dialog = kind.make(state);
    dialog->FormShow();
    // Taken before typing, since the boxes reflect the loaded value and must not follow the typed
    // text.
    const std::vector<int> before = checkedBoxes(*dialog, 9, 16);
    edit(*dialog)->setText(c.typed);

    // Read before the click, which flips the box. The click therefore sets or clears the bit
    // according to the loaded value, not the typed number.
    const bool check = !box(*dialog, boxOfBit(c.bit))->isChecked();
    box(*dialog, boxOfBit(c.bit))->click();

    EXPECT_EQ(edit(*dialog)->text(), c.expected);
    // The expected boxes are the earlier ones with only the clicked one changed. It is inserted at
    // its sorted place because checkedBoxes returns ascending numbers.
    std::vector<int> expectedBoxes = before;
    std::erase(expectedBoxes, boxOfBit(c.bit));
    if (check)
        expectedBoxes.insert(std::upper_bound(expectedBoxes.begin(), expectedBoxes.end(), boxOfBit(c.bit)),
                             boxOfBit(c.bit));
    EXPECT_EQ(checkedBoxes(*dialog, 9, 16), expectedBoxes) << "no other box changes";
    EXPECT_EQ(state.dataValue, c.loaded) << "nothing is stored";
}

// Six cases on two dialogs make twelve tests. In FoldedNotClamped 300 - 256 is 44, and setting bit
// 0 gives 45. In NeverNegative box 7 is checked from 255, so the click clears bit 7 of a typed 0,
// which stays 0 instead of becoming -128. SetsABit is 165 + 16, ClearsABit is 165 - 128, and
// FoldsThreeDigits takes 2 from 231.
INSTANTIATE_TEST_SUITE_P(
    Table, DataBitClick,
    ::testing::Combine(::testing::Values(kOnlySetData, kSetData),
                       ::testing::Values(BitClickCase{"FoldedNotClamped", 0, "300", 0, "45"}, // 300 folds to 44
                                         BitClickCase{"NeverNegative", 255, "0", 7, "0"},
                                         BitClickCase{"SetsABit", 0, "165", 4, "181"},
                                         BitClickCase{"ClearsABit", 255, "165", 7, "37"},
                                         BitClickCase{"FoldsThreeDigits", 255, "999", 1, "229"}, // 999 is 231
                                         BitClickCase{"ToZero", 1, "1", 0, "0"})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

TEST_P(DataDialog, ShiftEnterSetsTheBoxesAndKeepsTheDialogOpen)
{
    dialog->show();
    edit(*dialog)->setText("12");
    shiftEnter();
    // 12 is 8 + 4, so bits 3 and 2.
    EXPECT_EQ(checkedBits(), (std::vector<int>{3, 2}));
    EXPECT_EQ(edit(*dialog)->text(), "12") << "the carriage return does not reach the field";
    EXPECT_TRUE(dialog->isVisible());
    // Shift+Enter only updates the boxes; the value is stored by the plain Enter that follows.
    EXPECT_EQ(state.dataValue, 0);

    QTest::keyClick(edit(*dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(state.dataValue, 12);
}

// Shift+Enter limits 300 to 255 as OK does, whereas a click on a bit box folds it to 44. It also
// rewrites the field, but stores nothing.
TEST_P(DataDialog, ShiftEnterClampsTooLargeANumber)
{
    dialog->FormShow();
    edit(*dialog)->setText("300");
    shiftEnter();
    EXPECT_EQ(edit(*dialog)->text(), "255");
    EXPECT_EQ(checkedBits(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(state.dataValue, 0);
}

TEST_P(DataDialog, SettingTheBoxesLeavesTheTypedDigitsAlone)
{
    dialog->FormShow();
    // The leading zeros are the probe: a box handler that wrote the number back would turn the
    // text into 7.
    edit(*dialog)->setText("007");
    shiftEnter();
    EXPECT_EQ(checkedBits(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(edit(*dialog)->text(), "007") << "the box handlers stay quiet while the dialog sets the boxes";
}

TEST_P(DataDialog, CancelForgetsTheEdits)
{
    state.dataValue = 7;
    dialog->show();
    edit(*dialog)->setText("200");
    box(*dialog, boxOfBit(7))->setChecked(true);
    clickCancel(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(state.dataValue, 7);

    // Showing the same dialog object again must reload from the state, so both the typed 200 and
    // the checked bit 7 are gone. 7 is 4 + 2 + 1.
    dialog->FormShow();
    EXPECT_EQ(edit(*dialog)->text(), "7");
    EXPECT_EQ(checkedBits(), (std::vector<int>{2, 1, 0}));
}

TEST_P(DataDialog, EscapeCancels)
{
    state.dataValue = 7;
    dialog->show();
    edit(*dialog)->setText("200");
    QTest::keyClick(edit(*dialog), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(state.dataValue, 7);
}

// The dialog closes even though the text cannot be converted, and the earlier 9 remains.
TEST_P(DataDialog, EmptyFieldAtOkShowsTheErrorAndClosesWithoutStoringTheByte)
{
    state.dataValue = 9;
    dialog->show();
    edit(*dialog)->clear();
    clickOk(*dialog);
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "'' is not a valid integer value");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.dataValue, 9);
}

TEST_P(DataDialog, EmptyFieldAtABoxClickShowsTheErrorAndKeepsTheBox)
{
    dialog->FormShow();
    edit(*dialog)->clear();
    // The click flips the box before the number is converted, and the failed conversion does not
    // flip it back.
    box(*dialog, boxOfBit(3))->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "'' is not a valid integer value");
    EXPECT_TRUE(box(*dialog, boxOfBit(3))->isChecked());
    EXPECT_EQ(edit(*dialog)->text(), "");
}

TEST_P(DataDialog, EmptyFieldAtShiftEnterShowsTheErrorAndChangesNothing)
{
    // 5 is bits 2 and 0. A value other than 0 is needed to tell untouched boxes from cleared ones.
    state.dataValue = 5;
    dialog->FormShow();
    edit(*dialog)->clear();
    shiftEnter();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "'' is not a valid integer value");
    EXPECT_EQ(checkedBits(), (std::vector<int>{2, 0}));
    EXPECT_EQ(edit(*dialog)->text(), "");
}

TEST_P(DataDialog, TheFieldTakesAtMostThreeDigits)
{
    dialog->FormShow();
    edit(*dialog)->clear();
    // Sent key by key, because setText bypasses a validator. The letter is dropped, and the 4
    // finds the field full after 123.
    QTest::keyClicks(edit(*dialog), "12a34");
    EXPECT_EQ(edit(*dialog)->text(), "123");
}

INSTANTIATE_TEST_SUITE_P(Both, DataDialog, ::testing::Values(kOnlySetData, kSetData),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
