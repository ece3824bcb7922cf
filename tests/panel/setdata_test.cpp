// The send dialog's control lines: level and flip boxes, their edge lamps, and the two send bytes.
#include "dialogprobe.h"
#include "platform/ui/paintbox.h"
#include "panel/setdata.h"
#include "panel/signalpictures.h"
#include "tests/support/answering.h"

#include <QImage>
#include <QPainter>

#include <array>

namespace {

// Columns in box order; the level box is CheckBox1..4, the flip box CheckBox5..8, the lamp PaintBox1..4.
enum Column { SlctnIn, Init, AutoFd, Strobe };

class SendDialog : public ::testing::Test {
protected:
    // The body runs after the members exist, so the dialog is built first and the two send bytes
    // are derived from the starting boxes afterwards. Tests that expect 1 and 0 without a
    // successful OK rely on this call.
    SendDialog() { deriveSendControl(state); }

    // Which ImageListFront entry the column's lamp shows on its white ground; -1 when none.
    int shownEdge(int column)
    {
        const auto* lamp = control<PaintBox>(dialog, QStringLiteral("PaintBox%1").arg(column + 1));
        // Both sides are converted to the same format because QImage equality also depends on the
        // format, not just on the visible pixels.
        const QImage shown = lamp->image.toImage().convertToFormat(QImage::Format_ARGB32);
        // The lamp is identified by redrawing each candidate at the lamp's own size and pixel
        // ratio on white and comparing whole images. The first match wins, so the answer means
        // something only while the three pictures differ, which TheEdgeImagesAreToldApart checks.
        for (int index = 0; index < 3; ++index) {
            QPixmap expected(lamp->image.size());
            expected.setDevicePixelRatio(lamp->image.devicePixelRatio());
            expected.fill(Qt::white);
            // The temporary painter is destroyed at the end of this statement, so painting has
            // finished before the pixmap is read back.
            QPainter(&expected).drawPixmap(0, 0, dialog.ImageListFront[index]);
            if (expected.toImage().convertToFormat(QImage::Format_ARGB32) == shown)
                return index;
        }
        return -1;
    }
    std::array<int, 4> shownEdges() { return {shownEdge(0), shownEdge(1), shownEdge(2), shownEdge(3)}; }

    // The dialog works on this object, so it must be declared before the dialog: it is then
    // constructed earlier and destroyed later. Tests change it directly and expect the next
    // FormShow to pick the change up.
    MainState state;
    RecordingMessageBoxes messages;
    TFormSetData dialog{state};
};

TEST_F(SendDialog, TheEdgeImagesAreToldApart)
{
    const QImage falling = dialog.ImageListFront[FallingEdge].toImage();
    const QImage rising = dialog.ImageListFront[RisingEdge].toImage();
    const QImage none = dialog.ImageListFront[NoChange].toImage();
    EXPECT_NE(falling, rising);
    EXPECT_NE(falling, none);
    EXPECT_NE(rising, none);
    EXPECT_EQ(dialog.ImageListFront[FallingEdge].deviceIndependentSize(), QSizeF(16, 16));
    EXPECT_EQ(falling.pixelColor(0, 0).alpha(), 0) << "transparent background";
}

TEST_F(SendDialog, StartsWithAFallingStrobeAndSendsOneThenZero)
{
    dialog.FormShow();
    // Boxes 4 and 8 are the Strobe column's level and flip: the line starts at 1 and is flipped to
    // 0, hence the falling edge and the bytes 1 and 0.
    EXPECT_EQ(checkedBoxes(dialog, 1, 8), (std::vector<int>{4, 8}));
    EXPECT_EQ(shownEdges(), (std::array<int, 4>{NoChange, NoChange, NoChange, FallingEdge}));
    clickOk(dialog);
    EXPECT_EQ(state.sendControlBefore, 1);
    EXPECT_EQ(state.sendControlAfter, 0);
}

// The columns weigh 8, 4, 2 and 1 from SlctnIn to Strobe. The byte before is the sum of the
// checked levels, and the byte after is that value with the flipped bits inverted. For "Mixed",
// levels 1 and 3 give 8 + 2 = 10, flips 6 and 7 give 4 + 2 = 6, and 10 xor 6 is 12.
struct LineCase {
    const char* name;
    std::vector<int> checked; // among CheckBox1..8
    uint8_t before;
    uint8_t after;
    std::array<int, 4> edges;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

// The parameter comes in through WithParamInterface because SendDialog already derives from Test;
// TestWithParam would add a second Test base.
class SendLines : public SendDialog, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SendLines, TheLampsFollowTheBoxesAndOkDerivesBothBytes)
{
    const LineCase& c = GetParam();
    dialog.FormShow();
    checkOnly(dialog, 1, 8, c.checked);
    // Checked before OK is clicked, so the lamps have to follow the boxes themselves and not the
    // stored bytes.
    EXPECT_EQ(shownEdges(), c.edges);

