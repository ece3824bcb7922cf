// Saving over a file that holds something already: the bytes before and after, and what opening such files says.
#include "files/diskfile.h"
#include "files/scriptfile.h"
#include "platform/cp1251.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks that a save replaces a script's own sections in a file that exists already and leaves the
// rest alone, and that opening tells of repeated sections and changes on disk. The parameterised
// half puts known bytes in a temporary file, saves rows over them twice and compares the whole
// file each time, so key order, line ends and encoding all count. The other half opens, saves and
// reopens files, following the rows, the repeated names and the disk stamp. Rows built here hold a
// single space in each unused field, and the expected bytes show that space after the equals sign.
ScriptRow rowOf(const char* command, const char* par1 = " ", const char* comment = " ")
{
    return {QString::fromUtf8(command), QString::fromUtf8(par1), QStringLiteral(" "),
            QStringLiteral(" "),        QStringLiteral(" "),     QString::fromUtf8(comment)};
}

// The keys a save adds to a row section that has none of them.
QByteArray keysOf(const char* command, const char* par1 = " ")
{
    // Keys stand in the order in which a save appends them, and the single spaces match the
    // defaults of rowOf, so the two helpers must change together.
    return QByteArray("Command=") + command + "\r\nPar1=" + par1 + "\r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n";
}

// The UTF-8 byte order mark. A file that starts with it keeps its values in UTF-8; without it a
// save writes them in Windows-1251.
const QByteArray kMark("\xEF\xBB\xBF");

struct SaveCase {
    const char* name;
    QByteArray before;
    std::vector<ScriptRow> rows;
    QByteArray after;
};

// GoogleTest finds this by argument-dependent lookup when it reports a failing case; without it
// the struct would be dumped as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class SavingOver : public ::testing::TestWithParam<SaveCase> {
protected:
    // Each test has a fixture and so a folder of its own, which is why all the cases can use the
    // one name s.par.
    QTemporaryDir dir;
};

TEST_P(SavingOver, GivesTheseBytes)
{
    const QString file = dir.filePath(QStringLiteral("s.par"));
    put(file, GetParam().before);
    files::OpenedScript script;
    // Only the rows are set, with no image path, so each expected result has an empty LoadFile,
    // even where the file named old.png before.
    script.rows = GetParam().rows;
    files::writeScriptFile(file, script, QString());
    EXPECT_EQ(contentOf(file), GetParam().after);
    // Saved again, the file stays as it is.
    files::writeScriptFile(file, script, QString());
    // Catches a save that appends keys or sections again instead of finding the ones it wrote the
    // first time.
    EXPECT_EQ(contentOf(file), GetParam().after);
}

