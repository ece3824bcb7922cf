#pragma once
// The real message boxes and file dialogs.
#include "platform/filedialogs.h"
#include "platform/messageboxes.h"

namespace platform {

class QtMessageBoxes final : public MessageBoxes {
public:
    void show(const QString& text, const QString& caption, MessageIcon icon) override;
    void showDetailed(const QString& text, const QString& details, const QString& caption, MessageIcon icon) override;
    Answer ask(const QString& text, const QString& caption) override;
};

class QtFileDialogs final : public FileDialogs {
public:
    bool execute(FileDialog& dialog) override;
    // "Lpt-files (*.par)|*.par" -> "Lpt-files (*.par)"
    static QString qtFilter(const QString& filter);
};

} // namespace platform
