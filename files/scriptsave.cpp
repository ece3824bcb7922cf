/*
 * Merges the rows and the picture path into a script's present bytes in one forward pass and hands
 * the result to a sink. Each header decides what happens to the lines below it: they are copied,
 * dropped or rewritten key by key. When a section ends, the keys it lacked are added; after the
 * last line come the sections that never turned up. Output buffers the pieces and remembers a
 * failure, so the pass runs to its end and finish tells whether everything was accepted.
 */
#include "files/scriptsave.h"

#include "files/rowsections.h"
#include "platform/cp1251.h"
#include "platform/inifile.h"

#include <initializer_list>
#include <vector>

namespace files {

namespace {

using platform::LineEnd;
using platform::ProfileLine;

// Collects the new file's bytes and hands them on in large pieces.
class Output {
public:
    explicit Output(const ByteSink& sink) : sink_(sink) { buffer_.reserve(kPiece); }

    // Bytes that are no line, the UTF-8 mark.
    void putRaw(QByteArrayView bytes) { append(bytes); }
    // Whole lines of the present file, as they stand.
    void putCopied(QByteArrayView lines)
    {
        // An empty copy must not reach startLine, which could add a line end with nothing after
        // it.
        if (!lines.isEmpty())
            startLine();
        append(lines);
        if (!lines.isEmpty())
            endMissing_ = lines.back() != '\n' && lines.back() != '\r';
    }
    // One line of the pieces, ending as told.
    void putLine(std::initializer_list<QByteArrayView> pieces, LineEnd end = LineEnd::CrLf)
    {
        startLine();
        for (const QByteArrayView piece : pieces)
            append(piece);
        append(end == LineEnd::CrLf ? QByteArrayView("\r\n")
               : end == LineEnd::Lf ? QByteArrayView("\n")
               : end == LineEnd::Cr ? QByteArrayView("\r")
                                    : QByteArrayView());
        // After a last line "Par1=5" without an end, the next line written first puts "\r\n"
        // there, so the two do not run together.
        endMissing_ = end == LineEnd::None;
    }
    bool finish()
    {
        // Nothing flushes on destruction, so without this call the bytes still in the buffer would
        // be lost.
        flush();
        return ok_;
    }

private:
    static constexpr qsizetype kPiece = qsizetype(1) << 20;

    // The file's last line may lack an end: it gets one when anything follows it.
    void startLine()
    {
        if (endMissing_)
            append("\r\n");
        endMissing_ = false;
    }
    void append(QByteArrayView bytes)
    {
        // Flushing before the new bytes are added keeps the buffer within kPiece, so it does not
        // outgrow what was reserved.
        if (qsizetype(buffer_.size()) + bytes.size() > kPiece)
            flush();
        // A piece this large skips the buffer. The order still holds: with even one byte waiting,
        // the sum is above kPiece and the flush has just sent it.
        if (bytes.size() >= kPiece)
            ok_ = ok_ && sink_(bytes);
        else
            buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
    void flush()
    {
        // After a failure the sink is not called again, but the buffer is still emptied, so it
        // does not grow for the rest of the pass.
        ok_ = ok_ && (buffer_.empty() || sink_(QByteArrayView(buffer_.data(), qsizetype(buffer_.size()))));
        buffer_.clear();
    }

    // Held by reference: the sink must outlive this object.
    const ByteSink& sink_;
    std::vector<char> buffer_;
    bool endMissing_ = false;
    bool ok_ = true;
};

// Walks the present text with one role for the current section and notes which rows and whether
// the image have been written. Those notes are not reset, so one object serves one run.
class Merge {
public:
    Merge(const ScriptRows& rows, const QString& picturePath, bool utf8, Output& out)
        : rows_(rows), picturePath_(picturePath), utf8_(utf8), out_(out),
          rowWritten_(size_t(rows.rowCount()) + 1)
    {
    }

    void run(QByteArrayView text)
    {
        qsizetype pos = 0;
        while (pos < text.size()) {
            const ProfileLine line = platform::nextProfileLine(text, pos);
            // The parser has moved pos past the line, so the slice takes in its line end too.
            const QByteArrayView whole = text.sliced(line.begin, pos - line.begin);
            if (line.kind == ProfileLine::Kind::Header) {
                // The old section must end first: its missing keys are found through role_, row_
                // and keyDone_, which startSection sets anew.
                endSection(text, line.begin);
                startSection(line.name, whole);
            } else if (role_ == Role::Copy) {
                out_.putCopied(whole);
            } else if (role_ != Role::Erase) {
                take(text, line, whole);
            }
        }
        endSection(text, text.size());
        addMissingSections();
    }

private:
    enum class Role { Copy, Erase, Row, Image };

    qsizetype keyCount() const { return role_ == Role::Row ? qsizetype(kRowKeys.size()) : 1; }
    const QString& key(qsizetype i) const { return role_ == Role::Row ? kRowKeys[size_t(i)] : kLoadFileKey; }
    QByteArray value(qsizetype i) const
    {
        const QString text = role_ == Role::Row ? rows_.cell(row_, kStoredCells[size_t(i)]) : picturePath_;
        return utf8_ ? text.toUtf8() : platform::toCp1251(text);
    }

