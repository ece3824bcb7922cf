#pragma once
// Where the benchmark takes its times: a row starts when its command cell is read, and the previous row's
// work ends when the next step is armed.
#include "bench/timers/forwardingtimers.h"
#include "bench/timers/percentiles.h"
#include "exec/rows.h"
#include "platform/timers.h"

#include <vector>

// rowCount SET_DATA rows, each stamping the moment it starts.
class StampedRows final : public ScriptRows {
public:
    explicit StampedRows(int rowCount) : count_(rowCount) { starts.reserve(size_t(rowCount)); }

    int rowCount() const override { return count_; }
    QString cell(int row, Cell which) const override
    {
        switch (which) {
        case Cell::Command:
            starts.push_back(bench::monotonicNowNs());
            return commandWord(Command::SetData);
        case Cell::Par1:
            return QString::number(row % 256);
        case Cell::Number:
            return QString::number(row + 1);
        default:
            return QStringLiteral(" ");
        }
    }

    mutable std::vector<int64_t> starts;

private:
    int count_;
};

// Passes every call on, stamping each arming with the moment its delay counts from.
class StampedTimers final : public bench::ForwardingTimers {
public:
    using ForwardingTimers::ForwardingTimers;

    uint32_t setEventFrom(platform::TimerInstant from, uint32_t delayMs, uint32_t resolutionMs,
                          platform::TimerWork work, platform::TimerKind kind) override
    {
        arms.push_back(from);
        return ForwardingTimers::setEventFrom(from, delayMs, resolutionMs, std::move(work), kind);
    }

    std::vector<int64_t> arms;
};
