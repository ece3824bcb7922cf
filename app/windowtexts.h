#pragma once
// The window's own texts in the user's language (the Russian ones are the source), and the status bar's.
#include <QCoreApplication>
#include <QString>

struct WindowTexts {
    Q_DECLARE_TR_FUNCTIONS(WindowTexts)
};

inline QString manualModeText() { return WindowTexts::tr("Режим: Ручной"); }
inline QString programmingModeText() { return WindowTexts::tr("Режим: Программирование"); }
inline QString stoppedText() { return WindowTexts::tr("Статус: Останов"); }
inline QString runningText() { return WindowTexts::tr("Статус: Выполнение"); }
// Panel 2 without a script file.
inline QString newScriptText() { return WindowTexts::tr("Создать"); }
