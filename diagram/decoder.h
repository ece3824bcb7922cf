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

namespace diagram {

struct DecoderChannel {
    const char* id;
    bool required;
};

// One row of a decoder's annotations in the diagram: sigrok-cli's text output does not say which class an
// annotation belongs to, so each row is a run of its own, with only its classes shown.
struct AnnotationRow {
    const char* name;    // the row's label
    const char* classes; // the annotation classes it shows, for -A
    int channel;         // the channel it needs a line on, or -1 when the decoder's required ones are enough
};

struct Decoder {
    const char* id; // sigrok's name: spi, i2c, uart, parallel
    std::vector<AnnotationRow> rows;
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

struct DecodedRow {
    QString name;
    std::vector<Annotation> annotations;
};

// Nothing, with the reason, when a required channel has no line.
std::optional<QString> refusal(const DecodeRequest& request);
// The sample period the temporary export uses: as fine as keeps the stretch within a few tens of millions of
// samples, and never finer than 100 ns.
int64_t samplePeriodFor(const files::ExportRange& range);
// The decoder's rows whose channel has a line, in the decoder's order.
std::vector<size_t> rowsToDecode(const DecodeRequest& request);
// The arguments that decode the file's row (an index into the decoder's rows).
QStringList decodeArguments(const DecodeRequest& request, const QString& vcdPath, size_t row);
// sigrok-cli's "<first>-<last> <decoder>-<n>: <text>" lines, samples counted from originNs at sampleNs each.
std::vector<Annotation> readAnnotations(const QString& output, int64_t originNs, int64_t sampleNs);

// A minute: a long stretch at a fine sample rate takes a while, and nothing legitimate takes that long.
inline constexpr int kDecodeDeadlineMs = 60'000;

} // namespace diagram
