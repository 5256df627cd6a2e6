// libFuzzer target: the substitution pass over a year's grid decoded from the input
// (year_grid.hpp), in memory, a year a run. Besides crashes and sanitizer reports it traps
// when a value that was there before the pass is changed, when a log line is not a fill
// line in its layout (its label, the year, month, day and hour of a day of the year, the
// value in its width without an asterisk, HOUR or DAY), when a fill line names an hour
// that was not missing, or another value than the one stored, when an hour missing
// before is filled without a line, or when a counter differs from the hours missing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <common/log_format.hpp>
#include <substitution/pass.hpp>

#include "year_grid.hpp"

namespace {

using namespace obs2met;
namespace lf = obs2met::log_format;

[[clang::no_sanitize("coverage")]] void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The characters [first, first + count) equal `text`; compared here, not by memcmp, whose
// calls the fuzzer would trace.
[[clang::no_sanitize("coverage")]] bool same_text(const char* first, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (first[i] != text[i]) return false;
    }
    return true;
}

// A field of `width` columns: blanks, an optional minus sign, digits and, with `decimals`
// above 0, a point and that many digits; its value in units of the last digit.
[[clang::no_sanitize("coverage")]] long field_units(const char* field, std::size_t width,
                                                    int decimals) {
    const char* const end = field + width;
    const char* p = field;
    while (p < end && *p == ' ') ++p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    long value = 0;
    while (p < end && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    check(p > digits);
    if (decimals > 0) {
        check(p < end && *p == '.' && end - p - 1 == decimals);
        for (++p; p < end; ++p) {
            check(*p >= '0' && *p <= '9');
            value = value * 10 + (*p - '0');
        }
    }
    check(p == end);
    return negative ? -value : value;
}

[[clang::no_sanitize("coverage")]] bool missing(const Grid& grid, int quantity, std::size_t cell) {
    switch (quantity) {
        case 0:
            return grid.ws.cells[cell] > kMissingLimitReal;
        case 1:
            return grid.cover.cells[cell] > kCoverMissingAbove;
        case 2:
            return grid.height.cells[cell] > kMissingLimitInt;
        default:
            return grid.wd.cells[cell] > kMissingLimitInt;
    }
}

// The value of a quantity (in the order of the log's quantities) at a cell.
[[clang::no_sanitize("coverage")]] double value_of(const Grid& grid, int quantity,
                                                   std::size_t cell) {
    switch (quantity) {
        case 0:
            return grid.ws.cells[cell];
        case 1:
            return grid.cover.cells[cell];
        case 2:
            return grid.height.cells[cell];
        default:
            return grid.wd.cells[cell];
    }
}

// Checks one log line against the grids before and after; marks its hour as logged.
[[clang::no_sanitize("coverage")]] void check_fill_line(std::string_view line, int year,
                                                        const Grid& before, const Grid& after,
                                                        std::vector<char>& logged) {
    int quantity = -1;
    for (int q = 0; q < 4; ++q) {
        const std::string_view label = lf::kQuantities[std::size_t(q)].label;
        if (line.size() >= label.size() && same_text(line.data(), label)) quantity = q;
    }
    check(quantity >= 0);
    const lf::Quantity& what = lf::kQuantities[std::size_t(quantity)];
    check(line.size() == lf::kValueColumn + what.value_width + 6);
    const char* const text = line.data();
    for (std::size_t i = 0; i < line.size(); ++i) check(text[i] != '*');
    std::size_t at = lf::kLabelWidth;
    check(field_units(text + at, lf::kYearWidth, 0) == year);
    at += lf::kYearWidth + 1;  // and a blank
    check(text[at - 1] == ' ');
    int date[3] = {};
    for (int& part : date) {
        check(text[at] == ' ');
        part = static_cast<int>(field_units(text + at + 1, lf::kDateWidth, 0));
        at += 1 + lf::kDateWidth;
    }
    check(date[0] >= 1 && date[0] <= kMonths && date[1] >= 1 &&
          date[1] <= days_in_month(after, date[0]) && date[2] >= 1 && date[2] <= kHours);
    const char* const method = text + lf::kValueColumn + what.value_width;
    check(same_text(method, " HOUR ") || same_text(method, " DAY  "));
    const std::size_t cell = HourlyReal::index(date[0], date[1], date[2]);
    check(missing(before, quantity, cell) && !missing(after, quantity, cell));
    const double stored = value_of(after, quantity, cell);
    double scale = 1.0;  // of the field's last digit
    for (int i = 0; i < what.decimals; ++i) scale *= 10.0;
    const double written =
        double(field_units(text + lf::kValueColumn, what.value_width, what.decimals)) / scale;
    check(written - stored <= 0.0051 && stored - written <= 0.0051);
    logged[cell * 4 + std::size_t(quantity)] = 1;
}

// The log's lines against the grids before and after the pass, then every hour of the
// year: a value there before stays; one missing before is filled with its line, or stays
// missing. The counters count the hours missing before.
[[clang::no_sanitize("coverage")]] void check_pass(int lyr, const SubstitutionCounts& counts,
                                                   const std::string& text, const Grid& before,
                                                   const Grid& after) {
    static std::vector<char> logged(std::size_t(kCells) * 4);
    std::fill(logged.begin(), logged.end(), 0);
    check(text.empty() || text.back() == '\n');
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        check_fill_line(std::string_view(text).substr(start, end - start), lyr, before, after,
                        logged);

    // Each quantity over every cell, a tight loop over its raw cells: the checks stay out
    // of the way of the speed of the pass.
    const char* const marks = logged.data();
    int missing_before[4] = {};
    const auto cells = [&](std::size_t q, const auto* was, const auto* is, auto limit) {
        for (std::size_t cell = 0; cell < std::size_t(kCells); ++cell) {
            const std::size_t month = cell / (kDaySlots * kHours);
            const bool in_year = int(cell / kHours % kDaySlots) < after.month_lengths[month];
            const bool was_missing = was[cell] > limit;
            missing_before[q] += in_year && was_missing;
            const bool filled = marks[cell * 4 + q] != 0;
            check(filled == (was_missing && !(is[cell] > limit)));
            check(filled || was[cell] == is[cell]);
        }
    };
    cells(0, before.ws.cells.data(), after.ws.cells.data(), kMissingLimitReal);
    cells(1, before.cover.cells.data(), after.cover.cells.data(), kCoverMissingAbove);
    cells(2, before.height.cells.data(), after.height.cells.data(), kMissingLimitInt);
    cells(3, before.wd.cells.data(), after.wd.cells.data(), kMissingLimitInt);
    for (std::size_t cell = 0; cell < std::size_t(kCells); ++cell)
        check(before.temp.cells.data()[cell] == after.temp.cells.data()[cell]);
    check(counts.wind_speed == missing_before[0]);
    check(counts.cover == missing_before[1]);
    check(counts.height == missing_before[2]);
    check(counts.wind_direction == missing_before[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto grid = std::make_unique<Grid>();
    static const auto before = std::make_unique<Grid>();
    fuzzing::Bytes in(data, size);
    const fuzzing::YearInput year = fuzzing::decode_year(in, *grid);
    *before = *grid;
    SubstitutionCounts counts;
    static fuzzing::TextSink log_text;
    log_text.clear();
    std::ostream log(&log_text);
    static fuzzing::TextSink console_text;
    console_text.clear();
    std::ostream console(&console_text);
    substitute_year(*grid, year.year, counts, log, console);

    check_pass(year.year, counts, log_text.text(), *before, *grid);
    return 0;
}
