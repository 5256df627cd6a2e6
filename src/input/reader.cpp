#include "input/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/observation_format.hpp"
#include "common/yearly_format.hpp"
#include "input/digits.hpp"
#include "output/console.hpp"

namespace obs2met {

namespace {

using Traits = std::char_traits<char>;

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// One physical line, its line end removed. The text is a view into the reader's buffers,
// valid until the next line is read. A line longer than the block is reduced by the
// compactor to a short one that reads the same.
struct Line {
    std::string_view text;
    bool blank = false;  // only blanks and tabs, or nothing
};

bool all_blank(const char* first, const char* last) {
    return std::all_of(first, last, is_blank);
}

// Moves the unread characters to the front of the block and appends what the stream
// holds; false when the stream has no character left. Only the characters the stream
// already holds are taken (one at least), so the stream reads from its file exactly when
// a line needs more characters, as it would for a reader taking one character at a time.
bool refill(ObservationReader& reader, std::streambuf& in) {
    const std::size_t unread = reader.end - reader.next;
    std::copy(reader.block.begin() + static_cast<std::ptrdiff_t>(reader.next),
              reader.block.begin() + static_cast<std::ptrdiff_t>(reader.end), reader.block.begin());
    reader.next = 0;
    reader.end = unread;
    if (Traits::eq_int_type(in.sgetc(), Traits::eof())) return false;
    const auto room = static_cast<std::streamsize>(reader.block.size() - unread);
    const std::streamsize held = std::clamp<std::streamsize>(in.in_avail(), 1, room);
    reader.end += static_cast<std::size_t>(in.sgetn(reader.block.data() + unread, held));
    return true;
}

// A line that fills the whole block without its LF: the compactor takes it a block at a
// time up to its LF or the end of the file.
Line read_long_line(ObservationReader& reader, std::streambuf& in) {
    reader.compactor.start();
    for (;;) {
        const char* const first = reader.block.data() + reader.next;
        const std::size_t held = reader.end - reader.next;
        const auto* lf = static_cast<const char*>(std::memchr(first, '\n', held));
        const std::size_t taken = lf != nullptr ? static_cast<std::size_t>(lf - first) : held;
        reader.compactor.add(std::string_view(first, taken));
        if (lf != nullptr) {
            reader.next += taken + 1;
            break;
        }
        reader.next = reader.end;
        if (!refill(reader, in)) break;
    }
    Line line;
    line.text = reader.compactor.finish();
    line.blank = all_blank(line.text.data(), line.text.data() + line.text.size());
    return line;
}

// Reads the next physical line; false when the file has no character left. A CR right
// before the LF, or ending the file, is part of the line end; any other CR is data.
bool read_line(ObservationReader& reader, std::streambuf& in, Line& line) {
    std::size_t scanned = 0;  // unread characters known to hold no LF
    const char* first = nullptr;
    const char* last = nullptr;  // the line is [first, last)
    for (;;) {
        first = reader.block.data() + reader.next;
        const std::size_t held = reader.end - reader.next;
        if (const void* lf = std::memchr(first + scanned, '\n', held - scanned)) {
            last = static_cast<const char*>(lf);
            reader.next += static_cast<std::size_t>(last - first) + 1;
            break;
        }
        scanned = held;
        if (held == reader.block.size()) {
            line = read_long_line(reader, in);
            return true;
        }
        if (!refill(reader, in)) {
            if (reader.end == 0) return false;
            first = reader.block.data();
            last = first + reader.end;  // the last line, without a line end
            reader.next = reader.end;
            break;
        }
    }
    if (last != first && *(last - 1) == '\r') --last;
    line.text = std::string_view(first, static_cast<std::size_t>(last - first));
    line.blank = all_blank(first, last);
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
    // dash reads as 0.0 and a negative temperature as its number. A temperature below
    // absolute zero is no measurement: missing too.
    const char atemp_2 = fields.temp.size() >= 2 ? fields.temp[1] : ' ';
    next.temp_tmp =
        atemp_2 == observation_format::kMissingTemperature[1] || temp < kAbsoluteZeroCelsius
            ? kMissingReal
            : temp;

    // Wind speed: a first character "-" marks it missing (a negative speed too).
    next.ws_tmp = fields.ws[0] == observation_format::kMissingSpeed[0] ? kMissingReal : ws;

    // Wind direction: VRB draws a direction, a first character "-" marks it missing,
    // anything else is three digits.
    const std::string_view awd(fields.awd.data(), fields.awd.size());
    if (awd == observation_format::kVariableDirection) {
        next.wd_tmp = variable_wind_direction(static_cast<std::uint32_t>(reader.generator()));
    } else if (awd[0] == observation_format::kMissingDirection[0]) {
        next.wd_tmp = kMissingInt;
    } else {
        next.wd_tmp = chartonum(awd, next.iyr, next.imon, next.iday, next.ihr, console);
    }
}

// A record the yearly file can hold: a year its two-digit field takes, a day of its month
// in that year (Gregorian rule), an hour 1..24.
bool in_calendar(const Observation& record) {
    return record.iyr >= yearly_format::kFirstYear && record.iyr <= yearly_format::kLastYear &&
           is_date(record.iyr, record.imon, record.iday) &&
           record.ihr >= observation_format::kFirstHour &&
           record.ihr <= observation_format::kLastHour;
}

}  // namespace

HeadingStatus skip_heading(ObservationReader& reader, std::istream& in, std::string* text) {
    Line heading;
    if (!read_line(reader, *in.rdbuf(), heading)) return HeadingStatus::missing;
    if (text != nullptr) text->assign(heading.text);
    reader.line_number = observation_format::kHeadingLines;
    // A heading that reads as a record inside the calendar: most likely the file's heading
    // was dropped and this is its first record. Only the syntax and the date are looked at:
    // nothing is converted, no direction drawn.
    RecordFields fields;
    Observation record;
    float temp = 0.0f;
    float ws = 0.0f;
    if (split_record(heading.text, fields) && read_numbers(fields, record, temp, ws) &&
        in_calendar(record))
        return HeadingStatus::reads_as_record;
    return HeadingStatus::skipped;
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
        if (!split_record(line.text, fields) || !read_numbers(fields, next, temp, ws)) {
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
    // The quotients j / 360.0 grow with j, so the smallest j is found by stepping from the
    // estimate ceil(u * 360) rather than from 1.
    int j = std::clamp(static_cast<int>(std::ceil(u * 360.0)), 1, 360);
    while (j > 1 && u <= (j - 1) / 360.0) --j;
    while (j < 360 && u > j / 360.0) ++j;
    return j;
}

void store_observation(Grid& grid, const Observation& record) {
    grid.ws(record.imon, record.iday, record.ihr) = record.ws_tmp;
    grid.wd(record.imon, record.iday, record.ihr) = record.wd_tmp;
    grid.temp(record.imon, record.iday, record.ihr) = record.temp_tmp;
}

}  // namespace obs2met
