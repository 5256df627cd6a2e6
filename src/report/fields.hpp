// Reading the right-aligned fixed-width fields that obs2met writes: integers (Iw) and
// reals with a fixed number of decimals (Fw.d). A field is read as a whole; anything
// but leading blanks and the number itself makes it unreadable. And the words in which
// the readers of the yearly files, the check file and the log name a line or a field
// that does not read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/yearly_format.hpp"

namespace obs2met::report {

// The text of `field` on `line`, which holds all of its columns.
std::string_view cut(std::string_view line, const yearly_format::Field& field);

// "columns 18-26": where the field lies on its line, as the layout counts.
std::string columns(const yearly_format::Field& field);

// "columns 18-26 (wind speed) hold '   3.6x00', not a number with 4 decimals": the field,
// its text and what it should have held.
std::string bad_field(const yearly_format::Field& field, std::string_view text,
                      std::string_view wanted);

// "line 3: reason".
std::string line_error(std::size_t number, const std::string& reason);

// Leading blanks, an optional minus sign, at least one digit, nothing after the digits.
std::optional<long long> parse_int_field(std::string_view field);

// Leading blanks, an optional minus sign, at least one digit, the point, exactly
// `decimals` digits. The value comes back exactly, scaled by 10^decimals ("  -3.0000"
// with 4 decimals is -30000), so that class edges and sums need no rounding.
std::optional<long long> parse_real_field(std::string_view field, int decimals);

}  // namespace obs2met::report
