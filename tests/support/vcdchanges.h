#pragma once
// Reads the value changes out of a VCD file's text, by wire name, to compare what different writers and readers
// made of the same run.
#include <QString>
#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

struct VcdChange {
    int64_t us;
    char level; // '0', '1' or 'x'
    bool operator==(const VcdChange&) const = default;
};

struct VcdContent {
    QString timescale;
    QStringList wires;                               // names in declaration order
    std::map<QString, std::vector<VcdChange>> changes; // every change, by wire name
    int64_t lastTime = -1;                           // the last time stamp
};

inline VcdContent readVcd(const QString& text)
{
    VcdContent content;
    std::map<QString, QString> nameOf; // identifier -> name
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    int64_t now = 0;
    bool inBody = false; // value changes come only after the definitions
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == u"$timescale") {
            for (++i; i < words.size() && words[i] != u"$end"; ++i)
                content.timescale += words[i];
        } else if (word == u"$var") {
            // $var wire 1 <id> <name> $end
            nameOf[words[i + 3]] = words[i + 4];
            content.wires << words[i + 4];
            i += 5;
        } else if (word == u"$enddefinitions") {
            inBody = true;
            ++i;
        } else if (word.startsWith(u'$')) {
            if (word != u"$dumpvars" && word != u"$end")
                while (i < words.size() && words[i] != u"$end")
                    ++i;
        } else if (!inBody) {
            continue;
        } else if (word.startsWith(u'#')) {
            now = word.mid(1).toLongLong();
            content.lastTime = now;
        } else if (QStringLiteral("01xXzZ").contains(word[0])) {
            const QString name = nameOf.at(word.mid(1));
            content.changes[name].push_back({now, char(word[0].toLower().toLatin1())});
        }
    }
    return content;
}

// The level of a wire at a time, by its changes: the last change at or before it ('x' before the first).
inline char levelAt(const std::vector<VcdChange>& changes, int64_t us)
{
    char level = 'x';
    for (const VcdChange& change : changes) {
        if (change.us > us)
            break;
        level = change.level;
    }
    return level;
}
