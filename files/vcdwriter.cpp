#include "files/vcdwriter.h"

#include "files/atomicfile.h"
#include "files/outofmemory.h"
#include "port/portlines.h"
#include "port/portrecorder.h"

#include <charconv>
#include <cstring>
#include <new>

namespace files {

namespace {

// The level on the line's pin.
char shown(uint32_t lines, int line)
{
    return portlines::known(lines, line) ? (portlines::level(portlines::pinLevels(lines), line) ? '1' : '0') : 'x';
}

} // namespace

VcdWriter::VcdWriter(Output output, int64_t originNs, Clock nowNs)
    : output_(std::move(output)), originNs_(originNs), nowNs_(std::move(nowNs))
{
    put("$version Kelvo LPT $end\n$timescale 1 us $end\n$scope module lpt $end\n");
    for (const portlines::Line& line : portlines::kLines) {
        // The wire's name is its identifier too, so the file reads as it is.
        put("$var wire 1 ");
        put(line.name);
        put(" ");
        put(line.name);
        put(" $end\n");
    }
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
        if (!timeWritten) {
            writeTime(ns);
            timeWritten = true;
        }
        put(&level, 1);
        put(portlines::kLines[line].name);
        put("\n");
    }
    written_ = lines;
}

void VcdWriter::writeTime(int64_t ns)
{
    const int64_t us = std::max<int64_t>(0, (ns - originNs_) / 1000);
    if (us <= lastUs_)
        return; // changes within one microsecond share its time stamp
    lastUs_ = us;
    char text[24] = "#";
    char* end = std::to_chars(text + 1, text + sizeof text - 1, us).ptr;
    *end++ = '\n';
    put(text, size_t(end - text));
}

bool VcdWriter::finish(int64_t endNs)
{
    const int64_t lastChange = lastUs_;
    writeTime(endNs);
    if (lastUs_ == lastChange)
        writeTime(originNs_ + (lastChange + 1) * 1000);
    flush();
    return !failed_;
}

void VcdWriter::put(const char* text)
{
    put(text, std::strlen(text));
}

void VcdWriter::put(const char* text, size_t size)
{
    if (used_ + size > buffer_.size())
        flush();
    std::memcpy(buffer_.data() + used_, text, size);
    used_ += size;
}

void VcdWriter::flush()
{
    if (used_ > 0 && !failed_ && !output_(buffer_.data(), used_))
        failed_ = true;
    used_ = 0;
}

bool exportVcd(const PortRecorder& recording, const QString& path, QString& error)
try {
    AtomicFile file(path);
    if (!file.open()) {
        error = file.error();
        return false;
    }
    VcdWriter writer([&file](const char* data, size_t size) { return file.write(data, size); }, recording.originNs());
    for (uint64_t i = recording.first(); i < recording.end(); ++i)
        writer.writeLines(recording.timeAt(i), recording.linesAt(i));
    const int64_t end = recording.empty() ? recording.now() : std::max(recording.now(), recording.timeAt(recording.end() - 1));
    if (!writer.finish(end) || !file.commit()) {
        error = file.error();
        return false;
    }
    return true;
} catch (const std::bad_alloc&) {
    error = kOutOfMemory; // the file stays as it was
    return false;
}

} // namespace files
