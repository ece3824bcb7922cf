#pragma once
// A status bar panel whose text, when it is too long, loses its middle ("/home/…/demo.par") rather than
// its end, so that both the folder and the file name stay in sight. text() keeps the whole text.
#include <QLabel>

class MiddleElidedPanel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The text as painted now: the whole text, or its ends around "…".
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};
