// How long a script of 100,000 rows takes to save and to open.
#include "files/scriptfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 100000;

files::OpenedScript bigScript()
{
    files::OpenedScript script;
    script.rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        if (i % 2 == 0)
            script.rows.push_back({commandWord(Command::SetData), QString::number(i % 256), QStringLiteral(" "),
                                   QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Шаг ") + QString::number(i)});
        else
            script.rows.push_back({commandWord(Command::Wait), QStringLiteral("10"), QStringLiteral(" "), QStringLiteral(" "),
                                   QStringLiteral(" "), QStringLiteral(" ")});
    }
    return script;
}

double timedMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.par"));
    const files::OpenedScript script = bigScript();
    const QString picture = QStringLiteral("/home/user/circuit.png");

    std::printf("script file of %d rows\n", kRows);
    for (int round = 1; round <= 3; ++round) {
        QFile::remove(file);
        files::OpenedScript opened;
        const double saveNew = timedMs([&] { files::writeScriptFile(file, script, picture, 0); });
        const double open = timedMs([&] { opened = files::readScriptFile(file); });
        const double saveOver = timedMs([&] { files::writeScriptFile(file, opened, picture, opened.loadedSectionCount); });
        const double fullMb = double(QFileInfo(file).size()) / 1e6;
        files::OpenedScript half;
        half.rows.assign(script.rows.begin(), script.rows.begin() + kRows / 2);
        const double saveHalf = timedMs([&] { files::writeScriptFile(file, half, picture, opened.loadedSectionCount); });
        if (opened.rowCount() != kRows) {
            std::printf("opened %d rows of %d\n", opened.rowCount(), kRows);
            return 1;
        }
        std::printf("round %d: save new %.1f ms, open %.1f ms, save over the opened file %.1f ms, "
                    "save half of it (erasing %d sections) %.1f ms; file of %d rows %.1f MB, of %d rows %.1f MB\n",
                    round, saveNew, open, saveOver, kRows / 2, saveHalf, kRows, fullMb, kRows / 2,
                    double(QFileInfo(file).size()) / 1e6);
    }
    return 0;
}
