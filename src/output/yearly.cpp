/*
 * Walks the grid of one year by month, day and hour and appends a fixed-width record for each hour
 * of a complete day. An incomplete day is reported, counted and skipped whole, while an hour
 * without a class is reported and still written, so a complete day gives its full set of records.
 * Fields are appended one after another, which makes the order of the put calls the record layout.
 */
#include "output/yearly.hpp"

#include "common/yearly_format.hpp"
#include "output/fixed_width.hpp"
#include "output/reports.hpp"

namespace obs2met {

namespace {

using namespace yearly_format;

void put_field(FixedLine& record, int value, const Field& field) {
    put_int(record, value, static_cast<int>(field.width));
}
// Pads with zeros instead of blanks: hour 3 is written as 03.
void put_date_field(FixedLine& record, int value, const Field& field) {
    put_int_zero(record, value, static_cast<int>(field.width));
}
// The argument type picks the overload, so turning an int value into a float also changes how its
// column is written.
void put_field(FixedLine& record, float value, const Field& field) {
    put_real(record, value, static_cast<int>(field.width), field.decimals);
}

}  // namespace

void write_year(const Grid& grid, int lyr, const MixingHeights& heights, int& imiss,
                std::ostream& yearly, std::ostream& log, std::ostream& console) {
    // The two mixing heights are the same in every record: laid out once.
    FixedLine mixing_heights;
    put_field(mixing_heights, heights.rural, kRuralHeight);
    put_field(mixing_heights, heights.urban, kUrbanHeight);
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= days_in_month(grid, month); ++day) {
            if (grid.icomp(month, day) == 0) {
                report_incomplete_day(console, log, lyr, month, day);
                // Added to and not reset here, so the count runs on when the caller passes the
                // same variable again.
                ++imiss;
                continue;
            }
            for (int hour = 1; hour <= kHours; ++hour) {
                const int iyrprnt = year_of_century(lyr);
                // The temperature in kelvin, single precision, K.
                const float kelvin = grid.temp(month, day, hour) + kKelvinOffset;
                const int kst = grid.kst(month, day, hour);
                if (kst == kNoClass) {
                    report_missing_stability(
                        console, lyr, month, day, hour, grid.ws(month, day, hour),
                        grid.cover_int(month, day, hour), grid.height(month, day, hour));
                }

                FixedLine record;
                put_date_field(record, iyrprnt, kYear);
                put_date_field(record, month, kMonth);
                put_date_field(record, day, kDay);
                put_date_field(record, hour, kHour);
                put_field(record, grid.vector(month, day, hour), kVector);
                put_field(record, grid.ws(month, day, hour), kSpeed);
                put_field(record, kelvin, kTemperature);
                put_field(record, kst, kClass);
                // The view covers just the columns filled above, so none of the buffer's spare
                // blanks get into the record.
                put_text(record, mixing_heights.view());
                write_fixed_line(yearly, record);
            }
        }
    }
}

}  // namespace obs2met
