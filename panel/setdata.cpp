/*
 * Edits the data byte together with a start level and a flip flag for each of four control lines.
 * DataByteForm handles the byte; this class adds a column per line with two boxes and a lamp.
 * Toggling either box runs drawColumnLamp, which picks an edge picture from the pair and paints it
 * into the lamp's own image. FormShow loads everything from MainState, and BitBtn1Click stores it
 * back and has the send bytes derived.
 */
#include "panel/setdata.h"

#include "platform/ui/controls.h"
#include "panel/signalpictures.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

namespace {

DataByteForm::Layout setDataLayout()
{
    return {
        TFormSetData::tr("Значения шины данных (0 - 255)"),
        334,
        49,
        {82, 114, 146, 180, 212, 242, 274, 306},
        {80, 112, 144, 176, 208, 240, 272, 304},
        QRect(184, 160, 65, 25),
        QRect(264, 160, 65, 25),
    };
}

// The control lines' columns of the lower group, in box order.
struct ControlColumn {
    const char* heading;
    const char* headingName;
    int headingX;
    int boxX;
    // The lamp stands 24 pixels left of the flip box, in the same row.
    int lampX;
};
constexpr std::array<ControlColumn, 4> kColumns{{
    {"SLCTN IN", "Label1", 24, 40, 16},
    {"INIT", "Label2", 120, 120, 96},
    {"AUTO FD", "Label3", 192, 208, 184},
    {"STROBE", "Label4", 272, 288, 264},
}};

// A line that flips shows the edge it makes; one that keeps its level shows no change.
int edgeFor(bool start, bool flip)
{
    if (!flip)
        return NoChange;
    // start is the level before the flip, so a checked level box can only lead to a falling edge
    // and a clear one to a rising edge.
    return start ? FallingEdge : RisingEdge;
}

} // namespace

TFormSetData::TFormSetData(MainState& state, QWidget* parent) : DataByteForm(state, setDataLayout(), parent)
{
    setObjectName(QStringLiteral("FormSetData"));
    setWindowTitle(tr("Шины данных и управления"));
    setClientSize(334, 189);
    placeAt(270, 142);

    pictureScale_ = qGuiApp->devicePixelRatio();
    // The position in the list is the EdgeImage value itself, so drawColumnLamp can index it
    // directly. The list is filled before the boxes are connected, because their handlers read it.
    for (int index = 0; index < int(ImageListFront.size()); ++index)
        ImageListFront[index] = edgeImage(index, pictureScale_);

    GroupBox2 = platform::makeGroupBox("GroupBox2", tr("Управляющие сигналы"), QRect(0, 65, 334, 88), this);
    Label5 = platform::makeLabel("Label5", QStringLiteral("0 - 1"), 8, 32, GroupBox2);
    // These tables hold the addresses of the named members, so one loop can fill them and the
    // private column arrays with the same widgets.
    QLabel** headings[4] = {&Label1, &Label2, &Label3, &Label4};
    QCheckBox** starts[4] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
    QCheckBox** flips[4] = {&CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    PaintBox** lamps[4] = {&PaintBox1, &PaintBox2, &PaintBox3, &PaintBox4};
    using ColumnHandler = void (TFormSetData::*)();
    const std::array<ColumnHandler, 4> handlers{&TFormSetData::CheckBox5Click, &TFormSetData::CheckBox6Click,
                                                &TFormSetData::CheckBox7Click, &TFormSetData::CheckBox8Click};
    for (int column = 0; column < 4; ++column) {
        const ControlColumn& design = kColumns[column];
        const QByteArray startName = "CheckBox" + QByteArray::number(1 + column);
        const QByteArray flipName = "CheckBox" + QByteArray::number(5 + column);
        const QString lampName = QStringLiteral("PaintBox%1").arg(1 + column);
        *headings[column] = platform::makeLabel(design.headingName, QString::fromLatin1(design.heading), design.headingX, 16,
                                      GroupBox2);
        startBoxes_[column] = *starts[column] =
            platform::makeCheckBox(startName.constData(), QString(), QRect(design.boxX, 32, 17, 17), GroupBox2);
        flipBoxes_[column] = *flips[column] =
            platform::makeCheckBox(flipName.constData(), QString(), QRect(design.boxX, 56, 17, 17), GroupBox2);
        lamps_[column] = *lamps[column] = new PaintBox(lampName, GroupBox2);
        lamps_[column]->move(design.lampX, 56);
        // drawColumnLamp paints into this pixmap, and a painter cannot start on a null one, so it
        // needs its size here. A new pixmap's contents are undefined until filled.
        lamps_[column]->image = QPixmap(QSize(16, 16) * pictureScale_);
        lamps_[column]->image.setDevicePixelRatio(pictureScale_);
        lamps_[column]->image.fill(Qt::white);
        // The lamp follows either box of its column.
        const ColumnHandler handler = handlers[column];
        // toggled also fires when code changes a box, so the setChecked calls in FormShow redraw
        // lamps too. The handler is captured by value because it is local to this pass of the
        // loop.
        for (QCheckBox* box : {startBoxes_[column], flipBoxes_[column]})
            connect(box, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    }

    // The control boxes follow BitBtn2: first the level row from left to right, then the flip row.
    platform::setTabChain({BitBtn2, CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8});
}

void TFormSetData::FormShow()
{
    for (size_t column = 0; column < 4; ++column) {
        startBoxes_[column]->setChecked(state_.sendStartBoxes[column]);
        flipBoxes_[column]->setChecked(state_.sendFlipBoxes[column]);
    }
    showDataValue();
    // setChecked emits toggled only on a real change. When the stored flags match the boxes, for
    // example all clear on the first showing, no handler runs and the lamps would stay blank
    // without this loop.
    for (int column = 0; column < 4; ++column)
        drawColumnLamp(column);
}

void TFormSetData::BitBtn1Click()
{
    for (size_t column = 0; column < 4; ++column) {
        state_.sendStartBoxes[column] = startBoxes_[column]->isChecked();
        state_.sendFlipBoxes[column] = flipBoxes_[column]->isChecked();
    }
    // A field that does not convert stops here: the boxes are kept, the bytes are not.
    storeDataValue();
    // Has to come after the loop above, since the send bytes follow from the flags stored there.
    deriveSendControl(state_);
}

void TFormSetData::CheckBox5Click() { drawColumnLamp(0); }
void TFormSetData::CheckBox6Click() { drawColumnLamp(1); }
void TFormSetData::CheckBox7Click() { drawColumnLamp(2); }
void TFormSetData::CheckBox8Click() { drawColumnLamp(3); }

void TFormSetData::drawColumnLamp(int column)
{
    PaintBox* lamp = lamps_[column];
    const int edge = edgeFor(startBoxes_[column]->isChecked(), flipBoxes_[column]->isChecked());
    // The edge pictures are transparent around their strokes, so without this fill the previous
    // edge would show through the new one.
    lamp->image.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the repaint uses the image.
    QPainter(&lamp->image).drawPixmap(0, 0, ImageListFront[edge]);
    lamp->repaint();
}
