/*
 * Edits four generator settings held in MainState: a value byte, a toggle mask and two times in
 * milliseconds. The constructor lays out two rows of eight check boxes and two number fields, and
 * keeps each row in an array with bit 7 first. FormShow copies the state into the widgets and
 * BitBtn1Click copies it back, so edits stay in the widgets until that handler runs. Both
 * directions pass kBitsHighFirst, which has to match the order in which the arrays were filled.
 */
#include "panel/gen.h"

#include "panel/bitboxes.h"
#include "platform/ui/controls.h"
#include "panel/signalpictures.h"
#include "platform/convert.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <vector>

namespace {

// Index 0 is the leftmost column. A heading starts three or four pixels right of its box's edge,
// so the digit stands over the middle of the box.
constexpr std::array<int, 8> kLabelX{75, 103, 132, 159, 187, 215, 243, 271};
constexpr std::array<int, 8> kBoxX{72, 100, 128, 156, 184, 212, 240, 268};

} // namespace

TFormGenConf::TFormGenConf(MainState& state, QWidget* parent) : platform::Form(parent), state_(state)
{
    setObjectName(QStringLiteral("FormGenConf"));
    setWindowTitle(tr("Установки генерации"));
    setClientSize(296, 182);
    placeAt(279, 180);

    GroupBox2 = platform::makeGroupBox("GroupBox2", tr("Данные"), QRect(0, 0, 296, 89), this);
    QLabel** headings[8] = {&Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11};
    QCheckBox** upper[8] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                            &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    QCheckBox** lower[8] = {&CheckBox9,  &CheckBox10, &CheckBox11, &CheckBox12,
                            &CheckBox13, &CheckBox14, &CheckBox15, &CheckBox16};
    // Column 0 is bit 7 and column 7 is bit 0: column 2 gets the heading "5", Label6, CheckBox3
    // and CheckBox11. A box goes into both its named member and its row array, so the two must
    // keep pointing to the same widget.
    for (int column = 0; column < 8; ++column) {
        const QByteArray headingName = "Label" + QByteArray::number(4 + column);
        const QByteArray upperName = "CheckBox" + QByteArray::number(1 + column);
        const QByteArray lowerName = "CheckBox" + QByteArray::number(9 + column);
        *headings[column] =
            platform::makeLabel(headingName.constData(), QString::number(7 - column), kLabelX[column], 24, GroupBox2);
        valueBoxes_[column] = *upper[column] =
            platform::makeCheckBox(upperName.constData(), QString(), QRect(kBoxX[column], 40, 17, 17), GroupBox2);
        toggleBoxes_[column] = *lower[column] =
            platform::makeCheckBox(lowerName.constData(), QString(), QRect(kBoxX[column], 64, 17, 17), GroupBox2);
    }
    Label3 = platform::makeLabel("Label3", QStringLiteral("D0 - D7:"), 8, 40, GroupBox2);
    Label12 = platform::makeLabel("Label12", tr("Вкл/Выкл:"), 8, 64, GroupBox2);

    // The application-wide ratio is the highest among the screens; the two pulse pictures are
    // drawn once, here, and not again for another screen.
    const qreal scale = qGuiApp->devicePixelRatio();
    GroupBox1 = platform::makeGroupBox("GroupBox1", tr("Время"), QRect(0, 89, 296, 56), this);
    Image1 = platform::makeImage("Image1", 32, 26, GroupBox1);
    Image1->setPixmap(pulsePicture(true, scale));
    Edit1 = platform::makeEdit("Edit1", QRect(56, 24, 49, 21), GroupBox1);
    platform::setDigitsOnly(Edit1);
    Label1 = platform::makeLabel("Label1", tr("мсек"), 112, 32, GroupBox1);
    Image2 = platform::makeImage("Image2", 184, 26, GroupBox1);
    Image2->setPixmap(pulsePicture(false, scale));
    Edit2 = platform::makeEdit("Edit2", QRect(208, 24, 49, 21), GroupBox1);
    platform::setDigitsOnly(Edit2);
    Label2 = platform::makeLabel("Label2", tr("мсек"), 264, 32, GroupBox1);

    // The buttons have to exist before the tab list below copies their pointers.
    createButtons(QRect(144, 152, 65, 25), QRect(224, 152, 65, 25));
    // Times first, then the buttons, then the upper row from bit 0 up and the lower row from bit 7 down.
    std::vector<QWidget*> order{Edit1, Edit2, BitBtn1, BitBtn2};
    order.insert(order.end(), valueBoxes_.rbegin(), valueBoxes_.rend());
    order.insert(order.end(), toggleBoxes_.begin(), toggleBoxes_.end());
    platform::setTabChain(order);
}

void TFormGenConf::FormShow()
{
    Edit1->setText(QString::number(state_.genHighMs));
    Edit2->setText(QString::number(state_.genLowMs));
    showBits(valueBoxes_, kBitsHighFirst, state_.genValue);
    showBits(toggleBoxes_, kBitsHighFirst, state_.genToggleMask);
}

void TFormGenConf::BitBtn1Click()
{
    // CheckBox1 is bit 7 and CheckBox8 bit 0, so these two alone give 0x81.
    state_.genValue = bitsOf(valueBoxes_, kBitsHighFirst);
    state_.genToggleMask = bitsOf(toggleBoxes_, kBitsHighFirst);
    // Each field has its own fallback: a bad first time becomes 500 while the second is still read
    // from Edit2.
    state_.genHighMs = platform::StrToIntDef(Edit1->text(), 500);
    state_.genLowMs = platform::StrToIntDef(Edit2->text(), 250);
}
