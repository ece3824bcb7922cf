#pragma once
// "Установки генерации": the generator's data byte, toggle mask and the lengths of its two phases.
#include "platform/ui/form.h"
#include "port/state.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFormGenConf : public platform::Form {
    Q_OBJECT
public:
    explicit TFormGenConf(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    // A time that does not convert falls back silently to 500 or 250 ms.
    void BitBtn1Click() override;

    QGroupBox* GroupBox2 = nullptr; // "Данные"
    QLabel* Label3 = nullptr;       // "D0 - D7:"
    QLabel* Label12 = nullptr;      // "Вкл/Выкл:"
    // Column headings "7" … "0".
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    // genValue, bits 7 … 0.
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    // genToggleMask, bits 7 … 0.
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox16 = nullptr;

    QGroupBox* GroupBox1 = nullptr; // "Время"
    QLabel* Image1 = nullptr;       // positive pulse: the first phase
    QLineEdit* Edit1 = nullptr;     // genHighMs
    QLabel* Label1 = nullptr;       // "мсек"
    QLabel* Image2 = nullptr;       // negative pulse: the second phase
    QLineEdit* Edit2 = nullptr;     // genLowMs
    QLabel* Label2 = nullptr;       // "мсек"

private:
    MainState& state_;
    // Bit 7 first.
    std::array<QCheckBox*, 8> valueBoxes_{};
    std::array<QCheckBox*, 8> toggleBoxes_{};
};
