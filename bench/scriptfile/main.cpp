// Opening big script files: how long our reader takes and how much memory it needs at its peak, against
// QSettings' INI reader on the same files in the same run, and what saving over the opened file costs. Each open runs in a child process of its own, so
// that its peak is its own; an empty child gives the start-up's share, taken off. Runs interleave the readers.
#include "bench/timers/percentiles.h"
#include "files/scriptfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

files::OpenedScript scriptOf(int rows)
{
    files::OpenedScript script;
    for (int i = 0; i < rows; ++i) {
        if (i % 2 == 0)
            script.rows.push_back({commandWord(Command::SetData), QString::number(i % 256), QStringLiteral(" "),
                                   QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Шаг ") + QString::number(i)});
        else
            script.rows.push_back({commandWord(Command::Wait), QStringLiteral("10"), QStringLiteral(" "),
                                   QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});
    }
    return script;
}

// The peak of this process's resident memory since it started its program, in KiB.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The resident size now, in KiB, after giving freed memory back, with the peak set back to it where the
// kernel allows; -1 when it does not.
long residentFromHereKiB()
{
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// In the child: opens the file with the reader (or saves it over itself) and prints the time it took in ns, the
// rows it saw, its peak, and for the save how far the peak grew above the opened script (-1 otherwise).
int openInChild(const std::string& reader, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    long long rows = 0;
    long savedFromKiB = -1;
    if (reader == "ours") {
        rows = files::readScriptFile(path).rowCount();
    } else if (reader == "save") {
        // Opened, then saved over itself unchanged: the update in place, as the window saves.
        files::OpenedScript script = files::readScriptFile(path);
        savedFromKiB = residentFromHereKiB();
        timer.restart();
        files::writeScriptFile(path, script, QString());
        rows = script.rowCount();
    } else if (reader == "qsettings") {
        QSettings settings(path, QSettings::IniFormat);
        rows = settings.childGroups().size();
    }
    const long long ns = timer.nsecsElapsed();
    const long peak = peakResidentKiB();
    std::printf("%lld %lld %ld %ld\n", ns, rows, peak, savedFromKiB < 0 ? -1 : peak - savedFromKiB);
    return 0;
}

const std::map<std::string, const char*> kShown{
    {"ours", "open, ours"}, {"qsettings", "open, QSettings"}, {"save", "save over it, unchanged"}};

struct ChildFigures {
    double ms = 0;
    long long rows = 0;
    long peakKiB = 0;
    long ownGrowthKiB = -1; // the save's, above the opened script
};

ChildFigures runChild(const char* self, const char* reader, const QString& path)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray file = QFile::encodeName(path);
    const char* args[] = {self, "--child", reader, file.constData(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, const_cast<char**>(args), environ) != 0)
        std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[128] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ChildFigures figures;
    long long ns = 0;
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(text, "%lld %lld %ld %ld", &ns, &figures.rows, &figures.peakKiB, &figures.ownGrowthKiB) != 4) {
        std::fprintf(stderr, "the %s child failed on %s\n", reader, file.constData());
        std::exit(1);
    }
    figures.ms = double(ns) / 1e6;
    return figures;
}

struct Measured {
    std::vector<double> ms;
    std::vector<double> bytesPerRow; // peak above the empty child
    std::vector<double> timesFile;   // peak above the empty child over the file's size
    std::vector<double> ownTimesFile; // the save's own growth over the file's size
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return openInChild(argv[2], QString::fromLocal8Bit(argv[3]));

    std::printf("opening script files, %d runs, each open in a child of its own; %s\n", bench::kRuns,
                bench::machineLoad().c_str());
    QTemporaryDir dir;
    struct Case {
        std::string name;
        QString path;
        long long rows;
        double sizeBytes;
        bool everyReader; // QSettings and the save too, not only our reader
    };
    std::vector<Case> cases;
    for (const int rows : {100000, 1000000}) {
        const QString path = dir.filePath(QStringLiteral("rows-%1.par").arg(rows));
        std::vector<double> saveMs;
        for (int run = 0; run < (rows > 100000 ? 1 : bench::kRuns); ++run) {
            QFile::remove(path);
            const files::OpenedScript script = scriptOf(rows);
            QElapsedTimer timer;
            timer.start();
            files::writeScriptFile(path, script, QStringLiteral("/home/user/circuit.png"));
            saveMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("saving %d rows to a new file: %s ms (min / median / max)\n", rows, bench::spread(saveMs).c_str());
        cases.push_back({std::to_string(rows) + " rows", path, rows, double(QFileInfo(path).size()), true});
    }
    // The shape that cost most before: nothing but empty sections, every one of them a row.
    const QString emptySections = dir.filePath(QStringLiteral("empty-sections.par"));
    {
        QFile file(emptySections);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray block = QByteArray("[a]\r\n").repeated(1 << 20);
        for (int i = 0; i < 6; ++i)
            file.write(block);
    }
    cases.push_back({"6 Mi empty [a] sections", emptySections, 6 << 20, double(QFileInfo(emptySections).size()), false});

    std::map<std::string, std::map<std::string, Measured>> figures;
    for (int run = 0; run < bench::kRuns; ++run) {
        for (const Case& c : cases) {
            const ChildFigures empty = runChild(argv[0], "empty", c.path);
            for (const char* reader : {"ours", "qsettings", "save"}) {
                if (!c.everyReader && std::strcmp(reader, "ours") != 0)
                    continue;
                const ChildFigures one = runChild(argv[0], reader, c.path);
                if (std::strcmp(reader, "qsettings") != 0 && one.rows != c.rows) {
                    std::fprintf(stderr, "opened %lld rows of %lld\n", one.rows, c.rows);
                    return 1;
                }
                const double above = double(one.peakKiB - empty.peakKiB) * 1024;
                Measured& m = figures[c.name][reader];
                m.ms.push_back(one.ms);
                m.bytesPerRow.push_back(above / double(c.rows));
                m.timesFile.push_back(above / c.sizeBytes);
                if (one.ownGrowthKiB >= 0)
                    m.ownTimesFile.push_back(double(one.ownGrowthKiB) * 1024 / c.sizeBytes);
            }
        }
    }
    for (const Case& c : cases) {
        std::printf("%s (%.1f MB):\n", c.name.c_str(), c.sizeBytes / 1e6);
        for (const auto& [reader, m] : figures[c.name])
            std::printf("  %-24s %s ms, peak above an empty run %s bytes a row = %s x the file\n",
                        kShown.at(reader), bench::spread(m.ms).c_str(), bench::spread(m.bytesPerRow, "%.0f").c_str(),
                        bench::spread(m.timesFile, "%.2f").c_str());
        if (const auto save = figures[c.name].find("save");
            save != figures[c.name].end() && !save->second.ownTimesFile.empty())
            std::printf("  %-24s %s x the file above the opened script\n", "the save's own peak",
                        bench::spread(save->second.ownTimesFile, "%.2f").c_str());
    }
    std::printf("aims: 1,000,000 rows open in <= 1.5 s with a peak <= 300 bytes a row; any file's peak <= 4x its size;\n"
                "      a save's own peak about 2x the file\n");
    std::printf("%s\n", bench::machineLoad().c_str());
    return 0;
}
