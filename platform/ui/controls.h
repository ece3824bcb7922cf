#pragma once
// Small builders for the dialogs' controls: each gets its name as objectName and its designed place.
#include <QRect>
#include <QString>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {

QGroupBox* makeGroupBox(const char* name, const QString& caption, const QRect& place, QWidget* parent);
// A label keeps its natural size at its designed top-left corner.
QLabel* makeLabel(const char* name, const QString& text, int x, int y, QWidget* parent);
QCheckBox* makeCheckBox(const char* name, const QString& caption, const QRect& place, QWidget* parent);
QLineEdit* makeEdit(const char* name, const QRect& place, QWidget* parent);

// A 16 x 16 picture control; its pixmap is set by the caller.
QLabel* makeImage(const char* name, int x, int y, QWidget* parent);

// Tab order through the given controls, first to last.
void setTabChain(const std::vector<QWidget*>& controls);

} // namespace platform
