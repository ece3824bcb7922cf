#pragma once
// Base of the settings dialogs: fixed client size, "OK" default button, "Отменить" cancel button,
// FormShow on every showing, and BitBtn1Click after the OK result is set.
#include <QDialog>
#include <QPushButton>
#include <QRect>
#include <optional>

class QLineEdit;

namespace platform {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Loads every control from the main window's state; runs each time the dialog is shown.
    virtual void FormShow() {}
    // Stores the controls into the main window's state; runs when OK is clicked.
    virtual void BitBtn1Click() {}

    QPushButton* BitBtn1 = nullptr; // "OK"
    QPushButton* BitBtn2 = nullptr; // "Отменить"

protected:
    void setClientSize(int width, int height);
    // Where the dialog opens: centred on the main window, or at its designed place from the main window's
    // top-left corner.
    void placeCentred();
    void placeAt(int left, int top);
    // Makes the two buttons at their places; OK is the default, Отменить the cancel button.
    void createButtons(const QRect& ok, const QRect& cancel);

    void showEvent(QShowEvent* event) override;

private:
    void confirm();
    // Typing replaces the first edit box's text, whichever box had the focus when the dialog was last closed.
    void focusFirstEditBox();
    std::optional<QPoint> designedPlace_;
};

// Moves a dialog to its place before it shows: centred on its owner window, or with designedPlace taken from
// the owner's top-left corner; always whole on the owner's screen where it fits.
void placeOnOwner(QWidget* dialog, std::optional<QPoint> designedPlace);

// A text field that admits only the digits 0-9 (and at most maxLength of them, when given).
void setDigitsOnly(QLineEdit* field, int maxLength = 0);

} // namespace platform
