#pragma once
// A widget's paints and the area they cover, counted from when the watch is made.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <cstdint>

class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    int64_t area = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                area += int64_t(rect.width()) * rect.height();
        }
        return false;
    }
};
