#pragma once
// The seam for message boxes: the application shows real ones, tests answer them.
#include <QString>

namespace platform {

enum class MessageIcon { None, Information, Error };

// The answers of a question box.
enum class Answer { Yes, No, Cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with one OK button.
    virtual void show(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // The same box with a detailed text below its message (the reason and the fix behind it); with none, as show.
    virtual void showDetailed(const QString& text, const QString& details, const QString& caption,
                              MessageIcon icon) = 0;
    // A modal question with the buttons "Да", "Нет" and "Отмена"; Escape and the close box answer Cancel.
    virtual Answer ask(const QString& text, const QString& caption) = 0;
};

// The boxes in use; set once by the application object or a test.
MessageBoxes& messageBoxes();
void setMessageBoxes(MessageBoxes* boxes);

// The caption of the application's own boxes.
inline QString applicationTitle() { return QStringLiteral("Kelvo LPT"); }

} // namespace platform
