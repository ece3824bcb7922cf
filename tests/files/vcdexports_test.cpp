// Exports of a recording's stretch: the events in the file are those in the range, at times from its start, at
// the timescale asked for; CSV rows of the same changes, as Python's csv module reads them.
#include "files/vcdwriter.h"
#include "port/portlines.h"
#include "port/portrecorder.h"
#include "port/registers.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/vcdchanges.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int64_t kMs = 1'000'000;

// D0 toggles every 10 ms for a second; nSTROBE pulses low from 300 to 350 ms.
class Exports : public ::testing::Test {
protected:
    Exports()
    {
        for (int ms = 0; ms <= 1000; ms += 10) {
            nowNs = ms * kMs;
            recording.portAccessed(DataPort, uint8_t(ms / 10 % 2), true);
            if (ms == 0 || ms == 350)
                recording.portAccessed(ControlPort, 0x00, true);
            if (ms == 300)
                recording.portAccessed(ControlPort, 0x01, true);
        }
    }
    QString read(const QString& name) const { return textOf(dir.filePath(name)); }

    int64_t nowNs = 0;
    PortRecorder recording{[this] { return nowNs; }, 4096};
    QTemporaryDir dir;
    QString error;
};

// Every wire is x at first, then takes its level at the start, both at time 0.
int64_t changesAfterTheStart(const VcdContent& vcd)
{
    int64_t changes = 0;
    for (const auto& [name, list] : vcd.changes)
        changes += std::count_if(list.begin(), list.end(), [](const VcdChange& c) { return c.us > 0; });
    return changes;
}

TEST_F(Exports, ARangeHoldsItsOwnEventsAtTimesFromItsStart)
{
    const files::ExportRange range{205 * kMs, 555 * kMs};
    ASSERT_TRUE(files::exportVcd(recording, range, 1000, dir.filePath(QStringLiteral("r.vcd")), error)) << error.toStdString();
    const VcdContent vcd = readVcd(read(QStringLiteral("r.vcd")));
    // D0 changes at 210 ... 550 ms: 35 of them; nSTROBE falls at 300 and rises at 350.
    EXPECT_EQ(files::changesIn(recording, range), 37u);
    EXPECT_EQ(changesAfterTheStart(vcd), 37);
    const auto& d0 = vcd.changes.at(QStringLiteral("D0"));
    ASSERT_GE(d0.size(), 3u);
    EXPECT_EQ(d0[1], (VcdChange{0, '0'})); // the level at 205 ms, from 200 ms
    EXPECT_EQ(d0[2], (VcdChange{5000, '1'}));
    EXPECT_EQ(d0.back(), (VcdChange{345000, '1'}));
    EXPECT_EQ(vcd.changes.at(QStringLiteral("nSTROBE")),
              (std::vector<VcdChange>{{0, 'x'}, {0, '1'}, {95000, '0'}, {145000, '1'}}));
    EXPECT_EQ(vcd.lastTime, 350000); // the range's end
}

struct Scale {
    int64_t ns;
    const char* header;
    int64_t d0SecondChange;
};

class Timescales : public Exports, public ::testing::WithParamInterface<Scale> {};

TEST_P(Timescales, StampTheChangesInTicksOfTheTimescale)
{
    ASSERT_TRUE(files::exportVcd(recording, {0, 30 * kMs}, GetParam().ns, dir.filePath(QStringLiteral("t.vcd")), error));
    const QString text = read(QStringLiteral("t.vcd"));
    EXPECT_TRUE(text.contains(QString::fromLatin1(GetParam().header))) << text.left(80).toStdString();
    const VcdContent vcd = readVcd(text);
    EXPECT_EQ(vcd.changes.at(QStringLiteral("D0")).at(2).us, GetParam().d0SecondChange); // 10 ms, after x and 0
}

INSTANTIATE_TEST_SUITE_P(Files, Timescales,
                         ::testing::Values(Scale{1, "$timescale 1 ns $end", 10'000'000},
                                           Scale{1000, "$timescale 1 us $end", 10'000},
                                           Scale{1'000'000, "$timescale 1 ms $end", 10},
                                           Scale{100, "$timescale 100 ns $end", 100'000}),
                         [](const auto& info) { return "ns" + std::to_string(info.param.ns); });

TEST_F(Exports, CsvHasARowPerKnownLineAtTheStartThenOnePerChange)
{
    ASSERT_TRUE(files::exportCsv(recording, {295 * kMs, 355 * kMs}, dir.filePath(QStringLiteral("c.csv")), error));
    const QStringList rows = read(QStringLiteral("c.csv")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 13);
    EXPECT_EQ(rows[0], QStringLiteral("time_s,line,level"));
    EXPECT_EQ(rows[1], QStringLiteral("0.000000000,D0,1")); // from 290 ms
    EXPECT_EQ(rows[13], QStringLiteral("0.005000000,D0,0")); // 300 ms
    EXPECT_TRUE(rows.contains(QStringLiteral("0.005000000,nSTROBE,0")));
    EXPECT_TRUE(rows.contains(QStringLiteral("0.055000000,nSTROBE,1")));
    EXPECT_EQ(uint64_t(rows.size() - 1 - 12), files::changesIn(recording, {295 * kMs, 355 * kMs}));
}

TEST_F(Exports, CsvReadsBackWithPythonsCsvModule)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString path = dir.filePath(QStringLiteral("all.csv"));
    ASSERT_TRUE(files::exportCsv(recording, files::wholeRecording(recording), path, error));
    const ProgramText read = asText(runProgram({python.toStdString(),
                                                {"-c", "import csv,sys\n"
                                                       "rows = list(csv.DictReader(open(sys.argv[1])))\n"
                                                       "d0 = [r for r in rows if r['line'] == 'D0']\n"
                                                       "print(len(rows), len(d0), d0[-1]['time_s'], d0[-1]['level'])",
                                                 path.toStdString()},
                                                {},
                                                {},
                                                30000}));
    // 12 known lines at the start (the status never read), 100 D0 changes and 2 of nSTROBE.
    EXPECT_EQ(read.out.trimmed(), QStringLiteral("114 101 1.000000000 0"));
}

TEST_F(Exports, AFileThatCannotBeWrittenIsReportedForEveryFormat)
{
    EXPECT_FALSE(files::exportCsv(recording, {0, kMs}, QStringLiteral("/nonexistent/folder/x.csv"), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(files::exportBytes("abc", QStringLiteral("/nonexistent/folder/x.sr"), error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
