/*
 * Splits profile text into lines, groups them into sections and edits them without touching the
 * bytes of other lines. Lines are offsets into text_, which only grows: a write appends the new
 * line there and points the section's entry at it, and toBytes gathers the live lines in section
 * order. Erased sections stay in sections_ as empty entries, so the indexes held by firstByName_,
 * the same-name chains and the caches keep their meaning. Lookups by name go through findSection
 * and then findKey; lookups by place go through liveSection.
 */
#include "platform/inifile.h"

#include "platform/cp1251.h"

#include <limits>
#include <stdexcept>


namespace platform {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView trimBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

QString folded(QByteArrayView name)
{
    return folded(fromCp1251(name));
}

} // namespace

ProfileLine nextProfileLine(QByteArrayView text, qsizetype& pos)
{
    ProfileLine line;
    line.begin = pos;
    const char* const start = text.data() + pos;
    const qsizetype rest = text.size() - pos;
    qsizetype contentEnd = 0;
    while (contentEnd < rest && start[contentEnd] != '\n' && start[contentEnd] != '\r')
        ++contentEnd;
    if (contentEnd == rest) {
        pos += contentEnd;
    } else if (start[contentEnd] == '\n') {
        line.end = LineEnd::Lf;
        pos += contentEnd + 1;
    } else {
        // CR LF counts as one end: for "a\r\nb" pos moves by 3, while for "a\rb" it moves by 2.
        const bool lfFollows = contentEnd + 1 < rest && start[contentEnd + 1] == '\n';
        line.end = lfFollows ? LineEnd::CrLf : LineEnd::Cr;
        pos += contentEnd + (lfFollows ? 2 : 1);
    }
    line.text = QByteArrayView(start, contentEnd);

    // "[name]" with blanks allowed around it; the name runs to the last "]".
    const QByteArrayView trimmed = trimBlanks(line.text);
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.lastIndexOf(']');
        // "[]" is a header with an empty name. Without a "]" the line falls through, so "[a=b" is
        // read as a key line.
        if (close >= 1) {
            line.kind = ProfileLine::Kind::Header;
            line.name = trimBlanks(trimmed.sliced(1, close - 1));
            return line;
        }
    }
    // Must come before the search for "=", or a comment such as "; a=1" would become a key.
    if (trimmed.startsWith(';'))
        return line;
    line.equals = line.text.indexOf('=');
    if (line.equals >= 0) {
        line.kind = ProfileLine::Kind::Key;
        line.name = trimBlanks(line.text.first(line.equals));
    }
    return line;
}

QByteArrayView ProfileLine::value() const
{
    QByteArrayView value = trimBlanks(text.sliced(equals + 1));
    // Blanks are trimmed before the quotes, so those inside the quotes survive. The size check
    // leaves a lone quote character as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

bool sameProfileName(QByteArrayView name, const QString& wanted)
{
    // Code page 1251 has one byte per character and each decodes to one UTF-16 unit, so names of
    // different sizes cannot match.
    if (name.size() != wanted.size())
        return false;
    // Nearly always plain letters on both sides, which need no decoding.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t w = wanted[i].unicode();
        // One character outside ASCII on either side hands the whole name to the decoded
        // comparison.
        if (uchar(name[i]) >= 0x80 || w >= 0x80)
            return fromCp1251(name).compare(wanted, Qt::CaseInsensitive) == 0;
        if (asciiLower(name[i]) != asciiLower(char(w)))
            return false;
    }
    return true;
}
IniFile::Line IniFile::lineOf(const ProfileLine& line)
{
    return Line{uint32_t(line.begin), uint32_t(line.text.size()), int32_t(line.equals), line.end};
}

QByteArrayView IniFile::nameOf(const Section& section) const
{
    // The header is parsed again from its own slice, so pos starts at 0. An erased section has no
    // lines and must not be passed in.
    qsizetype pos = 0;
    return nextProfileLine(textOf(section.lines.front()), pos).name;
}