    void startSection(QByteArrayView name, QByteArrayView header)
    {
        role_ = Role::Copy;
        if (const std::optional<uint64_t> number = rowNumberOf(name)) {
            // Erase unless proven otherwise. With 3 rows the first "[2]" becomes the row at index
            // 1, while a second "[2]" and any "[7]" are dropped, header included. kHugeRowNumber
            // fails the comparison as well.
            role_ = Role::Erase;
            if (*number < rowWritten_.size() && !rowWritten_[size_t(*number)]) {
                rowWritten_[size_t(*number)] = true;
                startWriting(Role::Row, int(*number) - 1);
            }
        } else if (!imageWritten_ && isImageSectionName(name)) {
            // Only the first image section is written to; a later one keeps the Copy role and
            // stays as it is.
            imageWritten_ = true;
            startWriting(Role::Image, 0);
        }
        if (role_ != Role::Erase)
            out_.putCopied(header);
    }

    void startWriting(Role role, int row)
    {
        role_ = role;
        row_ = row;
        keyDone_.fill(false);
        pendingBegin_ = -1;
    }

    // A line of a section being written. Lines after its last key wait, since missing keys go before them.
    void take(QByteArrayView text, const ProfileLine& line, QByteArrayView whole)
    {
        // Suppose a section ends with "Par4=x" and a blank line and lacks Comment: the blank line
        // waits, Comment goes right after Par4, and the blank line still parts the sections.
        if (line.kind != ProfileLine::Kind::Key) {
            if (pendingBegin_ < 0)
                pendingBegin_ = line.begin;
            return;
        }
        // Another key follows, so the waiting lines were not the section's tail and go out in
        // their old place.
        flushPending(text, line.begin);
        for (qsizetype i = 0; i < keyCount(); ++i) {
            if (keyDone_[size_t(i)] || !platform::sameProfileName(line.name, key(i)))
                continue;
            // A repeat of the key no longer matches and is copied unchanged. Reading takes the
            // first of equal keys, which is the one updated here.
            keyDone_[size_t(i)] = true;
            const QByteArray bytes = value(i);
            // An unchanged value leaves the loop for the plain copy below, so the line stays byte
            // for byte.
            if (line.text.sliced(line.equals + 1) == bytes)
                break;
            out_.putLine({line.text.first(line.equals + 1), bytes}, line.end); // the key and "=" as they stand
            return;
        }
        out_.putCopied(whole);
    }

    void flushPending(QByteArrayView text, qsizetype end)
    {
        // One slice is enough, since the waiting lines stand next to each other in the text.
        if (pendingBegin_ >= 0)
            out_.putCopied(text.sliced(pendingBegin_, end - pendingBegin_));
        pendingBegin_ = -1;
    }

    void endSection(QByteArrayView text, qsizetype end)
    {
        if (role_ == Role::Row || role_ == Role::Image) {
            for (qsizetype i = 0; i < keyCount(); ++i)
                if (!keyDone_[size_t(i)])
                    putKey(i);
            flushPending(text, end);
        }
        role_ = Role::Copy;
    }

    // The key names are plain ASCII, the same bytes in code page 1251 and UTF-8; only the value
    // depends on the file's encoding. The temporary arrays live until putLine returns, so the
    // views on them hold.
    void putKey(qsizetype i) { out_.putLine({platform::toCp1251(key(i)), "=", value(i)}); }

    void addMissingSections()
    {
        // Goes by number, so missing rows are added in ascending order. Empty text and 2 rows give
        // "[1]", "[2]" and then "[Image]".
        for (size_t number = 1; number < rowWritten_.size(); ++number) {
            if (rowWritten_[number])
                continue;
            out_.putLine({"[", QByteArray::number(qulonglong(number)), "]"});
            // Sets role_ and row_, from which key and value take what putKey writes.
            startWriting(Role::Row, int(number) - 1);
            for (qsizetype i = 0; i < keyCount(); ++i)
                putKey(i);
        }
        if (!imageWritten_) {
            out_.putLine({"[", platform::toCp1251(kImageSection), "]"});
            startWriting(Role::Image, 0);
            putKey(0);
        }
    }

    const ScriptRows& rows_;
    const QString& picturePath_;
    const bool utf8_;
    Output& out_;
    std::vector<bool> rowWritten_; // by row number; 0 unused
    bool imageWritten_ = false;

    Role role_ = Role::Copy; // the lines before the first header stay
    int row_ = 0;
    std::array<bool, 6> keyDone_{};
    qsizetype pendingBegin_ = -1;
};

} // namespace

bool mergeScript(QByteArrayView present, const ScriptRows& rows, const QString& picturePath, const ByteSink& sink)
{
    Output out(sink);
    const bool utf8 = present.startsWith(kUtf8Mark);
    if (utf8) {
        // Goes out before any line and without the line bookkeeping, so no line end can slip in
        // after the mark.
        out.putRaw(kUtf8Mark);
        present = present.sliced(kUtf8Mark.size());
    }
    Merge(rows, picturePath, utf8, out).run(present);
    return out.finish();
}

} // namespace files
