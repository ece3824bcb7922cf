#pragma once
// Carries out one script row at a time. It keeps no parsed form of the script: a row's cells are read as
// text and converted when the row runs, so an edit takes effect at once and a bad cell shows only then.
#include "exec/rows.h"
#include "exec/runhost.h"
#include "port/generator.h"
#include "port/monitor.h"
#include "port/portops.h"
#include "port/state.h"

#include <optional>

class Interpreter {
public:
    Interpreter(ScriptRows& rows, MainState& state, PortOperations& port, Generator& generator, Monitor& monitor,
                RunHost& host);

    // Runs the row at currentRow (0 <= currentRow < row count) and leaves the next row's index there.
    // Returns the row delay in ms (the WAIT time, else timerResolution), or nothing when the row ends the
    // run, which the caller then ends. A single step (timed false) passes over WAIT without reading its cell,
    // and leaves a jump outside the table to its caller instead of ending the run.
    std::optional<int32_t> executeRow(bool timed);

private:
    // After a failing GOTO or IF the run position stays on the row; after any other it moves on.
    static bool movesOnAfterError(Command command);

    // Throws platform::EConvertError when a cell does not convert.
    std::optional<int32_t> runCommand(Command command, bool timed);
    void runIf(bool timed);
    void jumpTo(int32_t rowNumber, bool timed);
    // The row at currentRow holds a cell that does not convert: the last one read, since each cell is converted
    // as soon as it is read.
    void reportRowError();
    QString cell(Cell which)
    {
        lastReadCell_ = which;
        return rows_.cell(state_.currentRow, which);
    }

    ScriptRows& rows_;
    MainState& state_;
    PortOperations& port_;
    Generator& generator_;
    Monitor& monitor_;
    RunHost& host_;
    bool endsRun_ = false;
    Cell lastReadCell_ = Cell::Command;
};
