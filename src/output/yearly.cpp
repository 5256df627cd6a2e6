#include "output/yearly.hpp"

#include <string_view>

#include "output/fixed_width.hpp"
#include "output/reports.hpp"

namespace obs2met {

namespace {

// Kelvin from degrees Celsius: 273.0, not 273.15, on purpose (the consumer expects it).
constexpr float kKelvinOffset = 273.0f;
// The rural and the urban mixing heights, metres, fixed texts of every record.
constexpr std::string_view kMixingHeight = "  300.0";

// Two-digit year of the record: 2000 gives 0, 1999 gives 99.
int year_of_century(int lyr) {
    return lyr > 1999 ? lyr - 2000 : lyr - 1900;
}

}  // namespace

void write_year(Grid& grid, int lyr, int& imiss, std::ostream& yearly, std::ostream& log,
                std::ostream& console) {
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= days_in_month(grid, month); ++day) {
            if (grid.icomp(month, day) == 0) {
                report_incomplete_day(console, log, lyr, month, day);
                ++imiss;
                continue;
            }
            for (int hour = 1; hour <= kHours; ++hour) {
                const int iyrprnt = year_of_century(lyr);
                float& temp = grid.temp(month, day, hour);
                temp = temp + kKelvinOffset;
                const int kst = grid.kst(month, day, hour);
                if (kst == kNoClass) {
                    report_missing_stability(
                        console, lyr, month, day, hour, grid.ws(month, day, hour),
                        grid.cover_int(month, day, hour), grid.height(month, day, hour));
                }

                FixedLine record;
                put_int_zero(record, iyrprnt, 2);
                put_int_zero(record, month, 2);
                put_int_zero(record, day, 2);
                put_int_zero(record, hour, 2);
                put_real(record, grid.vector(month, day, hour), 9, 4);
                put_real(record, grid.ws(month, day, hour), 9, 4);
                put_real(record, temp, 6, 1);
                put_int(record, kst, 2);
                put_text(record, kMixingHeight);
                put_text(record, kMixingHeight);
                write_fixed_line(yearly, record);
            }
        }
    }
}

}  // namespace obs2met
