#include "port/portrecorder.h"

#include "port/portlines.h"

#include <algorithm>
#include <bit>

PortRecorder::PortRecorder(Clock nowNs, size_t capacity)
    : nowNs_(std::move(nowNs)), originNs_(nowNs_()), mask_(std::bit_ceil(std::max(capacity, kLargeBlock)) - 1),
      // Left uninitialised: the pages are taken from the system only as the ring fills.
      times_(new int64_t[mask_ + 1]), lineWords_(new uint32_t[mask_ + 1]),
      smallBlocks_(new Span[(mask_ + 1) / kSmallBlock]), largeBlocks_(new Span[(mask_ + 1) / kLargeBlock])
{
}

size_t PortRecorder::memoryBytes() const
{
    const size_t moments = capacity();
    return moments * (sizeof(int64_t) + sizeof(uint32_t)) + (moments / kSmallBlock + moments / kLargeBlock) * sizeof(Span);
}

void PortRecorder::portAccessed(uint16_t address, uint8_t value, bool write)
{
    if (portlines::take(lines_, address, value, write) && !paused_)
        store(nowNs_());
}

void PortRecorder::store(int64_t ns)
{
    const uint64_t index = end_++;
    const size_t slot = index & mask_;
    times_[slot] = ns;
    lineWords_[slot] = lines_;
    // A block's summary starts again with its first moment; indices and slots share their block boundaries.
    Span& small = smallBlocks_[slot / kSmallBlock];
    Span& large = largeBlocks_[slot / kLargeBlock];
    if (index % kSmallBlock == 0)
        small = Span{};
    if (index % kLargeBlock == 0)
        large = Span{};
    small.add(lines_);
    large.add(lines_);
    if (end_ - first_ > capacity())
        first_ = end_ - capacity();
}

void PortRecorder::setPaused(bool paused)
{
    if (paused_ && !paused && lines_ != 0)
        store(nowNs_());
    paused_ = paused;
}

void PortRecorder::clear()
{
    first_ = end_;
    if (lines_ != 0 && !paused_)
        store(nowNs_());
}

uint64_t PortRecorder::lowerBound(int64_t ns) const
{
    uint64_t low = first_;
    uint64_t count = end_ - first_;
    while (count > 0) {
        const uint64_t half = count / 2;
        if (timeAt(low + half) < ns) {
            low += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return low;
}

PortRecorder::Span PortRecorder::span(uint64_t from, uint64_t to) const
{
    Span result;
    uint64_t i = std::max(from, first_);
    to = std::min(to, end_);
    // Single moments up to a block boundary, then the largest whole blocks that fit, then single moments.
    // Only blocks wholly inside [from, to) are used, so moments that fell off or were cleared never count.
    while (i < to && i % kSmallBlock != 0)
        result.add(linesAt(i++));
    while (i + kSmallBlock <= to && i % kLargeBlock != 0) {
        result.add(smallBlocks_[(i & mask_) / kSmallBlock]);
        i += kSmallBlock;
    }
    while (i + kLargeBlock <= to) {
        result.add(largeBlocks_[(i & mask_) / kLargeBlock]);
        i += kLargeBlock;
    }
    while (i + kSmallBlock <= to) {
        result.add(smallBlocks_[(i & mask_) / kSmallBlock]);
        i += kSmallBlock;
    }
    while (i < to)
        result.add(linesAt(i++));
    return result;
}
