// Running out of memory while a script is opened or saved: a message naming what failed, the file untouched.
#include "files/scriptfile.h"
#include "platform/errors.h"
#include "tests/support/files.h"
#include "tests/files/littlememory.h"
#include "tests/support/casenames.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

struct MemoryCase {
    const char* name;
    // Receives the path of the large file. Its own result is dropped, since only the error it
    // throws is compared.
    std::function<void(const QString& path)> work;
    QString message; // %1: the file
};

void PrintTo(const MemoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

// The file is described by stat before and after the work, and the error text is carried out of
// the memory-limited call as a plain string to be compared once the call is over.
TEST_P(OutOfMemory, NamesWhatFailedAndLeavesTheFile)
{
    // Where the limit has no effect the work would simply succeed, so the case is skipped rather
    // than failed.
    if (!kAddressSpaceLimitWorks)
        GTEST_SKIP() << kNoAddressSpaceLimit;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.par"));
    putSparse(big, 200 * 1024 * 1024); // reading it takes 200 MB
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(big).constData(), &before), 0);

    const QString said = saidWithLittleMemory([&] {
        try {
            // Platform errors give their bare message. Other exceptions get a prefix, so a plain
            // std::bad_alloc that reaches this point cannot match the expected text.
            GetParam().work(big);
        } catch (const platform::Exception& error) {
            return error.message();
        } catch (const std::exception& error) {
            return QStringLiteral("other error: ") + QString::fromUtf8(error.what());
        }
        // Work that succeeds also yields a string, which matches none of the expected messages and
        // so fails the comparison.
        return QStringLiteral("no error");
    });
    EXPECT_EQ(said, GetParam().message.arg(big));

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(big).constData(), &after), 0);
    // An equal inode number shows that no new file was moved over the old name, which an equal
    // size alone would not reveal.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("big.par")});
}

// One row keeps the saved script tiny, so the 200 MB file already at the path is the large item in
// the Save case.
files::OpenedScript oneRow()
{
    files::OpenedScript script;
    script.rows.push_back({QStringLiteral("STOP"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral(" "), QStringLiteral(" ")});
    return script;
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutOfMemory,
    ::testing::Values(
        MemoryCase{"Read", [](const QString& path) { files::readScriptFile(path); },
                   QStringLiteral("Cannot open file %1: out of memory")},
        MemoryCase{"OpenInTheWindow", [](const QString& path) { files::openScriptFile(path); },
                   QStringLiteral("Не удалось открыть скрипт %1: не хватает памяти.")},
        MemoryCase{"Save", [](const QString& path) { files::writeScriptFile(path, oneRow(), QString()); },
                   QStringLiteral("Unable to write to %1: out of memory")}),
    PrintedName());

} // namespace
