#pragma once
// "Установка управляющих сигналов": the control nibble the panel's control button writes.
#include "platform/ui/form.h"
#include "port/state.h"

#include <array>

class QCheckBox;
class QGroupBox;

class TFormSetControl : public platform::Form {
    Q_OBJECT
public:
    explicit TFormSetControl(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    // A checked box is a 1 bit; bits 4-7 are stored as 0.
    void BitBtn1Click() override;

    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // SLCTN IN, bit 3
    QCheckBox* CheckBox2 = nullptr; // INIT, bit 2
    QCheckBox* CheckBox3 = nullptr; // AUTO FD, bit 1
    QCheckBox* CheckBox4 = nullptr; // STROBE, bit 0

private:
    std::array<QCheckBox*, 4> lineBoxes() const { return {CheckBox1, CheckBox2, CheckBox3, CheckBox4}; }

    MainState& state_;
};
