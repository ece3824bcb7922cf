#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace platform {

void QtMessageBoxes::show(const QString& text, const QString& caption, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Error         ? QMessageBox::Critical
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::NoIcon,
                    caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString QtFileDialogs::qtFilter(const QString& filter)
{
    // Pairs of description and patterns; Qt wants the patterns inside the description's parentheses.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        const QString description = parts[i];
        filters << (description.contains(u'(') ? description.section(u'(', 0, 0).trimmed() : description) +
                       QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

bool QtFileDialogs::execute(FileDialog& dialog)
{
    QFileDialog box(QApplication::activeWindow());
    box.setAcceptMode(dialog.kind == FileDialog::Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog demands an existing file, and saving does not ask before replacing.
    box.setFileMode(QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setNameFilter(qtFilter(dialog.filter));
    if (!dialog.fileName.isEmpty())
        box.selectFile(dialog.fileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    const QString chosen = withDefaultExtension(box.selectedFiles().first(), dialog.defaultExt);
    dialog.fileName = QFileInfo(chosen).absoluteFilePath();
    return true;
}

} // namespace platform
