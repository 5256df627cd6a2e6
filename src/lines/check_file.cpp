/*
 * Formats each classified hour into its slot of the day's buffer and sends the gathered lines to
 * the stream in one write. derive_year flushes after each day's hours, which keeps the count
 * within the buffer's 24 slots.
 */
#include "lines/check_file.hpp"

#include <algorithm>
#include <array>
#include <ios>
#include <span>

#include "common/check_format.hpp"
#include "lines/fixed_width.hpp"

namespace obs2met {

namespace {

using namespace check_format;

// The columns of a field in a line.
template <const Field& F>
void put_field(char* line, int value) {
    // Layout columns count from 1, so column 1 is offset 0.
    put_int_field<F.width>(line + (F.first_column - 1), value);
}
template <const Field& F>
void put_field(char* line, float value) {
    put_real_field<F.width, F.decimals>(line + (F.first_column - 1), value);
}

}  // namespace

void format_check_line(char* text, const CheckLine& values) {
    // The blanks between the fields stay; every field writes all its columns.
    const std::span<char, kCheckLineBytes> line(text, kCheckLineBytes);
    std::ranges::fill(line, ' ');
    put_field<kYear>(line.data(), values.year);
    put_field<kMonth>(line.data(), values.month);
    put_field<kDay>(line.data(), values.day);
    put_field<kHour>(line.data(), values.hour);
    put_field<kSpeed>(line.data(), values.ws);
    put_field<kDirection>(line.data(), values.wd);
    put_field<kHeight>(line.data(), values.height);
    put_field<kCover>(line.data(), values.cover_int);
    put_field<kTemperature>(line.data(), values.temp);
    put_field<kSolarAngle>(line.data(), values.solarangle);
    put_field<kSunrise>(line.data(), values.sunris);
    put_field<kSunset>(line.data(), values.sunset);
    put_field<kClass>(line.data(), values.kst);
    // This is the slot's last byte, so the next line starts right after it; no terminating null is
    // written.
    line[kLineLength] = '\n';
}

void CheckDay::flush(std::ostream& check_file) {
    if (lines != 0) write_all(check_file, text.data(), lines * kCheckLineBytes);
    // The count restarts even if the write failed, so those lines are not retried; later adds
    // overwrite the old text.
    lines = 0;
}

}  // namespace obs2met
