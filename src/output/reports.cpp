/*
 * Turns the gaps met in the output pass into text: an incomplete day goes to console and log, an
 * hour without a class to the console alone, and any counting is left to the caller.
 */
#include "output/reports.hpp"

#include "common/log_format.hpp"
#include "lines/console.hpp"
#include "lines/fixed_width.hpp"

namespace obs2met {

void report_incomplete_day(std::ostream& console, std::ostream& log, int year, int month, int day) {
    write_console_line(console, {"Missing data for :", year, month, day});
    FixedLine line;
    using namespace log_format;
    put_text(line, kMissingDayLabel);
    // The label takes 24 columns, its closing blank included, and 4 + 3 + 3 make up the 34.
    put_int(line, year, kMissingDayYearWidth);
    put_int(line, month, kMissingDayDateWidth);
    put_int(line, day, kMissingDayDateWidth);
    write_fixed_line(log, line);
}

void report_missing_stability(std::ostream& console, int year, int month, int day, int hour,
                              float ws, int cover_int, int height) {
    write_console_line(console, {"Missing stability:", year, month, day, hour});
    write_console_line(console, {ws});
    write_console_line(console, {cover_int});
    write_console_line(console, {height});
}

}  // namespace obs2met
