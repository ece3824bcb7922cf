#pragma once
// The recording behind the timing diagram: a bounded ring of moments, each the time in nanoseconds and the
// seventeen lines as they stood after an access (port/portlines.h). An output is stored when it changes, every
// status read is stored. Everything is allocated up front; when the ring is full the oldest moments fall off.
//
// Beside the moments the ring keeps, per block of 64 and of 4096, the AND and the OR of the lines, so that
// what a stretch of time did (a line low, high, or both) is found without visiting every moment in it.
//
// One thread only: the port is accessed, and the recording read, on the user-interface thread.
#include "port/portobserver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class PortRecorder final : public PortObserver {
public:
    using Clock = std::function<int64_t()>; // nanoseconds, never going back

    // 4,194,304 moments, 12 bytes each: 48 MiB with the block summaries.
    static constexpr size_t kWindowCapacity = size_t(1) << 22;
    static constexpr size_t kSmallBlock = 64;
    static constexpr size_t kLargeBlock = 4096;

    // The capacity is rounded up to a power of two of at least kLargeBlock.
    explicit PortRecorder(Clock nowNs, size_t capacity = kWindowCapacity);

    void portAccessed(uint16_t address, uint8_t value, bool write) override;

    // While paused, accesses still move the lines but nothing is stored; resuming stores the lines as they are.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Forgets every stored moment and starts again from the lines as they are now.
    void clear();

    int64_t now() const { return nowNs_(); }
    // The time the recording was made at; the diagram counts time from here.
    int64_t originNs() const { return originNs_; }
    uint32_t lines() const { return lines_; }

    // Stored moments have the indices [first(), end()); an index stays valid until it falls off.
    uint64_t first() const { return first_; }
    uint64_t end() const { return end_; }
    bool empty() const { return first_ == end_; }
    int64_t timeAt(uint64_t index) const { return times_[index & mask_]; }
    uint32_t linesAt(uint64_t index) const { return lineWords_[index & mask_]; }
    // The first stored moment at or after ns (end() when there is none).
    uint64_t lowerBound(int64_t ns) const;

    // What the lines did over the moments [from, to): a line is low somewhere when its bit in all is 0, and
    // high somewhere when its bit in any is 1. Costs at most a few hundred steps however long the stretch.
    struct Span {
        uint32_t all = ~0u;
        uint32_t any = 0;
        void add(uint32_t lines) { all &= lines, any |= lines; }
        void add(const Span& other) { all &= other.all, any |= other.any; }
    };
    Span span(uint64_t from, uint64_t to) const;

    size_t capacity() const { return mask_ + 1; }
    size_t memoryBytes() const;

private:
    void store(int64_t ns);

    Clock nowNs_;
    int64_t originNs_;
    size_t mask_;
    std::unique_ptr<int64_t[]> times_;
    std::unique_ptr<uint32_t[]> lineWords_;
    std::unique_ptr<Span[]> smallBlocks_;
    std::unique_ptr<Span[]> largeBlocks_;
    uint64_t first_ = 0;
    uint64_t end_ = 0;
    uint32_t lines_ = 0;
    bool paused_ = false;
};
