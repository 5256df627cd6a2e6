#include "input/reader.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "input/digits.hpp"
#include "output/console.hpp"

namespace obs2met {

namespace {

using Traits = std::char_traits<char>;

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// One physical line as kept in the reader's buffer, its line end removed.
struct Line {
    std::string_view text;
    bool truncated = false;  // characters beyond the buffer were dropped
    bool blank = false;      // only blanks and tabs, or nothing
};

// Reads the next physical line; false when the file has no character left. A line longer
// than the buffer keeps its first kLineCapacity characters and the rest is read past, so
// the next line is still found. A CR right before the LF, or ending the file, is part of
// the line end; any other CR is data.
bool read_line(ObservationReader& reader, std::streambuf& in, Line& line) {
    Traits::int_type c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return false;

    std::size_t length = 0;
    std::size_t dropped = 0;           // characters beyond the buffer
    std::size_t dropped_nonblank = 0;  // of which not a blank or a tab
    char last_dropped = ' ';
    for (; !Traits::eq_int_type(c, Traits::eof()) && c != '\n'; c = in.sbumpc()) {
        const char ch = Traits::to_char_type(c);
        if (length < reader.line.size()) {
            reader.line[length++] = ch;
        } else {
            ++dropped;
            if (!is_blank(ch)) ++dropped_nonblank;
            last_dropped = ch;
        }
    }
    // The CR of a line end is removed, also when it falls beyond the buffer.
    if (dropped > 0 && last_dropped == '\r') {
        --dropped;
        --dropped_nonblank;
    } else if (dropped == 0 && length > 0 && reader.line[length - 1] == '\r') {
        --length;
    }

    line.text = std::string_view(reader.line.data(), length);
    line.truncated = dropped > 0;
    line.blank = dropped_nonblank == 0 && std::all_of(line.text.begin(), line.text.end(), is_blank);
    return true;
}

// "Unreadable record at line " and such, followed by the line number. The count is 64
// bits wide, so it is written here as the free-format integer item would be: one blank,
// then its digits.
void report_line(std::ostream& console, std::string_view message, std::int64_t line_number) {
    char number[24] = {' '};
    const auto result = std::to_chars(number + 1, number + sizeof number, line_number);
    write_console_line(
        console,
        {message, std::string_view(number, static_cast<std::size_t>(result.ptr - number))});
}

// The integer part of a day or hour field, truncated toward zero; false when it does not
// fit in 32 bits.
bool integer_part(float value, int& index) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return false;
    index = static_cast<int>(value);
    return true;
}

// The numbers of a split record; false when one of them does not read.
bool read_numbers(const RecordFields& fields, Observation& next, float& temp, float& ws) {
    float rday = 0.0f;
    float rhr = 0.0f;
    return read_integer(fields.iyr, next.iyr) && read_integer(fields.imon, next.imon) &&
           read_real(fields.rday, rday) && integer_part(rday, next.iday) &&
           read_real(fields.rhr, rhr) && integer_part(rhr, next.ihr) &&
           read_real(fields.temp, temp) && read_real(fields.ws, ws);
}

// The missing-value dashes, the variable wind and the three-digit direction.
void convert(ObservationReader& reader, const RecordFields& fields, float temp, float ws,
             Observation& next, std::ostream& console) {
    next.sky = fields.sky;

    // Temperature: a second character "-" (two dashes or more) marks it missing; a single
    // dash reads as 0.0 and a negative temperature as its number.
    const char atemp_2 = fields.temp.size() >= 2 ? fields.temp[1] : ' ';
    next.temp_tmp = atemp_2 == '-' ? kMissingReal : temp;

    // Wind speed: a first character "-" marks it missing (a negative speed too).
    next.ws_tmp = fields.ws[0] == '-' ? kMissingReal : ws;

    // Wind direction: VRB draws a direction, a first character "-" marks it missing,
    // anything else is three digits.
    const std::string_view awd(fields.awd.data(), fields.awd.size());
    if (awd == "VRB") {
        next.wd_tmp = variable_wind_direction(static_cast<std::uint32_t>(reader.generator()));
    } else if (awd[0] == '-') {
        next.wd_tmp = kMissingInt;
    } else {
        next.wd_tmp = chartonum(awd, next.iyr, next.imon, next.iday, next.ihr, console);
    }
}

bool in_calendar(const Observation& record) {
    return record.imon >= 1 && record.imon <= kMonths && record.iday >= 1 &&
           record.iday <= kDaySlots && record.ihr >= 1 && record.ihr <= kHours;
}

}  // namespace

bool skip_heading(ObservationReader& reader, std::istream& in) {
    auto* buffer = in.rdbuf();
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof() && c != '\n') c = buffer->sbumpc();
    reader.line_number = 1;
    return true;
}

ReadStatus read_observation(ObservationReader& reader, std::istream& in, Observation& record,
                            std::ostream& console) {
    std::streambuf& buffer = *in.rdbuf();
    Line line;
    while (read_line(reader, buffer, line)) {
        ++reader.line_number;
        if (line.blank) continue;

        RecordFields fields;
        Observation next;
        float temp = 0.0f;
        float ws = 0.0f;
        // A line cut at the buffer is readable only when its eighth field ended within it.
        if (!split_record(line.text, fields) || (line.truncated && !fields.eighth_closed) ||
            !read_numbers(fields, next, temp, ws)) {
            report_line(console, "Unreadable record at line ", reader.line_number);
            continue;
        }
        convert(reader, fields, temp, ws, next, console);
        if (!in_calendar(next)) {
            report_line(console, "Record outside the calendar at line ", reader.line_number);
            continue;
        }
        record = next;
        return ReadStatus::record;
    }
    return ReadStatus::end_of_file;
}

int variable_wind_direction(std::uint32_t draw) {
    const double u = draw / 4294967296.0;  // uniform in [0, 1)
    int j = 1;
    while (j < 360 && u > j / 360.0) ++j;
    return j;
}

void store_observation(Grid& grid, const Observation& record) {
    grid.ws(record.imon, record.iday, record.ihr) = record.ws_tmp;
    grid.wd(record.imon, record.iday, record.ihr) = record.wd_tmp;
    grid.temp(record.imon, record.iday, record.ihr) = record.temp_tmp;
}

}  // namespace obs2met
