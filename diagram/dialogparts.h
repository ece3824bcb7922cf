#pragma once
// What the diagram's dialogs have in common: "OK" and "Отменить", the line that says why OK was refused, and
// list items that cannot be chosen and say why.
#include <QString>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QWidget;

namespace diagram {

// "OK" (the default, objectName OkButton, left for the dialog to connect) and "Отменить" (rejects).
QDialogButtonBox* okCancel(QDialog* dialog, QPushButton*& ok);
QLabel* reasonLabel(QWidget* parent);
// An item of box that can be chosen or not; when not, its tooltip says why.
void enableItem(QComboBox* box, int index, bool enabled, const QString& whyNot);

// What the dialogs say alike about the stretch of the recording they take, shown through partText().
inline constexpr const char* kRangeLabel = QT_TRANSLATE_NOOP("diagram::DialogParts", "Что:");
inline constexpr const char* kVisiblePart = QT_TRANSLATE_NOOP("diagram::DialogParts", "Видимая часть");
inline constexpr const char* kBetweenMarkers = QT_TRANSLATE_NOOP("diagram::DialogParts", "Между метками A и B");
inline constexpr const char* kMarkersFirst = QT_TRANSLATE_NOOP("diagram::DialogParts", "Сначала поставьте метки A и B");
QString partText(const char* text);

} // namespace diagram
