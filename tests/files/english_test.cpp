// What opening scripts and pictures tells the user, in English.
#include "files/picture.h"
#include "files/scriptfile.h"
#include "platform/errors.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/widgettexts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One form of the message about repeated sections. The list and the flag are copied into an
// OpenedScript, and the name labels the case in test output.
struct RepeatedCase {
    const char* name;
    QStringList sections;
    bool more;
    const char* first; // the first sentence; %1 is the file
};

// The second sentence, the same for all.
constexpr const char* kNumbering = "The rows are numbered in the order of the sections in the file; on saving, each "
                                   "row is written once, to its own section.";

// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so a
// failure shows the case name instead of raw bytes.
void PrintTo(const RepeatedCase& c, std::ostream* out)
{
    *out << c.name;
}

class EnglishRepeatedSections : public ::testing::TestWithParam<RepeatedCase> {};

TEST_P(EnglishRepeatedSections, NameTheFileAndTheSections)
{
    const RepeatedCase& c = GetParam();
    // Must stay alive until the message has been built, since the expected text is the English
    // one.
    ScopedLanguage english(platform::Language::English);
    // Filled in by hand, with no file read, so the path given below need not exist.
    files::OpenedScript script;
    script.repeatedSections = c.sections;
    script.moreRepeatedSections = c.more;
    EXPECT_EQ(script.repeatedSectionsMessage(QStringLiteral("/tmp/a.par")),
              (QString::fromUtf8(c.first) + QString::fromUtf8(kNumbering)).arg(QStringLiteral("/tmp/a.par")));
}

// One name takes the singular, two take the plural, and one name with the flag set also takes the
// plural because of "and others".
INSTANTIATE_TEST_SUITE_P(
    Table, EnglishRepeatedSections,
    ::testing::Values(
        RepeatedCase{"One", {"1"}, false, "In the script %1 the section [1] occurs more than once. "},
        RepeatedCase{"Two", {"1", "4"}, false, "In the script %1 the sections [1], [4] occur more than once. "},
        RepeatedCase{"Others", {"1"}, true, "In the script %1 the sections [1] and others occur more than once. "}),
    PrintedName());

// Error is named by the caller and Action is deduced. An exception of another type is not caught
// here and fails the test, while an action that throws nothing yields a text that matches none of
// the expected messages.
template <typename Error, typename Action>
QString messageOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("nothing thrown");
}

TEST(EnglishOpening, SaysWhyAScriptOrPictureCannotBeOpened)
{
    ScopedLanguage english(platform::Language::English);
    QTemporaryDir folder;
    // Only the name is made, never the file, so that opening fails as not found.
    const QString gone = folder.filePath(QStringLiteral("gone.par"));
    EXPECT_EQ(messageOf<platform::EFOpenError>([&] { files::openScriptFile(gone); }),
              QStringLiteral("Cannot open the script %1: the file was not found.").arg(gone));
    const QString empty = folder.filePath(QStringLiteral("empty.par"));
    // The file exists and has content but no section header, which is reported differently from a
    // missing file.
    put(empty, QByteArray("no sections here\n"));
    EXPECT_EQ(messageOf<platform::EFOpenError>([&] { files::openScriptFile(empty); }),
              QStringLiteral("Cannot open the script %1: the file has no sections.").arg(empty));
    const QString notes = folder.filePath(QStringLiteral("notes.bmp"));
    // The name promises a bitmap and the content is plain text, so the failure comes from reading
    // the picture and has its own exception type.
    put(notes, QByteArray("just some text\n"));
    EXPECT_EQ(messageOf<platform::EInvalidGraphic>([&] { files::loadPictureFile(notes); }),
              QStringLiteral("The picture file has an invalid format."));
    // A missing picture raises the file-opening error, not the invalid-graphic one used for bad
    // content.
    const QString missing = folder.filePath(QStringLiteral("a.png"));
    EXPECT_EQ(messageOf<platform::EFOpenError>([&] { files::loadPictureFile(missing); }),
              QStringLiteral("Cannot open file %1").arg(missing));
}

} // namespace
