#pragma once
// "Триггер": the condition, the mode and the share of the view before a match. Refuses, with the reason, a mask
// of 0 and a pulse width of 0 ms. Shown window-modal with open(), so that nothing waits on it.
#include "diagram/trigger.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace diagram {

class TriggerDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TriggerDialog(QWidget* parent);

    void load(const TriggerSettings& settings);
    // What the controls say; nothing with reason set when they say something that cannot be looked for.
    std::optional<TriggerSettings> settings(QString& reason) const;

    QComboBox* KindBox = nullptr;
    QComboBox* LineBox = nullptr;
    QSpinBox* WidthBox = nullptr;
    QLineEdit* ValueEdit = nullptr;
    QLineEdit* MaskEdit = nullptr;
    QComboBox* ModeBox = nullptr;
    QSpinBox* ShareBox = nullptr;
    QLabel* ReasonLabel = nullptr;

    // OK: accepts only what can be looked for; otherwise shows why and stays open.
    void OkClick();

signals:
    // "Выключить": no trigger any more.
    void switchedOff();

private:
    void showFields();
};

} // namespace diagram
