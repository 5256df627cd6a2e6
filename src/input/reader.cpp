#include "input/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include <common/observation_format.hpp>
#include <common/yearly_format.hpp>
#include <lines/console.hpp>

#include "input/digits.hpp"

namespace obs2met {

namespace {

// The block without its place for the end mark.
std::span<char> block_of(ObservationReader& reader) {
    return {reader.block.data(), kBlockSize};
}

// Only the characters the stream already holds are taken (one at least), so the stream
// reads from its file exactly when a line needs more characters, as it would for a reader
// taking one character at a time. A file tells how many characters it has left, and hands
// them straight into the block: the input is copied once.
bool refill(ObservationReader& reader, std::streambuf& in) {
    return refill_block(block_of(reader), reader.lines, in, Take::held);
}

// A line that fills the whole block without its LF, given a block at a time up to its LF
// or the end of the file. A CR ending a block is held back until the next character shows
// whether it ends the line.
class LongLine final : public LinePieces {
  public:
    LongLine(ObservationReader& reader, std::streambuf& in) : reader_(reader), in_(in) {}

    bool next(std::string_view& piece) override {
        if (ended_) return false;
        if (reader_.lines.next == reader_.lines.end && !refill(reader_, in_)) {
            ended_ = true;  // the end of the file (a CR held back ended it)
            return false;
        }
        const char* const first = reader_.block.data() + reader_.lines.next;
        if (held_cr_) {
            held_cr_ = false;
            if (*first == '\n') {
                ++reader_.lines.next;
                ended_ = true;
                return false;
            }
            static constexpr char kCarriageReturn = '\r';
            piece = std::string_view(&kCarriageReturn, 1);  // data
            return true;
        }
        const std::size_t held = reader_.lines.end - reader_.lines.next;
        std::size_t taken = held;
        if (const void* lf = std::memchr(first, '\n', held)) {
            taken = static_cast<std::size_t>(static_cast<const char*>(lf) - first);
            reader_.lines.next += taken + 1;
            ended_ = true;
            if (taken > 0 && first[taken - 1] == '\r') --taken;
        } else {
            reader_.lines.next = reader_.lines.end;
            if (first[taken - 1] == '\r') {
                --taken;
                held_cr_ = true;
            }
        }
        piece = std::string_view(first, taken);
        return true;
    }

    // Passes over what the fields did not take, up to the line end.
    void skip_rest() {
        std::string_view piece;
        while (next(piece)) {
        }
    }

