// Every text the window and the dialogs it opens show: in Russian exactly the texts kept beside this test, in
// English no Cyrillic letter anywhere.
#include "tests/app/windowfixture.h"
#include "tests/support/files.h"
#include "tests/support/widgettexts.h"

#include "app/about.h"
#include "app/diagram.h"
#include "app/portdialog.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "script/compare.h"
#include "script/delay.h"
#include "script/goto.h"
#include "script/loop.h"

#include <QDir>

namespace {

// Collects the texts of the main window in both modes, of its dialogs, of the port dialog and of
// the diagram into one list, and checks that list once per language. everyText walks the window in
// a fixed order and puts a heading before each part, so the Russian result can be compared with a
// kept file as a whole. The English test builds a new window and searches the same list for
// Cyrillic. The port list here is tab-separated, and its busy port makes the dialog show a reason
// and a remedy too.
const char* const kPorts = "hw\tparport0\t0x378\tok\n"
                           "hw\tparport1\t0xD010\tparallel port parport1 is busy: the printer driver lp holds it\t"
                           "unload the printer driver (sudo modprobe -r lp) or stop the printing service\n";

} // namespace

class WindowTexts : public WindowTest {
protected:
    // The window's texts in both modes, then those of every dialog and window it opens, each under its name.
    QStringList everyText()
    {
        form->show();
        QStringList texts = section("manual", form.get());
        form->Program1->trigger();
        texts += section("programming", form.get());
        form->Hand1->trigger();
        // Naming the element type turns each form's pointer into a QWidget*. The order of this
        // list is the order of the sections in the kept file, so moving an entry changes the
        // expected text.
        for (QWidget* dialog : std::initializer_list<QWidget*>{form->FormStatus, form->FormGenConf, form->FormSetControl,
                                                               form->FormDelay, form->FormGoto, form->FormOnlySetData,
                                                               form->FormSetData, form->FormCompare, form->FormLoop,
                                                               form->FormAbout}) {
            dialog->show();
            texts += section(dialog->objectName(), dialog);
            dialog->hide();
        }
        PortDialog ports(form.get());
        ports.FormShow(kPorts, {QStringLiteral("hw"), QStringLiteral("parport0")});
        texts += section("port dialog", &ports);
        form->Diagram1->trigger();
        texts += section("diagram", form->timingDiagram().window());
        // Temporary folders differ from run to run.
        return texts.replaceInStrings(controlFolder.path(), QStringLiteral("<folder>"));
    }

    static QStringList section(const QString& name, QWidget* root)
    {
        // The name "manual" gives the line "== manual", followed by the texts found under root.
        return QStringList{QStringLiteral("== %1").arg(name)} + widgetTexts(root);
    }
};

TEST_F(WindowTexts, RussianTextsAreTheKeptOnes)
{
    const QString kept = QString::fromUtf8(contentOf(QStringLiteral(KEPT_TEXTS)));
    // join puts newlines just between texts; the last one is added because the kept file ends with
    // a newline.
    const QString shown = everyText().join(u'\n') + u'\n';
    // Written on a mismatch alone, so that the two files can be compared.
    if (shown != kept)
        put(QDir::current().filePath(QStringLiteral("texts_ru.shown")), shown.toUtf8());
    EXPECT_EQ(shown, kept) << "what is shown now is in " << qPrintable(QDir::current().filePath("texts_ru.shown"));
}

TEST_F(WindowTexts, EnglishShowsNoCyrillicLetter)
{
    // The language is set before the window is built, since SetUp has already made one in the
    // default language. It stays set to the end of the test, so the dialogs built inside everyText
    // get it too.
    const ScopedLanguage english(platform::Language::English);
    form = makeWindow(noProcesses);
    const QStringList cyrillic = withCyrillic(everyText());
    EXPECT_TRUE(cyrillic.isEmpty()) << qPrintable(cyrillic.join(u'\n'));
}
