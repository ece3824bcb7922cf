/*
 * Runs small INI files through a parser and checks what can be read from them and what bytes come
 * back after changes. Test text is written as UTF-8, turned into code page 1251 bytes and parsed
 * into a profile. Read cases look up one key and compare its value; write cases apply a list of
 * changes in order and compare the whole file, so untouched comments, blanks and line ends count
 * too. The remaining tests cover section order, access by place, odd bytes and a write followed by
 * a fresh parse.
 */
#include "platform/cp1251.h"
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::IniFile;

// File text written as UTF-8 in the test, stored in code page 1251 as the files are.
QByteArray fileBytes(const char* utf8)
{
    // Characters the code page lacks would become question marks, so case text must keep to what
    // it holds. The text also ends at the first NUL, which is why the test with odd bytes builds
    // its array itself.
    return platform::toCp1251(QString::fromUtf8(utf8));
}

IniFile profileOf(const char* utf8)
{
    return IniFile::parse(fileBytes(utf8));
}

// One lookup in one file. An expected value of "default" means the key was not found, which keeps
// it apart from a key that is present but blank and reads as "".
struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReading, FindsTheValueAsWindowsWould)
{
    const ReadCase& c = GetParam();
    // The fallback must differ from every value stored in the case files, or a failed lookup could
    // pass for a found one.
    EXPECT_EQ(profileOf(c.file).readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                           QStringLiteral("default")),
              QString::fromUtf8(c.expected));
}

// Blanks outside the quotes are trimmed, then at most one matching pair is removed, and blanks
// inside it stay: Par1=" 85 " gives 85 with a blank on each side, and ""x"" gives "x" with one
// pair left. The key ends at the first equals sign, so Par2== has the value "=". Among equal
// sections or keys the first one wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReading,
    ::testing::Values(
        ReadCase{"SectionAndKeyIgnoreCase", "[Image]\r\nLoadFile=a.bmp\r\n", "IMAGE", "loadfile", "a.bmp"},
        ReadCase{"CyrillicNamesIgnoreCase", "[Схема]\r\nКлюч=1\r\n", "СХЕМА", "ключ", "1"},
        ReadCase{"ValueTrimmed", "[1]\r\nCommand=  SET_DATA \t\r\n", "1", "Command", "SET_DATA"},
        ReadCase{"BlankValueReadsEmpty", "[1]\r\nPar2= \r\n", "1", "Par2", ""},
        ReadCase{"DoubleQuotesStripped", "[1]\r\nPar1=\" 85 \"\r\n", "1", "Par1", " 85 "},
        ReadCase{"QuotedEmptyReadsEmpty", "[1]\r\nPar1=\"\"\r\n", "1", "Par1", ""},
        ReadCase{"SingleQuotesStripped", "[1]\r\nPar1='x y'\r\n", "1", "Par1", "x y"},
        ReadCase{"OnlyOnePairStripped", "[1]\r\nPar1=\"\"x\"\"\r\n", "1", "Par1", "\"x\""},
        ReadCase{"UnmatchedQuotesKept", "[1]\r\nPar1=\"x'\r\n", "1", "Par1", "\"x'"},
        ReadCase{"LoneQuoteKept", "[1]\r\nPar1=\"\r\n", "1", "Par1", "\""},
        ReadCase{"SplitAtTheFirstEquals", "[1]\r\nPar2==\r\n", "1", "Par2", "="},
        ReadCase{"NotEqualKept", "[1]\r\nPar2=!=\r\n", "1", "Par2", "!="},
        ReadCase{"BlanksAroundTheKey", "[1]\r\n  Command = STOP\r\n", "1", "Command", "STOP"},
        ReadCase{"BlanksAroundTheHeader", "  [ 1 ]  \r\nCommand=STOP\r\n", "1", "Command", "STOP"},
        ReadCase{"MissingKeyGivesDefault", "[1]\r\nCommand=STOP\r\n", "1", "Par3", "default"},
        ReadCase{"MissingSectionGivesDefault", "[1]\r\nCommand=STOP\r\n", "2", "Command", "default"},
        ReadCase{"KeyOfAnotherSectionNotSeen", "[1]\r\n[2]\r\nCommand=STOP\r\n", "1", "Command", "default"},
        ReadCase{"CommentLineIsNoKey", "[1]\r\n; Command=STOP\r\n", "1", "; Command", "default"},
        ReadCase{"KeysBeforeAnySectionNotSeen", "Command=STOP\r\n[1]\r\n", "1", "Command", "default"},
        ReadCase{"FirstOfEqualSectionsWins", "[1]\r\nA=first\r\n[1]\r\nA=second\r\n", "1", "A", "first"},
        ReadCase{"FirstOfEqualKeysWins", "[1]\r\nA=first\r\na=second\r\n", "1", "A", "first"},
        ReadCase{"LfOnlyFile", "[1]\nCommand=STOP\nPar1=7\n", "1", "Par1", "7"},
        ReadCase{"LastLineWithoutEnd", "[1]\r\nPar1=7", "1", "Par1", "7"},
        ReadCase{"CyrillicValue", "[1]\r\nComment=Стоп мониторинг\r\n", "1", "Comment", "Стоп мониторинг"}));

