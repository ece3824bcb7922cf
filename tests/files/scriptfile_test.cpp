/*
 * Checks how scripts are read from and saved to disk: the exact bytes, the rows that come back,
 * and what happens to the old file when a save fails. Most tests put bytes or rows into a
 * temporary folder, call readScriptFile or writeScriptFile, and compare the result with the file's
 * content and the folder's list of names. Failed saves go through one shared check of the error
 * text and of leftover files. Some tests change state of the whole process, such as the umask, the
 * current folder or the file size limit, and put it back before their final checks.
 */
#include "files/diskfile.h"
#include "files/scriptfile.h"
#include "platform/cp1251.h"
#include "platform/errors.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using files::OpenedScript;

// Cells not given hold one space, which a save writes out as it stands: "Par2= ". Reading gives
// such a cell back empty, so expectations about read rows must pass "" explicitly.
ScriptRow row(const char* command, const char* par1 = " ", const char* par2 = " ", const char* par3 = " ",
                  const char* par4 = " ", const char* comment = " ")
{
    return {QString::fromUtf8(command), QString::fromUtf8(par1), QString::fromUtf8(par2),
            QString::fromUtf8(par3),    QString::fromUtf8(par4), QString::fromUtf8(comment)};
}

// Only the rows are set. The section count and the picture paths keep their defaults, as in a
// script that was not read from a file.
OpenedScript scriptOf(std::vector<ScriptRow> rows)
{
    OpenedScript script;
    script.rows = std::move(rows);
    return script;
}

class ScriptFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QStringList entries() const { return entriesOf(dir.path()); }
    // Lists the section names in file order, duplicates included. For "[Image]\r" the bracket is
    // at index 6, so five characters from index 1 are taken. Lines are split at "\n" only, so a
    // file with bare "\r" line ends would show just its first section.
    static QStringList sectionsOf(const QString& file)
    {
        QStringList names;
        for (const QByteArray& line : contentOf(file).split('\n'))
            if (line.startsWith('['))
                names.append(QString::fromLatin1(line.mid(1, line.indexOf(']') - 1)));
        return names;
    }

    // The save must fail with the platform's text and leave every file as it was.
    void expectUnableToWrite(const QString& target, const OpenedScript& script)
    {
        // Only names are compared here; callers that have an old file check its content
        // themselves.
        const QStringList before = entries();
        try {
            files::writeScriptFile(target, script, QString());
            // FAIL leaves the function at once, so the list of names is compared only after the
            // expected error.
            FAIL() << "saved into " << target.toStdString();
        } catch (const platform::EIniFileException& error) {
            // Any unrelated exception type passes through and fails the test.
            EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + target);
        }
        EXPECT_EQ(entries(), before) << "a temporary file was left behind";
    }

    // A new folder for each test, so the lists of names hold only what that test made.
    QTemporaryDir dir;
};

TEST_F(ScriptFileTest, ThreeRowScriptWithoutPictureIsWrittenByteForByte)
{
    const QString file = path("three.par");
    files::writeScriptFile(file, scriptOf({row("SET_DATA", "85"), row("WAIT", "500"), row("STOP")}), QString());
    // Every key is written even for a blank cell, sections are numbered from 1, and the Image
    // section closes the file with an empty LoadFile when there is no picture.
    EXPECT_EQ(contentOf(file), QByteArray("[1]\r\nCommand=SET_DATA\r\nPar1=85\r\nPar2= \r\nPar3= \r\nPar4= \r\n"
                                          "Comment= \r\n"
                                          "[2]\r\nCommand=WAIT\r\nPar1=500\r\nPar2= \r\nPar3= \r\nPar4= \r\n"
                                          "Comment= \r\n"
                                          "[3]\r\nCommand=STOP\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\n"
                                          "Comment= \r\n"
                                          "[Image]\r\nLoadFile=\r\n"));
}

