// The free-format syntax of one observation record: eight fields separated by blanks,
// tabs, or a comma with optional blanks around it; texts unquoted or between apostrophes
// or quotation marks; integers and reals in free format. Only what this file format needs
// is accepted; everything else makes the line unreadable.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace obs2met {

// Longest line kept for parsing, line end excluded. A longer line is readable only when
// its eighth field ends within these characters (the rest is ignored like any text after
// the eighth field).
inline constexpr std::size_t kLineCapacity = 4096;

inline constexpr std::size_t kSkyWidth = 20;       // sky condition text
inline constexpr std::size_t kDirectionWidth = 3;  // wind direction text

// The eight fields of a record line, not yet converted. Number fields are views into the
// line; the two text fields are padded with blanks or cut to their width. A split_record
// that succeeds sets every field, so the texts have no initializer (a record is split for
// every line read).
struct RecordFields {
    std::string_view iyr;   // 1: year, integer
    std::string_view imon;  // 2: month, integer
    std::string_view rday;  // 3: day, real
    std::string_view rhr;   // 4: hour, real
    std::array<char, kSkyWidth> sky;
    std::string_view temp;  // 6: temperature, real
    std::string_view ws;    // 7: wind speed, real
    std::array<char, kDirectionWidth> awd;
    // The end of the eighth field was seen (its closing quote, or a character ending it),
    // so it did not run on past the end of `line`.
    bool eighth_closed = false;
};

// Splits a line (line end removed) into its eight fields; false when the line does not
// have eight well-formed fields: fewer fields, an empty field, an unterminated quote, a
// quoted number, a slash or text glued to a closing quote before the eighth field, a
// repeat count. The syntax of the numbers is checked by read_integer and read_real.
bool split_record(std::string_view line, RecordFields& fields);

// An integer field: optional sign and decimal digits, or sign characters alone (zero).
// False on any other character or a value outside 32 bits.
bool read_integer(std::string_view field, int& value);

// A real field: optional sign, digits with an optional decimal point (one digit at least),
// optional exponent (E, D or Q in either case, optional sign, digits); or sign characters
// alone (zero). Gives the nearest single-precision value; an underflow gives 0 or a
// subnormal. False on any other form or a value too large for single precision.
bool read_real(std::string_view field, float& value);

}  // namespace obs2met
