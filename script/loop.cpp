#include "script/loop.h"

#include "platform/ui/controls.h"
#include "platform/ui/spinedit.h"

#include <QGroupBox>

TFormLoop::TFormLoop(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormLoop"));
    setWindowTitle(tr("Цикл"));
    setClientSize(298, 93);
    placeAt(257, 180);

    GroupBox2 = platform::makeGroupBox("GroupBox2", tr("Количество циклов"), {0, 0, 298, 57}, this);
    CSpinEdit2 = new SpinEdit(QStringLiteral("CSpinEdit2"), 1, 100000, GroupBox2);
    CSpinEdit2->setGeometry(16, 24, 57, 22);

    createButtons({152, 64, 65, 25}, {232, 64, 65, 25});
}

void TFormLoop::FormShow()
{
    // The spin box brings a remembered count outside its range to the nearer bound.
    CSpinEdit2->setValue(state_.loopCountSetting);
}

void TFormLoop::BitBtn1Click()
{
    // A value still being typed when Enter confirms is brought into the range as well.
    state_.loopCountSetting = CSpinEdit2->readValue();
}
