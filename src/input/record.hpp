// The free-format syntax of one observation record: eight fields separated by blanks,
// tabs, or a comma with optional blanks around it; texts unquoted or between apostrophes
// or quotation marks; integers and reals in free format. Only what this file format needs
// is accepted; everything else makes the line unreadable.
//
// A line is read in one pass: each field is recognised and each number converted as it is
// scanned, so nothing of the line needs to be kept. The same pass reads a line held whole
// and a line given in pieces (a line of any length, read in bounded memory), so both read
// alike.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <common/observation_format.hpp>

namespace obs2met {

using observation_format::kDirectionWidth;  // wind direction text
using observation_format::kSkyWidth;        // sky condition text

// The eight fields of a record line, in their order on the line.
enum class Field { year, month, day, hour, sky, temperature, speed, direction };
inline constexpr std::size_t kFieldCount = 8;

constexpr std::size_t index_of(Field field) {
    return static_cast<std::size_t>(field);
}

// Of a number field, what the missing-value markers look at: whether its first and its
// second character are dashes.
struct Dashes {
    bool first = false;
    bool second = false;
};

// The eight fields of a record line, converted. A read_record that gives LineKind::record
// sets every field, so the fields have no initializer (a record is read for every line).
struct RecordFields {
    int year;                                     // integer
    int month;                                    // integer
    float day;                                    // real
    float hour;                                   // real
    float temperature;                            // real
    float speed;                                  // real
    std::array<char, kSkyWidth> sky;              // padded with blanks or cut to its width
    std::array<char, kDirectionWidth> direction;  // the same
    std::array<Dashes, kFieldCount> dashes;       // of the number fields, by Field
};

enum class LineKind {
    record,      // eight well-formed fields, every number within its type
    blank,       // only blanks and tabs, or nothing
    unreadable,  // anything else
};

// Reads a line (line end removed). Unreadable: fewer than eight fields, an empty field, an
// unterminated quote, a quoted number, a slash or text glued to a closing quote before the
// eighth field, a repeat count, a number that read_integer or read_real would not read.
// Nothing after the eighth field is looked at. The line holds no LF; it is read from a copy
// by the general pass of read_record_in_buffer (the column reading aside).
LineKind read_record(std::string_view line, RecordFields& fields);

// The common record line read at its columns: the fields as the observation file's writer
// lays them out (observation_format.hpp), numbers in tenths or as their missing markers,
// texts of letters, digits, dashes, plus signs and points. True when the line has that
// form, the fields then being set as read_record sets them; false for any other line, the
// fields then being in no particular state (read_record reads such a line). Defined in
// line in record_layout.hpp.
bool read_common_record(std::string_view line, RecordFields& fields);

// read_record for a line in a buffer that has one more character after it, which is set
// to an LF while the line is read (and then put back): an end mark that makes the pass
// shorter. The line holds no LF. A common record line is read by read_common_record.
LineKind read_record_in_buffer(char* line, std::size_t size, RecordFields& fields);

// A line of plain fields separated by blanks or tabs (any number of them), read straight
// from a buffer before its line end is looked for: numbers in their short forms (a minus,
// at most seven digits with a point among them; nine for an integer) or one or two dashes,
// texts of letters, digits, dashes, plus signs and points (the sky also between
// apostrophes). `first` is the line's first character and `mark` the end of what the
// buffer holds, where the caller has placed an LF. Gives the place after the line's LF (a
// CR right before it is part of the line end), the fields set as read_record sets them; or
// nullptr when the line has another form or its LF is not in the buffer (the fields then in
// no particular state).
const char* read_blank_separated_line(const char* first, const char* mark, RecordFields& fields);

// A line given in pieces, its line end not included.
class LinePieces {
  public:
    // The next piece of the line; false when the line has no character left.
    virtual bool next(std::string_view& piece) = 0;

  protected:
    ~LinePieces() = default;
};

// read_record for a line given in pieces: the same syntax, in bounded memory whatever the
// line's length. Takes pieces only as far as the fields need (the caller skips the rest).
LineKind read_record(LinePieces& line, RecordFields& fields);

// An integer field: optional sign and decimal digits, or sign characters alone (zero).
// False on any other character or a value outside 32 bits.
bool read_integer(std::string_view field, int& value);

// A real field: optional sign, digits with an optional decimal point (one digit at least),
// optional exponent (E, D or Q in either case, optional sign, digits); or sign characters
// alone (zero). Gives the nearest single-precision value; an underflow gives 0 or a
// subnormal. False on any other form or a value too large for single precision.
bool read_real(std::string_view field, float& value);

}  // namespace obs2met

#include "input/record_layout.hpp"  // read_common_record, after what it reads into
