/*
 * Keeps a number field and eight check boxes showing one byte. A toggled box rewrites its bit in
 * Edit1's number, and Shift+Enter in Edit1 sets the boxes from the number; updatingBoxes keeps the
 * second path from setting off the first. showDataValue fills both from state_, and storeDataValue
 * takes the value from Edit1, not from the boxes.
 */
#include "panel/databyteform.h"

#include "panel/bitboxes.h"
#include "platform/ui/controls.h"
#include "platform/convert.h"
#include "platform/ui/application.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using BoxHandler = void (DataByteForm::*)();
// Handlers of CheckBox9 … CheckBox16, bit 7 first.
constexpr std::array<BoxHandler, 8> kBoxHandlers{
    &DataByteForm::CheckBox9Click,  &DataByteForm::CheckBox10Click, &DataByteForm::CheckBox11Click,
    &DataByteForm::CheckBox12Click, &DataByteForm::CheckBox13Click, &DataByteForm::CheckBox14Click,
    &DataByteForm::CheckBox15Click, &DataByteForm::CheckBox16Click,
};

bool isShiftEnter(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so it is masked out; Shift together with Ctrl or
    // Alt does not match.
    return enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

} // namespace

DataByteForm::DataByteForm(MainState& state, const Layout& layout, QWidget* parent)
    : platform::Form(parent), state_(state)
{
    GroupBox1 = platform::makeGroupBox("GroupBox1", layout.caption, QRect(0, 0, layout.width, 65), this);
    Edit1 = platform::makeEdit("Edit1", QRect(16, 34, layout.editWidth, 21), GroupBox1);
    platform::setDigitsOnly(Edit1, 3);
    // Lets eventFilter see a key press before the field handles it.
    Edit1->installEventFilter(this);

    QLabel** labels[8] = {&Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label12, &Label13};
    QCheckBox** boxes[8] = {&CheckBox9,  &CheckBox10, &CheckBox11, &CheckBox12,
                            &CheckBox13, &CheckBox14, &CheckBox15, &CheckBox16};
    for (int column = 0; column < 8; ++column) {
        // Labels, boxes and handlers go by column from the left, bitBoxes_ by bit: column 2 is
        // Label8, CheckBox11 and bit 5.
        const int bit = 7 - column;
        const QByteArray labelName = "Label" + QByteArray::number(6 + column);
        const QByteArray boxName = "CheckBox" + QByteArray::number(9 + column);
        *labels[column] = platform::makeLabel(labelName.constData(), QString::number(bit), layout.labelX[column], 24, GroupBox1);
        QCheckBox* box =
            platform::makeCheckBox(boxName.constData(), QString(), QRect(layout.boxX[column], 40, 17, 17), GroupBox1);
        *boxes[column] = box;
        bitBoxes_[bit] = box;
        // toggled also fires when the dialog sets a box itself; updatingBoxes silences that.
        const BoxHandler handler = kBoxHandlers[column];
        // The handler can throw from StrToInt, and an exception must not pass through Qt's signal
        // delivery.
        connect(box, &QCheckBox::toggled, this, [this, handler] { platform::guarded([&] { (this->*handler)(); }); });
    }

    createButtons(layout.ok, layout.cancel);
    platform::setTabChain({Edit1, CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox15,
                 CheckBox16, BitBtn1, BitBtn2});
}

void DataByteForm::CheckBox9Click() { dataBitClick(7); }
void DataByteForm::CheckBox10Click() { dataBitClick(6); }
void DataByteForm::CheckBox11Click() { dataBitClick(5); }
void DataByteForm::CheckBox12Click() { dataBitClick(4); }
void DataByteForm::CheckBox13Click() { dataBitClick(3); }
void DataByteForm::CheckBox14Click() { dataBitClick(2); }
void DataByteForm::CheckBox15Click() { dataBitClick(1); }
void DataByteForm::CheckBox16Click() { dataBitClick(0); }

// Works from the number in Edit1, not from the other boxes, so digits typed but not yet shown in
// the boxes keep their bits. With 5 in the field, ticking bit 1 gives 7. Text that is no number
// throws before the field is changed.
void DataByteForm::dataBitClick(int bit)
{
    if (updatingBoxes)
        return;
    // Folded, not clamped: 300 becomes 44.
    uint8_t n = static_cast<uint8_t>(platform::StrToInt(Edit1->text()));
    const auto mask = static_cast<uint8_t>(1u << bit);
    if (bitBoxes_[bit]->isChecked())
        n |= mask;
    else
        n &= static_cast<uint8_t>(~mask);
    Edit1->setText(QString::number(n));
}

void DataByteForm::Edit1KeyPress()
{
    // Clamped first, so that the boxes match the field: 300 becomes 255 and ticks all eight.
    clampFieldTo255();
    setBoxesFromNumber(platform::StrToInt(Edit1->text()));
}

bool DataByteForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress && isShiftEnter(static_cast<QKeyEvent*>(event))) {
        // Swallowed: the field never sees the carriage return.
        platform::guarded([this] { Edit1KeyPress(); });
        return true;
    }
    return platform::Form::eventFilter(watched, event);
}

void DataByteForm::setBoxesFromNumber(int32_t n)
{
    // A text just put into Edit1 is painted before the boxes change.
    QCoreApplication::processEvents();
    // Each box that changes fires toggled, which would write a half-updated number into Edit1. The
    // flag is set after processEvents, so a click delivered there still counts as the user's.
    updatingBoxes = true;
    showBits(bitBoxes_, kBitsLowFirst, static_cast<uint8_t>(n));
    updatingBoxes = false;
}

void DataByteForm::showDataValue()
{
    // The field comes first, because setBoxesFromNumber lets it paint before the boxes change.
    Edit1->setText(QString::number(state_.dataValue));
    setBoxesFromNumber(state_.dataValue);
}

void DataByteForm::storeDataValue()
{
    // Without the clamp the cast would fold 300 to 44; with it 255 is stored. A failed conversion
    // throws here and leaves dataValue as it was.
    clampFieldTo255();
    state_.dataValue = static_cast<uint8_t>(platform::StrToInt(Edit1->text()));
}

void DataByteForm::clampFieldTo255()
{
    if (platform::StrToInt(Edit1->text()) > 255)
        Edit1->setText(QStringLiteral("255"));
}
