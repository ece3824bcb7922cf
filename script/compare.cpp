/*
 * Edits the settings from which new IF rows are built. FormShow() copies them from the shared
 * MainState into the controls, and BitBtn1Click() copies them back, so the state stays as it was
 * until the user confirms. Both directions go through maskBoxes(), which keeps the reading and the
 * writing of the mask in step.
 */
#include "script/compare.h"

#include "exec/rows.h"
#include "platform/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Used when the target box holds no number, for example when it is empty; equal to the start-up
// value of ifGotoTarget.
constexpr int32_t kFallbackTarget = 1;

} // namespace

TFormCompare::TFormCompare(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormCompare"));
    setWindowTitle(tr("Если"));
    setClientSize(331, 213);
    placeCentred();

    // The item order matters: index 0 is "equal" and index 1 "not equal", the same values as
    // ifCompareNotEqual.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), tr("Тип сравнения"),
                                 {kEqualWord, kNotEqualWord}, 2, {0, 0, 331, 57}, this);

    GroupBox1 = platform::makeGroupBox("GroupBox1", tr("Маска"), {0, 57, 331, 64}, this);
    CheckBox1 = platform::makeCheckBox("CheckBox1", QStringLiteral("BUSY"), {8, 24, 60, 17}, GroupBox1);
    CheckBox2 = platform::makeCheckBox("CheckBox2", QStringLiteral("ACK"), {72, 24, 60, 17}, GroupBox1);
    CheckBox3 = platform::makeCheckBox("CheckBox3", QStringLiteral("PE"), {136, 24, 60, 17}, GroupBox1);
    CheckBox4 = platform::makeCheckBox("CheckBox4", QStringLiteral("SLCT"), {200, 24, 60, 17}, GroupBox1);
    CheckBox5 = platform::makeCheckBox("CheckBox5", QStringLiteral("ERROR"), {264, 24, 60, 17}, GroupBox1);

    // Index 0 is STOP and 1 is GOTO, as in ifActionGoto. The group starts at 121, the sum of the
    // two heights above it, 57 + 64.
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), tr("Действие"),
                                 {kStopWord, commandWord(Command::Goto)}, 2, {0, 121, 331, 56}, this);
    connect(RadioGroup2, &RadioGroup::clicked, this, &TFormCompare::RadioGroup2Click);

    // Over the right half of RadioGroup2, beside "GOTO".
    Edit1 = platform::makeEdit("Edit1", {248, 144, 49, 21}, this);
    Edit1->setToolTip(tr("Label"));
    platform::setDigitsOnly(Edit1, 3);

    createButtons({184, 184, 65, 25}, {264, 184, 65, 25});
}

std::array<std::pair<QCheckBox*, uint8_t>, 5> TFormCompare::maskBoxes() const
{
    // The bits are those of statusImage(), highest first, and not the raw register's bits 3..7.
    return {{{CheckBox1, 16}, {CheckBox2, 8}, {CheckBox3, 4}, {CheckBox4, 2}, {CheckBox5, 1}}};
}

void TFormCompare::FormShow()
{
    RadioGroup1->setItemIndex(state_.ifCompareNotEqual);
    RadioGroup2->setItemIndex(state_.ifActionGoto);
    // Called directly, so that the target box matches the index just set without relying on a
    // clicked signal.
    RadioGroup2Click();
    Edit1->setText(QString::number(state_.ifGotoTarget));
    for (const auto& [box, bit] : maskBoxes())
        box->setChecked((state_.ifMask & bit) != 0);
}

void TFormCompare::RadioGroup2Click()
{
    Edit1->setEnabled(RadioGroup2->itemIndex() > 0);
}

void TFormCompare::BitBtn1Click()
{
    state_.ifCompareNotEqual = RadioGroup1->itemIndex() != 0 ? 1 : 0;
    state_.ifActionGoto = RadioGroup2->itemIndex() != 0 ? 1 : 0;
    // With "STOP" the target box is disabled, and the remembered target stays.
    if (state_.ifActionGoto != 0)
        state_.ifGotoTarget = platform::StrToIntDef(Edit1->text(), kFallbackTarget);
    // Built from zero, so cleared boxes drop their bits: BUSY and PE alone give 16 | 4 = 20.
    uint8_t mask = 0;
    for (const auto& [box, bit] : maskBoxes())
        if (box->isChecked())
            mask |= bit;
    state_.ifMask = mask;
}
