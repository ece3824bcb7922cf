#pragma once
// "Если": the comparison, the status mask and the action of new IF rows.
#include "platform/ui/form.h"
#include "port/state.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class RadioGroup;

class TFormCompare final : public platform::Form {
    Q_OBJECT
public:
    explicit TFormCompare(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click() override;
    void RadioGroup2Click();

    RadioGroup* RadioGroup1 = nullptr; // "=", "!="
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // BUSY, bit 4
    QCheckBox* CheckBox2 = nullptr; // ACK, bit 3
    QCheckBox* CheckBox3 = nullptr; // PE, bit 2
    QCheckBox* CheckBox4 = nullptr; // SLCT, bit 1
    QCheckBox* CheckBox5 = nullptr; // ERROR, bit 0
    RadioGroup* RadioGroup2 = nullptr; // "STOP", "GOTO"
    QLineEdit* Edit1 = nullptr;        // GOTO target, at most three digits

private:
    // The boxes with the status-image bit each stands for.
    std::array<std::pair<QCheckBox*, uint8_t>, 5> maskBoxes() const;

    MainState& state_;
};
