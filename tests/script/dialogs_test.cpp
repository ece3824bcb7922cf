// The four command dialogs: what FormShow loads, what OK stores, the fallbacks, and cancelling.
#include "port/state.h"
#include "qtprint.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/spinedit.h"
#include "tests/support/casenames.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the four command dialogs against a MainState that each test owns. FormShow copies the
// state into the widgets, BitBtn1Click copies the widgets back, and BitBtn2 closes the dialog
// without storing. Most tests call the first two directly, while those about closing or cancelling
// show the form and click its real buttons. Widgets are found by object name and type; findChild
// gives null when either is wrong, and callers use the result unchecked, so renaming a widget
// crashes its tests.
template <typename Widget>
Widget* child(QWidget& dialog, const char* name)
{
    return dialog.findChild<Widget*>(QString::fromLatin1(name));
}

// ---- FormDelay and FormGoto: one number box each ----------------------------------------------------------

struct NumberCase {
    const char* name;
    QString typed;
    int64_t stored;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.name;
}

// The delay's upper limit is the largest signed 32-bit number: 2147483647 is kept and one more
// falls back to 500. Zero is a valid delay, not a missing one.
const NumberCase kDelayTexts[] = {
    {"Number", "1200", 1200}, {"Zero", "0", 0},           {"Empty", "", 500},
    {"TooLarge", "2147483648", 500}, {"Largest", "2147483647", 2147483647},
};
// An empty or too large target also becomes 500, unlike the target in FormCompare, where an empty
// box gives 1.
const NumberCase kGotoTexts[] = {
    {"Number", "12", 12}, {"Empty", "", 500}, {"TooLarge", "99999999999", 500},
};

class DelayText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DelayText, IsStoredOrFallsBackTo500)
{
    MainState state;
    TFormDelay form(state);
    form.FormShow();
    child<QLineEdit>(form, "Edit1")->setText(GetParam().typed);

    form.BitBtn1Click();

    EXPECT_EQ(state.waitDelayMs, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, DelayText, ::testing::ValuesIn(kDelayTexts), PrintedName());

class GotoText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GotoText, IsStoredOrFallsBackTo500)
{
    MainState state;
    TFormGoto form(state);
    form.FormShow();
    child<QLineEdit>(form, "Edit1")->setText(GetParam().typed);

    form.BitBtn1Click();

    EXPECT_EQ(state.gotoTarget, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, GotoText, ::testing::ValuesIn(kGotoTexts), PrintedName());

TEST(FormDelay, ShowsTheStoredTimeAndTakesOnlyDigits)
{
    MainState state;
    state.waitDelayMs = 750;
    TFormDelay form(state);

    form.FormShow();

    auto* box = child<QLineEdit>(form, "Edit1");
    EXPECT_EQ(box->text(), "750");
    box->clear();
    // Typed as keys, because a validator on a QLineEdit does not hold back setText. The letter,
    // the minus and the space are dropped, which leaves 123.
    QTest::keyClicks(box, "1a-2 3");
    EXPECT_EQ(box->text(), "123");
    EXPECT_EQ(form.windowTitle(), "Задержка");
    EXPECT_EQ(child<QGroupBox>(form, "GroupBox1")->title(), "Время");
    EXPECT_EQ(child<QLabel>(form, "Label1")->text(), "мсек");
}

TEST(FormGoto, ShowsTheStoredTarget)
{
    MainState state;
    // The largest unsigned 32-bit number; passing through a signed int on its way to the box would
    // show it as -1.
    state.gotoTarget = 4294967295u;
    TFormGoto form(state);

    form.FormShow();

    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "4294967295");
    EXPECT_EQ(child<QGroupBox>(form, "GroupBox1")->title(), "Номер метки");
}

// Cancelling through the real buttons: the typed text is neither stored nor seen again.
template <typename Form>
void expectCancelKeepsTheStoredNumber(const char* typed)
{
    MainState state;
    Form form(state);
    // show() has to load the stored number by itself, as nothing here calls FormShow.
    form.show();
    const QString shown = child<QLineEdit>(form, "Edit1")->text();
    child<QLineEdit>(form, "Edit1")->setText(typed);

    child<QPushButton>(form, "BitBtn2")->click();

    // The state was never changed by the test, so it must still equal a freshly made one. Both
    // fields are compared because the template serves both dialogs.
    EXPECT_EQ(MainState().waitDelayMs, state.waitDelayMs);
    EXPECT_EQ(MainState().gotoTarget, state.gotoTarget);
    EXPECT_FALSE(form.isVisible());
    // Showing the form again must reload the box from the state; otherwise the cancelled text
    // would still be there.
    form.show();
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), shown);
    form.hide();
}