    clickOk(dialog);
    EXPECT_EQ(state.sendControlBefore, c.before);
    EXPECT_EQ(state.sendControlAfter, c.after);

    // The boxes are remembered for the next showing, lamps included.
    TFormSetData again(state);
    // A second dialog on the same state proves that the boxes are kept in the state and not only
    // in the widgets of the first dialog.
    again.FormShow();
    EXPECT_EQ(checkedBoxes(again, 1, 8), c.checked);
    dialog.FormShow();
    EXPECT_EQ(shownEdges(), c.edges);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SendLines,
    ::testing::Values(LineCase{"InitLevelOnly", {2}, 4, 4, {NoChange, NoChange, NoChange, NoChange}},
                      LineCase{"SlctnInFlipOnly", {5}, 0, 8, {RisingEdge, NoChange, NoChange, NoChange}},
                      LineCase{"Nothing", {}, 0, 0, {NoChange, NoChange, NoChange, NoChange}},
                      LineCase{"AllFall", {1, 2, 3, 4, 5, 6, 7, 8}, 15, 0,
                               {FallingEdge, FallingEdge, FallingEdge, FallingEdge}},
                      LineCase{"Mixed", {1, 3, 6, 7}, 10, 12, {NoChange, RisingEdge, FallingEdge, NoChange}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendDialog, ShowingRedrawsTheLampsFromTheRememberedBoxes)
{
    // Start levels and flips are given in column order: SlctnIn is low and flipped, so it rises;
    // Init is high and flipped, so it falls; the other two do not flip.
    state.sendStartBoxes = {false, true, false, false};
    state.sendFlipBoxes = {true, true, false, false};
    dialog.FormShow();
    EXPECT_EQ(shownEdges(), (std::array<int, 4>{RisingEdge, FallingEdge, NoChange, NoChange}));
}

TEST_F(SendDialog, AFailedOkKeepsTheBoxesButNotTheBytes)
{
    state.dataValue = 9;
    dialog.FormShow();
    checkOnly(dialog, 1, 8, {5});
    // An empty number field makes OK fail after the boxes have been stored but before the data
    // value and the control bytes change.
    dialog.Edit1->clear();
    clickOk(dialog);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "'' is not a valid integer value");
    EXPECT_EQ(state.sendStartBoxes, (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(state.sendFlipBoxes, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(state.dataValue, 9);
    // Still the bytes derived in the fixture's constructor; a successful OK with only box 5
    // checked would have given 0 and 8.
    EXPECT_EQ(state.sendControlBefore, 1);
    EXPECT_EQ(state.sendControlAfter, 0);
}

TEST_F(SendDialog, CancelKeepsBoxesAndBytes)
{
    dialog.show();
    checkOnly(dialog, 1, 8, {1, 2});
    clickCancel(dialog);
    EXPECT_EQ(state.sendStartBoxes, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(state.sendControlBefore, 1);
    // Showing the dialog again loads the boxes from the state, which discards the cancelled clicks
    // on 1 and 2.
    dialog.FormShow();
    EXPECT_EQ(checkedBoxes(dialog, 1, 8), (std::vector<int>{4, 8}));
}

TEST_F(SendDialog, TabGoesThroughTheDataThenTheButtonsThenTheControlLines)
{
    // The 19 stops are the number field, eight data boxes, two buttons and eight control boxes.
    EXPECT_EQ(tabStops(dialog, "Edit1", 19),
              (std::vector<QString>{"Edit1", "CheckBox9", "CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13",
                                    "CheckBox14", "CheckBox15", "CheckBox16", "BitBtn1", "BitBtn2", "CheckBox1",
                                    "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
                                    "CheckBox8"}));
}

} // namespace
