/*
 * FormShow() loads the spin box from the shared state and BitBtn1Click() writes it back, so an
 * unconfirmed edit leaves loopCountSetting as it was.
 */
#pragma once
// "Цикл": the pass count of new DO rows.
#include "platform/ui/form.h"
#include "port/state.h"

class QGroupBox;
class SpinEdit;

class TFormLoop final : public platform::Form {
    Q_OBJECT
public:
    explicit TFormLoop(MainState& state, QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtn1Click() override;

    QGroupBox* GroupBox2 = nullptr;
    SpinEdit* CSpinEdit2 = nullptr; // 1..100000

private:
    MainState& state_;
};
