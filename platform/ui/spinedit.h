#pragma once
// A spin box for a whole number in a range. Any digits may be typed; a number outside the range goes to
// the nearer bound when the box loses the focus or is read, and text that is no number reads as the lowest
// value and shows it.
#include <QSpinBox>

class SpinEdit final : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(const QString& name, int minimum, int maximum, QWidget* parent);

    // The number in the box now, typed text included, brought into the range.
    int readValue();

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
