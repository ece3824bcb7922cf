/*
 * Finds icons and type names for a file dialog through the MIME database, matching on the file
 * name's extension.
 */
#include "platform/ui/nameonlyicons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>

namespace platform {

namespace {

QMimeType mimeTypeByName(const QFileInfo& info)
{
    // The bare name is passed as a string, not the QFileInfo, so the database has no file to open.
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (!info.isFile())
        return icon(info.isDir() ? Folder : File);
    const QMimeType mime = mimeTypeByName(info);
    // Tries the exact type's theme icon, then its generic one, then the base provider's plain file
    // icon.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    // Qt names the other kinds in English only; the program says them in its own language.
    if (!info.isFile())
        return info.isDir() ? QCoreApplication::translate("platform::NameOnlyIconProvider", "Папка")
                            : QCoreApplication::translate("platform::NameOnlyIconProvider", "Неизвестно");
    const QMimeType mime = mimeTypeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

} // namespace platform
