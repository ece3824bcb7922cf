// The diagram in English: the window and every dialog it opens with no Russian left, in the analyser's words,
// and times, rates and sizes in English units.
#include "diagram/decodedialog.h"
#include "diagram/timeformat.h"
#include "diagram/triggerdialog.h"
#include "tests/diagram/diagramfixture.h"
#include "tests/support/files.h"
#include "tests/support/widgettexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace {

using diagram::DecodeDialog;
using diagram::ExportDialog;
using diagram::TriggerDialog;

constexpr int64_t kUs = 1000;

// The base fixture has already built and shown its own window by the time this class sets the
// language, so a second window over the same recorder and sampler is the one tested. Port writes
// reach both through the shared recorder, but advanceMs() still refreshes only the fixture's
// window.
class English : public DiagramTest {
protected:
    English()
    {
        shown.resize(900, 560);
        shown.show();
        QApplication::processEvents();
        view = shown.view; // the fixture's pointer and mouse act on the English window
    }

    // A failed expectation here does not stop the test, so a null pointer can come back; callers
    // that walk the dialog check for it first.
    template <typename Dialog>
    Dialog* open(QToolButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        auto* dialog = shown.findChild<Dialog*>();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    // The decode dialog opens only where sigrok-cli is found: a stand-in on PATH that is never run.
    DecodeDialog* openDecode()
    {
        // Mode 0500 matters: the lookup accepts only an executable file, and an empty one is
        // enough to be found.
        put(dir.filePath(QStringLiteral("sigrok-cli")), {}, 0500);
        const QByteArray path = qgetenv("PATH");
        // PATH holds this directory alone, so the result is the same whether or not the machine
        // has a sigrok-cli. It is put back straight after the click.
        qputenv("PATH", dir.path().toUtf8());
        auto* dialog = open<DecodeDialog>(shown.DecodeButton);
        qputenv("PATH", path);
        return dialog;
    }
    // Works only for a box on QComboBox's default item model and an index within it; with another
    // model the cast gives null.
    static QString itemToolTip(QComboBox* box, int index)
    {
        return qobject_cast<QStandardItemModel*>(box->model())->item(index)->toolTip();
    }
    QString readout() const { return shown.ReadoutLabel->text(); }

    QTemporaryDir dir;
    // Must stay declared before shown: members are built in this order and destroyed in reverse,
    // so English is in force for the window's whole life.
    ScopedLanguage english{platform::Language::English};
    diagram::DiagramWindow shown{recorder, sampler}; // built in English
};

TEST_F(English, TheWindowAndEveryDialogItOpensShowNoRussian)
{
    // The first write only sets the starting level; the fall at 50 ms is the single event. With
    // the second 50 ms this gives the "Events: 1" and "100 ms" expected of the export dialog
    // below. At 1 µs that is 100,000 samples, and 0.3 MB works out at three bytes each.
    out(DataPort, 1);
    advanceMs(50);
    out(DataPort, 0);
    advanceMs(50);
    // A braced list is evaluated from left to right, so the dialogs open in this order, and none
    // is closed before the texts are read.
    const std::vector<std::pair<const char*, const QWidget*>> roots{
        {"window", &shown},
        {"trigger", open<TriggerDialog>(shown.TriggerButton)},
        {"decode", openDecode()},
        {"export", open<ExportDialog>(shown.ExportButton)},
    };
    QStringList all;
    for (const auto& [name, root] : roots) {
        ASSERT_NE(root, nullptr) << name;
        const QStringList texts = widgetTexts(root);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the captions left in Russian.
        EXPECT_EQ(withCyrillic(texts), QStringList()) << name;
        all += texts;
    }
    // The check above would also pass if no text had been gathered at all; these entries prove
    // that the walk reached the window and each dialog. They are sought in the pooled list, so an
    // entry does not tell which root it came from.
    for (const char* caption : {
             "DiagramWindow.windowTitle: Timing diagram",
             "FollowButton.text: Follow",
             "FitButton.text: Fit",
             "PauseButton.text: Pause recording",
             "SampleBox.text: Poll inputs",
             "ZeroBox.item: Time since run start",
             "TriggerButton.text: Trigger…",
             "NextEventButton.toolTip: Next trigger event (F3)",
             "DecodeButton.text: Decode…",
             "DecodeCancelButton.text: Cancel",
             "ExportButton.text: Export…",
             "ReadoutLabel.text: Click sets marker A, right-click sets marker B",
             "TriggerDialog.windowTitle: Trigger",
             "KindBox.item: Rising edge (0 → 1)",
             "KindBox.item: Falling edge (1 → 0)",
             "KindBox.item: Pulse longer than",
             ".text: Pulse width:",
             ".text: Pre-trigger:",
             "OffButton.text: Turn off",
             "CancelButton.text: Cancel",
             "DecodeDialog.windowTitle: Decode",
             ".text: Decoder:",
             "RangeBox.item: Between markers A and B",
             "ExportDialog.windowTitle: Export",
             "FormatBox.item: sigrok session (*.sr)",
             "TickBox.item: 1 µs",
             "InfoLabel.text: Events: 1 (line changes: 1), length: 100 ms. A viewer that expands the file into samples "
             "will need about 0.3 MB.",
         })
        EXPECT_TRUE(all.contains(QString::fromUtf8(caption))) << caption;
}

// The longer English captions get the room they need: no label or button is narrower than its text.
TEST_F(English, NoCaptionIsCut)
{
    const std::vector<std::pair<const char*, const QWidget*>> roots{
        {"window", &shown},
        {"trigger", open<TriggerDialog>(shown.TriggerButton)},
        {"decode", openDecode()},
        {"export", open<ExportDialog>(shown.ExportButton)},
    };
    // Lets pending layout work finish, so that the widths read below are final.
    QApplication::processEvents();
    for (const auto& [name, root] : roots) {
        ASSERT_NE(root, nullptr) << name;
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            // Word-wrapped labels may rightly be narrower than their hint, and the readout is left
            // out as well. Hidden widgets are skipped below because their width need not have been
            // laid out.
            const bool caption = (label && !label->wordWrap() && widget != shown.ReadoutLabel) ||
                                 qobject_cast<const QAbstractButton*>(widget);
            if (caption && widget->isVisible()) {
                EXPECT_GE(widget->width(), widget->sizeHint().width())
                    << name << ": " << widgetTexts(widget).join(u' ').toStdString();
            }
        }
    }
}

