#include "app/controlstates.h"

#include "app/controls.h"
#include "app/windowtexts.h"
#include "script/scripteditor.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <functional>
#include <vector>

namespace {

// A state the table sets, or leaves to someone else: the selection steps enable ButStep in programming mode.
enum class Flag { Keep, Off, On };
// Manual mode, programming mode stopped, programming mode running.
using Flags = std::array<Flag, 3>;
using Setter = std::function<void(bool)>;

struct Rule {
    std::vector<Setter> targets;
    Flags flags;
};

template <typename Control>
Setter enabled(Control* control)
{
    return [control](bool on) { control->setEnabled(on); };
}

template <typename Control>
Setter checked(Control* control)
{
    return [control](bool on) { control->setChecked(on); };
}

std::vector<Rule> rules(MainWindowControls& c)
{
    constexpr Flag K = Flag::Keep;
    constexpr Flag F = Flag::Off;
    constexpr Flag T = Flag::On;
    // Each rule: its controls, then their state in manual mode, programming mode, and during a run.
    return {
        {{checked(c.ButHand), checked(c.Hand1)}, {T, F, F}},
        {{checked(c.ButTrigger), checked(c.Program1)}, {F, T, T}},
        {{checked(c.ButStop)}, {F, T, F}},
        {{checked(c.ButRun)}, {F, F, T}},
        {{enabled(c.ButRun), enabled(c.ButStop), enabled(c.Run1)}, {F, T, T}},
        // Out of sight in manual mode, under the disabled menu.
        {{enabled(c.Run2), enabled(c.Stop1)}, {K, T, T}},
        {{enabled(c.ButStep), enabled(c.Step1)}, {F, K, F}},
        {{enabled(c.GroupBox1), enabled(c.GroupMisc)}, {F, T, F}},
        // Nothing may replace the script or change the mode under a running script.
        {{enabled(c.GroupData), enabled(c.GroupControl), enabled(c.GroupStatus), enabled(c.PanelButton),
          enabled(c.Panel7), enabled(c.ToolBar1), enabled(c.ToolBar2)},
         {T, T, F}},
        {{enabled(c.New1), enabled(c.Open1), enabled(c.Save1), enabled(c.Program1), enabled(c.Hand1)}, {T, T, F}},
        // The items of "Правка" also follow the history and the selected row.
        {{[&c](bool on) { c.GroupBox1->setEditingAllowed(on); }}, {F, T, F}},
    };
}

} // namespace

void showControlStates(MainWindowControls& controls, WindowMode mode, bool running)
{
    const size_t column = mode == WindowMode::Manual ? 0 : running ? 2 : 1;
    for (const Rule& rule : rules(controls)) {
        const Flag flag = rule.flags[column];
        if (flag == Flag::Keep)
            continue;
        for (const Setter& set : rule.targets)
            set(flag == Flag::On);
    }
    controls.setStatusText(0, mode == WindowMode::Manual ? manualModeText() : programmingModeText());
    controls.setStatusText(1, running ? runningText() : stoppedText());
}
