#pragma once
// The rows the editor adds, built from the main window's values at the moment of the click.
#include "port/state.h"
#include "script/scripttable.h"

ScriptRow setDataRow(const MainState& state);
ScriptRow sendDataRow(const MainState& state);
ScriptRow setCntrlRow(const MainState& state);
ScriptRow triggerRow(const MainState& state);
ScriptRow getStatRow();
ScriptRow monitorRow(const MainState& state);
ScriptRow waitRow(const MainState& state);
ScriptRow gotoRow(const MainState& state);
ScriptRow ifRow(const MainState& state);
ScriptRow doRow(const MainState& state);
ScriptRow nextRow();
// The one row of a new script.
ScriptRow stopRow();
