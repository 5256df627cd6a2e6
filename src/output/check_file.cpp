#include "output/check_file.hpp"

#include "output/fixed_width.hpp"

namespace obs2met {

namespace {

void put_int_field(FixedLine& line, int value, int width) {
    put_text(line, " ");
    put_int(line, value, width);
}

void put_real_field(FixedLine& line, float value) {
    put_text(line, " ");
    put_real(line, value, 7, 2);
}

}  // namespace

void write_check_line(std::ostream& check_file, const CheckLine& values) {
    FixedLine line;
    put_int_field(line, values.year, 4);
    put_int_field(line, values.month, 4);
    put_int_field(line, values.day, 4);
    put_int_field(line, values.hour, 4);
    put_real_field(line, values.ws);
    put_int_field(line, values.wd, 4);
    put_int_field(line, values.height, 4);
    put_int_field(line, values.cover_int, 2);
    put_real_field(line, values.temp);
    put_real_field(line, values.solarangle);
    put_real_field(line, values.sunris);
    put_real_field(line, values.sunset);
    put_int_field(line, values.kst, 2);
    write_fixed_line(check_file, line);
}

}  // namespace obs2met
