// The control socket's request reader: any bytes, cut anywhere, give lines within the limit (or one too_long
// each) and requests that are either a command or a failure with a code, never anything else.
#include "control/linereader.h"
#include "control/request.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Small, so that the long-line path is reached by short inputs too.
constexpr qsizetype kLimit = 256;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void readLine(const control::ReadLine& line)
{
    check(line.tooLong ? line.text.isEmpty() : line.text.size() <= kLimit && !line.text.contains('\n'));
    if (line.tooLong)
        return;
    const control::Request request = control::readRequest(line.text);
    check(request.failure ? !request.failure->code.isEmpty() && !request.failure->message.isEmpty()
                          : !request.cmd.isEmpty());
    if (request.failure)
        return;
    control::Outcome failure;
    const std::optional<int> value = control::intArg(request.args, QStringLiteral("value"), 0, 255, failure);
    check(value ? *value >= 0 && *value <= 255 && !failure : failure && failure->code == control::code::kBadValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte says where the stream is cut, as a socket delivers it in pieces.
    const size_t chunk = 1 + data[0];
    control::LineReader reader(kLimit);
    for (size_t offset = 1; offset < size; offset += chunk) {
        const size_t length = std::min(chunk, size - offset);
        reader.append(QByteArray(reinterpret_cast<const char*>(data + offset), qsizetype(length)));
        while (const std::optional<control::ReadLine> line = reader.next())
            readLine(*line);
    }
    return 0;
}
