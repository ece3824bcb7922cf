// The file dialog's kinds of entries in English.
#include "platform/ui/nameonlyicons.h"
#include "tests/support/widgettexts.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(EnglishFileDialog, NamesAFolderAndAnUnknownEntry)
{
    QTemporaryDir folder;
    // The second path is never created, so its entry does not exist and has no known kind.
    const QFileInfo entries[] = {QFileInfo(folder.path()), QFileInfo(folder.filePath(QStringLiteral("gone")))};
    const platform::NameOnlyIconProvider icons;
    EXPECT_EQ(icons.type(entries[0]), QStringLiteral("Папка"));
    EXPECT_EQ(icons.type(entries[1]), QStringLiteral("Неизвестно"));
    // The same provider object must change its answers, so the language is looked up on each call
    // and not fixed at construction.
    ScopedLanguage english(platform::Language::English);
    EXPECT_EQ(icons.type(entries[0]), QStringLiteral("Folder"));
    EXPECT_EQ(icons.type(entries[1]), QStringLiteral("Unknown"));
}

} // namespace
