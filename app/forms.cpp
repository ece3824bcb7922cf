// The ten dialogs and the buttons that open them.
#include "app/about.h"
#include "app/lpt.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"

void TMainForm::createForms()
{
    FormStatus = new TFormStatus(state, this);
    FormGenConf = new TFormGenConf(state, this);
    FormSetControl = new TFormSetControl(state, this);
    FormDelay = new TFormDelay(state, this);
    FormGoto = new TFormGoto(state, this);
    FormOnlySetData = new TFormOnlySetData(state, this);
    FormSetData = new TFormSetData(state, this);
    FormCompare = new TFormCompare(state, this);
    FormAbout = new TFormAbout(this);
    FormLoop = new TFormLoop(state, this);
}

void TMainForm::SpeedSetConfigClick()
{
    FormOnlySetData->exec();
}

void TMainForm::SpeedSendConfigClick()
{
    FormSetData->exec();
}

void TMainForm::SpeedControlConfClick()
{
    FormSetControl->exec();
}

void TMainForm::SpeedGenConfClick()
{
    FormGenConf->exec();
}

void TMainForm::SpeedMonitConfClick()
{
    FormStatus->exec();
}

void TMainForm::SpeedButton2Click()
{
    FormDelay->exec();
}

void TMainForm::ButGotoConfClick()
{
    FormGoto->exec();
}

void TMainForm::ButIfConfClick()
{
    FormCompare->exec();
}

void TMainForm::ButConfigLoopClick()
{
    FormLoop->exec();
}

void TMainForm::About1Click()
{
    FormAbout->exec();
}
