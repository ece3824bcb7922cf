/*
 * Paints the stored pixmap unscaled and turns a left-button release inside the box into clicked;
 * dragging off before letting go cancels the click.
 */
#include "platform/ui/paintbox.h"

#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setFixedSize(16, 16);
}

void PaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, image);
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
