#include "script/newrows.h"

#include <QCoreApplication>

// Numbers are plain decimal: signed fields keep their "-", bytes and unsigned fields have no sign.

namespace {

ScriptRow blankRow(Command command)
{
    return {commandWord(command), kBlankCell, kBlankCell, kBlankCell, kBlankCell, kBlankCell};
}

// A command whose only parameter is one number in Par1.
template <typename Number>
ScriptRow oneNumberRow(Command command, Number value)
{
    ScriptRow row = blankRow(command);
    row.par1 = QString::number(value);
    return row;
}

} // namespace

ScriptRow setDataRow(const MainState& state)
{
    return oneNumberRow(Command::SetData, state.dataValue);
}

ScriptRow sendDataRow(const MainState& state)
{
    ScriptRow row = blankRow(Command::SendData);
    row.par1 = QString::number(state.dataValue);
    row.par2 = QString::number(state.sendControlBefore);
    row.par3 = QString::number(state.sendControlAfter);
    return row;
}

ScriptRow setCntrlRow(const MainState& state)
{
    return oneNumberRow(Command::SetCntrl, state.controlValue);
}

ScriptRow triggerRow(const MainState& state)
{
    return {commandWord(Command::Trigger), QString::number(state.genHighMs), QString::number(state.genLowMs), QString::number(state.genValue),
            QString::number(state.genToggleMask), kBlankCell};
}

ScriptRow getStatRow()
{
    ScriptRow row = blankRow(Command::GetStat);
    row.par1 = kResultWord;
    return row;
}

ScriptRow monitorRow(const MainState& state)
{
    // A period below 50 ms switches the polling off when the row runs.
    // The comment is the user's text in the file, so it is written in the window's language.
    const QString comment = state.monitorPeriodMs < 50
                                ? QCoreApplication::translate("script::NewRows", "Стоп мониторинг")
                                : QCoreApplication::translate("script::NewRows", "Старт мониторинг");
    return {commandWord(Command::Monitor), kResultWord, QString::number(state.monitorPeriodMs), QString::number(state.monitorMask), kStopWord,
            comment};
}

ScriptRow waitRow(const MainState& state)
{
    return oneNumberRow(Command::Wait, state.waitDelayMs);
}

ScriptRow gotoRow(const MainState& state)
{
    return oneNumberRow(Command::Goto, state.gotoTarget);
}

ScriptRow ifRow(const MainState& state)
{
    ScriptRow row = blankRow(Command::If);
    row.par1 = kResultWord;
    row.par2 = state.ifCompareNotEqual != 0 ? kNotEqualWord : kEqualWord;
    row.par3 = QString::number(state.ifMask);
    row.par4 = state.ifActionGoto != 0 ? QString::number(state.ifGotoTarget) : kStopWord;
    return row;
}

ScriptRow doRow(const MainState& state)
{
    return oneNumberRow(Command::Do, state.loopCountSetting);
}

ScriptRow nextRow()
{
    return blankRow(Command::Next);
}

ScriptRow stopRow()
{
    return blankRow(Command::Stop);
}
