/*
 * Holds the table of decoders, checks a decoding request, writes the sigrok-cli arguments for it
 * and reads the printed annotations back into times. The request's decoder is an index into the
 * table and is used unchecked, so it must be valid. rowsToDecode names the rows worth asking for,
 * decodeArguments serves one such row at a time, and readAnnotations takes the output with the
 * origin and sample period needed to place it in time.
 */
#include "diagram/decoder.h"

#include "port/portlines.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace diagram {

namespace {

constexpr int64_t kMostSamples = 20'000'000;

} // namespace

const std::array<Decoder, 4>& decoders()
{
    // Each entry gives the id, the output rows and the channels. The number ending a row is the
    // index of the channel it depends on, or -1 for none: in spi, 1 is mosi and 2 is miso.
    // Requests refer to decoders and channels by position, so a change of order changes what they
    // mean.
    static const std::array<Decoder, 4> kDecoders{{
        {"spi", {{"spi MOSI", "mosi-data", 1}, {"spi MISO", "miso-data", 2}},
         {{"clk", true}, {"mosi", true}, {"miso", false}, {"cs", false}}},
        {"i2c", {{"i2c", "address-read:address-write:data-read:data-write", -1}}, {{"scl", true}, {"sda", true}}},
        {"uart", {{"uart RX", "rx-data", -1}}, {{"rx", true}}},
        {"parallel", {{"parallel", "items", -1}},
         {{"clk", true}, {"d0", true}, {"d1", false}, {"d2", false}, {"d3", false}, {"d4", false}, {"d5", false},
          {"d6", false}, {"d7", false}}},
    }};
    return kDecoders;
}

std::optional<QString> refusal(const DecodeRequest& request)
{
    const Decoder& decoder = decoders()[size_t(request.decoder)];
    // A list of lines shorter than the channel list is allowed: channels past its end count as
    // unassigned, just like -1.
    for (size_t i = 0; i < decoder.channels.size(); ++i)
        if (decoder.channels[i].required && (i >= request.lines.size() || request.lines[i] < 0))
            return QCoreApplication::translate("diagram::Decoder", "Канал %1 декодера %2 не назначен ни на одну линию.")
                .arg(QString::fromLatin1(decoder.channels[i].id), QString::fromLatin1(decoder.id));
    if (request.range.toNs <= request.range.fromNs)
        return QCoreApplication::translate("diagram::Decoder", "Выбранная часть записи пуста.");
    return std::nullopt;
}

int64_t samplePeriodFor(const files::ExportRange& range)
{
    // Starts at 100 ns and grows tenfold until the range fits in kMostSamples. A range of 2 s
    // gives exactly 20,000,000 steps and keeps 100 ns; 10 s would give 100,000,000, so it gets
    // 1000 ns and 10,000,000 steps.
    int64_t period = 100;
    while ((range.toNs - range.fromNs) / period > kMostSamples)
        period *= 10;
    return period;
}

std::vector<size_t> rowsToDecode(const DecodeRequest& request)
{
    const Decoder& decoder = decoders()[size_t(request.decoder)];
    std::vector<size_t> rows;
    for (size_t row = 0; row < decoder.rows.size(); ++row) {
        const int channel = decoder.rows[row].channel;
        // A row tied to an unassigned channel would stay empty, so it is left out: spi without
        // miso gives only row 0. Rows marked -1 are kept in every case.
        if (channel < 0 || (size_t(channel) < request.lines.size() && request.lines[size_t(channel)] >= 0))
            rows.push_back(row);
    }
    return rows;
}

QStringList decodeArguments(const DecodeRequest& request, const QString& vcdPath, size_t row)
{
    const Decoder& decoder = decoders()[size_t(request.decoder)];
    // sigrok-cli's -P: the decoder's id, then each of its channels given a wire of the file, and its options.
    QString decoderWithChannels = QString::fromLatin1(decoder.id);
    // Unassigned channels are skipped. With clk on a pin named A and mosi on B, spi becomes
    // \"spi:clk=A:mosi=B\".
    for (size_t i = 0; i < decoder.channels.size() && i < request.lines.size(); ++i) {
        if (request.lines[i] < 0)
            continue;
        const char* pin = portlines::kLines[size_t(request.lines[i])].name;
        decoderWithChannels += QStringLiteral(":%1=%2").arg(QString::fromLatin1(decoder.channels[i].id),
                                                            QString::fromLatin1(pin));
    }
    if (QLatin1String(decoder.id) == QLatin1String("uart"))
        decoderWithChannels += QStringLiteral(":baudrate=%1").arg(request.baudRate);
    // The -A filter limits the output to one row's classes, because readAnnotations does not keep
    // the class. The last option prints the sample numbers its pattern relies on. row must be an
    // index into the decoder's rows.
    return {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcdPath, QStringLiteral("-P"),
            decoderWithChannels, QStringLiteral("-A"),
            QStringLiteral("%1=%2").arg(QString::fromLatin1(decoder.id), QString::fromLatin1(decoder.rows[row].classes)),
            QStringLiteral("--protocol-decoder-samplenum")};
}

std::vector<Annotation> readAnnotations(const QString& output, int64_t originNs, int64_t sampleNs)
{
    // Matches lines such as \"120-240 uart-1: 41\". With an origin of 1000 ns and a 100 ns sample,
    // that one runs from 13000 to 25000 ns with the text 41. Lines of another shape are passed
    // over without an error.
    static const QRegularExpression kLine(QStringLiteral("^(\\d+)-(\\d+) [\\w-]+: (.*)$"));
    std::vector<Annotation> annotations;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = kLine.match(line.trimmed());
        if (match.hasMatch())
            annotations.push_back({originNs + match.captured(1).toLongLong() * sampleNs,
                                   originNs + match.captured(2).toLongLong() * sampleNs, match.captured(3)});
    }
    return annotations;
}

} // namespace diagram
