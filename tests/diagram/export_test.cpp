// "Экспорт…" from the window: the ranges it offers, what it says about them, and the files read back by the
// viewers' own tools.
#include "diagram/timeformat.h"
#include "tests/diagram/diagramfixture.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/vcdchanges.h"

#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using diagram::ExportDialog;

// Drives the window's export dialog over a recording made with a stepped clock, and checks both
// what the dialog says and what the written file holds. A test records first, often with
// toggles(), then opens the dialog and may let exportTo() make the choices, press OK and name a
// file in the temporary directory. That file, or what an outside tool prints after reading it,
// goes through readVcd(), and its D0 changes are held against figures worked out apart from the
// recorder, such as those of toggled().
class Export : public DiagramTest {
protected:
    // D0 toggles every 10 ms over the first second.
    void toggles()
    {
        for (int ms = 0; ms <= 1000; ms += 10) {
            // ms is a moment, not a step, so the clock moves by what is left to reach it; it must
            // not be past 0 on entry. D0 is high at odd tens: 10 ms gives 1, 20 ms gives 0.
            advanceMs(ms - clock.nowMs());
            out(DataPort, uint8_t(ms / 10 % 2));
        }
        // Gives the last level, written at 1000 ms, some length before the recording ends.
        advanceMs(10);
    }
    // D0's levels as toggles() made them, in microseconds.
    static std::vector<VcdChange> toggled()
    {
        std::vector<VcdChange> changes;
        for (int ms = 0; ms <= 1000; ms += 10)
            changes.push_back({ms * 1000, char('0' + ms / 10 % 2)});
        return changes;
    }
    // Drops entries at the unknown level 'x', since toggled() lists only 0 and 1.
    static std::vector<VcdChange> known(const std::vector<VcdChange>& changes)
    {
        std::vector<VcdChange> levels;
        std::copy_if(changes.begin(), changes.end(), std::back_inserter(levels), [](const VcdChange& c) { return c.level != 'x'; });
        return levels;
    }
    // QComboBox has no call for whether one entry is enabled, so the entry is taken from the
    // model; the cast gives null for a model of another class.
    static QStandardItem* item(QComboBox* box, int index)
    {
        return qobject_cast<QStandardItemModel*>(box->model())->item(index);
    }
    // Picks the range, the format and the tick in the open dialog, presses OK and answers the file dialog.
    QString exportTo(ExportDialog* dialog, int range, int format, int tick, const QString& name)
    {
        dialog->RangeBox->setCurrentIndex(range);
        // The format goes before the tick, whose index reads by format: 1 is 1 µs for VCD, 3 is 1
        // MHz for a session.
        dialog->FormatBox->setCurrentIndex(format);
        dialog->TickBox->setCurrentIndex(tick);
        // Must be set before the click, which runs the export and its file dialog before it
        // returns.
        dialogs.answers = {dir.filePath(name)};
        QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
        // A message box here means the export complained; its text goes into the failure report.
        EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
        return dir.filePath(name);
    }
    static QString readText(const QString& path) { return textOf(path); }
    static QString run(const QString& program, const QStringList& args)
    {
        const ProgramText ran = asText(runProgram({program.toStdString(), argumentsOf(args), {}, {}, 60000}));
        EXPECT_EQ(ran.exitCode, 0) << ran.err.toStdString();
        return ran.out;
    }

    QTemporaryDir dir;
};