// What the walk over captions does not read: the units beside numbers, and why an item cannot be chosen.
TEST_F(English, UnitsOfFieldsAndReasonsOfItemsAreEnglish)
{
    auto* trigger = open<TriggerDialog>(shown.TriggerButton);
    // The boxes of both dialogs are read after reject(), so a dialog has to outlive its closing.
    trigger->reject();
    DecodeDialog* decode = openDecode();
    decode->reject();
    const std::vector<std::pair<const QSpinBox*, const char*>> suffixes{
        {shown.SamplePeriod, " ms"}, {trigger->WidthBox, " ms"}, {trigger->ShareBox, "%"}, {decode->BaudBox, " baud"}};
    for (const auto& [box, suffix] : suffixes)
        EXPECT_EQ(box->suffix(), QString::fromUtf8(suffix)) << box->objectName().toStdString();

    // No marker has been set in this test, so the item for the stretch between markers carries its
    // reason.
    EXPECT_EQ(itemToolTip(decode->RangeBox, 1), QStringLiteral("Set markers A and B first"));
    const QTemporaryDir nowhere; // no sigrok-cli in it
    const QByteArray path = qgetenv("PATH");
    // Covers both clicks: the export dialog has to find sigrok-cli missing to explain its sigrok
    // format, and the decode button has to answer with a message instead of a dialog.
    qputenv("PATH", nowhere.path().toUtf8());
    ExportDialog* dialog = open<ExportDialog>(shown.ExportButton);
    QTest::mouseClick(shown.DecodeButton, Qt::LeftButton);
    qputenv("PATH", path);
    EXPECT_EQ(itemToolTip(dialog->RangeBox, 1), QStringLiteral("Set markers A and B first"));
    EXPECT_EQ(itemToolTip(dialog->FormatBox, 1), QStringLiteral("Needs sigrok-cli (package sigrok-cli)"));
    EXPECT_EQ(dialog->OkButton->toolTip(), QStringLiteral("Nothing was recorded in the selected part"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Decoding needs sigrok-cli (package sigrok-cli)."));
}

TEST_F(English, RefusalsSayWhyInEnglish)
{
    advanceMs(100);
    TriggerDialog* trigger = open<TriggerDialog>(shown.TriggerButton);
    // Each case breaks one rule only: the zero width comes with a valid mask, and the zero mask
    // with a kind that ignores the width.
    struct Refused {
        diagram::TriggerCondition::Kind kind;
        const char* mask;
        const char* reason;
    };
    for (const Refused& refused : {Refused{diagram::TriggerCondition::Kind::PulseShorter, "FF", "Pulse width is 0 ms: set at least 1 ms."},
                                   Refused{diagram::TriggerCondition::Kind::DataEquals, "00",
                                           "Mask 00 selects no data line: the condition would always hold."}}) {
        // The kind's number serves as the item's index, so KindBox must list its items in the
        // order of the enum.
        trigger->KindBox->setCurrentIndex(int(refused.kind));
        trigger->WidthBox->setValue(0);
        trigger->MaskEdit->setText(QString::fromLatin1(refused.mask));
        trigger->OkClick();
        EXPECT_EQ(trigger->ReasonLabel->text(), QString::fromUtf8(refused.reason));
    }
    trigger->reject();

    DecodeDialog* decode = openDecode();
    decode->DecoderBox->setCurrentIndex(decode->DecoderBox->findText(QStringLiteral("spi")));
    decode->OkClick();
    EXPECT_EQ(decode->ReasonLabel->text(), QStringLiteral("Channel clk of decoder spi is not assigned to any line."));
}

TEST_F(English, ExportWarnsOfAViewerNeedingOverAGigabyte)
{
    out(DataPort, 1);
    // 60 s at 1 ns is 60 billion samples; at three bytes each that makes the 180.0 GB expected,
    // well over the warning's 1 GB.
    advanceMs(60'000);
    ExportDialog* dialog = open<ExportDialog>(shown.ExportButton);
    dialog->TickBox->setCurrentIndex(dialog->TickBox->findText(QStringLiteral("1 ns")));
    EXPECT_EQ(dialog->InfoLabel->text(),
              QStringLiteral("Events: 0 (line changes: 0), length: 60 s. A viewer that expands the file into samples "
                             "will need about 180.0 GB.\nWarning: more than 1 GB — choose a coarser time step or a "
                             "smaller part of the recording."));
}

TEST_F(English, ReadoutWritesTimesRatesAndDutyInEnglish)
{
    showFrom(0, 20 * kUs);
    view->setMarker(0, 1'500 * kUs);
    EXPECT_EQ(readout(), QStringLiteral("A: 1.5 ms"));

    // D0 high for 250 µs of every millisecond from 10 ms on.
    out(DataPort, 0);
    advanceMs(10);
    for (int i = 0; i < 20; ++i) {
        out(DataPort, 1);
        // The virtual clock ticks in whole milliseconds, so the fall 250 µs later needs this
        // offset. It returns to zero before the next rise, which therefore lands exactly on a
        // millisecond: rises at 10, 11, … 29 ms.
        extraNs = 250 * kUs;
        out(DataPort, 0);
        extraNs = 0;
        clock.advance(1);
    }
    // Rises at 12 to 21 ms count and the one at 22 ms, on marker B, does not: 10 edges. High time
    // is 10 × 250 µs = 2.5 ms of 10 ms, hence 25.0%.
    view->setMarker(0, 12 * kMs);
    view->setMarker(1, 22 * kMs);
    // 100 µs after the rise at 12 ms is still inside the 250 µs pulse, and rowY(0) puts the cursor
    // on D0, so the readout describes that pulse.
    mouse(QEvent::MouseMove, view->xOfTime(12 * kMs + 100 * kUs), Qt::NoButton, Qt::NoButton, rowY(0));
    EXPECT_EQ(readout(), QStringLiteral("Cursor: 12.1 ms    Pulse 1: 250 µs, period 1 ms (1.000 kHz)\n"
                                        "A: 12 ms    B: 22 ms    B − A: 10 ms    1/(B − A): 100.0 Hz\n"
                                        "D0: rising edges 10, high 2.5 ms, low 7.5 ms, duty cycle 25.0%"));
}

struct Unit {
    int64_t ns;
    const char* time;
    const char* frequency; // of ns as a period
};

class EnglishUnits : public ::testing::TestWithParam<Unit> {};

TEST_P(EnglishUnits, AreTheSiSymbols)
{
    // This suite does not use the English fixture, so it sets the language itself.
    ScopedLanguage english(platform::Language::English);
    EXPECT_EQ(diagram::formatTime(GetParam().ns).toStdString(), GetParam().time);
    EXPECT_EQ(diagram::formatFrequency(GetParam().ns).toStdString(), GetParam().frequency);
}

// One case for each time unit from ns to s, with the reciprocal as frequency: 1 / 12.5 µs = 80
// kHz. Cases are named by index because test names may not contain spaces or "µ".
INSTANTIATE_TEST_SUITE_P(Diagram, EnglishUnits,
                         ::testing::Values(Unit{750, "750 ns", "1.333 MHz"}, Unit{12'500, "12.5 µs", "80.00 kHz"},
                                           Unit{1'500'000, "1.5 ms", "666.7 Hz"},
                                           Unit{1'250'000'000, "1.25 s", "0.800 Hz"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
