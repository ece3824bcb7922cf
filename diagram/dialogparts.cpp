/*
 * Builds the pieces the dialogs share, each widget owned by the dialog or parent passed in, and
 * translates their words through partText.
 */
#include "diagram/dialogparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace diagram {

QDialogButtonBox* okCancel(QDialog* dialog, QPushButton*& ok)
{
    auto* buttons = new QDialogButtonBox(dialog);
    // The box owns the button; the caller only gets a pointer to it through the reference.
    ok = buttons->addButton(partText(QT_TRANSLATE_NOOP("diagram::DialogParts", "OK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    buttons->addButton(partText(QT_TRANSLATE_NOOP("diagram::DialogParts", "Отменить")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* reasonLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("ReasonLabel"));
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    label->setWordWrap(true);
    return label;
}

void enableItem(QComboBox* box, int index, bool enabled, const QString& whyNot)
{
    // The cast holds for the QStandardItemModel a QComboBox makes for itself; a box given another
    // kind of model, or an index without an item, would leave a null pointer here.
    QStandardItem* item = qobject_cast<QStandardItemModel*>(box->model())->item(index);
    item->setEnabled(enabled);
    item->setToolTip(enabled ? QString() : whyNot);
}

QString partText(const char* text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing
    // and the text comes back untranslated.
    return QCoreApplication::translate("diagram::DialogParts", text);
}

} // namespace diagram
