#pragma once
// A Windows private profile (INI) file held in memory: parse the bytes once, read and change sections and keys,
// turn it back into bytes once.
//
// The rules are the private profile ones: sections keep their file order; section and key names are looked up
// without regard to letter case (the first of several equal names wins); a value is read without its leading
// and trailing blanks and without one pair of enclosing quotes; a write replaces the key's value where it
// stands, or adds the key after the last key of its section, or adds the section at the end of the file;
// erasing a section removes its header and every line under it. Every other line (comments, blank lines, keys
// nobody asked for, other sections) comes back byte for byte, with its own line end. Lines the writer makes
// end in CR LF. The text is in code page 1251; lines ending in LF alone or CR alone are read as well.
//
// The text is kept as the file's own bytes: every character the rules look at is ASCII, the same byte in code
// page 1251, so the bytes decide, and names and values are decoded only when asked for.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace platform {

enum class LineEnd : uint8_t { None, Lf, CrLf, Cr };

// One line of profile text as the rules read it.
struct ProfileLine {
    enum class Kind : uint8_t { Header, Key, Other };
    Kind kind = Kind::Other;
    LineEnd end = LineEnd::None;
    qsizetype begin = 0;   // where the line starts in the text
    QByteArrayView text;   // without its end
    qsizetype equals = -1; // a key line's first "=" in text
    QByteArrayView name;   // a header's section name or a key line's key, without blanks around it

    // A key line's value, without its blanks around it and one pair of enclosing quotes.
    QByteArrayView value() const;
};

// The line of text that starts at pos (< text.size()); pos moves past its end. A line ends at LF, CR LF, or a CR
// of its own (the old Macintosh way).
ProfileLine nextProfileLine(QByteArrayView text, qsizetype& pos);

// Letter case ignored as the profile rules ignore it, Cyrillic included.
bool sameProfileName(QByteArrayView name, const QString& wanted);

class IniFile {
public:
    IniFile() = default;
    // Keeps the bytes as its text, without a copy.
    static IniFile parse(QByteArray bytes);
    QByteArray toBytes() const;

    // Section names in file order.
    QStringList readSections() const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The same for the section at a place of readSections(); duplicate names each reach their own keys.
    QString readString(qsizetype sectionIndex, const QString& key, const QString& defaultValue) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    // Removes the first section of that name; a name the file lacks changes nothing.
    void eraseSection(const QString& section);

private:
    // A line is a slice of text_, which holds the file's bytes and then every line written since; 32-bit
    // offsets, since a million-row script has seven million lines (files are far below 4 GiB).
    struct Line {
        uint32_t begin = 0;
        uint32_t length = 0;
        int32_t equals = -1; // offset of the first "=" of a key line, -1 for any other line
        LineEnd end = LineEnd::CrLf;
    };
    // Its name is read from its header line when asked for.
    struct Section {
        std::vector<Line> lines; // the header line first
        int nextOfSameName = -1; // the next section with an equal name, in file order
        int lastOfSameName = -1; // kept by the first of them, to add to the chain at its end
        bool erased = false;
    };

    QByteArrayView textOf(const Line& line) const { return QByteArrayView(text_).sliced(line.begin, line.length); }
    static Line lineOf(const ProfileLine& line);
    QByteArrayView nameOf(const Section& section) const;
    // Adds the pieces to text_ as one new line ending in CR LF.
    Line appendLine(std::initializer_list<QByteArrayView> pieces, qsizetype equals);
    qsizetype findKey(const Section& section, const QString& key) const;
    QString valueOf(const Line& line) const;
    int findSection(const QString& name) const;
    int addSection(const QString& name);
    const Section& liveSection(qsizetype index) const;

    QByteArray text_;
    std::vector<Line> preamble_; // lines before the first header
    std::vector<Section> sections_;
    QHash<QString, int> firstByName_; // case-folded name -> first section that is not erased
    // Writes come in runs to one section: the last one found is tried first.
    mutable int lastFound_ = -1;
    mutable QString lastFoundName_;
    mutable std::vector<int> liveIndex_;
    mutable bool liveIndexValid_ = false;
};

} // namespace platform
