// The ten dialogs.
#include "app/about.h"
#include "app/controls.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"

#include <QMainWindow>

// The dialog pointers are null until this runs, so nothing may reach a dialog through them
// earlier. A second call would overwrite them with a new set.
void MainWindowControls::createForms(QMainWindow* window, MainState& state)
{
    FormStatus = new TFormStatus(state, window);
    FormGenConf = new TFormGenConf(state, window);
    FormSetControl = new TFormSetControl(state, window);
    FormDelay = new TFormDelay(state, window);
    FormGoto = new TFormGoto(state, window);
    FormOnlySetData = new TFormOnlySetData(state, window);
    FormSetData = new TFormSetData(state, window);
    FormCompare = new TFormCompare(state, window);
    // The only dialog made without the state; its parent window deletes it, so no code here does.
    FormAbout = new TFormAbout(window);
    FormLoop = new TFormLoop(state, window);
}