TEST_F(ScriptFileTest, InitialScriptIsOneStopSectionAndTheImage)
{
    const QString file = path("new.par");
    files::writeScriptFile(file, scriptOf({row("STOP")}), QString());
    EXPECT_EQ(contentOf(file), QByteArray("[1]\r\nCommand=STOP\r\nPar1= \r\nPar2= \r\nPar3= \r\nPar4= \r\n"
                                          "Comment= \r\n[Image]\r\nLoadFile=\r\n"));
}

TEST_F(ScriptFileTest, IfComparisonsAndCyrillicCommentsComeBack)
{
    const QString file = path("if.par");
    files::writeScriptFile(file,
                           scriptOf({row("IF", "Result", "=", "16", "STOP"), row("IF", "Result", "!=", "3", "7"),
                                     row("MONITOR", "Result", "49", "31", "STOP", "Стоп мониторинг")}),
                           QStringLiteral("/tmp/схема.png"));
    const QByteArray bytes = contentOf(file);
    // The first equals sign ends the key and the second is the value, so a reader must split at
    // the first one only.
    EXPECT_TRUE(bytes.contains("\r\nPar2==\r\n"));
    // The text on disk is in code page 1251, not UTF-8, so the expected bytes are converted before
    // the search.
    EXPECT_TRUE(bytes.contains(platform::toCp1251(u"Comment=Стоп мониторинг\r\n")));

    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rows.size(), 3u);
    EXPECT_EQ(opened.rows[0].par2, QStringLiteral("="));
    EXPECT_EQ(opened.rows[1].par2, QStringLiteral("!="));
    EXPECT_EQ(opened.rows[2].comment, QStringLiteral("Стоп мониторинг"));
    // No such picture is created here: the path is returned as written, without a check that the
    // file exists.
    EXPECT_EQ(opened.imagePaths, QStringList{QStringLiteral("/tmp/схема.png")});
}

TEST_F(ScriptFileTest, BlankCellsReadBackEmptyAndTrailingSpacesAreLost)
{
    const QString file = path("blank.par");
    // The command loses its trailing space, " 5 " comes back as "5", and a cell of one space comes
    // back empty, just like the cell saved empty.
    files::writeScriptFile(file, scriptOf({row("STOP ", " ", "", " 5 ")}), QString());
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rows.size(), 1u);
    EXPECT_EQ(opened.rows[0], row("STOP", "", "", "5", "", ""));
    // The count includes the Image section: one row and the picture make 2.
    EXPECT_EQ(opened.loadedSectionCount, 2);
}

TEST_F(ScriptFileTest, OpenThenSaveUnchangedKeepsEveryRowSection)
{
    // A script that grew after it was saved has its newest row behind the Image section.
    const QString file = path("grown.par");
    put(file, "[1]\r\nCommand=SET_DATA\r\nPar1=1\r\n[2]\r\nCommand=WAIT\r\nPar1=100\r\n"
              "[Image]\r\nLoadFile=\r\n[3]\r\nCommand=STOP\r\n");
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rows.size(), 3u);
    EXPECT_EQ(opened.loadedSectionCount, 4);
    // The number is the row's place among the rows. The Image section before it is not counted, so
    // the fourth section is row 3.
    EXPECT_EQ(opened.cell(2, Cell::Number), QStringLiteral("3"));
    EXPECT_EQ(opened.rows[2].command, QStringLiteral("STOP"));

    files::writeScriptFile(file, opened, QString());
    // Existing sections are updated where they stand: row 3 stays behind Image instead of being
    // moved in front of it.
    EXPECT_EQ(sectionsOf(file), (QStringList{"1", "2", "Image", "3"}));
    const OpenedScript again = files::readScriptFile(file);
    // The file lacks several keys, which read as "none". The save writes that word out, so the
    // second reading gives equal rows.
    EXPECT_EQ(again.rows, opened.rows);
    EXPECT_EQ(again.loadedSectionCount, 4);
}

