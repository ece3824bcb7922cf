#pragma once
// The port's seventeen lines as a Value Change Dump (IEEE 1364) file: one-bit wires named D0..D7, nSTROBE,
// nAUTOFD, nINIT, nSLCTIN, nERROR, SLCT, PE, nACK and BUSY at their levels on the connector's pins, times in
// whole ticks of the timescale (1 µs unless asked otherwise) from an origin.
//
// Beside it the exports of a recording's stretch: as VCD, and as CSV rows of changes for spreadsheets. Every file
// is written through one function here, which replaces a file only once all of it is written.
// A line is 'x' until its register is first written or read. Changes are streamed through a fixed buffer, so
// the writer's memory stays the same however long it runs.
#include "port/portobserver.h"

#include <QByteArray>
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

    // Writes the header at once; originNs becomes time 0, and a clock is needed only for portAccessed. The
    // timescale is one of 1, 10 or 100 times a power of a thousand nanoseconds, up to 100 s.
    VcdWriter(Output output, int64_t originNs, Clock nowNs = {}, int64_t timescaleNs = 1000);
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
    int64_t timescaleNs_;
    uint32_t taken_ = 0;   // the lines the accesses have made
    uint32_t written_ = 0; // the lines the file shows
    int64_t lastTick_ = 0;
    bool failed_ = false;
    size_t used_ = 0;
    std::array<char, 64 * 1024> buffer_;
};

// A stretch of a recording: its moments after fromNs, with the lines as they stood at fromNs, up to toNs.
struct ExportRange {
    int64_t fromNs;
    int64_t toNs;
};
// From start-up to now (or the last moment, when later).
ExportRange wholeRecording(const PortRecorder& recording);
// The changes of the lines' pin levels in the range, not counting the levels it starts with.
uint64_t changesIn(const PortRecorder& recording, const ExportRange& range);

// Each writes the range to path, replacing the file only once all of it is written. On failure it returns false
// with the reason in error, and an older file of that name is left as it was. Times count from the range's start.
bool exportVcd(const PortRecorder& recording, const ExportRange& range, int64_t timescaleNs, const QString& path,
               QString& error);
// "time_s,line,level": a row for each known line at the start, then one per change, times in seconds to the ns.
bool exportCsv(const PortRecorder& recording, const ExportRange& range, const QString& path, QString& error);
// bytes as they are, for files made elsewhere (a converter's output).
bool exportBytes(const QByteArray& bytes, const QString& path, QString& error);

} // namespace files
