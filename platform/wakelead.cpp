/*
 * Keeps recent wake-up delays in a ring and periodically derives the lead from them.
 */
#include "platform/wakelead.h"

#include <algorithm>

namespace platform {

void WakeLead::record(int64_t latenessNs)
{
    recent_[count_ % kWindow] = latenessNs;
    ++count_;
    if (count_ % kEvery != 0)
        return;
    std::array<int64_t, kWindow> sorted = recent_;
    const size_t filled = std::min(count_, kWindow);
    // A full window gives 255 * 0.95 = 242.25, so rank 242; 16 samples give rank 14.
    const auto rank = static_cast<size_t>(double(filled - 1) * kPercentile / 100.0);
    std::nth_element(sorted.begin(), sorted.begin() + rank, sorted.begin() + filled);
    lead_ = std::clamp(sorted[rank] + kMarginNs, kMinimumNs, maximum_);
}

} // namespace platform