  private:
    ObservationReader& reader_;
    std::streambuf& in_;
    bool held_cr_ = false;
    bool ended_ = false;
};

// A common record line next in the block, read before its line end is looked for: when
// the characters after a common record's length are an LF or a CR and an LF, and those
// before them read as a common record line, the line is that record (none of the
// characters read_common_record takes is an LF, so its line end is the first one).
bool read_common_line(ObservationReader& reader, RecordFields& fields) {
    constexpr std::size_t kLength = observation_format::kRecordLength;
    const std::size_t held = reader.lines.end - reader.lines.next;
    if (held <= kLength) return false;
    const char* const first = reader.block.data() + reader.lines.next;
    std::size_t line_end = 1;
    if (first[kLength] != '\n') {
        if (first[kLength] != '\r' || held == kLength + 1 || first[kLength + 1] != '\n')
            return false;
        line_end = 2;
    }
    if (!read_common_record(std::string_view(first, kLength), fields)) return false;
    reader.lines.next += kLength + line_end;
    return true;
}

// A line of plain fields separated by blanks next in the block, read before its line end is
// looked for (an LF placed after what the block holds ends every scan).
bool read_blank_separated(ObservationReader& reader, RecordFields& fields) {
    char* const mark = reader.block.data() + reader.lines.end;
    *mark = '\n';
    const char* const after =
        read_blank_separated_line(reader.block.data() + reader.lines.next, mark, fields);
    if (after == nullptr) return false;
    reader.lines.next = static_cast<std::size_t>(after - reader.block.data());
    return true;
}

// Whether a CR in the `size` characters at `first` (a buffer with one place after them) is
// followed by text that reads as a record: lines that end with CR alone, read as one line.
// Only a line holding a CR is looked at again.
bool holds_records_after_cr(char* first, std::size_t size) {
    char* const end = first + size;
    RecordFields fields;
    for (char* at = first; at < end; ++at) {
        at = static_cast<char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (at == nullptr) return false;
        const auto rest = static_cast<std::size_t>(end - (at + 1));
        if (read_record_in_buffer(at + 1, rest, fields) == LineKind::record) return true;
    }
    return false;
}

// Marks the line about to be counted when it reads as a record and holds more after a CR
// (the first such line only). A line that does not read is reported as unreadable anyway.
void mark_records_after_cr(ObservationReader& reader, bool records_after_cr, LineKind kind) {
    if (records_after_cr && kind == LineKind::record && reader.line_with_records_after_cr == 0)
        reader.line_with_records_after_cr = reader.line_number + 1;
}

// Reads the next physical line and what it holds; false when the file has no character
// left. The line's text goes to `text` when given.
bool read_line(ObservationReader& reader, std::streambuf& in, RecordFields& fields, LineKind& kind,
               std::string* text) {
    // A line longer than the block is read in pieces of it.
    BlockLine line;
    switch (find_block_line(block_of(reader), reader.lines, in, Take::held, kBlockSize, line)) {
        case BlockFound::line:
            if (text != nullptr) text->assign(line.first, line.size);
            kind = read_record_in_buffer(line.first, line.size, fields);
            if (kind == LineKind::record)
                mark_records_after_cr(reader, holds_records_after_cr(line.first, line.size), kind);
            return true;
        case BlockFound::long_line: {
            if (text != nullptr) text->assign(reader.block.data(), kBlockSize);
            // Its first block tells: lines that end with CR alone hold many records in it.
            const bool records_after_cr = holds_records_after_cr(reader.block.data(), kBlockSize);
            LongLine pieces(reader, in);
            kind = read_record(pieces, fields);
            mark_records_after_cr(reader, records_after_cr, kind);
            pieces.skip_rest();
            return true;
        }
        case BlockFound::end:
            break;
    }
    return false;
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

// The date of a record: the day and hour indices are the integer parts of its day and hour
// fields; false when one of them is outside 32 bits.
bool date_of(const RecordFields& fields, Observation& next) {
    next.iyr = fields.year;
    next.imon = fields.month;
    return integer_part(fields.day, next.iday) && integer_part(fields.hour, next.ihr);
}

// The markers the reader looks for are dashes.
static_assert(observation_format::kMissingTemperature[1] == '-' &&
              observation_format::kMissingSpeed[0] == '-');

// The missing-value dashes, the variable wind and the three-digit direction.
void convert(ObservationReader& reader, const RecordFields& fields, Observation& next,
             std::ostream& console) {
    next.sky = fields.sky;

    // Temperature: a second character "-" (two dashes or more) marks it missing; a single
    // dash reads as 0.0 and a negative temperature as its number. A temperature below
    // absolute zero is no measurement: missing too.
    const float temp = fields.temperature;
    next.temp_tmp =
        fields.dashes[index_of(Field::temperature)].second || temp < kAbsoluteZeroCelsius
            ? kMissingReal
            : temp;

    // Wind speed: a first character "-" marks it missing (a negative speed too).
    next.ws_tmp = fields.dashes[index_of(Field::speed)].first ? kMissingReal : fields.speed;

    // Wind direction: VRB draws a direction, a first character "-" marks it missing,
    // anything else is three digits.
    const std::string_view awd(fields.direction.data(), fields.direction.size());
    next.variable = awd == observation_format::kVariableDirection;
    if (next.variable) {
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
    RecordFields fields;
    LineKind kind = LineKind::blank;
    if (!read_line(reader, *in.rdbuf(), fields, kind, text)) return HeadingStatus::missing;
    reader.line_number = observation_format::kHeadingLines;
    // A heading that reads as a record inside the calendar: most likely the file's heading
    // was dropped and this is its first record. Only the syntax and the date are looked at:
    // nothing is converted, no direction drawn.
    Observation record;
    if (kind == LineKind::record && date_of(fields, record) && in_calendar(record))
        return HeadingStatus::reads_as_record;
    return HeadingStatus::skipped;
}

ReadStatus read_observation(ObservationReader& reader, std::istream& in, Observation& record,
                            std::ostream& console) {
    std::streambuf& buffer = *in.rdbuf();
    RecordFields fields;
    LineKind kind = LineKind::blank;
    for (;;) {
        if (read_common_line(reader, fields) || read_blank_separated(reader, fields)) {
            kind = LineKind::record;
        } else if (!read_line(reader, buffer, fields, kind, nullptr)) {
            break;
        }
        ++reader.line_number;
        if (kind == LineKind::blank) continue;

        Observation next;
        if (kind == LineKind::unreadable || !date_of(fields, next)) {
            report_line(console, "Unreadable record at line ", reader.line_number);
            ++reader.lines_not_read;
            continue;
        }
        convert(reader, fields, next, console);
        if (!in_calendar(next)) {
            report_line(console, "Record outside the calendar at line ", reader.line_number);
            ++reader.lines_not_read;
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

}  // namespace obs2met