TEST_F(ScriptFileTest, SavingFewerRowsErasesTheLeftOverSections)
{
    const QString file = path("ten.par");
    std::vector<ScriptRow> ten;
    for (int i = 1; i <= 10; ++i)
        ten.push_back(row("WAIT", QByteArray::number(i * 100).constData()));
    files::writeScriptFile(file, scriptOf(ten), QString());
    const OpenedScript opened = files::readScriptFile(file);
    // Ten rows and the Image section.
    ASSERT_EQ(opened.loadedSectionCount, 11);

    // Rows 3, 4, 7 and 8 deleted; the six left are renumbered 1..6.
    std::vector<ScriptRow> six;
    // These are indexes from 0, so leaving out 2, 3, 6 and 7 drops rows 3, 4, 7 and 8.
    for (const int kept : {0, 1, 4, 5, 8, 9})
        six.push_back(opened.rows[size_t(kept)]);
    // The script passed here does not carry the section count read above, yet sections 7 to 10
    // must still go.
    files::writeScriptFile(file, scriptOf(six), QString());

    EXPECT_EQ(sectionsOf(file), (QStringList{"1", "2", "3", "4", "5", "6", "Image"}));
    const OpenedScript reopened = files::readScriptFile(file);
    EXPECT_EQ(reopened.rows, six);
}

TEST_F(ScriptFileTest, SavingAfterAFileWithoutImageErasesEveryLeftOverRow)
{
    // Every section of such a file is a row, so the count of sections is the count of rows.
    const QString file = path("noimage.par");
    put(file, "[1]\r\nCommand=SET_DATA\r\n[2]\r\nCommand=WAIT\r\n[3]\r\nCommand=STOP\r\n");
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.loadedSectionCount, 3);
    files::writeScriptFile(file, scriptOf({opened.rows[0]}), QString());
    // Sections 2 and 3 are gone, and the Image section that the file lacked has been added at the
    // end.
    EXPECT_EQ(sectionsOf(file), (QStringList{"1", "Image"}));
}

TEST_F(ScriptFileTest, SavingKeepsWhatElseTheFileHolds)
{
    const QString file = path("notes.par");
    // The file holds three things that the script knows nothing of: a leading note, the key Author
    // and the section Extra.
    put(file, "; wired to the relay board\r\n[1]\r\nCommand=WAIT\r\nAuthor=me\r\n[Extra]\r\nKey=1\r\n");
    files::writeScriptFile(file, scriptOf({row("STOP")}), QStringLiteral("/pics/board.png"));
    // Command is changed in place, Author keeps its position, and the keys that were missing
    // follow the section's last one. The new Image section goes behind Extra.
    EXPECT_EQ(contentOf(file), QByteArray("; wired to the relay board\r\n[1]\r\nCommand=STOP\r\nAuthor=me\r\n"
                                          "Par1= \r\nPar2= \r\nPar3= \r\nPar4= \r\nComment= \r\n[Extra]\r\nKey=1\r\n"
                                          "[Image]\r\nLoadFile=/pics/board.png\r\n"));
}

TEST_F(ScriptFileTest, SectionsAroundImageBecomeRowsNumberedByTheirPlace)
{
    const QString file = path("order.par");
    // The names "7" and "x" show that a row needs no numeric name and that its number does not
    // come from it.
    put(file, "[7]\r\nCommand=SET_DATA\r\n[x]\r\nCommand=WAIT\r\n[Image]\r\nLoadFile=/none/here.bmp\r\n"
              "[image]\r\nCommand=STOP\r\n");
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rowCount(), 3);
    EXPECT_EQ(opened.loadedSectionCount, 4);
    // Only "Image" in exactly that letter case holds the picture; "image" is a row like any other.
    EXPECT_EQ(opened.rows[0].command, QStringLiteral("SET_DATA"));
    EXPECT_EQ(opened.rows[1].command, QStringLiteral("WAIT"));
    EXPECT_EQ(opened.rows[2].command, QStringLiteral("STOP"));
    EXPECT_EQ(opened.cell(0, Cell::Number), QStringLiteral("1"));
    EXPECT_EQ(opened.cell(2, Cell::Number), QStringLiteral("3"));
    // A path to a picture that does not exist is still listed; pictureToShow is what looks at the
    // disk.
    EXPECT_EQ(opened.imagePaths, QStringList{QStringLiteral("/none/here.bmp")});
}

