#include "app/statuspanel.h"

#include <QPainter>
#include <QStyle>

void MiddleElidedPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // The indent a framed label gives its text, half an "x" on each side.
    const int indent = fontMetrics().horizontalAdvance(u'x') / 2;
    const QRect area = contentsRect().adjusted(indent, 0, -indent, 0);
    QPainter painter(this);
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()), foregroundRole());
}
