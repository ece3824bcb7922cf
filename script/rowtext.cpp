/*
 * Turns script rows into text and back by way of a temporary script file, so copied rows have the
 * form of a saved script. Both directions make their own ScratchFile and convert between QString
 * and Windows-1251 bytes. Failure to create the folder or to write the incoming text is thrown to
 * the caller.
 */
#include "script/rowtext.h"

#include "files/atomicfile.h"
#include "files/diskfile.h"
#include "files/scriptfile.h"
#include "platform/cp1251.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// The file reader and writer work on files, so the text passes through one in a private folder.
class ScratchFile {
public:
    ScratchFile()
    {
        if (!folder_.isValid())
            throw platform::Exception(
                QCoreApplication::translate("script::RowText", "Cannot create a temporary folder: %1")
                    .arg(folder_.errorString()));
    }
    QString path() const { return folder_.filePath(QStringLiteral("rows.par")); }

private:
    // Deletes the folder and the file in it on destruction, so each ScratchFile must live until
    // its file has been read.
    QTemporaryDir folder_;
};

} // namespace

QString rowsAsText(const std::vector<ScriptRow>& rows)
{
    const ScratchFile scratch;
    files::OpenedScript script;
    script.rows = rows;
    files::writeScriptFile(scratch.path(), script, QString());
    platform::IniFile written = platform::IniFile::parse(files::readFileBytes(scratch.path()).value_or(QByteArray()));
    // The text carries the rows without the file's "Image" section.
    written.eraseSection(QStringLiteral("Image"));
    return platform::fromCp1251(written.toBytes());
}

std::vector<ScriptRow> rowsFromText(const QString& text)
{
    const ScratchFile scratch;
    const QByteArray bytes = platform::toCp1251(text);
    files::AtomicFile file(scratch.path());
    // The commit has to succeed before the reader opens the same path; the first failing step ends
    // the chain.
    if (!file.open() || !file.write(bytes.constData(), size_t(bytes.size())) || !file.commit())
        throw platform::EFOpenError(QCoreApplication::translate("script::RowText", "Cannot open file %1: %2")
                                        .arg(scratch.path(), file.error()));
    return files::readScriptFile(scratch.path()).rows.toVector();
}