TEST_F(ScriptFileTest, OfTwoImageSectionsNamingPicturesTheLastIsShown)
{
    const QString first = path("first.png");
    const QString second = path("second.png");
    // Any content will do, because choosing the picture does not decode it.
    put(first, "x");
    put(second, "x");
    const QString file = path("twoimages.par");
    put(file, "[Image]\r\nLoadFile=" + first.toUtf8() + "\r\n[1]\r\nCommand=STOP\r\n[Image]\r\nLoadFile=" +
                  second.toUtf8() + "\r\n");
    const OpenedScript opened = files::readScriptFile(file);
    // Each section reads its own keys, not those of the first section of its name.
    EXPECT_EQ(opened.imagePaths, (QStringList{first, second}));
    // Both files exist, so this is a real choice between them and not a fallback.
    EXPECT_EQ(opened.pictureToShow(), second);
}

TEST_F(ScriptFileTest, MissingKeysReadNone)
{
    const QString file = path("partial.par");
    // Par2 and Par4 are present but blank and read as empty, while Par3 and Comment are absent and
    // read as "none". The Image section without LoadFile follows the same rule.
    put(file, "[1]\r\nCommand=SET_DATA\r\nPar1=5\r\nPar2= \r\nPar4= \r\n[Image]\r\n");
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rows.size(), 1u);
    EXPECT_EQ(opened.rows[0], row("SET_DATA", "5", "", "none", "", "none"));
    EXPECT_EQ(opened.imagePaths, QStringList{QStringLiteral("none")});
}

TEST_F(ScriptFileTest, CrOnlyLineEndsGiveTheirRowsAndStayWhenSaved)
{
    const QString file = path("old-mac.par");
    put(file, "[1]\rCommand=SET_DATA\rPar1=85\r[2]\rCommand=STOP\r");
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rows.size(), 2u);
    EXPECT_EQ(opened.rows[0].par1, QStringLiteral("85"));
    EXPECT_EQ(opened.rows[1].command, QStringLiteral("STOP"));

    files::writeScriptFile(file, opened, QString());
    // Lines already in the file keep their bare "\r", while added lines end in "\r\n". Par2 was
    // absent, so it read as "none" and is saved so.
    EXPECT_TRUE(contentOf(file).startsWith("[1]\rCommand=SET_DATA\rPar1=85\rPar2=none\r\n")) << contentOf(file).constData();
    EXPECT_EQ(files::readScriptFile(file).rows, opened.rows);
}

TEST_F(ScriptFileTest, SectionsOfEqualNamesEachGiveTheirOwnRow)
{
    const QString file = path("twice.par");
    put(file, "[1]\r\nCommand=SET_DATA\r\n[1]\r\nCommand=STOP\r\n");
    const OpenedScript opened = files::readScriptFile(file);
    ASSERT_EQ(opened.rows.size(), 2u);
    // A lookup by section name would find the first [1] twice and give SET_DATA here.
    EXPECT_EQ(opened.rows[1].command, QStringLiteral("STOP"));
}

TEST_F(ScriptFileTest, MissingOrEmptyFilesGiveNoRows)
{
    // The key stands before any section header, so it belongs to no section and makes no row.
    put(path("comments.par"), "; nothing but notes\r\nkey=value\r\n");
    // A file that is absent, even together with its folder, reads like an empty script and raises
    // no error.
    for (const char* name : {"missing.par", "comments.par", "nofolder/missing.par"}) {
        const OpenedScript opened = files::readScriptFile(path(name));
        EXPECT_TRUE(opened.rows.empty()) << name;
        EXPECT_EQ(opened.loadedSectionCount, 0) << name;
        EXPECT_TRUE(opened.imagePaths.isEmpty()) << name;
    }
}

