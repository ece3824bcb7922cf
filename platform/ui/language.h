#pragma once
// The language the window speaks: its own texts are Russian, the English ones come from a translation.
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace platform {

enum class Language { Russian, English };

// Russian for a Russian or C/POSIX first UI language, English for any other; "ru" or "en" in override wins.
// Any other override is named in warning and left aside.
Language languageFor(const QString& override, const QStringList& uiLanguages, QString* warning = nullptr);

// From KELVO_LPT_LANG and the user's UI languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); a bad
// KELVO_LPT_LANG is said on stderr.
Language chosenLanguage();

// Loads the program's and Qt's own texts for the language into the application; Russian, the source
// language, needs only Qt's. Again with another language, the earlier texts go.
void installLanguage(QCoreApplication& application, Language language);

// The language installed last (Russian before any).
Language installedLanguage();

} // namespace platform