// A section counts as a row if its name, less surrounding spaces, is a number without a leading
// zero. With one row saved, [ 2 ] goes, as does the 22-digit name, too large for a 64-bit integer,
// while [01] and [x] stay. A removed section takes its other lines along, such as Author=me under
// [3]. In a section that stays, known keys are rewritten in place and missing ones go in ahead of
// trailing comments and blank lines. New sections go to the end, so [2] can follow [Image]. A last
// line without an end gets CRLF, even after LF lines.
INSTANTIATE_TEST_SUITE_P(
    Files, SavingOver,
    ::testing::Values(
        SaveCase{"ShortScriptOverALongerFile",
                 "; wired to the relay board\r\n[1]\r\nCommand=WAIT\r\n[2]\r\nCommand=WAIT\r\n[Extra]\r\nKey=1\r\n"
                 "[3]\r\nCommand=WAIT\r\nAuthor=me\r\n[Image]\r\nLoadFile=\r\n[9]\r\nCommand=STOP\r\n",
                 {rowOf("SET_DATA", "85"), rowOf("STOP")},
                 "; wired to the relay board\r\n[1]\r\n" + keysOf("SET_DATA", "85") + "[2]\r\n" + keysOf("STOP") +
                     "[Extra]\r\nKey=1\r\n[Image]\r\nLoadFile=\r\n"},
        SaveCase{"RepeatedRowSectionIsWrittenOnce",
                 "[1]\r\nCommand=SET_DATA\r\n[1]\r\nCommand=STOP\r\n; under the repeat\r\n[Image]\r\nLoadFile=\r\n",
                 {rowOf("SET_DATA"), rowOf("STOP")},
                 "[1]\r\n" + keysOf("SET_DATA") + "[Image]\r\nLoadFile=\r\n[2]\r\n" + keysOf("STOP")},
        SaveCase{"OtherNamesStayAndHugeNumbersGo",
                 "[01]\r\nA=1\r\n[x]\r\nB=2\r\n[1234567890123456789012]\r\nC=3\r\n[ 2 ]\r\nD=4\r\n",
                 {rowOf("STOP")},
                 "[01]\r\nA=1\r\n[x]\r\nB=2\r\n[1]\r\n" + keysOf("STOP") + "[Image]\r\nLoadFile=\r\n"},
        SaveCase{"Utf8MarkStaysAndValuesAreUtf8",
                 kMark + "[1]\r\nCommand=WAIT\r\nComment=" + QByteArray("Привет") + "\r\n[Image]\r\nLoadFile=\r\n",
                 {rowOf("WAIT", " ", "Пока")},
                 kMark + "[1]\r\nCommand=WAIT\r\nComment=" + QByteArray("Пока") +
                     "\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\n[Image]\r\nLoadFile=\r\n"},
        SaveCase{"Cp1251StaysWithoutTheMark",
                 "[1]\r\nCommand=WAIT\r\nComment=x\r\n",
                 {rowOf("WAIT", " ", "Пока")},
                 "[1]\r\nCommand=WAIT\r\nComment=" + platform::toCp1251(u"Пока") +
                     "\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\n[Image]\r\nLoadFile=\r\n"},
        SaveCase{"MissingKeysGoBeforeTheLinesThatEndASection",
                 "[1]\r\nCommand=WAIT\r\n; end of row\r\n\r\n[Image]\r\nLoadFile=old.png\r\n",
                 {rowOf("STOP")},
                 "[1]\r\n" + keysOf("STOP") + "; end of row\r\n\r\n[Image]\r\nLoadFile=\r\n"},
        SaveCase{"LastLineWithoutItsEndGetsOne",
                 "[1]\nCommand=WAIT",
                 {rowOf("STOP")},
                 "[1]\nCommand=STOP\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n[Image]\r\nLoadFile=\r\n"},
        SaveCase{"EmptyFile", "", {rowOf("STOP")}, "[1]\r\n" + keysOf("STOP") + "[Image]\r\nLoadFile=\r\n"}),
    PrintedName());

class OpeningAndSaving : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(OpeningAndSaving, ARepeatedSectionIsNamedAndGainsNoRowOverSaves)
{
    const QString file = path("twice.par");
    put(file, "[1]\r\nCommand=SET_DATA\r\n[1]\r\nCommand=STOP\r\n[Image]\r\nLoadFile=\r\n");
    const files::OpenedScript opened = files::openScriptFile(file);
    ASSERT_EQ(opened.rowCount(), 2);
    // The second [1] was read as row 2, and the name is listed once however the rows are numbered.
    EXPECT_EQ(opened.repeatedSections, QStringList{QStringLiteral("1")});
    EXPECT_EQ(opened.repeatedSectionsMessage(file),
              QStringLiteral("В скрипте %1 раздел [1] встречается несколько раз. Строки пронумерованы по порядку "
                             "разделов в файле; при сохранении каждая строка будет записана в свой раздел один раз.")
                  .arg(file));

    files::writeScriptFile(file, opened, QString());
    // Row 2 now has its own section [2], so reopening must find the same rows and no repeat, and
    // another save must give these same bytes.
    const QByteArray saved = contentOf(file);
    const files::OpenedScript reopened = files::openScriptFile(file);
    EXPECT_EQ(reopened.rows, opened.rows);
    EXPECT_TRUE(reopened.repeatedSections.isEmpty());
    EXPECT_EQ(reopened.repeatedSectionsMessage(file), QString());
    files::writeScriptFile(file, reopened, QString());
    EXPECT_EQ(contentOf(file), saved);
}

