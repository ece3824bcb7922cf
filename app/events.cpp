// Which control event runs which handler. Every handler runs guarded: an error it raises is shown and the
// program goes on.
#include "app/lpt.h"

#include "panel/lamps.h"
#include "platform/ui/application.h"

#include <QAction>
#include <QToolButton>

namespace {

template <typename Sender, typename Signal>
void wire(Sender* sender, Signal signal, TMainForm* form, void (TMainForm::*handler)())
{
    QObject::connect(sender, signal, form, [form, handler] { platform::guarded([form, handler] { (form->*handler)(); }); });
}

} // namespace

void TMainForm::wireEvents()
{
    wire(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    wire(ButTrigger, &QToolButton::clicked, this, &TMainForm::ButTriggerClick);
    wire(ButHand, &QToolButton::clicked, this, &TMainForm::ButHandClick);
    wire(Program1, &QAction::triggered, this, &TMainForm::Program1Click);
    wire(Hand1, &QAction::triggered, this, &TMainForm::Hand1Click);
    wire(ButStop, &QToolButton::clicked, this, &TMainForm::ButStopClick);
    wire(Stop1, &QAction::triggered, this, &TMainForm::ButStopClick);
    wire(ButSetData, &QToolButton::clicked, this, &TMainForm::ButSetDataClick);
    wire(SpeedSendData, &QToolButton::clicked, this, &TMainForm::SpeedSendDataClick);
    wire(SpeedSetControl, &QToolButton::clicked, this, &TMainForm::SpeedSetControlClick);
    wire(SpeedStatus, &QToolButton::clicked, this, &TMainForm::SpeedStatusClick);
    wire(SpeedGen, &QToolButton::clicked, this, &TMainForm::SpeedGenClick);
    wire(SpeedMonitoring, &QToolButton::clicked, this, &TMainForm::SpeedMonitoringClick);
    wire(Content1, &QAction::triggered, this, &TMainForm::Content1Click);
    wire(About1, &QAction::triggered, this, &TMainForm::About1Click);
    wire(Diagram1, &QAction::triggered, this, &TMainForm::Diagram1Click);
    wire(ButOpen, &QToolButton::clicked, this, &TMainForm::ButOpenClick);
    wire(Open1, &QAction::triggered, this, &TMainForm::ButOpenClick);
    wire(ButSave, &QToolButton::clicked, this, &TMainForm::ButSaveClick);
    wire(Save1, &QAction::triggered, this, &TMainForm::ButSaveClick);
    wire(ButPicture, &QToolButton::clicked, this, &TMainForm::ButPictureClick);
    wire(SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    wire(ButNew, &QToolButton::clicked, this, &TMainForm::ButNewClick);
    wire(New1, &QAction::triggered, this, &TMainForm::ButNewClick);
    wire(ButRun, &QToolButton::clicked, this, &TMainForm::ButRunClick);
    wire(Run2, &QAction::triggered, this, &TMainForm::ButRunClick);
    wire(ButStep, &QToolButton::clicked, this, &TMainForm::ButStepClick);
    wire(Step1, &QAction::triggered, this, &TMainForm::ButStepClick);
    wire(ButDelay, &QToolButton::clicked, this, &TMainForm::ButDelayClick);
    wire(ButGoto, &QToolButton::clicked, this, &TMainForm::ButGotoClick);
    wire(ButIf, &QToolButton::clicked, this, &TMainForm::ButIfClick);
    wire(ButDo, &QToolButton::clicked, this, &TMainForm::ButDoClick);
    wire(SpeedSetConfig, &QToolButton::clicked, this, &TMainForm::SpeedSetConfigClick);
    wire(SpeedSendConfig, &QToolButton::clicked, this, &TMainForm::SpeedSendConfigClick);
    wire(SpeedControlConf, &QToolButton::clicked, this, &TMainForm::SpeedControlConfClick);
    wire(SpeedGenConf, &QToolButton::clicked, this, &TMainForm::SpeedGenConfClick);
    wire(SpeedMonitConf, &QToolButton::clicked, this, &TMainForm::SpeedMonitConfClick);
    wire(SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    wire(ButGotoConf, &QToolButton::clicked, this, &TMainForm::ButGotoConfClick);
    wire(ButIfConf, &QToolButton::clicked, this, &TMainForm::ButIfConfClick);
    wire(ButConfigLoop, &QToolButton::clicked, this, &TMainForm::ButConfigLoopClick);

    // The twelve switching lamps share one rule; each knows its register and bit.
    for (int bit = 0; bit < 8; ++bit)
        connect(lamps->dataLamps[bit], &PaintBox::clicked, this,
                [this, bit] { platform::guarded([this, bit] { lamps->dataLampClick(bit, session_->driver()); }); });
    for (int bit = 0; bit < 4; ++bit)
        connect(lamps->controlLamps[bit], &PaintBox::clicked, this,
                [this, bit] { platform::guarded([this, bit] { lamps->controlLampClick(bit, session_->driver()); }); });
}
