/*
 * Lays out the tab-separated port list in two passes: it first collects the rows and their fixes,
 * then measures and pads the columns, since a width is known only after the last row. Rows and
 * fixes are parallel vectors, so an index means the same port in both.
 */
#include "tools/lptrun/porttable.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace {

using Row = std::array<std::string, 4>; // kind, device, base or chip, state

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

} // namespace

std::string portTable(const std::string& lines)
{
    std::vector<Row> rows {{"PORT", "DEVICE", "BASE/CHIP", "STATE"}};
    // The header's empty fix keeps the two vectors in step.
    std::vector<std::string> fixes {""};
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields = fieldsOf(line);
        if (fields.empty())
            continue;
        // Missing fields become empty and surplus ones are dropped, so the indexing below stays in
        // range.
        fields.resize(5);
        rows.push_back({fields[0], fields[1], fields[2], fields[3]});
        fixes.push_back(fields[4]);
    }
    std::array<size_t, 3> widths {};
    for (const Row& row : rows)
        for (size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    std::string table;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string text;
        // With a width of 4, "sim" gets 4 - 3 + 2 = 3 spaces.
        for (size_t column = 0; column < widths.size(); ++column)
            text += rows[i][column] + std::string(widths[column] - rows[i][column].size() + 2, ' ');
        table += text + rows[i][3] + "\n";
        if (!fixes[i].empty())
            table += std::string(text.size(), ' ') + "fix: " + fixes[i] + "\n";
    }
    return table;
}
