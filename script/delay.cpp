#include "script/delay.h"

#include "platform/convert.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// What a box that holds no whole number stands for.
constexpr int32_t kFallbackDelayMs = 500;

} // namespace

TFormDelay::TFormDelay(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormDelay"));
    setWindowTitle(QStringLiteral("Задержка"));
    setClientSize(234, 94);
    placeCentred();

    GroupBox1 = new QGroupBox(QStringLiteral("Время"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(0, 0, 234, 57);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 24, 49, 21);
    platform::setDigitsOnly(Edit1);
    Label1 = new QLabel(QStringLiteral("мсек"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(72, 32);

    createButtons({88, 64, 65, 25}, {168, 64, 65, 25});
}

void TFormDelay::FormShow()
{
    Edit1->setText(QString::number(state_.waitDelayMs));
}

void TFormDelay::BitBtn1Click()
{
    state_.waitDelayMs = platform::StrToIntDef(Edit1->text(), kFallbackDelayMs);
}
