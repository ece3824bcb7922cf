// Opening a file holds little memory whatever the file's shape: its peak stays within 4 times the file's size
// plus a constant. Measured as the growth of the resident peak of a forked child that opens the file.
#include "files/scriptfile.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// What start-up work inside the reader (a first allocation arena, the reading buffer's rounding) may add.
constexpr long long kConstantBytes = 16LL << 20;

struct Shape {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

long long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    return -1;
}

// The peak resident memory can be set back to the present size.
bool peakCanBeReset()
{
    std::ofstream reset("/proc/self/clear_refs");
    return bool(reset << "5" << std::flush);
}

// In a forked child: how far the resident peak grew while the file was opened, in bytes; -1 when it failed.
long long peakGrowthOfOpening(const QString& path)
{
    const ChildOutcome outcome = runInChild([&path] {
        long long growth = -1;
        if (peakCanBeReset()) {
            const long long before = statusKiB("VmRSS:");
            const files::OpenedScript opened = files::readScriptFile(path);
            growth = (statusKiB("VmHWM:") - before) * 1024;
            if (opened.loadedSectionCount == 0)
                growth = -1;
        }
        return std::to_string(growth);
    });
    return outcome.exitCode == 0 ? std::stoll(outcome.said) : -1;
}

class OpeningMemory : public ::testing::TestWithParam<Shape> {};

TEST_P(OpeningMemory, PeakStaysWithinFourTimesTheFileAndAConstant)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory resident on purpose";
#endif
    if (!peakCanBeReset())
        GTEST_SKIP() << "/proc/self/clear_refs cannot be written here";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shape.par"));
    put(path, GetParam().bytes);

    const long long growth = peakGrowthOfOpening(path);
    ASSERT_GE(growth, 0) << "the child could not open the file";
    EXPECT_LE(growth, 4 * GetParam().bytes.size() + kConstantBytes)
        << "file of " << GetParam().bytes.size() << " bytes";
    RecordProperty("peakGrowthBytes", std::to_string(growth));
}

// About 24 MB each, so that a per-line or per-section cost of a few dozen bytes shows far above the constant.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OpeningMemory,
    ::testing::Values(Shape{"EmptySections", QByteArray("[a]\r\n").repeated(5 << 20)},
                      Shape{"EmptySectionsWithoutLineEnds", QByteArray("[a]\n").repeated(6 << 20)},
                      Shape{"ManyKeysInOneSection", "[1]\r\n" + QByteArray("Key=1\r\n").repeated(3 << 20)},
                      Shape{"ManyImageSections", QByteArray("[Image]\r\nLoadFile=p\r\n").repeated(1 << 20)},
                      Shape{"OneLongValue", "[1]\r\nComment=" + QByteArray(24 << 20, 'x') + "\r\n"},
                      Shape{"OneLongHeader", "[" + QByteArray(24 << 20, 'x') + "]\r\n"}),
    PrintedName());

} // namespace
