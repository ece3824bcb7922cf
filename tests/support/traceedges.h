#pragma once
// The edges a trace of lptrun shows, wire by wire, and the check that a VCD file holds the same levels.
#include "tests/support/vcdchanges.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

// The wires of a VCD file of the port, in the order the file declares them.
inline const QStringList kVcdWires{"D0",    "D1",    "D2",      "D3",     "D4",   "D5", "D6", "D7",  "nSTROBE",
                                   "nAUTOFD", "nINIT", "nSLCTIN", "nERROR", "SLCT", "PE", "nACK", "BUSY"};

// The wires' changes as the trace lines "<ms> out|in 0x37N 0xVV" tell them, in microseconds.
inline std::map<QString, std::vector<VcdChange>> changesOfTrace(const QString& trace)
{
    std::map<QString, std::vector<VcdChange>> changes;
    auto set = [&](const QString& wire, int64_t us, bool high) {
        auto& list = changes[wire];
        const char level = high ? '1' : '0';
        if (list.empty() || list.back().level != level)
            list.push_back({us, level});
    };
    for (const QString& line : trace.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        const int64_t us = f[0].toLongLong() * 1000;
        const int address = f[2].toInt(nullptr, 16);
        const int value = f[3].toInt(nullptr, 16);
        if (f[1] == u"out" && address == 0x378)
            for (int bit = 0; bit < 8; ++bit)
                set(kVcdWires[bit], us, value >> bit & 1);
        else if (f[1] == u"out" && address == 0x37A)
            // On the pins control bits 0, 1 and 3 are inverted.
            for (int bit = 0; bit < 4; ++bit)
                set(kVcdWires[8 + bit], us, (value >> bit & 1) != (bit != 2));
        else if (f[1] == u"in" && address == 0x379) {
            // Status register bits 3..6 are the lines; BUSY reads inverted in bit 7.
            for (int bit = 0; bit < 4; ++bit)
                set(kVcdWires[12 + bit], us, value >> (3 + bit) & 1);
            set(QStringLiteral("BUSY"), us, !(value & 0x80));
        }
    }
    return changes;
}

// The same levels from the first known one on, at every moment where either side changes.
inline void expectSameLevels(const VcdContent& read, const std::map<QString, std::vector<VcdChange>>& expected,
                      const char* reader)
{
    EXPECT_EQ(read.wires.size(), 17) << reader;
    for (const QString& wire : kVcdWires) {
        SCOPED_TRACE(std::string(reader) + " " + wire.toStdString());
        ASSERT_TRUE(expected.count(wire)) << "the run never set this line";
        const auto& want = expected.at(wire);
        ASSERT_TRUE(read.changes.count(wire));
        const auto& got = read.changes.at(wire);
        std::set<int64_t> moments;
        for (const auto& c : want)
            moments.insert(c.us);
        for (const auto& c : got)
            if (c.us >= want.front().us)
                moments.insert(c.us);
        for (int64_t us : moments)
            EXPECT_EQ(levelAt(got, us), levelAt(want, us)) << "at " << us << " us";
        EXPECT_GT(read.lastTime, want.back().us) << "the file's end stamp follows its last change";
    }
}
