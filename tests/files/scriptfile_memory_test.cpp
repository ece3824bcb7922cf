// Opening a file holds little memory whatever the file's shape: its peak stays within 4 times the file's size
// plus a constant; saving the opened rows over it, within about twice. Measured as the growth of the resident
// peak of a forked child while it opens (or saves).
#include "files/scriptfile.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// What start-up work inside the reader (a first allocation arena, the reading buffer's rounding) may add.
constexpr long long kConstantBytes = 16LL << 20;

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

// In a forked child: how far the resident peak grew from where work called its start, in bytes; -1 when work
// failed.
long long peakGrowthInChild(const std::function<bool(const std::function<void()>& start)>& work)
{
    const ChildOutcome outcome = runInChild([&work] {
        long long growth = -1;
        long long before = -1;
        const auto start = [&] {
            // Memory freed before (the opened file's bytes) would otherwise be reused unseen.
            malloc_trim(0);
            if (peakCanBeReset())
                before = statusKiB("VmRSS:");
        };
        try {
            if (work(start) && before >= 0)
                growth = (statusKiB("VmHWM:") - before) * 1024;
        } catch (...) {
        }
        return std::to_string(growth);
    });
    return outcome.exitCode == 0 ? std::stoll(outcome.said) : -1;
}

long long peakGrowthOfOpening(const QString& path)
{
    return peakGrowthInChild([&](const std::function<void()>& start) {
        start();
        return files::readScriptFile(path).loadedSectionCount != 0;
    });
}

// The rows as opened, saved over the file: the window's save of an unchanged script.
long long peakGrowthOfSaving(const QString& path)
{
    return peakGrowthInChild([&](const std::function<void()>& start) {
        const files::OpenedScript opened = files::readScriptFile(path);
        start();
        files::writeScriptFile(path, opened, QString());
        return true;
    });
}

// The file's bytes are made when its test runs: made with the table, they would cost every test in this program
// their time and memory at its start.
struct Shape {
    const char* name;
    QByteArray (*bytes)();
    int timesTheFile; // the bound, with kConstantBytes
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

class ShapeMemory : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the address sanitizer keeps freed memory resident on purpose";
#endif
        if (!peakCanBeReset())
            GTEST_SKIP() << "/proc/self/clear_refs cannot be written here";
        bytes = GetParam().bytes();
    }

    QString shapeFile()
    {
        const QString path = dir.filePath(QStringLiteral("shape.par"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    void expectWithinTheBound(long long growth)
    {
        ASSERT_GE(growth, 0) << "the child failed";
        EXPECT_LE(growth, GetParam().timesTheFile * bytes.size() + kConstantBytes)
            << "file of " << bytes.size() << " bytes";
        RecordProperty("peakGrowthBytes", std::to_string(growth));
    }

    QTemporaryDir dir;
    QByteArray bytes;
};

class OpeningMemory : public ShapeMemory {};

TEST_P(OpeningMemory, PeakStaysWithinFourTimesTheFileAndAConstant)
{
    expectWithinTheBound(peakGrowthOfOpening(shapeFile()));
}

// About 24 MB each, so that a per-line or per-section cost of a few dozen bytes shows far above the constant.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OpeningMemory,
    ::testing::Values(Shape{"EmptySections", [] { return QByteArray("[a]\r\n").repeated(5 << 20); }, 4},
                      Shape{"EmptySectionsWithoutLineEnds", [] { return QByteArray("[a]\n").repeated(6 << 20); }, 4},
                      Shape{"ManyKeysInOneSection",
                            [] { return "[1]\r\n" + QByteArray("Key=1\r\n").repeated(3 << 20); }, 4},
                      Shape{"ManyImageSections",
                            [] { return QByteArray("[Image]\r\nLoadFile=p\r\n").repeated(1 << 20); }, 4},
                      Shape{"OneLongValue",
                            [] { return "[1]\r\nComment=" + QByteArray(24 << 20, 'x') + "\r\n"; }, 4},
                      Shape{"OneLongHeader", [] { return "[" + QByteArray(24 << 20, 'x') + "]\r\n"; }, 4}),
    PrintedName());

QByteArray typicalRows(int count)
{
    QByteArray bytes;
    for (int row = 1; row <= count; ++row)
        bytes += "[" + QByteArray::number(row) + "]\r\nCommand=SET_DATA\r\nPar1=" + QByteArray::number(row % 256) +
                 "\r\nPar2= \r\nPar3= \r\nPar4= \r\nComment=step " + QByteArray::number(row) + "\r\n";
    return bytes + "[Image]\r\nLoadFile=\r\n";
}

class SavingMemory : public ShapeMemory {};

TEST_P(SavingMemory, PeakStaysWithinItsBound)
{
    expectWithinTheBound(peakGrowthOfSaving(shapeFile()));
}

// Twice the file: its bytes, and what the rows take on their way out. A single long cell is given as UTF-16
// text (two bytes a character) and then encoded, which takes up to twice more while it is written.
// Shapes whose save writes about what they hold (a file of empty row sections would grow tenfold).
INSTANTIATE_TEST_SUITE_P(
    Shapes, SavingMemory,
    ::testing::Values(Shape{"TypicalRows", [] { return typicalRows(300000); }, 2},
                      Shape{"ManyKeysInOneSection",
                            [] { return "[1]\r\n" + QByteArray("Key=1\r\n").repeated(3 << 20); }, 2},
                      Shape{"ManyImageSections",
                            [] { return QByteArray("[Image]\r\nLoadFile=p\r\n").repeated(1 << 20); }, 2},
                      Shape{"ManyCommentLines",
                            [] { return "[1]\r\nCommand=STOP\r\n" + QByteArray("; note\r\n").repeated(3 << 20); },
                            2},
                      Shape{"OneLongValue",
                            [] { return "[1]\r\nComment=" + QByteArray(24 << 20, 'x') + "\r\n"; }, 4},
                      Shape{"OneLongHeader", [] { return "[" + QByteArray(24 << 20, 'x') + "]\r\n"; }, 2}),
    PrintedName());

} // namespace
