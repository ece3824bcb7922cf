#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/font.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>

namespace platform {

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(designedFont());
}

void Form::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void Form::placeCentred()
{
    centred_ = true;
}

void Form::placeAt(int left, int top)
{
    centred_ = false;
    designedPlace_ = QPoint(left, top);
}

void Form::createButtons(const QRect& ok, const QRect& cancel)
{
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(ok);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отменить"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(cancel);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &Form::confirm);
    // Escape and the close box reject as well: nothing is stored.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Form::confirm()
{
    // The result is set first, so the dialog closes even when storing fails half-way.
    setResult(QDialog::Accepted);
    guarded([this] { BitBtn1Click(); });
    accept();
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (centred_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        move(designedPlace_);
    }
    guarded([this] { FormShow(); });
}

void setDigitsOnly(QLineEdit* field, int maxLength)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
    if (maxLength > 0)
        field->setMaxLength(maxLength);
}

} // namespace platform