// Absence is not an error, but a path that exists and cannot be read is. The folder part comes
// first because it needs no special rights and so runs before the possible skip.
TEST_F(ScriptFileTest, AFileThatCannotBeReadIsAnError)
{
    const QString folder = path("folder.par");
    ASSERT_TRUE(QDir().mkdir(folder));
    try {
        files::readScriptFile(folder);
        FAIL() << "a folder was read";
    } catch (const platform::EFOpenError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot open file ") + folder);
    }
    const UnprivilegedFiles asUser(dir.path());
    if (!asUser.permissionsApply())
        GTEST_SKIP() << "root cannot give up its power over file permissions here";
    const QString locked = path("locked.par");
    put(locked, "[1]\r\n");
    // The owner may write but not read.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0200), 0);
    EXPECT_THROW(files::readScriptFile(locked), platform::EFOpenError);
}

TEST_F(ScriptFileTest, APathBelowARegularFileReadsAsAbsent)
{
    put(path("x.par"), "[1]\r\nCommand=STOP\r\n");
    // Here a regular file stands where a folder would have to be. Nothing can exist below it, so
    // this counts as a missing file and not as a failed open.
    const OpenedScript read = files::readScriptFile(path("x.par/y.par"));
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.loadedSectionCount, 0);
    // An absent file gives no value at all, which keeps it apart from an empty file.
    EXPECT_EQ(files::readFileBytes(path("x.par/y.par")), std::nullopt);
}

TEST_F(ScriptFileTest, AFileOfExactlyTheSizeLimitIsRead)
{
    // The limit is inclusive: this size is read, and one byte more is refused by the
    // LargerThanAnyScript case below.
    putSparse(path("limit.par"), files::kMaxScriptFileBytes);
    const std::optional<QByteArray> bytes = files::readFileBytes(path("limit.par"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), files::kMaxScriptFileBytes);
}

