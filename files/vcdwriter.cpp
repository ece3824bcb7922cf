/*
 * Turns port line states into VCD text or CSV rows and puts exports on disk. In VcdWriter a state
 * word reaches writeLines, which compares it with the last one written and puts a time stamp and
 * the changed wires into a fixed buffer; flush hands that buffer to the output callback. The
 * constructor has already written the header, and finish comes last, as it alone reports a failed
 * write. The exports replay a recording through forEachMoment and send their bytes through
 * writeFile.
 */
#include "files/vcdwriter.h"

#include "files/atomicfile.h"
#include "files/outofmemory.h"
#include "port/portlines.h"
#include "port/portrecorder.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace files {

namespace {

// The level on the line's pin.
char shown(uint32_t lines, int line)
{
    // Words are compared by this character, not bit by bit, so a line that becomes known counts as
    // a change from x to 0 or 1.
    return portlines::known(lines, line) ? (portlines::level(portlines::pinLevels(lines), line) ? '1' : '0') : 'x';
}

// "1 us", "100 ns", "10 ms": the timescale as a VCD header writes it.
std::string timescaleText(int64_t ns)
{
    static const char* const kUnits[] = {"ns", "us", "ms", "s"};
    int unit = 0;
    // Divides only while nothing is lost: 100000 ns becomes 100 us, and 100000000000 ns takes
    // three steps to 100 s, where the bound keeps unit inside the table.
    while (unit < 3 && ns >= 1000 && ns % 1000 == 0) {
        ns /= 1000;
        ++unit;
    }
    return std::to_string(ns) + " " + kUnits[unit];
}

} // namespace

VcdWriter::VcdWriter(Output output, int64_t originNs, Clock nowNs, int64_t timescaleNs)
    : output_(std::move(output)), originNs_(originNs), nowNs_(std::move(nowNs)), timescaleNs_(timescaleNs)
{
    put("$version Kelvo LPT $end\n$timescale ");
    put(timescaleText(timescaleNs_).c_str());
    put(" $end\n$scope module lpt $end\n");
    for (const portlines::Line& line : portlines::kLines) {
        // The wire's name is its identifier too, so the file reads as it is.
        put("$var wire 1 ");
        put(line.name);
        put(" ");
        put(line.name);
        put(" $end\n");
    }
    // The dump agrees with the members' initial values: written_ is 0, which shows every line as
    // x, and lastTick_ is 0, the stamp written here.
    put("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n");
    for (const portlines::Line& line : portlines::kLines) {
        put("x");
        put(line.name);
        put("\n");
    }
    put("$end\n");
}

VcdWriter::~VcdWriter() = default;

void VcdWriter::portAccessed(uint16_t address, uint8_t value, bool write)
{
    // The clock is called only when take reports something to write; the exports pass no clock and
    // call writeLines directly.
    if (portlines::take(taken_, address, value, write))
        writeLines(nowNs_(), taken_);
}

void VcdWriter::writeLines(int64_t ns, uint32_t lines)
{
    bool timeWritten = false;
    for (int line = 0; line < portlines::kCount; ++line) {
        const char level = shown(lines, line);
        if (level == shown(written_, line))
            continue;
        // The stamp waits for the first line that differs, so a call that changes no pin level
        // adds nothing to the file.
        if (!timeWritten) {
            writeTime(ns);
            timeWritten = true;
        }
        // A one-bit value stands directly before its identifier, with no space, as VCD requires.
        put(&level, 1);
        put(portlines::kLines[line].name);
        put("\n");
    }
    written_ = lines;
}

void VcdWriter::writeTime(int64_t ns)
{
    // Rounds down to whole ticks, and a time before the origin counts as tick 0. With origin 5000
    // and timescale 1000, 7999 gives tick 2.
    const int64_t tick = std::max<int64_t>(0, (ns - originNs_) / timescaleNs_);
    // Stamps must rise through the file, so a clock that steps back also stays under the last
    // stamp.
    if (tick <= lastTick_)
        return; // changes within one tick share its time stamp
    lastTick_ = tick;
    char text[24] = "#";
    // to_chars adds no terminator; the range stops one byte short to leave room for the line feed.
    char* end = std::to_chars(text + 1, text + sizeof text - 1, tick).ptr;
    *end++ = '\n';
    put(text, size_t(end - text));
}

bool VcdWriter::finish(int64_t endNs)
{
    const int64_t lastChange = lastTick_;
    writeTime(endNs);
    // An endNs within the last change's tick writes no stamp, so the next tick is forced: after
    // tick 7 the file ends with #8.
    if (lastTick_ == lastChange)
        writeTime(originNs_ + (lastChange + 1) * timescaleNs_);
    // Must come before failed_ is read, since the last piece can still be refused here.
    flush();
    return !failed_;
}

