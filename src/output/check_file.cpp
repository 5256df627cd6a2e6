/*
 * Lays out one classified hour as a line of text and writes it to the stream. The helpers append
 * to the same FixedLine, so the order of the calls is the order of the columns, and widths and
 * decimals come from the Field constants of check_format.
 */
#include "output/check_file.hpp"

#include "common/check_format.hpp"
#include "output/fixed_width.hpp"

namespace obs2met {

namespace {

using namespace check_format;

// The blank comes on top of field.width, so a value that fills its field, or the asterisks of one
// too wide, still stands apart from its neighbour.
void put_int_field(FixedLine& line, int value, const Field& field) {
    put_text(line, " ");
    put_int(line, value, static_cast<int>(field.width));
}

void put_real_field(FixedLine& line, float value, const Field& field) {
    put_text(line, " ");
    put_real(line, value, static_cast<int>(field.width), field.decimals);
}

}  // namespace

void write_check_line(std::ostream& check_file, const CheckLine& values) {
    FixedLine line;
    put_int_field(line, values.year, kYear);
    put_int_field(line, values.month, kMonth);
    put_int_field(line, values.day, kDay);
    put_int_field(line, values.hour, kHour);
    put_real_field(line, values.ws, kSpeed);
    put_int_field(line, values.wd, kDirection);
    put_int_field(line, values.height, kHeight);
    put_int_field(line, values.cover_int, kCover);
    put_real_field(line, values.temp, kTemperature);
    put_real_field(line, values.solarangle, kSolarAngle);
    put_real_field(line, values.sunris, kSunrise);
    put_real_field(line, values.sunset, kSunset);
    put_int_field(line, values.kst, kClass);
    write_fixed_line(check_file, line);
}

}  // namespace obs2met
