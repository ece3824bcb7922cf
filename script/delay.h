#pragma once
// "Задержка": the WAIT time for new rows.
#include "platform/ui/form.h"
#include "port/state.h"

class QGroupBox;
class QLabel;
class QLineEdit;

class TFormDelay final : public platform::Form {
    Q_OBJECT
public:
    explicit TFormDelay(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click() override;

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr; // ms, digits only
    QLabel* Label1 = nullptr;

private:
    MainState& state_;
};
