// Time of the editor's row operations on a long script in the real widget: selecting a row, inserting one
// in the middle and deleting one, each with the repaint that follows. Prints median and maximum.
#include "script/scripteditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.3f ms   max %7.3f ms   (%d runs)\n", what, ms[ms.size() / 2], ms.back(), kRepeats);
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
    std::printf("script of %d rows, list %dx%d offscreen\n", state.rowCount, editor.width(), editor.height());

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

    QElapsedTimer timer;
    timer.start();
    editor.setRows(waitRows(100000));
    editor.selectLastRow();
    QApplication::processEvents();
    std::printf("%-34s %7.3f ms\n", "replace with 100,000 rows", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
