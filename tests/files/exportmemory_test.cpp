// The diagram's exports with little memory left: they stream, so a file larger than the memory left is written
// whole; and where memory does run out inside one, it fails with "out of memory" and the older file stays.
#include "files/outofmemory.h"
#include "files/vcdwriter.h"
#include "port/portrecorder.h"
#include "port/registers.h"
#include "tests/files/littlememory.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

// Far less than the files below take.
constexpr rlim_t kExportHeadroomBytes = 16 * 1024 * 1024;

struct ExportKind {
    const char* name;
    std::function<bool(const PortRecorder&, const QString& path, QString& error)> write;
    // Enough moments (each changes all eight data lines) for a file of about twice the headroom.
    size_t moments;
};

void PrintTo(const ExportKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class ExportMemory : public ::testing::TestWithParam<ExportKind> {
protected:
    // Moment i at (i + 1) µs, the data lines all low, then all high, by turns.
    void record(size_t moments)
    {
        recording.emplace([this] { return nowNs; }, moments);
        for (size_t i = 0; i < moments; ++i) {
            nowNs = int64_t(i + 1) * 1000;
            recording->portAccessed(DataPort, i % 2 ? 0xff : 0x00, true);
        }
    }
    QString exportWithLittleMemory(const QString& path)
    {
        return saidWithLittleMemory([&] {
            QString error;
            return GetParam().write(*recording, path, error) ? QStringLiteral("written") : error;
        }, kExportHeadroomBytes);
    }

    int64_t nowNs = 0;
    std::optional<PortRecorder> recording;
    QTemporaryDir dir;
};

TEST_P(ExportMemory, AFileLargerThanTheMemoryLeftIsWrittenWhole)
{
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << kNoAddressSpaceLimit;
    record(GetParam().moments);
    const QString path = dir.filePath(QStringLiteral("big.out"));
    ASSERT_EQ(exportWithLittleMemory(path).toStdString(), "written");
    const QByteArray withLittleMemory = contentOf(path);
    EXPECT_GT(rlim_t(withLittleMemory.size()), kExportHeadroomBytes);

    ASSERT_TRUE(QFile::remove(path));
    QString error;
    ASSERT_TRUE(GetParam().write(*recording, path, error)) << error.toStdString();
    EXPECT_TRUE(contentOf(path) == withLittleMemory) << "the file differs from one written with memory to spare";
}

TEST_P(ExportMemory, RunningOutOfMemorySaysSoAndLeavesTheOlderFile)
{
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << kNoAddressSpaceLimit;
    record(10);
    put(dir.filePath(QStringLiteral("old.out")), "the older file");
    // What an export holds does not grow with the recording, so its path is what is too large for the memory
    // left: "./" twenty million times over still names the older file.
    const QString path = dir.path() + u'/' + QStringLiteral("./").repeated(20'000'000)
                         + QStringLiteral("old.out");
    EXPECT_EQ(exportWithLittleMemory(path).toStdString(), files::kOutOfMemory.toStdString());
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("old.out"))), QByteArray("the older file"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("old.out")});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExportMemory,
    ::testing::Values(ExportKind{"Vcd",
                                 [](const PortRecorder& recording, const QString& path, QString& error) {
                                     return files::exportVcd(recording, files::wholeRecording(recording), 1000, path,
                                                             error);
                                 },
                                 size_t(1) << 20},
                      ExportKind{"Csv",
                                 [](const PortRecorder& recording, const QString& path, QString& error) {
                                     return files::exportCsv(recording, files::wholeRecording(recording), path, error);
                                 },
                                 size_t(1) << 18}),
    PrintedName());

} // namespace
