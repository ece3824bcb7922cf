#pragma once
// A 16 x 16 lamp: shows its picture at (0, 0) and reports clicks.
#include <QPixmap>
#include <QWidget>

class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(const QString& name, QWidget* parent = nullptr);

    // The lamp's own image; the box repaints from it and never reads the port.
    QPixmap image;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