TEST(FormDelay, CancelStoresNothing)
{
    expectCancelKeepsTheStoredNumber<TFormDelay>("9");
}

TEST(FormGoto, CancelStoresNothing)
{
    expectCancelKeepsTheStoredNumber<TFormGoto>("9");
}

TEST(FormDelay, OkStoresAndCloses)
{
    MainState state;
    TFormDelay form(state);
    form.show();
    child<QLineEdit>(form, "Edit1")->setText("40");

    // Clicking the button also proves that it is connected to the handler, which direct calls of
    // BitBtn1Click do not.
    child<QPushButton>(form, "BitBtn1")->click();

    EXPECT_EQ(state.waitDelayMs, 40);
    EXPECT_FALSE(form.isVisible());
}

// ---- FormCompare -------------------------------------------------------------------------------------------

class FormCompareTest : public ::testing::Test {
protected:
    RadioGroup* group(const char* name) { return child<RadioGroup>(form, name); }
    QLineEdit* target() { return child<QLineEdit>(form, "Edit1"); }
    QCheckBox* box(const char* name) { return child<QCheckBox>(form, name); }
    // Listed from CheckBox1, bit 16, down to CheckBox5, bit 1, so the list reads like the mask in
    // binary: 17 is 10001, the first and last box ticked.
    QList<bool> ticks()
    {
        QList<bool> result;
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"})
            result << box(name)->isChecked();
        return result;
    }

    MainState state;
    // Built from the state, so it must stay declared after it.
    TFormCompare form{state};
};

TEST_F(FormCompareTest, LoadsComparisonActionTargetAndMask)
{
    state.ifCompareNotEqual = 1;
    state.ifActionGoto = 0;
    state.ifGotoTarget = 7;
    state.ifMask = 17;

    form.FormShow();

    EXPECT_EQ(group("RadioGroup1")->itemIndex(), 1);
    EXPECT_EQ(group("RadioGroup2")->itemIndex(), 0);
    EXPECT_EQ(target()->text(), "7");
    // With action 0 the target is shown but can't be edited.
    EXPECT_FALSE(target()->isEnabled());
    EXPECT_EQ(ticks(), (QList<bool>{true, false, false, false, true}));
}

TEST_F(FormCompareTest, ChoosingGotoEnablesTheTargetBox)
{
    form.FormShow();
    ASSERT_FALSE(target()->isEnabled());

    // A real mouse click 6 pixels from the left edge, where the round mark sits. The default point
    // is the centre, which on a wide item may lie outside the part that reacts.
    const auto clickOn = [](QRadioButton* item) {
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    };
    clickOn(group("RadioGroup2")->item(1));
    EXPECT_TRUE(target()->isEnabled());

    clickOn(group("RadioGroup2")->item(0));
    EXPECT_FALSE(target()->isEnabled());
}

TEST_F(FormCompareTest, GotoWithAnEmptyTargetStoresOne)
{
    // The default target is already 1, so only a different starting value shows that the empty box
    // really stored 1.
    state.ifGotoTarget = 9;
    form.FormShow();
    group("RadioGroup2")->item(1)->click();
    target()->clear();

    form.BitBtn1Click();

    EXPECT_EQ(state.ifActionGoto, 1);
    EXPECT_EQ(state.ifGotoTarget, 1);
}

TEST_F(FormCompareTest, GotoStoresTheTypedTarget)
{
    form.FormShow();
    group("RadioGroup1")->item(1)->click();
    // Goto must be chosen before typing: a disabled box ignores key presses.
    group("RadioGroup2")->item(1)->click();
    target()->clear();
    QTest::keyClicks(target(), "12345");

    form.BitBtn1Click();

    // The box takes three characters, so the 4 and 5 are lost and 123 is what gets stored.
    EXPECT_EQ(target()->text(), "123");
    EXPECT_EQ(state.ifGotoTarget, 123);
    EXPECT_EQ(state.ifCompareNotEqual, 1);
    EXPECT_EQ(target()->toolTip(), "Label");
}

TEST_F(FormCompareTest, StopKeepsTheRememberedTarget)
{
    state.ifActionGoto = 1;
    state.ifGotoTarget = 7;
    form.FormShow();
    // Entered while Goto is still chosen, then abandoned by switching to action 0. OK must store
    // the action but leave the target at 7, which is what the dialog loads next time.
    target()->setText("42");
    group("RadioGroup2")->item(0)->click();

    form.BitBtn1Click();

    EXPECT_EQ(state.ifActionGoto, 0);
    EXPECT_EQ(state.ifGotoTarget, 7);
}