IniFile::Line IniFile::appendLine(std::initializer_list<QByteArrayView> pieces, qsizetype equals)
{
    const qsizetype begin = text_.size();
    // Growing text_ can move its bytes, so pieces must not be views into it, and views taken
    // earlier must not be used afterwards.
    for (const QByteArrayView piece : pieces)
        text_ += piece;
    if (text_.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        throw std::length_error("profile text beyond 4 GiB");
    return Line{uint32_t(begin), uint32_t(text_.size() - begin), int32_t(equals), LineEnd::CrLf};
}

IniFile IniFile::parse(QByteArray bytes)
{
    IniFile ini;
    // Every offset must fit the 32-bit fields of Line; appendLine keeps the same limit for written
    // lines.
    if (bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        throw std::length_error("profile text beyond 4 GiB");
    ini.text_ = std::move(bytes);
    const QByteArrayView text(ini.text_);
    std::vector<Line>* current = &ini.preamble_;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const ProfileLine line = nextProfileLine(text, pos);
        if (line.kind != ProfileLine::Kind::Header) {
            current->push_back(lineOf(line));
            continue;
        }
        const int index = int(ini.sections_.size());
        const QString key = folded(line.name);
        // The first section of a name keeps the end of its chain, so adding needs no walk. With
        // equal names at 0, 2 and 5, the links become 0 to 2 and 2 to 5, and section 0 holds 5 as
        // the last.
        if (const auto first = ini.firstByName_.constFind(key); first != ini.firstByName_.cend()) {
            Section& firstOfName = ini.sections_[size_t(*first)];
            ini.sections_[size_t(firstOfName.lastOfSameName)].nextOfSameName = index;
            firstOfName.lastOfSameName = index;
        } else {
            ini.firstByName_.insert(key, index);
        }
        Section& section = ini.sections_.emplace_back();
        section.lastOfSameName = index;
        section.lines.push_back(lineOf(line));
        // Taken anew for each header, because emplace_back may move the sections and leave the old
        // pointer dangling.
        current = &section.lines;
    }
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QByteArray text;
    qsizetype size = 0;
    const auto measure = [&](const std::vector<Line>& lines) {
        // Two bytes is the longest line end, so one reservation covers all the lines.
        for (const Line& line : lines)
            size += line.length + 2;
    };
    measure(preamble_);
    for (const Section& section : sections_)
        if (!section.erased)
            measure(section.lines);
    text.reserve(size);

    // A line without an end (the last of the file it came from) gets one when anything follows it.
    bool endMissing = false;
    // endMissing carries over from one call to the next, so an unended last line is also closed
    // when a new section follows it. An unended line with nothing after it stays unended.
    const auto put = [&](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (endMissing)
                text += "\r\n";
            text += textOf(line);
            if (line.end == LineEnd::CrLf)
                text += "\r\n";
            else if (line.end == LineEnd::Lf)
                text += '\n';
            else if (line.end == LineEnd::Cr)
                text += '\r';
            endMissing = line.end == LineEnd::None;
        }
    };
    put(preamble_);
    for (const Section& section : sections_)
        if (!section.erased)
            put(section.lines);
    return text;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const Section& section : sections_)
        if (!section.erased)
            names.append(fromCp1251(nameOf(section)));
    return names;
}

int IniFile::findSection(const QString& name) const
{
    // The cached name is compared exactly; another letter case just takes the hash lookup. Misses
    // are not cached, so a section added later is found.
    if (lastFound_ >= 0 && name == lastFoundName_)
        return lastFound_;
    const int found = firstByName_.value(folded(name), -1);
    if (found >= 0) {
        lastFound_ = found;
        lastFoundName_ = name;
    }
    return found;
}

qsizetype IniFile::findKey(const Section& section, const QString& key) const
{
    // Starts at 1 to pass over the header, which is always the first line.
    for (size_t i = 1; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.equals >= 0 && sameProfileName(trimBlanks(textOf(line).first(line.equals)), key))
            return qsizetype(i);
    }
    return -1;
}

QString IniFile::valueOf(const Line& line) const
{
    // Only text and equals are filled in, since value() reads nothing else.
    ProfileLine key;
    key.text = textOf(line);
    key.equals = line.equals;
    return fromCp1251(key.value());
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int index = findSection(section);
    if (index < 0)
        return defaultValue;
    const Section& found = sections_[size_t(index)];
    const qsizetype line = findKey(found, key);
    return line < 0 ? defaultValue : valueOf(found.lines[size_t(line)]);
}