void VcdWriter::put(const char* text)
{
    put(text, std::strlen(text));
}

void VcdWriter::put(const char* text, size_t size)
{
    // A piece is copied whole after the flush, so it must not be larger than the buffer.
    if (used_ + size > buffer_.size())
        flush();
    std::memcpy(buffer_.data() + used_, text, size);
    used_ += size;
}

void VcdWriter::flush()
{
    if (used_ > 0 && !failed_ && !output_(buffer_.data(), used_))
        failed_ = true;
    // Emptied after a failure too, so put always finds room; once failed_ is set the output is not
    // called again.
    used_ = 0;
}

namespace {

using Output = VcdWriter::Output;

// The one place that writes an export's file: everything produce hands to its output goes to a file beside the
// target, which takes the target's place only when all of it is written.
bool writeFile(const QString& path, const std::function<bool(const Output&)>& produce, QString& error)
try {
    AtomicFile file(path);
    if (!file.open()) {
        error = file.error();
        return false;
    }
    const Output output = [&file](const char* data, size_t size) { return file.write(data, size); };
    // The producers here return false only when output refused a piece, so the reason is found in
    // file.
    if (!produce(output) || !file.commit()) {
        error = file.error();
        return false;
    }
    return true;
} catch (const std::bad_alloc&) {
    error = kOutOfMemory; // the file stays as it was
    return false;
}

// Calls take(ns, lines) with the lines at the range's start, then for each moment in it.
template <typename Take>
void forEachMoment(const PortRecorder& recording, const ExportRange& range, Take take)
{
    // A moment exactly at fromNs belongs to the starting state, while one exactly at toNs is still
    // included. If no moment lies at or before fromNs, there is no starting call.
    const uint64_t first = recording.lowerBound(range.fromNs + 1);
    if (first > recording.first())
        take(range.fromNs, recording.linesAt(first - 1));
    const uint64_t end = recording.lowerBound(range.toNs + 1);
    for (uint64_t i = first; i < end; ++i)
        take(recording.timeAt(i), recording.linesAt(i));
}

} // namespace

ExportRange wholeRecording(const PortRecorder& recording)
{
    // The last moment can be read only when there is one, hence the check for an empty recording
    // first.
    const int64_t end = recording.empty() ? recording.now() : std::max(recording.now(), recording.timeAt(recording.end() - 1));
    return {recording.originNs(), end};
}

uint64_t changesIn(const PortRecorder& recording, const ExportRange& range)
{
    uint64_t changes = 0;
    std::optional<uint32_t> before;
    forEachMoment(recording, range, [&](int64_t, uint32_t lines) {
        // The first call only fills before, so its levels are not counted.
        for (int line = 0; before && line < portlines::kCount; ++line)
            changes += shown(lines, line) != shown(*before, line);
        before = lines;
    });
    return changes;
}

bool exportVcd(const PortRecorder& recording, const ExportRange& range, int64_t timescaleNs, const QString& path,
               QString& error)
{
    return writeFile(path, [&](const Output& output) {
        VcdWriter writer(output, range.fromNs, {}, timescaleNs);
        forEachMoment(recording, range, [&writer](int64_t ns, uint32_t lines) { writer.writeLines(ns, lines); });
        return writer.finish(range.toNs);
    }, error);
}

bool exportCsv(const PortRecorder& recording, const ExportRange& range, const QString& path, QString& error)
{
    return writeFile(path, [&](const Output& output) {
        std::string text = "time_s,line,level\n";
        bool written = true;
        // Every line starts as x here, so the first call writes a row for each known line.
        uint32_t before = 0; // nothing known
        forEachMoment(recording, range, [&](int64_t ns, uint32_t lines) {
            // Never negative, as forEachMoment gives no time before fromNs; 1500000000 ns prints
            // as 1.500000000.
            const int64_t since = ns - range.fromNs;
            char time[32];
            std::snprintf(time, sizeof time, "%lld.%09lld", (long long)(since / 1'000'000'000),
                          (long long)(since % 1'000'000'000));
            for (int line = 0; line < portlines::kCount; ++line) {
                const char level = shown(lines, line);
                if (level == 'x' || level == shown(before, line))
                    continue;
                ((text += time) += ',') += portlines::kLines[size_t(line)].name;
                (text += ',') += level;
                text += '\n';
            }
            before = lines;
            if (text.size() > 60'000) {
                // After a refusal nothing more is handed over, but the text is still cleared so
                // that it cannot grow with the recording.
                written = written && output(text.data(), text.size());
                text.clear();
            }
        });
        return written && output(text.data(), text.size());
    }, error);
}

bool exportBytes(const QByteArray& bytes, const QString& path, QString& error)
{
    return writeFile(path, [&bytes](const Output& output) { return output(bytes.constData(), size_t(bytes.size())); },
                     error);
}

} // namespace files
