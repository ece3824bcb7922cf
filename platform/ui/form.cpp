/*
 * A fixed-size modal dialog base that places itself against its owner, runs FormShow when shown
 * and BitBtn1Click when confirmed. Both run inside guarded, so an error in them is reported and
 * the dialog carries on. Call placeCentred or placeAt before showing, since showEvent is what
 * reads designedPlace_.
 */
#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/font.h"

#include <QAbstractSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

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
    designedPlace_.reset();
}

void Form::placeAt(int left, int top)
{
    designedPlace_ = QPoint(left, top);
}

void Form::createButtons(const QRect& ok, const QRect& cancel)
{
    BitBtn1 = new QPushButton(tr("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(ok);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(tr("Отменить"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(cancel);
    // Otherwise this button would become the default while it has the focus, and Enter would press
    // it instead of OK.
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
    // Spontaneous events come from the window system, such as a restore after minimising; they
    // must not move the dialog or run FormShow again.
    if (event->spontaneous())
        return;
    placeOnOwner(this, designedPlace_);
    guarded([this] { FormShow(); });
    // Comes after FormShow, so that whatever it enables or fills in counts for the focus and the
    // selection.
    focusFirstEditBox();
}

void Form::focusFirstEditBox()
{
    QWidget* firstStop = nullptr;
    // The focus chain is a ring through the whole window, so coming back to the dialog ends the
    // walk.
    for (QWidget* control = nextInFocusChain(); control != this; control = control->nextInFocusChain()) {
        if (!isAncestorOf(control) || !control->isEnabled() || !control->isVisibleTo(this) ||
            !(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(control); box && !box->isReadOnly()) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            return;
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
            spin->setFocus(Qt::TabFocusReason);
            spin->selectAll();
            return;
        }
        // Only a fallback: the walk goes on, because an edit box further along wins.
        if (!firstStop)
            firstStop = control;
    }
    // A dialog without edit boxes starts on the first stop of its tab order.
    if (firstStop)
        firstStop->setFocus(Qt::TabFocusReason);
}

void placeOnOwner(QWidget* dialog, std::optional<QPoint> designedPlace)
{
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Without an owner the screen area stands in, and a designed place then counts from its
    // top-left corner.
    const QRect ownerFrame = owner ? owner->frameGeometry() : area;
    const QSize size = dialog->frameGeometry().size();
    QPoint place = designedPlace ? ownerFrame.topLeft() + *designedPlace
                                 : ownerFrame.center() - QPoint(size.width() / 2, size.height() / 2);
    if (area.isValid()) {
        // On an area from 0 to 1919 a dialog 400 wide may start at 0 to 1520. One 2000 wide would
        // give an upper bound of -80; max lifts it to 0, which keeps clamp's bounds in order and
        // the left edge visible.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    dialog->move(place);
}

void setDigitsOnly(QLineEdit* field, int maxLength)
{
    // The pattern also accepts an empty field, so code that reads the text must expect no digits.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
    if (maxLength > 0)
        field->setMaxLength(maxLength);
}

} // namespace platform
