#pragma once
// Protocol decoders run by sigrok-cli over a temporary export of a stretch of the recording: which decoders,
// which of their channels need a line, the command that runs one, and its annotations read back as times.
#include "files/vcdwriter.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class PortRecorder;

namespace diagram {

struct DecoderChannel {
    const char* id;
    bool required;
};

struct Decoder {
    const char* id;          // sigrok's name: spi, i2c, uart, parallel
    const char* annotations; // the annotation classes shown, for -A
    std::vector<DecoderChannel> channels;
};

const std::array<Decoder, 4>& decoders();

struct DecodeRequest {
    int decoder = 0;
    std::vector<int> lines; // per channel of the decoder: a line 0..16, or -1 when not assigned
    int baudRate = 9600;    // for uart
    files::ExportRange range{0, 0};
};

struct Annotation {
    int64_t startNs;
    int64_t endNs;
    QString text;
};

// Nothing, with the reason, when a required channel has no line.
std::optional<QString> refusal(const DecodeRequest& request);
// The sample period the temporary export uses: as fine as keeps the stretch within a few tens of millions of
// samples, and never finer than 100 ns.
int64_t samplePeriodFor(const files::ExportRange& range);
QStringList decodeArguments(const DecodeRequest& request, const QString& vcdPath);
// sigrok-cli's "<first>-<last> <decoder>-<n>: <text>" lines, samples counted from originNs at sampleNs each.
std::vector<Annotation> readAnnotations(const QString& output, int64_t originNs, int64_t sampleNs);

// Exports the range, runs the decoder with a deadline and reads its annotations; nothing, with the reason and
// sigrok-cli's own output, when that fails.
std::optional<std::vector<Annotation>> decode(const PortRecorder& recording, const DecodeRequest& request,
                                              QString& error);

} // namespace diagram