// A plain TEST may share this name with the parameterized suite, because the cases of that suite
// are registered under the prefix Cases/.
TEST(ProfileReading, SectionsComeInFileOrderDuplicatesIncluded)
{
    // Section names are listed once per header, so "2" appears twice; the comment and the line
    // without an equals sign add nothing.
    const IniFile profile = profileOf("; notes\r\n[2]\r\n[Image]\r\n[1]\r\nx\r\n[2]\r\n");
    EXPECT_EQ(profile.readSections(),
              (QStringList{QStringLiteral("2"), QStringLiteral("Image"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(profileOf("").readSections().isEmpty());
    // A key that stands before any header does not create a section.
    EXPECT_TRUE(profileOf("; only a comment\r\nkey=value\r\n").readSections().isEmpty());
}

TEST(ProfileReading, EachPlaceReachesItsOwnSection)
{
    const IniFile profile = profileOf("[1]\r\nA=first\r\n[1]\r\nA=second\r\n[2]\r\n");
    // The number is the section's place in file order, counted from 0. Place 1 reaches the second
    // [1], which a lookup by name cannot, since that stops at the first. Key names still ignore
    // case here, and a section without the key gives the fallback.
    EXPECT_EQ(profile.readString(0, QStringLiteral("A"), QStringLiteral("none")), QStringLiteral("first"));
    EXPECT_EQ(profile.readString(1, QStringLiteral("a"), QStringLiteral("none")), QStringLiteral("second"));
    EXPECT_EQ(profile.readString(2, QStringLiteral("A"), QStringLiteral("none")), QStringLiteral("none"));
}

// One edit to a profile. Key and value default to empty because an Erase uses only the section
// name.
struct Change {
    enum Kind { Write, Erase } kind;
    const char* section;
    const char* key = "";
    const char* value = "";
};

// The changes are applied to the parsed "before" text in list order, and "after" is the complete
// file expected, not just the changed lines.
struct WriteCase {
    const char* name;
    const char* before;
    std::vector<Change> changes;
    const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileWriting : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriting, ChangesOnlyWhatItWasAskedTo)
{
    const WriteCase& c = GetParam();
    IniFile profile = profileOf(c.before);
    // Order matters: with two sections named 1, erasing removes the first, and a write that
    // follows lands in the one that is left, giving A=3 there.
    for (const Change& change : c.changes) {
        if (change.kind == Change::Write)
            profile.writeString(QString::fromUtf8(change.section), QString::fromUtf8(change.key),
                                QString::fromUtf8(change.value));
        else
            profile.eraseSection(QString::fromUtf8(change.section));
    }
    // Compares bytes rather than values read back, so a lost comment or a changed line end fails
    // the case.
    EXPECT_EQ(profile.toBytes(), fileBytes(c.after));
}

// Has a comment above the first header, a comment between keys, blanks around an equals sign, and
// a blank line and comment before [2]. The cases below show how each of these survives an edit.
const char* const kScript = "; my circuit\r\n"
                            "[1]\r\n"
                            "Command=WAIT\r\n"
                            "; a note\r\n"
                            "Par1 = 5\r\n"
                            "\r\n"
                            "; the end\r\n"
                            "[2]\r\n"
                            "Command=STOP\r\n";

// Replacing keeps the line up to its equals sign, with the file's own spelling, so writing 7 to
// PAR1 turns "Par1 = 5" into "Par1 =7". A new key goes right after the section's last key, ahead
// of the blank line and "; the end". Erasing section 1 takes those two lines along, but not "; my
// circuit", which stands above the header. Added lines end in CR LF even in a file that uses LF
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriting,
    ::testing::Values(
        WriteCase{"NewFileGetsCrLfLines", "", {{Change::Write, "1", "Command", "STOP"}}, "[1]\r\nCommand=STOP\r\n"},
        WriteCase{"NothingChangedKeepsEveryByte", kScript, {}, kScript},
        WriteCase{"ReplaceInPlace",
                  kScript,
                  {{Change::Write, "1", "PAR1", "7"}, {Change::Write, "1", "command", "SET_DATA"}},
                  "; my circuit\r\n[1]\r\nCommand=SET_DATA\r\n; a note\r\nPar1 =7\r\n\r\n; the end\r\n[2]\r\n"
                  "Command=STOP\r\n"},
        WriteCase{"AddKeyAfterTheSectionsLastKey",
                  kScript,
                  {{Change::Write, "1", "Par2", " "}, {Change::Write, "2", "Par1", ""}},
                  "; my circuit\r\n[1]\r\nCommand=WAIT\r\n; a note\r\nPar1 = 5\r\nPar2= \r\n\r\n; the end\r\n[2]\r\n"
                  "Command=STOP\r\nPar1=\r\n"},
        WriteCase{"AddKeyToAnEmptySection", "[1]\r\n\r\n[2]\r\n", {{Change::Write, "1", "Par2", "=="}},
                  "[1]\r\nPar2===\r\n\r\n[2]\r\n"},
        WriteCase{"AddSectionAtTheEnd",
                  kScript,
                  {{Change::Write, "Image", "LoadFile", ""}},
                  "; my circuit\r\n[1]\r\nCommand=WAIT\r\n; a note\r\nPar1 = 5\r\n\r\n; the end\r\n[2]\r\n"
                  "Command=STOP\r\n[Image]\r\nLoadFile=\r\n"},
        WriteCase{"AddAfterALastLineWithoutEnd", "[1]\r\nCommand=STOP", {{Change::Write, "2", "Command", "WAIT"}},
                  "[1]\r\nCommand=STOP\r\n[2]\r\nCommand=WAIT\r\n"},
        WriteCase{"EraseRemovesHeaderAndEveryLineUnderIt",
                  kScript,
                  {{Change::Erase, "1"}},
                  "; my circuit\r\n[2]\r\nCommand=STOP\r\n"},
        WriteCase{"EraseIgnoresCase", "[Image]\r\nLoadFile=\r\n[1]\r\n", {{Change::Erase, "IMAGE"}}, "[1]\r\n"},
        WriteCase{"EraseMissingSectionChangesNothing", kScript, {{Change::Erase, "7"}}, kScript},
        WriteCase{"EraseTheFirstOfEqualNames", "[1]\r\nA=1\r\n[1]\r\nA=2\r\n",
                  {{Change::Erase, "1"}, {Change::Write, "1", "A", "3"}}, "[1]\r\nA=3\r\n"},
        WriteCase{"EraseThenWriteAddsTheSectionAnew", "[1]\r\nA=1\r\n[2]\r\n",
                  {{Change::Erase, "1"}, {Change::Write, "1", "A", "2"}}, "[2]\r\n[1]\r\nA=2\r\n"},
        WriteCase{"LfLinesKeptNewLinesCrLf", "[1]\nCommand=STOP\n", {{Change::Write, "1", "Par1", "1"}},
                  "[1]\nCommand=STOP\nPar1=1\r\n"},
        WriteCase{"CyrillicWrittenInCodePage1251", "", {{Change::Write, "1", "Comment", "Стоп мониторинг"}},
                  "[1]\r\nComment=Стоп мониторинг\r\n"}));

TEST(ProfileWriting, UnusualBytesOfUntouchedLinesComeBackUnchanged)
{
    // A carriage return inside a line, a NUL, the unassigned byte 0x98, no end on the last line.
    static const char kOdd[] = "[x]\r\nA=1\rB\0\x98\xFF\r\n\r\n[y]\nC=2";
    // The length is given because the text contains a NUL, where a plain C string would end; the 1
    // taken off is the terminator the compiler adds.
    const QByteArray odd(kOdd, sizeof kOdd - 1);
    IniFile profile = IniFile::parse(odd);
    // Writes the value already there, so the last line must come back the same and still without a
    // line end.
    profile.writeString(QStringLiteral("y"), QStringLiteral("C"), QStringLiteral("2"));
    EXPECT_EQ(profile.toBytes(), odd);
}

TEST(ProfileWriting, WrittenValuesReadBackAsTheReaderSeesThem)
{
    // Starts from an empty profile rather than a parsed file, so the writes have to create the
    // section as well.
    IniFile profile;
    profile.writeString(QStringLiteral("1"), QStringLiteral("Par1"), QStringLiteral(" "));
    profile.writeString(QStringLiteral("1"), QStringLiteral("Par2"), QStringLiteral("="));
    profile.writeString(QStringLiteral("1"), QStringLiteral("Command"), QStringLiteral("STOP "));
    // Goes through bytes and a new parse, because trimming happens on reading: "STOP " is written
    // with its blank and comes back as "STOP".
    const IniFile reread = IniFile::parse(profile.toBytes());
    const auto read = [&](const char* key) {
        return reread.readString(QStringLiteral("1"), QString::fromLatin1(key), QStringLiteral("none"));
    };
    // A single blank reads as empty and not as "none", so the key itself is still found.
    EXPECT_EQ(read("Par1"), QString());
    EXPECT_EQ(read("Par2"), QStringLiteral("="));
    EXPECT_EQ(read("Command"), QStringLiteral("STOP"));
}

} // namespace