TEST_F(FormCompareTest, MaskOfBusyAndErrorRoundTrips)
{
    // Starts from the exact opposite of the mask wanted, 8 + 4 + 2 = 14 against 16 + 1 = 17, so
    // all five boxes have to change.
    state.ifMask = 0b01110;
    form.FormShow();
    for (const char* name : {"CheckBox2", "CheckBox3", "CheckBox4"})
        box(name)->setChecked(false);
    box("CheckBox1")->setChecked(true);
    box("CheckBox5")->setChecked(true);

    form.BitBtn1Click();
    EXPECT_EQ(state.ifMask, 17);

    // Every box is flipped before reloading, so the ticks seen afterwards can only come from the
    // stored mask and not from what was left in the widgets.
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"})
        box(name)->setChecked(!box(name)->isChecked());
    form.FormShow();
    EXPECT_EQ(ticks(), (QList<bool>{true, false, false, false, true}));
}

TEST_F(FormCompareTest, EachBoxStandsForItsStatusBit)
{
    const std::pair<const char*, int> bits[] = {
        {"CheckBox1", 16}, {"CheckBox2", 8}, {"CheckBox3", 4}, {"CheckBox4", 2}, {"CheckBox5", 1}};
    // One bit at a time goes from the state to the boxes and back.
    for (const auto& [name, bit] : bits) {
        state.ifMask = uint8_t(bit);
        form.FormShow();
        form.BitBtn1Click();
        EXPECT_EQ(state.ifMask, bit) << name;
        // If loading and storing mixed up two bits in the same way, the mask would still come back
        // right; only looking at the named box reveals that.
        EXPECT_TRUE(box(name)->isChecked()) << name;
    }
    EXPECT_EQ(box("CheckBox1")->text(), "BUSY");
    EXPECT_EQ(box("CheckBox5")->text(), "ERROR");
}

TEST_F(FormCompareTest, CancelStoresNothing)
{
    form.show();
    // Each of the four settings is moved away from its default, so the defaults checked at the end
    // show that none of them was stored.
    group("RadioGroup1")->item(1)->click();
    group("RadioGroup2")->item(1)->click();
    target()->setText("5");
    box("CheckBox3")->setChecked(true);

    child<QPushButton>(form, "BitBtn2")->click();

    EXPECT_EQ(state.ifCompareNotEqual, 0);
    EXPECT_EQ(state.ifActionGoto, 0);
    EXPECT_EQ(state.ifGotoTarget, 1);
    EXPECT_EQ(state.ifMask, 0);
}

// ---- FormLoop ----------------------------------------------------------------------------------------------

class FormLoopTest : public ::testing::Test {
protected:
    SpinEdit* spin() { return child<SpinEdit>(form, "CSpinEdit2"); }
    // The line edit inside the spin box. Setting its text can produce what setValue would not,
    // such as an empty box or a number outside the range.
    QLineEdit* text() { return spin()->findChild<QLineEdit*>(); }

    MainState state;
    TFormLoop form{state};
};

struct CountCase {
    int32_t remembered;
    int shown;
};

// Shown as the parameter's value in test reports. Such text can't serve as a test name, which
// allows only letters, digits and underscores, so these cases are numbered.
void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << c.remembered << " -> " << c.shown;
}

class LoopCount : public FormLoopTest, public ::testing::WithParamInterface<CountCase> {};