const IniFile::Section& IniFile::liveSection(qsizetype index) const
{
    // Maps a place in readSections() to an index in sections_: with section 1 of three erased,
    // place 1 gives index 2. Adding or erasing a section makes the map stale. A place out of range
    // throws from at().
    if (!liveIndexValid_) {
        liveIndex_.clear();
        for (size_t i = 0; i < sections_.size(); ++i)
            if (!sections_[i].erased)
                liveIndex_.push_back(int(i));
        liveIndexValid_ = true;
    }
    return sections_[size_t(liveIndex_.at(size_t(index)))];
}

QString IniFile::readString(qsizetype sectionIndex, const QString& key, const QString& defaultValue) const
{
    const Section& section = liveSection(sectionIndex);
    const qsizetype line = findKey(section, key);
    return line < 0 ? defaultValue : valueOf(section.lines[size_t(line)]);
}

// Call it only when findSection fails: the insert would otherwise replace the name's existing
// entry and skip the chain.
int IniFile::addSection(const QString& name)
{
    const int index = int(sections_.size());
    Section& section = sections_.emplace_back();
    section.lastOfSameName = index;
    section.lines.push_back(appendLine({"[", toCp1251(name), "]"}, -1));
    firstByName_.insert(folded(name), index);
    lastFound_ = index;
    lastFoundName_ = name;
    liveIndexValid_ = false;
    return index;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    int index = findSection(section);
    if (index < 0)
        index = addSection(section);
    if (const qsizetype found = findKey(sections_[size_t(index)], key); found >= 0) {
        Line& line = sections_[size_t(index)].lines[size_t(found)];
        const QByteArray bytes = toCp1251(value);
        // Compares the raw bytes after "=", blanks and quotes included. Writing "1" over "k= 1"
        // therefore gives "k=1", while an identical value leaves the line alone.
        if (textOf(line).sliced(line.equals + 1) != bytes) {
            // The key and "=" as they stand, then the new value; the line keeps its own end.
            const QByteArray keyAndEquals = textOf(line).first(line.equals + 1).toByteArray(); // text_ may move
            const LineEnd end = line.end;
            line = appendLine({keyAndEquals, bytes}, line.equals);
            line.end = end;
        }
        return;
    }
    // After the section's last key, so that comments and blank lines before the next header stay there.
    const QByteArray keyBytes = toCp1251(key);
    // The key's byte count is also the offset of "=" in the new line.
    const Line added = appendLine({keyBytes, "=", toCp1251(value)}, keyBytes.size());
    std::vector<Line>& lines = sections_[size_t(index)].lines;
    size_t insertAt = 1;
    // Walks back to the last key line. For a header, "a=1", a comment and a blank line it stops at
    // i = 2, putting the new key right after "a=1". Without keys it goes directly below the
    // header.
    for (size_t i = lines.size(); i > 1; --i)
        if (lines[i - 1].equals >= 0) {
            insertAt = i;
            break;
        }
    lines.insert(lines.begin() + qsizetype(insertAt), added);
}

void IniFile::eraseSection(const QString& section)
{
    const int index = findSection(section);
    if (index < 0)
        return;
    Section& erased = sections_[size_t(index)];
    const QString key = folded(section); // what found it
    erased.erased = true;
    // Frees the lines but keeps the entry, since removing it would shift every later index.
    erased.lines = {};
    if (erased.nextOfSameName >= 0) {
        // The next section of that name becomes the first, so it takes over the chain's end.
        // Erasing 0 from the chain 0, 2, 5 leaves the name pointing to 2, with 5 as its last.
        sections_[size_t(erased.nextOfSameName)].lastOfSameName = erased.lastOfSameName;
        firstByName_.insert(key, erased.nextOfSameName);
    } else {
        firstByName_.remove(key);
    }
    // The cached index may be the erased section, which has no header line left to read.
    lastFound_ = -1;
    liveIndexValid_ = false;
}

} // namespace platform