TEST_F(OpeningAndSaving, ManyRepeatsAreNamedInPart)
{
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int number = 1; number <= 7; ++number)
            bytes += "[" + QByteArray::number(number) + "]\r\n";
    put(path("many.par"), bytes + "[image]\r\n[Image]\r\n");
    const files::OpenedScript many = files::readScriptFile(path("many.par"));
    // The list stops at five names. Sections 6, 7 and the image section repeat too, but only the
    // flag tells of them, and the message then adds its closing words.
    EXPECT_EQ(many.repeatedSections, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(many.moreRepeatedSections);
    EXPECT_TRUE(many.repeatedSectionsMessage(path("many.par")).contains(QStringLiteral(
        "разделы [1], [2], [3], [4], [5] и другие встречаются")));

    // Numbers above the count of sections, and Image in any letter case, as the save finds them.
    put(path("large.par"), "[Image]\r\n[100]\r\n[IMAGE]\r\n[100]\r\n");
    const files::OpenedScript large = files::readScriptFile(path("large.par"));
    EXPECT_EQ(large.repeatedSections, (QStringList{"Image", "100"}));
    EXPECT_FALSE(large.moreRepeatedSections);

    // [01] is not a second [1], and [x] is neither a row nor the image section, so its repeat does
    // not matter to a save.
    put(path("once.par"), "[1]\r\n[2]\r\n[01]\r\n[x]\r\n[x]\r\n[Image]\r\n");
    EXPECT_TRUE(files::readScriptFile(path("once.par")).repeatedSections.isEmpty());
}

TEST_F(OpeningAndSaving, AFileMarkedAsUtf8Opens)
{
    const QString file = path("marked.par");
    put(file, kMark + "[1]\r\nCommand=SET_DATA\r\nPar1=85\r\nComment=" + QByteArray("Привет") +
                  "\r\n[Image]\r\nLoadFile=/tmp/" + QByteArray("схема.png") + "\r\n");
    const files::OpenedScript opened = files::openScriptFile(file);
    ASSERT_EQ(opened.rowCount(), 1);
    // The mark must not stick to the first header, or [1] would not be recognised as a row. Par2
    // to Par4 are absent from the file and read as the word none, not as empty strings.
    EXPECT_EQ(opened.rows[0], (ScriptRow{"SET_DATA", "85", "none", "none", "none", QStringLiteral("Привет")}));
    EXPECT_EQ(opened.imagePaths, QStringList{QStringLiteral("/tmp/схема.png")});
    EXPECT_EQ(opened.loadedSectionCount, 2);
}

TEST_F(OpeningAndSaving, TheStampTellsAChangeOnDisk)
{
    const QString file = path("stamped.par");
    put(file, "[1]\r\nCommand=STOP\r\n");
    const files::OpenedScript opened = files::openScriptFile(file);
    EXPECT_TRUE(opened.stamp.exists);
    EXPECT_EQ(opened.stamp.size, 19);
    EXPECT_FALSE(files::changedOnDisk(file, opened.stamp));

    // The save returns a stamp of the file as it left it, and later comparisons need that one. The
    // stamp from opening is out of date, because the added keys and [Image] made the file longer.
    const files::DiskStamp saved = files::writeScriptFile(file, opened, QString());
    EXPECT_TRUE(files::changedOnDisk(file, opened.stamp)) << "the save itself changed it";
    EXPECT_FALSE(files::changedOnDisk(file, saved));
    EXPECT_EQ(saved.size, contentOf(file).size());

    // The same size, written at another time.
    {
        // Setting the time needs an open file, and the block closes it before the next comparison.
        // The size stays the same, so only the time, moved back a minute, can show the change.
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(files::changedOnDisk(file, saved));
    ASSERT_TRUE(QFile::remove(file));
    // A missing file differs from a stamp taken while it existed, but not from one taken after the
    // removal.
    EXPECT_TRUE(files::changedOnDisk(file, saved));
    EXPECT_FALSE(files::changedOnDisk(file, files::diskStampOf(file)));
}

} // namespace
