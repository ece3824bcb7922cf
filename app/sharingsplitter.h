#pragma once
// The splitter between the script group and the panel column: laid out as designed, and when the window
// grows or shrinks (maximised, say) both sides share the change, so the script list and its comments widen
// as much as the command column.
#include <QSplitter>

class SharingSplitter final : public QSplitter {
public:
    explicit SharingSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {}

protected:
    void resizeEvent(QResizeEvent* event) override;
};
