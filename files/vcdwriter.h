#pragma once
// The port's seventeen lines as a Value Change Dump (IEEE 1364) file: one-bit wires named D0..D7, nSTROBE,
// nAUTOFD, nINIT, nSLCTIN, nERROR, SLCT, PE, nACK and BUSY at their levels on the connector's pins, times in
// whole microseconds from an origin.
// A line is 'x' until its register is first written or read. Changes are streamed through a fixed buffer, so
// the writer's memory stays the same however long it runs.
#include "port/portobserver.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class PortRecorder;

namespace files {

class VcdWriter final : public PortObserver {
public:
    // Takes bytes to the file; false when they could not be written.
    using Output = std::function<bool(const char* data, size_t size)>;
    using Clock = std::function<int64_t()>; // nanoseconds

    // Writes the header at once; originNs becomes time 0, and a clock is needed only for portAccessed.
    VcdWriter(Output output, int64_t originNs, Clock nowNs = {});
    ~VcdWriter() override;
    VcdWriter(const VcdWriter&) = delete;
    VcdWriter& operator=(const VcdWriter&) = delete;

    // An access of a run, written at the clock's time when it changes a line or reads the status.
    void portAccessed(uint16_t address, uint8_t value, bool write) override;
    // The lines (port/portlines.h) as they stand from ns on.
    void writeLines(int64_t ns, uint32_t lines);
    // Ends the file with the time stamp endNs (later than every change, so no reader drops the last ones) and
    // hands everything to the output; false when any of it could not be written.
    bool finish(int64_t endNs);
    // Hands what the buffer holds to the output now, so that a writer killed later leaves it in the file.
    void flush();

private:
    void writeTime(int64_t ns);
    void put(const char* text, size_t size);
    void put(const char* text);

    Output output_;
    int64_t originNs_;
    Clock nowNs_;
    uint32_t taken_ = 0;   // the lines the accesses have made
    uint32_t written_ = 0; // the lines the file shows
    int64_t lastUs_ = 0;
    bool failed_ = false;
    size_t used_ = 0;
    std::array<char, 64 * 1024> buffer_;
};

// Writes a whole recording to path, replacing the file only once all of it is written. On failure returns
// false with the reason in error, and an older file of that name is left as it was.
bool exportVcd(const PortRecorder& recording, const QString& path, QString& error);

} // namespace files
