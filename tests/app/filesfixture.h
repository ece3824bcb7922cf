#pragma once
// The window with a scratch folder and answered file dialogs.
#include "tests/app/windowfixture.h"

#include <QFile>
#include <QTemporaryDir>

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Files : public WindowTest {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
    AnsweringFileDialogs dialogs;
};
