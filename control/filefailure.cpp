#include "control/filefailure.h"

#include "files/diskfile.h"

#include <QFileInfo>

namespace control {

namespace {

QString reasonOf(const QFileInfo& file)
{
    if (!file.exists())
        return QStringLiteral("there is no such file");
    if (!file.isFile())
        return QStringLiteral("it is not a regular file");
    if (!file.isReadable())
        return QStringLiteral("it cannot be read");
    if (file.size() > files::kMaxScriptFileBytes)
        return QStringLiteral("it is larger than %1 bytes").arg(files::kMaxScriptFileBytes);
    // What is left: nothing in it the reader takes for a section, or a read that failed midway.
    return QStringLiteral("it holds no section or could not be read whole");
}

} // namespace

Failure scriptFileFailure(const QString& path)
{
    return {code::kFileFailed, QStringLiteral("cannot open the script %1: %2").arg(path, reasonOf(QFileInfo(path)))};
}

} // namespace control
