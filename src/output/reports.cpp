#include "output/reports.hpp"

#include "output/console.hpp"
#include "output/fixed_width.hpp"

namespace obs2met {

void report_incomplete_day(std::ostream& console, std::ostream& log, int year, int month, int day) {
    write_console_line(console, {"Missing data for :", year, month, day});
    FixedLine line;
    put_text(line, " *** Missing data for : ");
    put_int(line, year, 4);
    put_int(line, month, 3);
    put_int(line, day, 3);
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
