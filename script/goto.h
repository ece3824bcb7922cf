#pragma once
// "Переход": the GOTO target for new rows.
#include "platform/ui/form.h"
#include "port/state.h"

class QGroupBox;
class QLineEdit;

class TFormGoto final : public platform::Form {
    Q_OBJECT
public:
    explicit TFormGoto(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click() override;

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr; // target row number, digits only

private:
    MainState& state_;
};
