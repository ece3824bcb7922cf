#include "platform/inifile.h"

#include "platform/cp1251.h"

#include <optional>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// "[name]" with blanks allowed around it; the name runs to the last "]".
std::optional<QString> headerName(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return trimBlanks(trimmed.sliced(1, close - 1)).toString();
}

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

IniFile::Line IniFile::lineOf(qsizetype begin, qsizetype length, LineEnd end) const
{
    Line line{begin, length, -1, end};
    const QStringView text = textOf(line);
    if (!trimBlanks(text).startsWith(u';'))
        line.equals = text.indexOf(u'=');
    return line;
}

IniFile::Line IniFile::appendLine(std::initializer_list<QStringView> pieces, qsizetype equals)
{
    const qsizetype begin = text_.size();
    for (const QStringView piece : pieces)
        text_ += piece;
    return Line{begin, text_.size() - begin, equals, LineEnd::CrLf};
}

IniFile IniFile::parse(QByteArrayView bytes)
{
    IniFile ini;
    ini.text_ = fromCp1251(bytes);
    const QString& text = ini.text_;
    ini.firstByName_.reserve(text.count(u'['));
    std::vector<Line>* current = &ini.preamble_;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A line ends at LF, CR LF, or a CR of its own (the old Macintosh way).
        qsizetype contentEnd = pos;
        while (contentEnd < text.size() && text[contentEnd] != u'\n' && text[contentEnd] != u'\r')
            ++contentEnd;
        LineEnd end = LineEnd::None;
        qsizetype next = contentEnd;
        if (contentEnd < text.size() && text[contentEnd] == u'\n') {
            end = LineEnd::Lf;
            next = contentEnd + 1;
        } else if (contentEnd < text.size()) {
            const bool lfFollows = contentEnd + 1 < text.size() && text[contentEnd + 1] == u'\n';
            end = lfFollows ? LineEnd::CrLf : LineEnd::Cr;
            next = contentEnd + (lfFollows ? 2 : 1);
        }
        const qsizetype begin = pos;
        pos = next;

        if (auto name = headerName(QStringView(text).sliced(begin, contentEnd - begin))) {
            const int index = int(ini.sections_.size());
            const QString key = folded(*name);
            if (const auto first = ini.firstByName_.constFind(key); first != ini.firstByName_.cend()) {
                Section& firstOfName = ini.sections_[size_t(*first)];
                ini.sections_[size_t(firstOfName.lastOfSameName)].nextOfSameName = index;
                firstOfName.lastOfSameName = index;
            } else {
                ini.firstByName_.insert(key, index);
            }
            Section& section = ini.sections_.emplace_back();
            section.name = std::move(*name);
            section.lastOfSameName = index;
            section.lines.reserve(8); // a script row's header and its six keys
            section.lines.push_back(Line{begin, contentEnd - begin, -1, end});
            current = &section.lines;
        } else {
            current->push_back(ini.lineOf(begin, contentEnd - begin, end));
        }
    }
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    qsizetype size = 0;
    const auto measure = [&](const std::vector<Line>& lines) {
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
    const auto put = [&](const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            if (endMissing)
                text += u"\r\n";
            text += textOf(line);
            if (line.end == LineEnd::CrLf)
                text += u"\r\n";
            else if (line.end == LineEnd::Lf)
                text += u'\n';
            else if (line.end == LineEnd::Cr)
                text += u'\r';
            endMissing = line.end == LineEnd::None;
        }
    };
    put(preamble_);
    for (const Section& section : sections_)
        if (!section.erased)
            put(section.lines);
    return toCp1251(text);
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const Section& section : sections_)
        if (!section.erased)
            names.append(section.name);
    return names;
}

int IniFile::findSection(const QString& name) const
{
    if (lastFound_ >= 0 && sections_[size_t(lastFound_)].name == name)
        return lastFound_;
    const int found = firstByName_.value(folded(name), -1);
    if (found >= 0)
        lastFound_ = found;
    return found;
}

qsizetype IniFile::findKey(const Section& section, const QString& key) const
{
    for (size_t i = 1; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.equals < 0)
            continue;
        const QStringView name = trimBlanks(textOf(line).first(line.equals));
        if (name.size() == key.size() && name.compare(key, Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

QString IniFile::valueOf(const Line& line) const
{
    QStringView value = trimBlanks(textOf(line).sliced(line.equals + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.toString();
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

int IniFile::addSection(const QString& name)
{
    const int index = int(sections_.size());
    Section& section = sections_.emplace_back();
    section.name = name;
    section.lastOfSameName = index;
    section.lines.reserve(8);
    section.lines.push_back(appendLine({u"[", name, u"]"}, -1));
    firstByName_.insert(folded(name), index);
    lastFound_ = index;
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
        if (textOf(line).sliced(line.equals + 1) != value) {
            // The key and "=" as they stand, then the new value; the line keeps its own end.
            const QString keyAndEquals = textOf(line).first(line.equals + 1).toString(); // text_ may move
            const LineEnd end = line.end;
            line = appendLine({keyAndEquals, value}, line.equals);
            line.end = end;
        }
        return;
    }
    // After the section's last key, so that comments and blank lines before the next header stay there.
    const Line added = appendLine({key, u"=", value}, key.size());
    std::vector<Line>& lines = sections_[size_t(index)].lines;
    size_t insertAt = 1;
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
    erased.erased = true;
    erased.lines = {};
    const QString key = folded(erased.name);
    if (erased.nextOfSameName >= 0) {
        sections_[size_t(erased.nextOfSameName)].lastOfSameName = erased.lastOfSameName;
        firstByName_.insert(key, erased.nextOfSameName);
    } else {
        firstByName_.remove(key);
    }
    lastFound_ = -1;
    liveIndexValid_ = false;
}

} // namespace platform