TEST_F(ScriptFileTest, OnlyAnExistingRegularFileIsAPictureToShow)
{
    const QString picture = path("plan.png");
    put(picture, "not looked at here");
    ASSERT_TRUE(QDir().mkdir(path("folder.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);

    OpenedScript opened;
    // The later path names no file, so the choice falls back to the earlier one.
    opened.imagePaths = {picture, path("gone.png")};
    EXPECT_EQ(opened.pictureToShow(), picture);
    opened.imagePaths = {path("gone.png")};
    EXPECT_EQ(opened.pictureToShow(), std::nullopt);
    // A folder, a pipe, an empty path and the word read for a missing LoadFile: none of them is a
    // regular file, so there is nothing to show.
    opened.imagePaths = {path("folder.png"), path("pipe.png"), QString(), QStringLiteral("none")};
    EXPECT_EQ(opened.pictureToShow(), std::nullopt);

    // A relative name counts from the current folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(files::isRegularFile(QStringLiteral("plan.png")));
    EXPECT_FALSE(files::isRegularFile(QStringLiteral("folder.png")));
    QDir::setCurrent(previous);
    // The same name no longer resolves to the picture once the current folder has changed back.
    EXPECT_FALSE(files::isRegularFile(QStringLiteral("plan.png")));
}

TEST_F(ScriptFileTest, SaveKeepsTheOldFilesPermissions)
{
    const QString file = path("shared.par");
    put(file, "[1]\r\nCommand=WAIT\r\n");
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a save
    // that made a new file without copying the mode would be noticed there.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    files::writeScriptFile(file, scriptOf({row("STOP")}), QString());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    // The mask drops the bits for the file type and keeps only the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_TRUE(contentOf(file).startsWith("[1]\r\nCommand=STOP\r\n"));
}

TEST_F(ScriptFileTest, NewFileGetsTheUsualPermissions)
{
    // A new file starts from 0666 and loses the bits of the umask: 0666 without 027 is 0640. The
    // old umask is restored before the checks, so a failing one cannot leave it changed.
    const mode_t previous = ::umask(027);
    files::writeScriptFile(path("fresh.par"), scriptOf({row("STOP")}), QString());
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path("fresh.par")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(ScriptFileTest, SaveThroughASymbolicLinkUpdatesTheFileItNames)
{
    put(path("real.par"), "[1]\r\nCommand=WAIT\r\n");
    // The target is relative, so it is resolved from the link's own folder and not from the
    // current one.
    ASSERT_EQ(::symlink("real.par", QFile::encodeName(path("link.par")).constData()), 0);
    files::writeScriptFile(path("link.par"), scriptOf({row("STOP")}), QString());
    // Moving a new file onto the link's name would replace the link by a regular file and leave
    // real.par with its old content.
    EXPECT_TRUE(QFileInfo(path("link.par")).isSymLink());
    EXPECT_TRUE(contentOf(path("real.par")).startsWith("[1]\r\nCommand=STOP\r\n"));
}

// Reading such a path gives an empty script, but saving there must fail, because no file can be
// created below a regular file.
TEST_F(ScriptFileTest, SaveUnderARegularFileFails)
{
    put(path("plain"), "keep me");
    expectUnableToWrite(path("plain/child.par"), scriptOf({row("STOP")}));
    EXPECT_EQ(contentOf(path("plain")), QByteArray("keep me"));
}

TEST_F(ScriptFileTest, SaveOntoAFolderFails)
{
    ASSERT_TRUE(QDir().mkdir(path("folder.par")));
    expectUnableToWrite(path("folder.par"), scriptOf({row("STOP")}));
    EXPECT_TRUE(QFileInfo(path("folder.par")).isDir());
}

// A save does not create folders: the shared check would see a new name in the list.
TEST_F(ScriptFileTest, SaveIntoAMissingFolderFails)
{
    expectUnableToWrite(path("nowhere/script.par"), scriptOf({row("STOP")}));
}

// The disk fills up half-way through the new file: the old one must not notice.
TEST_F(ScriptFileTest, WriteFailingHalfWayLeavesTheOldFileAndNoTrace)
{
    const QString file = path("precious.par");
    const QByteArray old("[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[2]\r\nCommand=STOP\r\n[Image]\r\nLoadFile=\r\n");
    put(file, old);

    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Even the first section's header and command are longer than 16 bytes, so the write cannot
    // finish. Only the soft limit is lowered, because an unprivileged process could not raise the
    // hard one again.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    expectUnableToWrite(file, scriptOf({row("WAIT", "500"), row("STOP")}));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // Read after the limit is back, so that only the save itself ran under it.
    EXPECT_EQ(contentOf(file), old);
}

// The process dies while it writes the new file: here the file size limit's signal kills it.
TEST_F(ScriptFileTest, ASaveKilledHalfWayLeavesNothingBehind)
{
    const QString file = path("precious.par");
    const QByteArray old("[1]\r\nCommand=SET_DATA\r\nPar1=85\r\n[Image]\r\nLoadFile=\r\n");
    put(file, old);
    const QStringList before = entries();

    // The signal is meant to kill the process, so the save runs in a child and the limits set
    // there do not touch the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // This signal normally leaves a core dump; a limit of zero suppresses it.
        const rlimit noCore{0, 0};
        const rlimit small{16, 16};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        // A child inherits ignored signals. Without this reset an ignored signal would turn the
        // kill into an ordinary write error.
        std::signal(SIGXFSZ, SIG_DFL);
        // If the save returns or throws, the child exits normally and the check on its status
        // fails. _exit skips the parent's exit handlers and the destructors of the copied test,
        // which would remove the temporary folder.
        try {
            files::writeScriptFile(file, scriptOf({row("WAIT", "500"), row("STOP")}), QString());
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    // A killed process cannot tidy up after itself, so this holds only if the unfinished file had
    // no name in this folder at that moment.
    EXPECT_EQ(entries(), before) << "a killed save left a file behind";
    EXPECT_EQ(contentOf(file), old);
}

TEST_F(ScriptFileTest, SaveRemovesOldLeftoversOfKilledSavesOfThatFileOnly)
{
    const QString file = path("s.par");
    put(file, "[1]\r\nCommand=WAIT\r\n");
    // Makes a file that looks like an interrupted save and sets its modification time back by the
    // given seconds. The file must be open for its time to be changed.
    const auto leftover = [&](const char* name, int ageSeconds) {
        put(path(name), "half a save");
        QFile aged(path(name));
        ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // The only one that must go: it belongs to s.par, has letters and digits between the name and
    // ".tmp", and is an hour old.
    leftover(".s.par.1x2y3z.tmp", 3600);
    leftover(".s.par.k9.tmp", 10);             // a save still under way, maybe by another program
    leftover(".other.par.1x2y3z.tmp", 3600);   // another file's
    leftover(".s.par.notes.txt", 3600);        // names no save makes
    leftover(".s.par.with-dash.tmp", 3600);
    leftover(".s.par..tmp", 3600);

    files::writeScriptFile(file, scriptOf({row("STOP")}), QString());

    // Five of the six files remain. Each of them misses one condition: the age, the script's name
    // or the form of the temporary name.
    EXPECT_EQ(entries(), (QStringList{".other.par.1x2y3z.tmp", ".s.par..tmp", ".s.par.k9.tmp", ".s.par.notes.txt",
                                      ".s.par.with-dash.tmp", "s.par"}));
}

struct HostileFile {
    const char* title;
    // Creates the obstacle at the path. An ASSERT inside it ends only this function, and the test
    // then continues.
    std::function<void(const QString& path)> make;
};

void PrintTo(const HostileFile& c, std::ostream* os)
{
    *os << c.title;
}

// The parameter comes through WithParamInterface because ScriptFileTest is already a gtest Test;
// TestWithParam would add a second such base.
class HostileScriptFile : public ScriptFileTest, public ::testing::WithParamInterface<HostileFile> {};

// Only a regular file of a sane size is read: nothing waits for a writer, nothing reads for ever.
TEST_P(HostileScriptFile, IsRefusedAtOnceByOpenAndBySave)
{
    const QString file = path("hostile.par");
    GetParam().make(file);
    try {
        files::readScriptFile(file);
        ADD_FAILURE() << "opened";
    } catch (const platform::EFOpenError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot open file ") + file);
    }
    // The same path must fail in a save too, with the save's own error type and text and with no
    // new name in the folder.
    expectUnableToWrite(file, scriptOf({row("STOP")}));
}

// The device is reached through a link, so the check has to judge the link's target. The large
// file is one byte over the limit, the smallest size that must be refused.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileScriptFile,
    ::testing::Values(
        HostileFile{"Pipe", [](const QString& file) { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
        HostileFile{"EndlessDevice",
                    [](const QString& file) { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(file).constData()), 0); }},
        HostileFile{"LargerThanAnyScript",
                    [](const QString& file) { putSparse(file, files::kMaxScriptFileBytes + 1); }}),
    PrintedName());

TEST_F(ScriptFileTest, SaveIntoAReadOnlyFolderFails)
{
    const UnprivilegedFiles asUser(dir.path());
    if (!asUser.permissionsApply())
        GTEST_SKIP() << "root cannot give up its power over file permissions here";
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/script.par");
    put(file, "[1]\r\nCommand=STOP\r\n");
    // Without write permission on the folder no new file can be created in it, nor can one be
    // moved over script.par.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // The folder gets its write permission back right afterwards, since the temporary folder could
    // not be removed otherwise.
    expectUnableToWrite(file, scriptOf({row("WAIT", "1")}));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(contentOf(file), QByteArray("[1]\r\nCommand=STOP\r\n"));
}

// The folder here is writable, so moving a new file over the old name would succeed. The save must
// therefore respect the permissions of the file itself.
TEST_F(ScriptFileTest, SaveOverAReadOnlyFileFails)
{
    const UnprivilegedFiles asUser(dir.path());
    if (!asUser.permissionsApply())
        GTEST_SKIP() << "root cannot give up its power over file permissions here";
    const QString file = path("readonly.par");
    put(file, "[1]\r\nCommand=STOP\r\n");
    // 0444 removes write permission from everyone, the owner included.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    expectUnableToWrite(file, scriptOf({row("WAIT", "1")}));
    EXPECT_EQ(contentOf(file), QByteArray("[1]\r\nCommand=STOP\r\n"));
}

} // namespace
