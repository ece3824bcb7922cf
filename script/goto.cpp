#include "script/goto.h"

#include "platform/convert.h"
#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLineEdit>

namespace {

// The same fallback as the delay dialog's, not the start-up target 1.
constexpr int32_t kFallbackTarget = 500;

} // namespace

TFormGoto::TFormGoto(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormGoto"));
    setWindowTitle(tr("Переход"));
    setClientSize(233, 92);
    placeCentred();

    GroupBox1 = platform::makeGroupBox("GroupBox1", tr("Номер метки"), {0, 0, 233, 57}, this);
    Edit1 = platform::makeEdit("Edit1", {16, 24, 49, 21}, GroupBox1);
    platform::setDigitsOnly(Edit1);

    createButtons({80, 64, 65, 25}, {160, 64, 65, 25});
}

void TFormGoto::FormShow()
{
    Edit1->setText(QString::number(state_.gotoTarget));
}

void TFormGoto::BitBtn1Click()
{
    // Digits only and at most a signed 32-bit value, so the number is never negative here.
    state_.gotoTarget = uint32_t(platform::StrToIntDef(Edit1->text(), kFallbackTarget));
}
