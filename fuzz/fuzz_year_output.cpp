// libFuzzer target: the derivation and output passes over a year's grid decoded from the
// input (year_grid.hpp: values, gaps, the site and the mixing heights), in memory, a year
// a run; the year is the check year for a quarter of the inputs. Besides crashes and
// sanitizer reports it traps when a yearly line is not 48 characters, holds an asterisk or
// does not read back by the consumer's format (4I2,2F9.4,F6.1,I2,2F7.1), when the records
// are not the hours of the complete days in calendar order with the year's two digits, a
// class (1..7, 9 declined, or -9 for an hour never classified, said on the console for
// each) and the heights given, when a check line is not 76 characters or holds an
// asterisk, or a year that is not the check year has one, when a log line is not a
// missing-day line of a day of the year in calendar order, or when the days written and
// the days left out do not make the year.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "common/calendar.hpp"
#include "common/log_format.hpp"
#include "meteorology/derivation.hpp"
#include "output/yearly_writer.hpp"
#include "support/fortran_record.hpp"
#include "year_grid.hpp"

namespace {

using namespace obs2met;
namespace lf = obs2met::log_format;

[[clang::no_sanitize("coverage")]] void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Calls `each` with every line of `text`, which ends with LF when not empty.
template <typename Each>
void each_line(const std::string& text, Each each) {
    check(text.empty() || text.back() == '\n');
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        each(std::string_view(text).substr(start, end - start));
}

// The heights as the record writes them: F7.1 of the single-precision value.
bool same_height(double written, float given) {
    const double difference = written - static_cast<double>(given);
    return difference <= 0.05 + 1e-6 && -difference <= 0.05 + 1e-6;
}

// A missing-day line: the label, then the year (I4), the month and the day (I3 each).
int day_of_line(std::string_view line, int year) {
    check(line.size() == lf::kMissingDayLength && line.starts_with(lf::kMissingDayLabel));
    const std::string_view fields = line.substr(lf::kMissingDayLabel.size());
    check(fields.find('*') == std::string_view::npos);
    const auto line_year = testing::read_iw(fields.substr(0, lf::kMissingDayYearWidth));
    const auto month =
        testing::read_iw(fields.substr(lf::kMissingDayYearWidth, lf::kMissingDayDateWidth));
    const auto day =
        testing::read_iw(fields.substr(lf::kMissingDayYearWidth + lf::kMissingDayDateWidth));
    check(line_year && *line_year == year && month && day && *month >= 1 && *month <= 12);
    check(*day >= 1 && *day <= days_in_month(year, *month));
    return *month * 100 + *day;
}

// One field of a record by its Fortran edit descriptor, Iw (`decimals` < 0) or Fw.d:
// blanks, an optional minus sign, digits, and for Fw.d a point and d digits; its whole part
// in `whole`. Read without allocation, once a record.
[[clang::no_sanitize("coverage")]] bool fortran_field(const char* field, std::size_t width,
                                                      int decimals, long& whole) {
    const char* const end = field + width;
    const char* p = field;
    while (p < end && *p == ' ') ++p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const first_digit = p;
    whole = 0;
    while (p < end && *p >= '0' && *p <= '9') whole = whole * 10 + (*p++ - '0');
    if (negative) whole = -whole;
    if (decimals < 0) return p == end && p > first_digit;
    if (p == first_digit || p == end || *p != '.') return false;
    for (const char* q = p + 1; q < end; ++q) {
        if (*q < '0' || *q > '9') return false;
    }
    return end - p - 1 == decimals;
}

struct YearlyCheck {
    int records = 0;
    int unclassified = 0;
};

// The records: 48 columns, no asterisk, every field in its format (the first record of
// each day read by the consumer's reader as well), the hours of each complete day in turn,
// the year's two digits, a class (1..7, 9 declined, -9 never classified) and the heights
// given, the same in every record.
[[clang::no_sanitize("coverage")]] YearlyCheck check_records(const std::string& text,
                                                             const fuzzing::YearInput& year) {
    // Columns and decimals of 4I2,2F9.4,F6.1,I2,2F7.1.
    constexpr std::size_t kStarts[10] = {0, 2, 4, 6, 8, 17, 26, 32, 34, 41};
    constexpr std::size_t kWidths[10] = {2, 2, 2, 2, 9, 9, 6, 2, 7, 7};
    constexpr int kDecimals[10] = {-1, -1, -1, -1, 4, 4, 1, -1, 1, 1};
    YearlyCheck result;
    int last = 0;  // month, day and hour of the last record, as MMDDHH
    check(text.size() % 49 == 0);
    const char* const first = text.data();
    for (const char* line = first; line < first + text.size(); line += 49) {
        check(line[48] == '\n' && std::memchr(line, '*', 48) == nullptr);
        long fields[10] = {};
        for (std::size_t f = 0; f < 10; ++f)
            check(fortran_field(line + kStarts[f], kWidths[f], kDecimals[f], fields[f]));
        if (result.records % 24 == 0) {
            const auto record = testing::read_met_record(std::string_view(line, 48));
            check(record.has_value() && record->hour == 1 && fields[3] == 1);
            check(same_height(record->rural, year.heights.rural) &&
                  same_height(record->urban, year.heights.urban));
        }
        // The heights' columns as the first record's.
        check(std::memcmp(line + 34, first + 34, 14) == 0);
        check(fields[0] == year.year % 100);
        const long kst = fields[7];
        check((kst >= 1 && kst <= 7) || kst == kDeclinedClass || kst == kNoClass);
        if (kst == kNoClass) ++result.unclassified;
        const long at = (fields[1] * 100 + fields[2]) * 100 + fields[3];
        check(at > last && fields[3] >= 1 && fields[3] <= 24);
        check(fields[3] == 1 || at == last + 1);
        last = int(at);
        ++result.records;
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto grid = std::make_unique<Grid>();
    fuzzing::Bytes in(data, size);
    // The check file, a line an hour, for a quarter of the inputs.
    const bool check_year = (in.byte() & 3u) == 3u;
    const fuzzing::YearInput year = fuzzing::decode_year(in, *grid);
    StabilityMemory stability;
    int icalm = 0;
    int imiss = 0;
    static fuzzing::TextSink check_file_text;
    check_file_text.clear();
    std::ostream check_file(&check_file_text);
    static fuzzing::TextSink yearly_text;
    yearly_text.clear();
    std::ostream yearly(&yearly_text);
    static fuzzing::TextSink log_text;
    log_text.clear();
    std::ostream log(&log_text);
    static fuzzing::TextSink console_text;
    console_text.clear();
    std::ostream console(&console_text);
    derive_year(*grid, year.year, year.site, check_year ? year.year : year.year + 1, stability,
                icalm, check_file);
    write_year(*grid, year.year, year.heights, imiss, yearly, log, console);

    int check_lines = 0;
    each_line(check_file_text.text(), [&](std::string_view line) {
        check(line.size() == 76 && line.find('*') == std::string_view::npos);
        ++check_lines;
    });
    check(check_year || check_lines == 0);

    // The records: the hours of each complete day in turn.
    const YearlyCheck yearly_check = check_records(yearly_text.text(), year);
    const int records = yearly_check.records;
    const int unclassified = yearly_check.unclassified;
    check(records % 24 == 0);
    int said_unclassified = 0;
    const std::string& said = console_text.text();
    for (std::size_t at = 0; (at = said.find("Missing stability:", at)) != std::string::npos; ++at)
        ++said_unclassified;
    check(said_unclassified == unclassified);

    int left_out = 0;
    int last_day = 0;
    each_line(log_text.text(), [&](std::string_view line) {
        const int day = day_of_line(line, year.year);
        check(day > last_day);
        last_day = day;
        ++left_out;
    });
    check(left_out == imiss);
    check(records / 24 + left_out == days_in_year(year.year));
    check(icalm >= 0 && icalm <= records + left_out * 24);
    return 0;
}
