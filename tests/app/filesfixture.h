#pragma once
// The window with a scratch folder and answered file dialogs.
#include "tests/app/windowfixture.h"
#include "tests/support/files.h"

#include <QTemporaryDir>

class Files : public WindowTest {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
    AnsweringFileDialogs dialogs;
};
