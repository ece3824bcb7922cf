/*
 * Builds the dialog that picks which parallel port inputs are monitored and the monitoring period
 * in milliseconds. The constructor only lays out the controls; FormShow fills them from the shared
 * MainState, and BitBtn1Click writes mask and period back to it. Boxes and status bits are paired
 * by position, so lineBoxes_ and kLineBits must list the signals in the same order.
 */
#include "panel/status.h"

#include "panel/bitboxes.h"
#include "platform/ui/controls.h"
#include "platform/convert.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The status image bits of the boxes, in their order.
constexpr std::array<uint8_t, 5> kLineBits{kBusy, kAck, kPe, kSlct, kError};

} // namespace

// Keeps state by reference, so it must outlive the form.
TFormStatus::TFormStatus(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormStatus"));
    setWindowTitle(tr("Входные сигналы"));
    setClientSize(300, 148);
    placeAt(287, 184);

    GroupBox1 = platform::makeGroupBox("GroupBox1", tr("Сигналы для мониторинга"), QRect(0, 0, 300, 57), this);
    CheckBox1 = platform::makeCheckBox("CheckBox1", QStringLiteral("BUSY"), QRect(8, 24, 49, 17), GroupBox1);
    CheckBox2 = platform::makeCheckBox("CheckBox2", QStringLiteral("ACK"), QRect(64, 24, 41, 17), GroupBox1);
    CheckBox3 = platform::makeCheckBox("CheckBox3", QStringLiteral("PE"), QRect(120, 24, 33, 17), GroupBox1);
    CheckBox4 = platform::makeCheckBox("CheckBox4", QStringLiteral("SLCT"), QRect(176, 24, 49, 17), GroupBox1);
    CheckBox5 = platform::makeCheckBox("CheckBox5", QStringLiteral("ERROR"), QRect(232, 24, 65, 17), GroupBox1);
    lineBoxes_ = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};

    GroupBox2 = platform::makeGroupBox("GroupBox2", tr("Время мониторинга"), QRect(0, 57, 300, 56), this);
    Edit1 = platform::makeEdit("Edit1", QRect(24, 24, 49, 21), GroupBox2);
    platform::setDigitsOnly(Edit1);
    Label1 = platform::makeLabel("Label1", tr("мсек"), 80, 32, GroupBox2);

    createButtons(QRect(152, 120, 65, 25), QRect(232, 120, 65, 25));
    platform::setTabChain({CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, Edit1, BitBtn1, BitBtn2});
}

void TFormStatus::FormShow()
{
    // A mask of 0b10001, for example, stands for BUSY (bit 4) and ERROR (bit 0).
    showBits(lineBoxes_, kLineBits, state_.monitorMask);
    Edit1->setText(QString::number(state_.monitorPeriodMs));
}

void TFormStatus::BitBtn1Click()
{
    state_.monitorMask = bitsOf(lineBoxes_, kLineBits);
    // An empty field or a number above 2147483647, such as 3000000000, does not convert and takes
    // the 50.
    state_.monitorPeriodMs = static_cast<uint32_t>(platform::StrToIntDef(Edit1->text(), 50));
}
