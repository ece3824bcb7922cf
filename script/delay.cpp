/*
 * Edits the delay given to new WAIT rows. FormShow() fills the box from the shared state, and
 * BitBtn1Click() is the one place that writes it back, so an unconfirmed edit is forgotten at the
 * next showing.
 */
#include "script/delay.h"

#include "platform/convert.h"
#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLineEdit>

namespace {

// What a box that holds no whole number stands for.
constexpr int32_t kFallbackDelayMs = 500;

} // namespace

TFormDelay::TFormDelay(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormDelay"));
    setWindowTitle(tr("Задержка"));
    setClientSize(234, 94);
    placeCentred();

    GroupBox1 = platform::makeGroupBox("GroupBox1", tr("Время"), {0, 0, 234, 57}, this);
    Edit1 = platform::makeEdit("Edit1", {16, 24, 49, 21}, GroupBox1);
    platform::setDigitsOnly(Edit1);
    Label1 = platform::makeLabel("Label1", tr("мсек"), 72, 32, GroupBox1);

    createButtons({88, 64, 65, 25}, {168, 64, 65, 25});
}

void TFormDelay::FormShow()
{
    Edit1->setText(QString::number(state_.waitDelayMs));
}

void TFormDelay::BitBtn1Click()
{
    // An empty box gives 500, but a typed 0 is a valid number and is stored as 0.
    state_.waitDelayMs = platform::StrToIntDef(Edit1->text(), kFallbackDelayMs);
}
