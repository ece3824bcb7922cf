#pragma once
// "Входные сигналы": which input lines end monitoring, and how often they are polled.
#include "platform/ui/form.h"
#include "port/state.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFormStatus : public platform::Form {
    Q_OBJECT
public:
    explicit TFormStatus(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    // A period that does not convert falls back silently to 50 ms.
    void BitBtn1Click() override;

    QGroupBox* GroupBox1 = nullptr; // "Сигналы для мониторинга"
    QCheckBox* CheckBox1 = nullptr; // BUSY, status image bit 4
    QCheckBox* CheckBox2 = nullptr; // ACK, bit 3
    QCheckBox* CheckBox3 = nullptr; // PE, bit 2
    QCheckBox* CheckBox4 = nullptr; // SLCT, bit 1
    QCheckBox* CheckBox5 = nullptr; // ERROR, bit 0
    QGroupBox* GroupBox2 = nullptr; // "Время мониторинга"
    QLineEdit* Edit1 = nullptr;     // monitorPeriodMs
    QLabel* Label1 = nullptr;       // "мсек"

private:
    MainState& state_;
    // BUSY first, so box i stands for status image bit 4 - i.
    std::array<QCheckBox*, 5> lineBoxes_{};
};
