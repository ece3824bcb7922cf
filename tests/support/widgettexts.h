#pragma once
// Every text a user can read on a widget and its children: captions, labels, titles, tooltips, menu and
// combo box items, table headers and cells, each as "objectName.what: text", in a stable order.
#include "platform/ui/language.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QWidget;

QStringList widgetTexts(const QWidget* root);

// The texts that hold a Cyrillic letter.
QStringList withCyrillic(const QStringList& texts);

// The program's language for the life of a scope; Russian again at its end.
class ScopedLanguage {
public:
    explicit ScopedLanguage(platform::Language language)
    {
        platform::installLanguage(*QCoreApplication::instance(), language);
    }
    ~ScopedLanguage() { platform::installLanguage(*QCoreApplication::instance(), platform::Language::Russian); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};
