#pragma once
// "Шины данных и управления": the data byte and the control lines' levels before and after a send pulse.
// Each control line has a level box (first row), a flip box (second row) and a lamp showing the edge.
#include "panel/databyteform.h"
#include "platform/ui/paintbox.h"

#include <QPixmap>
#include <array>

class TFormSetData : public DataByteForm {
    Q_OBJECT
public:
    explicit TFormSetData(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    // Stores the boxes first, then the data byte; the send bytes follow from the boxes.
    void BitBtn1Click() override;

    // Column handlers, each bound to both boxes of its column: redraw the column's lamp.
    void CheckBox5Click(); // SLCTN IN
    void CheckBox6Click(); // INIT
    void CheckBox7Click(); // AUTO FD
    void CheckBox8Click(); // STROBE

    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr; // "SLCTN IN"
    QLabel* Label2 = nullptr; // "INIT"
    QLabel* Label3 = nullptr; // "AUTO FD"
    QLabel* Label4 = nullptr; // "STROBE"
    QLabel* Label5 = nullptr; // "0 - 1"
    // Level before the pulse: SLCTN IN, INIT, AUTO FD, STROBE.
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    // The line flips at the pulse, same order.
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    // The columns' lamps; each paints its own bitmap (its image) at its top-left corner.
    PaintBox* PaintBox1 = nullptr;
    PaintBox* PaintBox2 = nullptr;
    PaintBox* PaintBox3 = nullptr;
    PaintBox* PaintBox4 = nullptr;

    // Edge images by EdgeImage index: falling, rising, no change.
    std::array<QPixmap, 3> ImageListFront;

private:
    // Column 0..3 in box order: SLCTN IN, INIT, AUTO FD, STROBE.
    void drawColumnLamp(int column);

    std::array<QCheckBox*, 4> startBoxes_{};
    std::array<QCheckBox*, 4> flipBoxes_{};
    std::array<PaintBox*, 4> lamps_{};
    qreal pictureScale_ = 1.0;
};
