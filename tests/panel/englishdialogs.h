#pragma once
// Settings dialogs built in English and judged as a user reads them: no Russian word, the key captions, and
// nothing cut short.
//
// The captions of a fixed-size dialog that its controls cut short: a group title wider than its frame, a
// button or check box whose text is wider than the room its style leaves for it, a label reaching out of
// its parent. The geometry is designed for a font the test machine may lack, so a language is judged by what
// it cuts beyond what the designed Russian dialog cuts already.
#include "platform/ui/form.h"
#include "port/state.h"
#include "tests/support/widgettexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline int textRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(&button)      ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
                                                                                       : QStyle::SE_PushButtonContents;
    return button.style()->subElementRect(contents, &option, &button).width();
}

inline QStringList clippedCaptions(const QWidget& dialog)
{
    QStringList clipped;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        const QWidget* parent = widget->parentWidget();
        if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
            // The frame leaves some room before and after the title.
            if (group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width())
                clipped << group->objectName() + QStringLiteral(": ") + group->title();
        } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            const QString text = QString(button->text()).remove(u'&');
            if (!text.isEmpty() && button->fontMetrics().horizontalAdvance(text) > textRoom(*button))
                clipped << button->objectName() + QStringLiteral(": ") + button->text();
        } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!label->text().isEmpty() && parent && label->geometry().right() >= parent->width())
                clipped << label->objectName() + QStringLiteral(": ") + label->text();
        }
    }
    return clipped;
}

using MakeDialog = std::function<std::unique_ptr<platform::Form>(MainState&)>;

struct EnglishDialog {
    const char* name;
    MakeDialog make;
    QStringList captions; // "objectName.what: text", as widgetTexts lists them
};

inline void PrintTo(const EnglishDialog& c, std::ostream* out)
{
    *out << c.name;
}

template <typename Dialog>
MakeDialog maker()
{
    return [](MainState& state) { return std::make_unique<Dialog>(state); };
}

// Builds the dialog in Russian, then in English, and checks the English one.
inline void expectEnglishDialog(const EnglishDialog& c)
{
    MainState state;
    const QStringList russianClipped = clippedCaptions(*c.make(state));
    ScopedLanguage english(platform::Language::English);
    const std::unique_ptr<platform::Form> dialog = c.make(state);
    dialog->FormShow();
    const QStringList texts = widgetTexts(dialog.get());
    EXPECT_EQ(withCyrillic(texts), QStringList());
    for (const QString& caption : c.captions)
        EXPECT_TRUE(texts.contains(caption)) << caption.toStdString() << " not among "
                                             << texts.join(QStringLiteral(" | ")).toStdString();
    QStringList clippedInEnglish;
    for (const QString& caption : clippedCaptions(*dialog))
        if (!russianClipped.contains(caption))
            clippedInEnglish << caption;
    EXPECT_EQ(clippedInEnglish, QStringList());
}
