#pragma once
// The seam for open and save file dialogs.
#include <QString>

namespace platform {

struct FileDialog {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    // "Description (*.a)|*.a" pairs, as the program writes them.
    QString filter;
    // Added to a chosen name that has no extension; empty for none.
    QString defaultExt;
    // The name the dialog starts with; after a confirmed dialog, the chosen file's full path.
    QString fileName;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // False when the user cancels; then dialog is unchanged.
    virtual bool execute(FileDialog& dialog) = 0;
};

FileDialogs& fileDialogs();
void setFileDialogs(FileDialogs* dialogs);

// Adds defaultExt to a name whose last component has no extension.
QString withDefaultExtension(const QString& path, const QString& defaultExt);

} // namespace platform
