/*
 * Shows the control value as four check boxes and stores it back from them. FormShow and
 * BitBtn1Click both pair lineBoxes with kControlBoxBits, so the order of the boxes must match the
 * order of the bits. Ticking a box alone changes nothing in state_, which is written only by
 * BitBtn1Click.
 */
#include "panel/control.h"

#include "panel/bitboxes.h"
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QGroupBox>

TFormSetControl::TFormSetControl(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormSetControl"));
    setWindowTitle(tr("Установка управляющих сигналов"));
    setClientSize(337, 94);
    placeCentred();

    GroupBox1 = platform::makeGroupBox("GroupBox1", tr("Выходы"), QRect(0, 0, 337, 57), this);
    CheckBox1 = platform::makeCheckBox("CheckBox1", QStringLiteral("SLCTN IN"), QRect(16, 24, 73, 17), GroupBox1);
    CheckBox2 = platform::makeCheckBox("CheckBox2", QStringLiteral("INIT"), QRect(104, 24, 49, 17), GroupBox1);
    CheckBox3 = platform::makeCheckBox("CheckBox3", QStringLiteral("AUTO FD"), QRect(184, 24, 73, 17), GroupBox1);
    CheckBox4 = platform::makeCheckBox("CheckBox4", QStringLiteral("STROBE"), QRect(264, 24, 65, 17), GroupBox1);
    createButtons(QRect(192, 64, 65, 25), QRect(272, 64, 65, 25));
    platform::setTabChain({CheckBox1, CheckBox2, CheckBox3, CheckBox4, BitBtn1, BitBtn2});
}

void TFormSetControl::FormShow()
{
    showBits(lineBoxes(), kControlBoxBits, state_.controlValue);
}

void TFormSetControl::BitBtn1Click()
{
    // Replaces the whole value rather than merging into it: CheckBox1 and CheckBox4 ticked give 8
    // + 1 = 9.
    state_.controlValue = bitsOf(lineBoxes(), kControlBoxBits);
}
