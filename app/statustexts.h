#pragma once
// The texts of the status bar's mode and run panels.
#include <QString>

inline const QString kManualModeText = QStringLiteral("Режим: Ручной");
inline const QString kProgrammingModeText = QStringLiteral("Режим: Программирование");
inline const QString kStoppedText = QStringLiteral("Статус: Останов");
inline const QString kRunningText = QStringLiteral("Статус: Выполнение");
