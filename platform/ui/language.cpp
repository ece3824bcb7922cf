/*
 * Picks Russian or English from an override and the user's UI languages, then swaps the
 * application's translators to match. languageFor decides from its arguments alone; chosenLanguage
 * feeds it the environment and prints its warning. installLanguage puts the choice into effect and
 * updates the two variables below, which installedLanguage reads back.
 */
#include "platform/ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace platform {

namespace {

Language installed = Language::Russian;
QObject* installedTexts = nullptr; // owns the translators in use; deleting one uninstalls it

// Both separators count, so "ru-RU" and "ru_RU" match, while a longer code such as "rus" does not.
bool speaksRussian(const QString& uiLanguage)
{
    return uiLanguage == u"C" || uiLanguage == u"POSIX" || uiLanguage == u"ru" || uiLanguage.startsWith(u"ru-") ||
           uiLanguage.startsWith(u"ru_");
}

bool addTexts(QCoreApplication& application, const QString& name, const QString& folder)
{
    // The parent owns the translator even when loading fails, so installedTexts must be set before
    // this runs.
    auto* texts = new QTranslator(installedTexts);
    return texts->load(name, folder) && application.installTranslator(texts);
}

} // namespace

Language languageFor(const QString& override, const QStringList& uiLanguages, QString* warning)
{
    if (override == u"ru")
        return Language::Russian;
    if (override == u"en")
        return Language::English;
    // The match is case-sensitive: "RU" lands here and the locale decides. An empty override is no
    // error.
    if (!override.isEmpty() && warning)
        *warning = QStringLiteral("KELVO_LPT_LANG=%1 is neither ru nor en; the language follows the locale").arg(override);
    // Only the first language counts: "de" before "ru" gives English.
    if (uiLanguages.isEmpty() || speaksRussian(uiLanguages.first()))
        return Language::Russian;
    return Language::English;
}

Language chosenLanguage()
{
    QString warning;
    const Language language = languageFor(qEnvironmentVariable("KELVO_LPT_LANG"), QLocale::system().uiLanguages(),
                                          &warning);
    if (!warning.isEmpty())
        std::fprintf(stderr, "kelvo-lpt: %s\n", qPrintable(warning));
    return language;
}

void installLanguage(QCoreApplication& application, Language language)
{
    delete installedTexts;
    installedTexts = new QObject(&application);
    if (language == Language::English)
    {
        if (!addTexts(application, QStringLiteral("kelvo-lpt_en"), QStringLiteral(":/i18n")))
            std::fprintf(stderr, "kelvo-lpt: the English texts are missing from the program; it speaks Russian\n");
    } else
        // Without Qt's translation installed its dialogs stay in English and nothing else changes.
        addTexts(application, QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installed = language;
}

Language installedLanguage()
{
    return installed;
}

} // namespace platform
