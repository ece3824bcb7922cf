#include "script/newrows.h"

// Numbers are plain decimal: signed fields keep their "-", bytes and unsigned fields have no sign.

namespace {

const QString kResult = QStringLiteral("Result");

ScriptRow blankRow(const QString& command)
{
    return {command, kBlankCell, kBlankCell, kBlankCell, kBlankCell, kBlankCell};
}

// A command whose only parameter is one number in Par1.
template <typename Number>
ScriptRow oneNumberRow(const QString& command, Number value)
{
    ScriptRow row = blankRow(command);
    row.par1 = QString::number(value);
    return row;
}

} // namespace

ScriptRow setDataRow(const MainState& state)
{
    return oneNumberRow(QStringLiteral("SET_DATA"), state.dataValue);
}

ScriptRow sendDataRow(const MainState& state)
{
    ScriptRow row = blankRow(QStringLiteral("SEND_DATA"));
    row.par1 = QString::number(state.dataValue);
    row.par2 = QString::number(state.sendControlBefore);
    row.par3 = QString::number(state.sendControlAfter);
    return row;
}

ScriptRow setCntrlRow(const MainState& state)
{
    return oneNumberRow(QStringLiteral("SET_CNTRL"), state.controlValue);
}

ScriptRow triggerRow(const MainState& state)
{
    return {QStringLiteral("TRIGGER"), QString::number(state.genHighMs), QString::number(state.genLowMs), QString::number(state.genValue),
            QString::number(state.genToggleMask), kBlankCell};
}

ScriptRow getStatRow()
{
    ScriptRow row = blankRow(QStringLiteral("GET_STAT"));
    row.par1 = kResult;
    return row;
}

ScriptRow monitorRow(const MainState& state)
{
    // A period below 50 ms switches the polling off when the row runs.
    const QString comment = state.monitorPeriodMs < 50 ? QStringLiteral("Стоп мониторинг")
                                                       : QStringLiteral("Старт мониторинг");
    return {QStringLiteral("MONITOR"), kResult, QString::number(state.monitorPeriodMs), QString::number(state.monitorMask), kStopWord,
            comment};
}

ScriptRow waitRow(const MainState& state)
{
    return oneNumberRow(QStringLiteral("WAIT"), state.waitDelayMs);
}

ScriptRow gotoRow(const MainState& state)
{
    return oneNumberRow(QStringLiteral("GOTO"), state.gotoTarget);
}

ScriptRow ifRow(const MainState& state)
{
    ScriptRow row = blankRow(QStringLiteral("IF"));
    row.par1 = kResult;
    row.par2 = state.ifCompareNotEqual != 0 ? QStringLiteral("!=") : QStringLiteral("=");
    row.par3 = QString::number(state.ifMask);
    row.par4 = state.ifActionGoto != 0 ? QString::number(state.ifGotoTarget) : kStopWord;
    return row;
}

ScriptRow doRow(const MainState& state)
{
    return oneNumberRow(QStringLiteral("DO"), state.loopCountSetting);
}

ScriptRow nextRow()
{
    return blankRow(QStringLiteral("NEXT"));
}

ScriptRow stopRow()
{
    return blankRow(kStopWord);
}
