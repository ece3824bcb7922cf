// The manual-mode dialogs and the lamps in English: no Russian word left, the key captions in English, and
// no caption cut short by the dialogs' fixed sizes.
#include "dialogprobe.h"
#include "englishdialogs.h"
#include "panel/control.h"
#include "panel/gen.h"
#include "panel/lamps.h"
#include "panel/onlysetdata.h"
#include "panel/setdata.h"
#include "panel/status.h"
#include "tests/support/casenames.h"
#include "tests/support/widgettexts.h"

namespace {

// Each parameter brings its own dialog factory and captions, so the fixture needs no members.
class EnglishPanelDialog : public ::testing::TestWithParam<EnglishDialog> {};

TEST_P(EnglishPanelDialog, ShowsOnlyEnglishCaptionsThatFit)
{
    // The shared check builds the dialog in Russian first, so that only captions cut short in
    // English alone count as failures.
    expectEnglishDialog(GetParam());
}

// Each caption must equal a whole entry of the dialog's text list, with object name, property and
// text, so renaming a control breaks a case as surely as rewording it. The lists hold selected
// captions; the search for Cyrillic covers the rest of the listed texts.
INSTANTIATE_TEST_SUITE_P(
    Table, EnglishPanelDialog,
    ::testing::Values(
        EnglishDialog{"DataBus", maker<TFormOnlySetData>(),
                      {"FormOnlySetData.windowTitle: Data bus", "GroupBox1.title: Value to set (0 - 255)",
                       "BitBtn1.text: OK", "BitBtn2.text: Cancel"}},
        EnglishDialog{"SendData", maker<TFormSetData>(),
                      {"FormSetData.windowTitle: Send data", "GroupBox1.title: Data bus value (0 - 255)",
                       "GroupBox2.title: Control lines", "Label1.text: SLCTN IN", "BitBtn2.text: Cancel"}},
        EnglishDialog{"ControlLines", maker<TFormSetControl>(),
                      {"FormSetControl.windowTitle: Control lines", "GroupBox1.title: Outputs",
                       "CheckBox4.text: STROBE", "BitBtn2.text: Cancel"}},
        EnglishDialog{"InputMonitor", maker<TFormStatus>(),
                      {"FormStatus.windowTitle: Input monitor", "GroupBox1.title: Lines to monitor",
                       "GroupBox2.title: Polling period", "Label1.text: ms", "BitBtn2.text: Cancel"}},
        EnglishDialog{"Generator", maker<TFormGenConf>(),
                      {"FormGenConf.windowTitle: Square-wave generator", "GroupBox2.title: Data",
                       "Label12.text: Toggle:", "GroupBox1.title: Time", "Label1.text: ms", "Label2.text: ms",
                       "BitBtn2.text: Cancel"}}),
    PrintedName());

TEST(EnglishLamps, NameEachDataBitAndKeepTheLineNames)
{
    // The language is switched before the lamps are built, since they are not told of a change
    // afterwards here.
    ScopedLanguage english(platform::Language::English);
    MainState state;
    QWidget window;
    window.setObjectName(QStringLiteral("Preview"));
    IndicatorPanels lamps(state, &window);
    const QStringList texts = widgetTexts(&window);
    // Compared with an empty list instead of tested for emptiness, so a failure prints the words
    // that are still Russian.
    EXPECT_EQ(withCyrillic(texts), QStringList());
    // The data lamps count upwards, from PaintBox1 for bit 0 to PaintBox8 for bit 7, the reverse
    // of the bit boxes in the data dialogs.
    for (const char* hint : {"PaintBox1.toolTip: Bit 0", "PaintBox8.toolTip: Bit 7", "PaintBox9.toolTip: -STROBE",
                             "PaintBox18.toolTip: BUSY"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(hint))) << hint;
}

// Sets no language and so relies on Russian being the one in force. A test that left English
// switched on would break it.
TEST(RussianLamps, KeepTheirHints)
{
    MainState state;
    QWidget window;
    IndicatorPanels lamps(state, &window);
    // The index is the bit number, and the Russian hint puts the number first: "7 bit", not "Bit
    // 7".
    EXPECT_EQ(lamps.dataLamps[7]->toolTip(), QStringLiteral("7 bit"));
    EXPECT_EQ(lamps.statusLamps[4]->toolTip(), QStringLiteral("BUSY"));
}

} // namespace
