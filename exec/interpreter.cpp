#include "exec/interpreter.h"

#include "exec/conversions.h"
#include "platform/errors.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t kMonitorMinimumPeriodMs = 50;

// Only plain letters count, whatever their case; nothing else folds to them.
bool isStopWord(const QString& text)
{
    if (text.size() != kStopWord.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != kStopWord[i].unicode())
            return false;
    }
    return true;
}

} // namespace

Interpreter::Interpreter(ScriptRows& rows, MainState& state, PortOperations& port, Generator& generator,
                         Monitor& monitor, RunHost& host)
    : rows_(rows), state_(state), port_(port), generator_(generator), monitor_(monitor), host_(host)
{
}

bool Interpreter::movesOnAfterError(Command command)
{
    return command != Command::Goto && command != Command::If;
}

std::optional<int32_t> Interpreter::executeRow(bool timed)
{
    endsRun_ = false;
    const Command command = rows_.command(state_.currentRow);
    try {
        const std::optional<int32_t> delay = runCommand(command, timed);
        if (endsRun_)
            return std::nullopt;
        return delay;
    } catch (const platform::EConvertError&) {
        reportRowError();
        if (movesOnAfterError(command))
            ++state_.currentRow;
        return std::nullopt;
    }
}

std::optional<int32_t> Interpreter::runCommand(Command command, bool timed)
{
    const int32_t rowDelay = state_.timerResolution;
    switch (command) {
    case Command::SetData:
        port_.writeData(cellByte(cell(Cell::Par1)));
        break;
    case Command::SendData: {
        // Each value is stored as soon as it converts, so a bad later cell leaves the earlier ones set.
        state_.sendControlBefore = cellByte(cell(Cell::Par2));
        state_.sendControlAfter = cellByte(cell(Cell::Par3));
        const uint8_t value = cellByte(cell(Cell::Par1));
        port_.sendData(value);
        break;
    }
    case Command::SetCntrl:
        port_.writeControl(cellByte(cell(Cell::Par1)));
        break;
    case Command::Trigger:
        generator_.stopGenerator();
        state_.genHighMs = cellNumber(cell(Cell::Par1));
        state_.genLowMs = cellNumber(cell(Cell::Par2));
        state_.genValue = cellByte(cell(Cell::Par3));
        state_.genToggleMask = cellByte(cell(Cell::Par4));
        generator_.startGenerator();
        break;
    case Command::GetStat:
        port_.readStatus();
        break;
    case Command::Monitor:
        state_.monitorPeriodMs = static_cast<uint32_t>(cellNumber(cell(Cell::Par2)));
        state_.monitorMask = cellByte(cell(Cell::Par3));
        monitor_.stopMonitor();
        if (state_.monitorPeriodMs >= kMonitorMinimumPeriodMs)
            monitor_.startMonitor();
        break;
    case Command::Wait:
        // A step by hand does not wait, and so does not read the time.
        if (timed) {
            const int32_t waitMs = cellNumber(cell(Cell::Par1));
            ++state_.currentRow;
            return waitMs;
        }
        break;
    case Command::Goto:
        jumpTo(cellNumber(cell(Cell::Par1)), timed);
        return rowDelay;
    case Command::If:
        runIf(timed);
        return rowDelay;
    case Command::Do:
        state_.loopCounter = cellNumberOr1(cell(Cell::Par1));
        state_.loopStartRow = state_.currentRow + 1;
        break;
    case Command::Next:
        // Held at the lowest value rather than wrapping round to a huge count.
        if (state_.loopCounter > std::numeric_limits<int32_t>::min())
            --state_.loopCounter;
        if (state_.loopCounter >= 1) {
            state_.currentRow = state_.loopStartRow;
            return rowDelay;
        }
        break;
    case Command::Stop:
        return std::nullopt;
    case Command::None:
        break;
    }
    ++state_.currentRow;
    return rowDelay;
}

void Interpreter::runIf(bool timed)
{
    const QString comparison = cellTrimmed(cell(Cell::Par2));
    const QString action = cellTrimmed(cell(Cell::Par4));
    const uint8_t mask = cellByte(cell(Cell::Par3));
    const bool allSet = (state_.statusValue & mask) == mask;
    // "=" asks whether every masked line is active; any other text whether at least one is not.
    const bool holds = comparison == kEqualWord ? allSet : !allSet;
    if (!holds) {
        ++state_.currentRow;
        return;
    }
    if (isStopWord(action)) {
        endsRun_ = true;
        return;
    }
    // The target is read from the cell as it stands: leading spaces pass, trailing ones do not.
    jumpTo(cellNumber(cell(Cell::Par4)), timed);
}

void Interpreter::jumpTo(int32_t rowNumber, bool timed)
{
    // Row numbers count from 1; 0 also means the first row. Computed wide so the lowest number cannot wrap.
    const int64_t index = rowNumber == 0 ? 0 : int64_t(rowNumber) - 1;
    state_.currentRow = static_cast<int32_t>(std::max<int64_t>(index, std::numeric_limits<int32_t>::min()));
    const bool outside = rowNumber < 0 || rowNumber > rows_.rowCount();
    if (outside && timed)
        endsRun_ = true;
}

void Interpreter::reportRowError()
{
    host_.showRowError({state_.currentRow, lastReadCell_, rows_.cell(state_.currentRow, lastReadCell_)});
}