TEST_F(Export, BetweenMarkersNeedsBothAndTakesThemInOrder)
{
    toggles();
    ExportDialog* dialog = openExport();
    EXPECT_FALSE(item(dialog->RangeBox, 1)->isEnabled());
    EXPECT_TRUE(item(dialog->RangeBox, 1)->toolTip().contains(QStringLiteral("метки A и B")));
    dialog->reject();

    // The changes strictly between 205 and 555 ms are those at 210, 220 … 550 ms: 35 of them over
    // 350 ms.
    view->setMarker(0, 555 * kMs);
    view->setMarker(1, 205 * kMs); // B before A
    dialog = openExport();
    ASSERT_TRUE(item(dialog->RangeBox, 1)->isEnabled());
    dialog->RangeBox->setCurrentIndex(1);
    EXPECT_TRUE(dialog->InfoLabel->text().startsWith(QStringLiteral("Событий: 35 (изменений линий: 35), длительность: 350 мс.")))
        << dialog->InfoLabel->text().toStdString();
    const VcdContent vcd = readVcd(readText(exportTo(dialog, 1, 0, 1, QStringLiteral("ab.vcd"))));
    const auto& d0 = vcd.changes.at(QStringLiteral("D0"));
    // Times count from the earlier marker, B. D0 fell at 200 ms, so the range starts low; the rise
    // at 210 ms lands at 5000 µs and the one at 550 ms at 345000 µs.
    EXPECT_EQ(d0[1], (VcdChange{0, '0'}));
    EXPECT_EQ(d0[2], (VcdChange{5000, '1'}));
    EXPECT_EQ(d0.back(), (VcdChange{345000, '1'}));
    // The file runs on to the later marker, 5 ms after its last change.
    EXPECT_EQ(vcd.lastTime, 350000);
}

// The visible part: the file holds the level at the view's left edge, then exactly the changes in view, at times
// from that edge, and ends at the right edge.
TEST_F(Export, TheVisiblePartHoldsTheChangesInViewAtTimesFromItsLeftEdge)
{
    toggles();
    // The left edge falls between the changes at 300 and 310 ms, so the file has to open with a
    // level set before the view.
    showFrom(303, 500'000);
    const int64_t fromNs = view->startNs();
    const int64_t toNs = view->endNs();
    ASSERT_NE(toNs % (10 * kMs), 0); // no change on the edge itself
    std::vector<VcdChange> expected{{0, '0'}}; // D0 fell at 300 ms
    for (const VcdChange& change : toggled())
        if (change.us * 1000 > fromNs && change.us * 1000 < toNs)
            expected.push_back({change.us - fromNs / 1000, change.level});
    // Guards against a view so narrow that the comparison would prove little.
    ASSERT_GT(expected.size(), 10u);

    ExportDialog* dialog = openExport();
    dialog->RangeBox->setCurrentIndex(2);
    // The opening level is no event, hence the minus one. D0 alone changes, so events and line
    // changes are the same number.
    const QString events = QStringLiteral("Событий: %1 (изменений линий: %1), длительность: %2.")
                               .arg(expected.size() - 1)
                               .arg(diagram::formatTime(toNs - fromNs));
    EXPECT_TRUE(dialog->InfoLabel->text().startsWith(events)) << dialog->InfoLabel->text().toStdString();
    const VcdContent vcd = readVcd(readText(exportTo(dialog, 2, 0, 1, QStringLiteral("visible.vcd")))); // 1 µs
    EXPECT_EQ(known(vcd.changes.at(QStringLiteral("D0"))), expected);
    EXPECT_EQ(vcd.lastTime, (toNs - fromNs) / 1000);
}

TEST_F(Export, AnEmptyRangeCannotBeExportedAndSaysWhy)
{
    advanceMs(5000);
    showFrom(0, 1e6);
    ExportDialog* dialog = openExport();
    dialog->RangeBox->setCurrentIndex(2); // the visible part: nothing recorded in it
    EXPECT_FALSE(dialog->OkButton->isEnabled());
    EXPECT_FALSE(dialog->OkButton->toolTip().isEmpty());
    // One write is enough to make the whole recording exportable.
    out(DataPort, 1);
    advanceMs(10);
    dialog = openExport();
    dialog->RangeBox->setCurrentIndex(0);
    EXPECT_TRUE(dialog->OkButton->isEnabled());
}

TEST_F(Export, SaysWhatASampleBasedViewerNeedsAndWarnsOverAGigabyte)
{
    out(DataPort, 1);
    advanceMs(60'000);
    ExportDialog* dialog = openExport();
    // 60 s at 1 µs is 60,000,000 samples, times 3 bytes 180 MB, below the warning. At 1 ns there
    // are a thousand times as many: 180 GB, and the warning appears.
    dialog->TickBox->setCurrentIndex(1); // 1 µs: a minute of samples, three bytes each
    EXPECT_TRUE(dialog->InfoLabel->text().contains(QStringLiteral("около 180 МБ"))) << dialog->InfoLabel->text().toStdString();
    EXPECT_FALSE(dialog->InfoLabel->text().contains(QStringLiteral("Внимание")));
    dialog->TickBox->setCurrentIndex(0); // 1 ns
    EXPECT_TRUE(dialog->InfoLabel->text().contains(QStringLiteral("около 180.0 ГБ")));
    EXPECT_TRUE(dialog->InfoLabel->text().contains(QStringLiteral("Внимание")));
}

TEST_F(Export, WithoutSigrokCliTheSessionFormatIsOffAndNamesThePackage)
{
    const QByteArray path = qgetenv("PATH");
    // The temporary directory holds no programs, so the search for sigrok-cli fails while the
    // dialog is being opened. PATH is put back at once, as it belongs to the whole process and
    // later tests look for tools in it.
    qputenv("PATH", dir.path().toUtf8());
    ExportDialog* dialog = openExport();
    qputenv("PATH", path);
    EXPECT_FALSE(item(dialog->FormatBox, 1)->isEnabled());
    EXPECT_TRUE(item(dialog->FormatBox, 1)->toolTip().contains(QStringLiteral("sigrok-cli")));
}

// What the file says, as "<us> <level>" per D0 change, against what was recorded.
TEST_F(Export, ASigrokSessionReadsBackWithEveryEdge)
{
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/test.sh installs it)";
    toggles();
    // At 1 MHz a sample is 1 µs, so an edge at 10 ms falls exactly on sample 10,000 and the times
    // compare with toggled() unrounded.
    const QString session = exportTo(openExport(), 0, 1, 3, QStringLiteral("all.sr")); // 1 MHz
    const VcdContent back = readVcd(run(sigrok, {QStringLiteral("-i"), session, QStringLiteral("-O"), QStringLiteral("vcd")}));
    const auto& d0 = back.changes.at(QStringLiteral("D0"));
    // sigrok writes only changes: the first sample's level, then every edge, at 1 µs a sample.
    EXPECT_EQ(known(d0), toggled());
}

TEST_F(Export, SigrokReadsTheVcdWithEveryEdge)
{
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/test.sh installs it)";
    toggles();
    const QString vcd = exportTo(openExport(), 0, 0, 1, QStringLiteral("all.vcd")); // 1 µs
    // The input format is named outright, and the result is compared with the recorded pattern
    // rather than with the exported file.
    const VcdContent back = readVcd(run(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                                                 QStringLiteral("-O"), QStringLiteral("vcd")}));
    EXPECT_EQ(known(back.changes.at(QStringLiteral("D0"))), toggled());
}

