/*
 * Builds a text table in two passes: the rows are first turned into columns of finished strings,
 * then each column's width is measured and the lines are put together from left to right. Every
 * column receives one cell per row, in row order, and the line loop relies on this when it indexes
 * the cells. Widths and padding count bytes, not displayed characters.
 */
#include "import/station_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace obs2met::import {

namespace {

constexpr std::string_view kUnknown = "-";
constexpr std::string_view kGap = "  ";  // between two columns

// "123.4" of a value with one decimal.
std::string one_decimal(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f", value);
    return text.data();
}

// "41.995N" of degrees with three decimals and the letter of their sign.
std::string degrees(double value, char positive, char negative) {
    std::array<char, 32> text{};
    // The sign shows in the letter alone: -87.934 with 'E' and 'W' gives "87.934W", and zero takes
    // the positive letter.
    std::snprintf(text.data(), text.size(), "%.3f%c", std::fabs(value),
                  value < 0.0 ? negative : positive);
    return text.data();
}

std::string or_unknown(const std::string& text) {
    return text.empty() ? std::string(kUnknown) : text;
}

// One column: its title, whether it is right-aligned, and each row's text.
struct Column {
    // A view, not a copy: the caller's title text must outlive the column.
    std::string_view title;
    bool right = false;
    std::vector<std::string> cells;
};

// The columns of the rows, in the order of the table.
std::vector<Column> columns_of(std::span<const StationRow> rows, const StationTableTitles& titles) {
    // The loop below fills these by position, so adding or moving a column means changing the
    // indices there too.
    std::vector<Column> columns{
        {"km", true, {}},        {titles.id, false, {}},   {titles.code, false, {}},
        {"latitude", false, {}}, {"longitude", false, {}}, {"period", false, {}},
        {"years", false, {}},    {"elev_m", true, {}},     {titles.country, false, {}},
        {"name", false, {}}};
    for (const StationRow& row : rows) {
        const auto text = [](const std::optional<double>& value) {
            return value ? one_decimal(*value) : std::string(kUnknown);
        };
        columns[0].cells.push_back(text(row.distance_km));
        columns[1].cells.push_back(or_unknown(row.id));
        columns[2].cells.push_back(or_unknown(row.code));
        columns[3].cells.push_back(row.position ? degrees(row.position->latitude, 'N', 'S')
                                                : std::string(kUnknown));
        columns[4].cells.push_back(row.position ? degrees(row.position->longitude, 'E', 'W')
                                                : std::string(kUnknown));
        columns[5].cells.push_back(or_unknown(row.period));
        columns[6].cells.push_back(or_unknown(row.years));
        columns[7].cells.push_back(text(row.elevation_m));
        columns[8].cells.push_back(or_unknown(row.country));
        // An empty name stays empty instead of becoming a dash.
        columns[9].cells.push_back(row.name);
    }
    // No distance at all (a search by name): no column of dashes.
    const bool distances = std::any_of(rows.begin(), rows.end(),
                                       [](const StationRow& row) { return row.distance_km; });
    // An empty title marks a column for removal, just as a caller's empty title drops its own.
    // With no rows this one goes as well. The erasing has to come after the loop, which needs the
    // fixed positions.
    if (!distances) columns[0].title = {};
    std::erase_if(columns, [](const Column& column) { return column.title.empty(); });
    return columns;
}

// `text` in a column of `width`, aligned as the column says; the last column unpadded.
void put_cell(std::string& line, std::string_view text, std::size_t width, bool right, bool last) {
    // The min keeps the unsigned subtraction from wrapping: at width 9, a text of 7 gets 2 blanks
    // and one of 12 gets none.
    if (right) line.append(width - std::min(width, text.size()), ' ');
    line.append(text);
    if (!right && !last) line.append(width - std::min(width, text.size()), ' ');
}

}  // namespace

std::string station_table(std::span<const StationRow> rows, const StationTableTitles& titles) {
    const std::vector<Column> columns = columns_of(rows, titles);
    std::vector<std::size_t> widths;
    for (const Column& column : columns) {
        // Starting from the title keeps the header aligned when all cells are shorter.
        std::size_t width = column.title.size();
        for (const std::string& cell : column.cells) width = std::max(width, cell.size());
        widths.push_back(width);
    }
    std::string text;
    // Pass 0 writes the header and pass n writes row n - 1, so an empty list still gives the
    // header.
    for (std::size_t line = 0; line <= rows.size(); ++line) {
        std::string out;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += kGap;
            const std::string_view cell =
                line == 0 ? columns[c].title : std::string_view(columns[c].cells[line - 1]);
            put_cell(out, cell, widths[c], columns[c].right, c + 1 == columns.size());
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        text += out;
        text += '\n';
    }
    return text;
}

}  // namespace obs2met::import
