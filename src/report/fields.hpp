// Reading the right-aligned fixed-width fields that obs2met writes: integers (Iw) and
// reals with a fixed number of decimals (Fw.d). A field is read as a whole; anything
// but leading blanks and the number itself makes it unreadable.
#pragma once

#include <optional>
#include <string_view>

namespace obs2met::report {

// Leading blanks, an optional minus sign, at least one digit, nothing after the digits.
std::optional<long long> parse_int_field(std::string_view field);

// Leading blanks, an optional minus sign, at least one digit, the point, exactly
// `decimals` digits. The value comes back exactly, scaled by 10^decimals ("  -3.0000"
// with 4 decimals is -30000), so that class edges and sums need no rounding.
std::optional<long long> parse_real_field(std::string_view field, int decimals);

}  // namespace obs2met::report
