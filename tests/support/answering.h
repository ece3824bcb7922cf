#pragma once
// Message boxes and file dialogs that tests answer instead of a user.
#include "platform/filedialogs.h"
#include "platform/messageboxes.h"

#include <QString>
#include <deque>
#include <vector>

struct ShownMessage {
    QString text;
    QString caption;
    platform::MessageIcon icon;
    QString details = {};
};

class RecordingMessageBoxes final : public platform::MessageBoxes {
public:
    RecordingMessageBoxes() { platform::setMessageBoxes(this); }
    ~RecordingMessageBoxes() override { platform::setMessageBoxes(nullptr); }
    void show(const QString& text, const QString& caption, platform::MessageIcon icon) override
    {
        shown.push_back({text, caption, icon});
    }
    void showDetailed(const QString& text, const QString& details, const QString& caption,
                      platform::MessageIcon icon) override
    {
        shown.push_back({text, caption, icon, details});
    }
    // Each question takes the next answer; with none left the user says No, as if the box were not there.
    platform::Answer ask(const QString& text, const QString& caption) override
    {
        asked.push_back({text, caption, platform::MessageIcon::None});
        if (answers.empty())
            return platform::Answer::No;
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<ShownMessage> shown;
    std::vector<ShownMessage> asked;
    std::deque<platform::Answer> answers;
};

// Each execute takes the next answer: a path confirms the dialog with it, an empty text cancels.
class AnsweringFileDialogs final : public platform::FileDialogs {
public:
    AnsweringFileDialogs() { platform::setFileDialogs(this); }
    ~AnsweringFileDialogs() override { platform::setFileDialogs(nullptr); }
    bool execute(platform::FileDialog& dialog) override
    {
        asked.push_back(dialog);
        if (answers.empty() || answers.front().isEmpty()) {
            if (!answers.empty())
                answers.pop_front();
            return false;
        }
        dialog.fileName = platform::withDefaultExtension(answers.front(), dialog.defaultExt);
        answers.pop_front();
        return true;
    }
    std::deque<QString> answers;
    std::vector<platform::FileDialog> asked;
};