TEST_F(Export, GtkwaveConvertsTheVcdAtOneNanosecondWithEveryEdge)
{
    const QString toFst = QStandardPaths::findExecutable(QStringLiteral("vcd2fst"));
    const QString toVcd = QStandardPaths::findExecutable(QStringLiteral("fst2vcd"));
    if (toFst.isEmpty() || toVcd.isEmpty())
        GTEST_SKIP() << "vcd2fst is not installed (Debian package gtkwave; scripts/test.sh installs it)";
    toggles();
    const QString vcd = exportTo(openExport(), 0, 0, 0, QStringLiteral("all.vcd")); // 1 ns
    const QString fst = dir.filePath(QStringLiteral("all.fst"));
    // vcd2fst writes its result to the named file, while fst2vcd below prints to standard output,
    // which run() returns.
    run(toFst, {vcd, fst});
    const VcdContent mine = readVcd(readText(vcd));
    const VcdContent back = readVcd(run(toVcd, {fst}));
    // Both sides are VCD at the same tick, so unknown levels are compared too, without known().
    EXPECT_EQ(back.changes.at(QStringLiteral("D0")), mine.changes.at(QStringLiteral("D0")));
    // Ties the pair to the recording, as two equally wrong files would also match. Times are in
    // the file's own ticks: 1000 ms is 1,000,000,000 at 1 ns.
    EXPECT_EQ(back.changes.at(QStringLiteral("D0")).back(), (VcdChange{1'000'000'000, '0'}));
}

} // namespace
