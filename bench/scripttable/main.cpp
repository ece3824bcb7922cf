// Time of the editor's row operations on a long script in the real widget: selecting a row, inserting one
// in the middle and deleting one, each with the repaint that follows; then what the editor holds at idle after
// opening a file of a million rows, against the same rows held as six strings each. Prints min/median/max.
#include "bench/timers/percentiles.h"
#include "files/scriptfile.h"
#include "script/scripteditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kRepeats = 100;

class IdleHost final : public EditorHost {
public:
    bool programmingMode() const override { return true; }
    bool runPressed() const override { return false; }
    void setStepEnabled(bool) override {}
    void setStopPressed(bool) override {}
};

std::vector<ScriptRow> waitRows(int count)
{
    std::vector<ScriptRow> rows;
    rows.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i)
        rows.push_back({commandWord(Command::Wait), QString::number(i), kBlankCell, kBlankCell, kBlankCell, "пауза"});
    rows.push_back({kStopWord, kBlankCell, kBlankCell, kBlankCell, kBlankCell, kBlankCell});
    return rows;
}

// Runs prepare untimed, then times work together with the repaint it causes.
void measure(const char* what, const std::function<void(int)>& prepare, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < kRepeats; ++i) {
        prepare(i);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        work();
        QApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%-34s %s ms (min / median / max of %d runs)\n", what, bench::spread(ms, "%.3f").c_str(), kRepeats);
}

// This process's resident memory now, in bytes, after the free memory went back to the system.
double residentBytes()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return double(line.mid(6).trimmed().split(' ').value(0).toLong()) * 1024;
    return 0;
}

// Opens a file of a million rows into the editor, kRuns times: the time to the first repaint and what the
// editor holds then above the one-row script, against the same rows as std::vector<ScriptRow>.
void measureMillionRows(ScriptEditor& editor)
{
    constexpr int kMillion = 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("million.par"));
    {
        files::OpenedScript script;
        script.rows = waitRows(kMillion - 1);
        files::writeScriptFile(path, script, QString());
    }
    editor.ButNewClick();
    QApplication::processEvents();
    const double before = residentBytes();
    std::vector<double> ms;
    std::vector<double> heldPerRow;
    std::vector<double> stringsPerRow;
    for (int run = 0; run < bench::kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        editor.setRows(files::readScriptFile(path).rows);
        editor.selectLastRow();
        QApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        heldPerRow.push_back((residentBytes() - before) / kMillion);
        {
            const double withStrings = residentBytes();
            const std::vector<ScriptRow> strings = editor.rows();
            stringsPerRow.push_back((residentBytes() - withStrings) / kMillion);
        }
        editor.ButNewClick();
        QApplication::processEvents();
    }
    std::printf("%-34s %s ms\n", "open 1,000,000 rows into the list", bench::spread(ms).c_str());
    std::printf("%-34s %s bytes a row (aim <= 200)\n", "held at idle", bench::spread(heldPerRow, "%.0f").c_str());
    std::printf("%-34s %s bytes a row\n", "the rows as six strings each", bench::spread(stringsPerRow, "%.0f").c_str());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    MainState state;
    IdleHost host;
    ScriptEditor editor(state, host);
    editor.resize(353, 600);
    editor.setEnabled(true);
    editor.show();
    editor.setRows(waitRows(kRows));
    editor.selectLastRow();
    QApplication::processEvents();
    std::printf("script of %d rows, list %dx%d offscreen; %s\n", state.rowCount, editor.width(), editor.height(),
                bench::machineLoad().c_str());

    std::mt19937 random(7);
    int target = 0;
    measure(
        "select a row", [&](int) { target = int(random() % unsigned(state.rowCount)); },
        [&] { editor.selectRow(target); });
    measure(
        "insert a row in the middle", [&](int) { editor.selectRow(state.rowCount / 2); },
        [&] { editor.insertSetDataRow(); });
    measure(
        "delete a row in the middle", [&](int) { editor.selectRow(state.rowCount / 2); },
        [&] { editor.ButDeleteClick(); });

    measureMillionRows(editor);
    std::printf("%s\n", bench::machineLoad().c_str());
    return 0;
}
