/*
 * Puts the program's message and file requests on screen as modal Qt dialogs over the active
 * window. Each call builds its box on the stack, blocks in exec until the user answers, and
 * translates the result into the program's own types. The file dialog also converts the filter
 * string on the way in and completes the chosen name on the way out.
 */
#include "platform/ui/qtdialogs.h"

#include "platform/ui/nameonlyicons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace platform {

void QtMessageBoxes::show(const QString& text, const QString& caption, MessageIcon icon)
{
    showDetailed(text, {}, caption, icon);
}

void QtMessageBoxes::showDetailed(const QString& text, const QString& details, const QString& caption, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Error         ? QMessageBox::Critical
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::NoIcon,
                    caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // Qt shows a "Show Details..." button only for a text that is there.
    box.setDetailedText(details);
    box.exec();
}

Answer QtMessageBoxes::ask(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // The program's own words, whatever Qt's translation has.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("platform::QtMessageBoxes", "Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("platform::QtMessageBoxes", "Нет"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("platform::QtMessageBoxes", "Отмена"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and closing the window count as Cancel, which the default branch below returns.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

// Traced example: "Text (*.txt)|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)".
QString QtFileDialogs::qtFilter(const QString& filter)
{
    // Pairs of description and patterns; Qt wants the patterns inside the description's parentheses.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Needing i + 1 in range drops a last description that has no patterns; an empty filter gives
    // an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        const QString description = parts[i];
        // A description's own parenthesis is cut off first, otherwise the entry would carry two
        // pattern lists.
        filters << (description.contains(u'(') ? description.section(u'(', 0, 0).trimmed() : description) +
                       QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

bool QtFileDialogs::execute(FileDialog& dialog)
{
    NameOnlyIconProvider icons; // outlives the dialog, which does not own it
    QFileDialog box(QApplication::activeWindow());
    box.setIconProvider(&icons);
    box.setAcceptMode(dialog.kind == FileDialog::Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog demands an existing file, and saving does not ask before replacing.
    box.setFileMode(QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setNameFilter(qtFilter(dialog.filter));
    if (!dialog.fileName.isEmpty())
        box.selectFile(dialog.fileName);
    // On cancel the caller's dialog.fileName is left as it was.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    // The extension step comes before the path is made absolute, so the stored name is the
    // complete one.
    const QString chosen = withDefaultExtension(box.selectedFiles().first(), dialog.defaultExt);
    dialog.fileName = QFileInfo(chosen).absoluteFilePath();
    return true;
}

} // namespace platform
