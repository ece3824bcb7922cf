#pragma once
// The run's clock: the time source of the run's port, counted from the moment the run starts, so that the
// trace and the VCD file share one origin.
#include <cstdint>
#include <functional>

class RunClock {
public:
    explicit RunClock(std::function<int64_t()> nowNs) : nowNs_(std::move(nowNs)) {}

    // The run begins now: its first access is at about 0.
    void start() { originNs_ = nowNs_(); }
    int64_t sinceStartNs() const { return nowNs_() - originNs_; }

private:
    std::function<int64_t()> nowNs_;
    int64_t originNs_ = 0;
};
