#pragma once
// "Шина данных": the data byte the panel's set-data button writes, as a number or bit by bit.
#include "panel/databyteform.h"

class TFormOnlySetData : public DataByteForm {
    Q_OBJECT
public:
    explicit TFormOnlySetData(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    // The field is the value; the boxes are not consulted.
    void BitBtn1Click() override;
};
