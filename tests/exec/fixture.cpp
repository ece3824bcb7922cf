/*
 * Gives the shared test fixture its behaviour: the fake table answers cell reads and logs the
 * start of each row, and the recorded port accesses are filtered and printed for test failures.
 * The log and the port trace take their times from the same virtual clock, so tests can compare
 * them directly.
 */
#include "fixture.h"

#include <iomanip>

std::vector<int> FakeRows::visitedRows() const
{
    std::vector<int> result;
    for (const Visit& v : visits)
        result.push_back(v.row);
    return result;
}

QString FakeRows::cell(int row, Cell which) const
{
    // at() throws on a row outside the table, so a jump that was not range-checked shows up as a
    // failed test.
    const Row& r = rows.at(static_cast<size_t>(row));
    switch (which) {
    case Cell::Number:
        return QString::number(row + 1);
    case Cell::Command:
        visits.push_back({nowMs_(), row});
        return r.command;
    case Cell::Par1:
        return r.par1;
    case Cell::Par2:
        return r.par2;
    case Cell::Par3:
        return r.par3;
    case Cell::Par4:
        return r.par4;
    case Cell::Comment:
        return QStringLiteral(" ");
    }
    return {};
}

ScriptRun::ScriptRun()
{
    // The lambda holds this, so a ScriptRun has to stay where it was built.
    host.nowMs = [this] { return clock.nowMs(); };
}

std::vector<uint8_t> ScriptRun::dataWritten() const
{
    std::vector<uint8_t> result;
    for (const PortAccess& w : driver.writes())
        if (w.address == DataPort)
            result.push_back(w.value);
    return result;
}

std::ostream& operator<<(std::ostream& out, const PortAccess& access)
{
    // The cast to int prints the byte as a number; a uint8_t would come out as a character.
    return out << "{" << access.ms << " ms, " << (access.write ? "write " : "read ") << std::hex << "0x"
               << access.address << ", 0x" << int(access.value) << std::dec << "}";
}

std::ostream& operator<<(std::ostream& out, const FakeRows::Visit& visit)
{
    return out << "{row " << visit.row << " at " << visit.ms << " ms}";
}

std::ostream& operator<<(std::ostream& out, const LampCall& call)
{
    return out << call.lamps << int(call.value);
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << std::quoted(text.toStdString());
}
