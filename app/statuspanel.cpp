#include "app/statuspanel.h"

#include <QPainter>
#include <QStyle>

QRect MiddleElidedPanel::textArea() const
{
    // The indent a framed label gives its text, half an "x" on each side.
    const int indent = fontMetrics().horizontalAdvance(u'x') / 2;
    return contentsRect().adjusted(indent, 0, -indent, 0);
}

QString MiddleElidedPanel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea().width());
}

void MiddleElidedPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textArea(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}
