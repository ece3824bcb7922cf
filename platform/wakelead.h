#pragma once
// How long before a deadline a sleeper has to wake to be there in time, learnt from its own wake-ups.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// Waking a sleeping thread takes from a few to hundreds of microseconds, depending on the machine and its load.
// A waiter that wakes this lead before its deadline and spins the rest starts on time whenever its wake-up was
// no later than the lead. The lead follows a high percentile of the recent wake-ups' lateness, within bounds, so
// that the spin costs no more processor time than the machine's wake-ups need. The upper bound is the waiter's:
// 120 us keeps a 1 ms cadence near 10 % of a core even where wake-ups are hopeless.
class WakeLead {
public:
    static constexpr int64_t kMinimumNs = 20000;
    static constexpr int64_t kMaximumNs = 120000;
    static constexpr int64_t kInitialNs = 100000;

    explicit WakeLead(int64_t maximumNs = kMaximumNs) : maximum_(maximumNs) {}

    int64_t ns() const { return lead_; }
    // How late a wake-up came against the moment it was asked for.
    void record(int64_t latenessNs);

private:
    static constexpr size_t kWindow = 256;     // recent wake-ups looked at
    static constexpr size_t kEvery = 16;       // wake-ups between two updates of the lead
    static constexpr double kPercentile = 95;  // of the lateness the lead covers
    static constexpr int64_t kMarginNs = 10000; // for the spin's own start

    std::array<int64_t, kWindow> recent_{};
    size_t count_ = 0;
    int64_t maximum_;
    int64_t lead_ = kInitialNs;
};

} // namespace platform
