// Which control event runs which handler. Every handler runs guarded: an error it raises is shown and the
// program goes on.
#include "app/events.h"

#include "app/lpt.h"
#include "app/portpanel.h"

#include "panel/lamps.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/application.h"

#include <QAction>
#include <QToolButton>

namespace {

// Connects a signal to a member handler that takes no arguments. The lambda takes none either, so
// Qt drops the checked flag that clicked and triggered carry.
template <typename Sender, typename Signal>
void wire(Sender* sender, Signal signal, TMainForm* form, void (TMainForm::*handler)())
{
    // The form is the connection's context object, so Qt drops the connection when the form is
    // destroyed and the captured pointer is not used after that. Both captures are copies, because
    // the lambda outlives this call.
    QObject::connect(sender, signal, form, [form, handler] { platform::guarded([form, handler] { (form->*handler)(); }); });
}

// The buttons use clicked, not toggled: setChecked from code does not emit clicked, so
// showControlStates can press and release the mode and run buttons without starting their handlers
// again.
void wireButtons(TMainForm* f)
{
    wire(f->ButTrigger, &QToolButton::clicked, f, &TMainForm::ButTriggerClick);
    wire(f->ButHand, &QToolButton::clicked, f, &TMainForm::ButHandClick);
    wire(f->ButStop, &QToolButton::clicked, f, &TMainForm::ButStopClick);
    wire(f->ButSetData, &QToolButton::clicked, f, &TMainForm::ButSetDataClick);
    wire(f->SpeedSendData, &QToolButton::clicked, f, &TMainForm::SpeedSendDataClick);
    wire(f->SpeedSetControl, &QToolButton::clicked, f, &TMainForm::SpeedSetControlClick);
    wire(f->SpeedStatus, &QToolButton::clicked, f, &TMainForm::SpeedStatusClick);
    wire(f->SpeedGen, &QToolButton::clicked, f, &TMainForm::SpeedGenClick);
    wire(f->SpeedMonitoring, &QToolButton::clicked, f, &TMainForm::SpeedMonitoringClick);
    wire(f->ButOpen, &QToolButton::clicked, f, &TMainForm::ButOpenClick);
    wire(f->ButSave, &QToolButton::clicked, f, &TMainForm::ButSaveClick);
    wire(f->ButPicture, &QToolButton::clicked, f, &TMainForm::ButPictureClick);
    wire(f->SpeedButton1, &QToolButton::clicked, f, &TMainForm::SpeedButton1Click);
    wire(f->ButNew, &QToolButton::clicked, f, &TMainForm::ButNewClick);
    wire(f->ButRun, &QToolButton::clicked, f, &TMainForm::ButRunClick);
    wire(f->ButStep, &QToolButton::clicked, f, &TMainForm::ButStepClick);
    wire(f->ButDelay, &QToolButton::clicked, f, &TMainForm::ButDelayClick);
    wire(f->ButGoto, &QToolButton::clicked, f, &TMainForm::ButGotoClick);
    wire(f->ButIf, &QToolButton::clicked, f, &TMainForm::ButIfClick);
    wire(f->ButDo, &QToolButton::clicked, f, &TMainForm::ButDoClick);
    wire(f->SpeedSetConfig, &QToolButton::clicked, f, &TMainForm::SpeedSetConfigClick);
    wire(f->SpeedSendConfig, &QToolButton::clicked, f, &TMainForm::SpeedSendConfigClick);
    wire(f->SpeedControlConf, &QToolButton::clicked, f, &TMainForm::SpeedControlConfClick);
    wire(f->SpeedGenConf, &QToolButton::clicked, f, &TMainForm::SpeedGenConfClick);
    wire(f->SpeedMonitConf, &QToolButton::clicked, f, &TMainForm::SpeedMonitConfClick);
    wire(f->SpeedButton2, &QToolButton::clicked, f, &TMainForm::SpeedButton2Click);
    wire(f->ButGotoConf, &QToolButton::clicked, f, &TMainForm::ButGotoConfClick);
    wire(f->ButIfConf, &QToolButton::clicked, f, &TMainForm::ButIfConfClick);
    wire(f->ButConfigLoop, &QToolButton::clicked, f, &TMainForm::ButConfigLoopClick);
}

// Menu items that double a button lead to the button's own handler, so both ways act alike: Run2
// runs ButRunClick, just as ButRun does. As with the buttons, setChecked on an action does not
// emit triggered, so updating the marks of Program1 and Hand1 starts nothing.
void wireMenus(TMainForm* f)
{
    wire(f->Exit1, &QAction::triggered, f, &TMainForm::Exit1Click);
    wire(f->Program1, &QAction::triggered, f, &TMainForm::Program1Click);
    wire(f->Hand1, &QAction::triggered, f, &TMainForm::Hand1Click);
    wire(f->Port1, &QAction::triggered, f, &TMainForm::Port1Click);
    wire(f->Stop1, &QAction::triggered, f, &TMainForm::ButStopClick);
    wire(f->Content1, &QAction::triggered, f, &TMainForm::Content1Click);
    wire(f->About1, &QAction::triggered, f, &TMainForm::About1Click);
    wire(f->Diagram1, &QAction::triggered, f, &TMainForm::Diagram1Click);
    wire(f->Open1, &QAction::triggered, f, &TMainForm::ButOpenClick);
    wire(f->Save1, &QAction::triggered, f, &TMainForm::ButSaveClick);
    wire(f->New1, &QAction::triggered, f, &TMainForm::ButNewClick);
    wire(f->Run2, &QAction::triggered, f, &TMainForm::ButRunClick);
    wire(f->Step1, &QAction::triggered, f, &TMainForm::ButStepClick);
}

} // namespace

// The controls and the lamps have to exist before this call, since their pointers are used at
// once. Call it once per form: a second call would connect everything again and each click would
// run its handler twice.
void wireEvents(TMainForm& form)
{
    TMainForm* const self = &form;
    wireButtons(self);
    wireMenus(self);
    // The twelve switching lamps share one rule; each knows its register and bit.
    PortPanel& panel = form.portPanel();
    // The bit is captured by value because the loop variable is gone by the time of a click: the
    // lamp at index 3 keeps calling dataLampClicked(3). The panel is captured by reference and so
    // has to live as long as these connections.
    for (int bit = 0; bit < 8; ++bit)
        QObject::connect(form.lamps->dataLamps[bit], &PaintBox::clicked, self,
                         [&panel, bit] { platform::guarded([&panel, bit] { panel.dataLampClicked(bit); }); });
    // Same scheme for the control register, with only four lamps, bits 0 to 3.
    for (int bit = 0; bit < 4; ++bit)
        QObject::connect(form.lamps->controlLamps[bit], &PaintBox::clicked, self,
                         [&panel, bit] { platform::guarded([&panel, bit] { panel.controlLampClicked(bit); }); });
}