// A remembered count outside the range is shown as the nearer bound: 0 and -7 become 1, and 100001
// becomes 100000. The value and the visible text are checked separately, as they could disagree.
TEST_P(LoopCount, IsShownWithinOneTo100000)
{
    state.loopCountSetting = GetParam().remembered;

    form.FormShow();

    EXPECT_EQ(spin()->value(), GetParam().shown);
    EXPECT_EQ(text()->text(), QString::number(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Counts, LoopCount,
                         ::testing::Values(CountCase{1, 1}, CountCase{250, 250}, CountCase{0, 1}, CountCase{-7, 1},
                                           CountCase{100000, 100000}, CountCase{100001, 100000}));

TEST_F(FormLoopTest, ArrowsStayWithinTheRange)
{
    form.FormShow();
    // Neither arrow may wrap round to the other end of the range.
    spin()->stepDown();
    EXPECT_EQ(spin()->value(), 1);
    spin()->setValue(100000);
    spin()->stepUp();
    EXPECT_EQ(spin()->value(), 100000);
}

TEST_F(FormLoopTest, OkStoresTheCount)
{
    form.FormShow();
    text()->setText("42");

    form.BitBtn1Click();

    EXPECT_EQ(state.loopCountSetting, 42);
}

TEST_F(FormLoopTest, TextThatIsNoNumberReadsAsOne)
{
    // A remembered 30 shows that unreadable text gives 1 and does not bring back the earlier
    // count.
    state.loopCountSetting = 30;
    form.FormShow();
    text()->clear();

    form.BitBtn1Click();

    EXPECT_EQ(state.loopCountSetting, 1);
    EXPECT_EQ(text()->text(), "1");
}

struct TypedCase {
    QString typed;
    int kept;
};

void PrintTo(const TypedCase& c, std::ostream* out)
{
    *out << '"' << c.typed.toStdString() << "\" -> " << c.kept;
}

class LoopTyped : public FormLoopTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(LoopTyped, GoesToTheNearerBoundOnFocusLoss)
{
    state.loopCountSetting = 5;
    form.show();
    text()->clear();
    QTest::keyClicks(text(), GetParam().typed);
    // Text outside the range must be accepted while typing and only corrected later; if keys were
    // refused, the checks below would be about different text.
    ASSERT_EQ(text()->text(), GetParam().typed);
    // The event is sent straight to the spin box, so the outcome does not depend on the window
    // system giving the form real focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin(), &focusOut);

    EXPECT_EQ(text()->text(), QString::number(GetParam().kept));
    EXPECT_EQ(spin()->value(), GetParam().kept);
    form.hide();
}

INSTANTIATE_TEST_SUITE_P(Texts, LoopTyped,
                         ::testing::Values(TypedCase{"0", 1}, TypedCase{"100001", 100000}, TypedCase{"77", 77},
                                           TypedCase{"", 1}));

TEST_F(FormLoopTest, ATypedValueOutsideTheRangeIsBroughtInOnOk)
{
    form.FormShow();
    // The handler is called with no loss of focus before it, so OK itself must bring 0 up to 1.
    text()->setText("0");

    form.BitBtn1Click();

    EXPECT_EQ(state.loopCountSetting, 1);
}

TEST_F(FormLoopTest, CancelStoresNothingAndReopeningShowsTheStoredCount)
{
    state.loopCountSetting = 3;
    form.show();
    text()->setText("77");

    child<QPushButton>(form, "BitBtn2")->click();

    EXPECT_EQ(state.loopCountSetting, 3);
    // Reopening reloads the stored 3 over the abandoned 77.
    form.show();
    EXPECT_EQ(text()->text(), "3");
    form.hide();
}

// ---- Layouts -----------------------------------------------------------------------------------------------

TEST(CommandDialogs, HaveTheirCaptionsSizesAndPlaces)
{
    MainState state;
    TFormDelay delay(state);
    TFormGoto jump(state);
    TFormCompare compare(state);
    TFormLoop loop(state);
    const std::tuple<platform::Form*, const char*, QSize> forms[] = {
        {&delay, "Задержка", {234, 94}},
        {&jump, "Переход", {233, 92}},
        {&compare, "Если", {331, 213}},
        {&loop, "Цикл", {298, 93}},
    };
    for (const auto& [form, caption, size] : forms) {
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caption));
        EXPECT_EQ(form->size(), size) << caption;
        // The default button is the one Enter presses in a dialog, so Enter means OK in all four.
        EXPECT_TRUE(form->BitBtn1->isDefault()) << caption;
    }
    // The position is checked only once the form has been shown, whereas the sizes above already
    // hold after construction.
    loop.show();
    EXPECT_EQ(loop.pos(), QPoint(257, 180));
    loop.hide();
    EXPECT_EQ(child<QGroupBox>(loop, "GroupBox2")->title(), "Количество циклов");
    EXPECT_EQ(child<RadioGroup>(compare, "RadioGroup1")->title(), "Тип сравнения");
    // Item 1 is GOTO, matching the 1 that ifActionGoto holds; swapping the items would turn the
    // meaning of the stored action round.
    EXPECT_EQ(child<RadioGroup>(compare, "RadioGroup2")->item(1)->text(), "GOTO");
    EXPECT_EQ(child<QGroupBox>(compare, "GroupBox1")->title(), "Маска");
}

} // namespace
