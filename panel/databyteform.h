#pragma once
// What the two data dialogs share: the data byte as a number in Edit1 and as eight bit boxes, bit 7 at the
// left, each kept in step with the other while the user edits.
#include "platform/ui/form.h"
#include "port/state.h"

#include <QRect>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class DataByteForm : public platform::Form {
    Q_OBJECT
public:
    // The data group's design; x places run from bit 7 to bit 0.
    struct Layout {
        QString caption;
        int width;
        int editWidth;
        std::array<int, 8> labelX;
        std::array<int, 8> boxX;
        QRect ok;
        QRect cancel;
    };

    DataByteForm(MainState& state, const Layout& layout, QWidget* parent);

    // Data-bit box handlers: fold the number to 8 bits and put this box's bit into it.
    void CheckBox9Click();
    void CheckBox10Click();
    void CheckBox11Click();
    void CheckBox12Click();
    void CheckBox13Click();
    void CheckBox14Click();
    void CheckBox15Click();
    void CheckBox16Click();
    // A carriage return in the field (Shift+Enter; a plain Enter belongs to OK): clamp, then set the boxes.
    void Edit1KeyPress();

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    // Column headings "7" … "0".
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    // Bits 7 … 0.
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox16 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void setBoxesFromNumber(int32_t n);
    // Edit1 := dataValue, and the boxes follow it.
    void showDataValue();
    // dataValue := the number in Edit1, clamped to 255 in the field first; throws when it does not convert.
    void storeDataValue();

    MainState& state_;
    // True while the dialog itself sets the boxes, so their handlers stay quiet.
    bool updatingBoxes = false;

private:
    void dataBitClick(int bit);
    void clampFieldTo255();
    // Boxes by bit, bit 0 first.
    std::array<QCheckBox*, 8> bitBoxes_{};
};
