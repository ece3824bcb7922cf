#include "platform/messageboxes.h"

#include <cstdio>

namespace platform {

namespace {

// Until someone installs real boxes, messages still reach the user on standard error.
class StderrMessageBoxes final : public MessageBoxes {
public:
    void show(const QString& text, const QString& caption, MessageIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    }
    void showDetailed(const QString& text, const QString& details, const QString& caption, MessageIcon icon) override
    {
        show(details.isEmpty() ? text : text + u'\n' + details, caption, icon);
    }
    // Nobody can answer, so nothing is given up.
    Answer ask(const QString& text, const QString& caption) override
    {
        show(text, caption, MessageIcon::None);
        return Answer::Cancel;
    }
};

StderrMessageBoxes fallbackBoxes;
MessageBoxes* current = &fallbackBoxes;

} // namespace

MessageBoxes& messageBoxes()
{
    return *current;
}

void setMessageBoxes(MessageBoxes* boxes)
{
    current = boxes ? boxes : &fallbackBoxes;
}

} // namespace platform
