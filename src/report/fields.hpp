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

#include <common/characters.hpp>
#include <common/yearly_format.hpp>

namespace obs2met::report {

// The text of `field` on `line`, which holds all of its columns.
inline std::string_view cut(std::string_view line, const yearly_format::Field& field) {
    return line.substr(field.first_column - 1, field.width);
}

// "columns 18-26": where the field lies on its line, as the layout counts.
std::string columns(const yearly_format::Field& field);

// "columns 18-26 (wind speed) hold '   3.6x00', not a number with 4 decimals": the field,
// its text and what it should have held.
std::string bad_field(const yearly_format::Field& field, std::string_view text,
                      std::string_view wanted);

// "line 3: reason".
std::string line_error(std::size_t number, const std::string& reason);

// In line: every field of every record is read by them.
namespace field_digits {

// Reads the digits from `at` on into `value`; false when there is none.
inline bool read_digits(std::string_view field, std::size_t& at, long long& value) {
    const std::size_t start = at;
    while (at < field.size() && is_digit(field[at])) {
        value = value * 10 + (field[at] - '0');
        ++at;
    }
    return at > start;
}

// Skips the leading blanks and a minus sign; true when there was a minus sign.
inline bool skip_blanks_and_sign(std::string_view field, std::size_t& at) {
    while (at < field.size() && field[at] == ' ') ++at;
    const bool negative = at < field.size() && field[at] == '-';
    if (negative) ++at;
    return negative;
}

}  // namespace field_digits

// No field we read is wider than this, and its digits then fit a long long.
inline constexpr std::size_t kMaxFieldWidth = 18;

// Leading blanks, an optional minus sign, at least one digit, nothing after the digits.
inline std::optional<long long> parse_int_field(std::string_view field) {
    using namespace field_digits;
    if (field.size() > kMaxFieldWidth) return std::nullopt;
    std::size_t at = 0;
    const bool negative = skip_blanks_and_sign(field, at);
    long long value = 0;
    if (!read_digits(field, at, value) || at != field.size()) return std::nullopt;
    return negative ? -value : value;
}

// Leading blanks, an optional minus sign, at least one digit, the point, exactly
// `decimals` digits. The value comes back exactly, scaled by 10^decimals ("  -3.0000"
// with 4 decimals is -30000), so that class edges and sums need no rounding.
inline std::optional<long long> parse_real_field(std::string_view field, int decimals) {
    using namespace field_digits;
    if (field.size() > kMaxFieldWidth) return std::nullopt;
    std::size_t at = 0;
    const bool negative = skip_blanks_and_sign(field, at);
    long long value = 0;
    if (!read_digits(field, at, value)) return std::nullopt;
    if (at >= field.size() || field[at] != '.') return std::nullopt;
    ++at;
    const std::size_t fraction_start = at;
    if (!read_digits(field, at, value) && decimals > 0) return std::nullopt;
    if (at != field.size() || at - fraction_start != static_cast<std::size_t>(decimals))
        return std::nullopt;
    return negative ? -value : value;
}

// The field of `line` (which holds all of its columns) at kFirstColumn, kWidth wide with
// kDecimals decimals, read straight from its columns at their fixed places as
// parse_real_field (`decimals` after a point) or parse_int_field (no point) reads it: the
// same value for the same texts, and false for any other text (the readers then read the
// field again to name it).
template <std::size_t kFirstColumn, std::size_t kWidth, int kDecimals>
bool column_number_at(std::string_view line, long long& value) {
    static_assert(kWidth <= kMaxFieldWidth && kDecimals >= 0);
    const char* const text = line.data() + kFirstColumn - 1;
    // The columns before the point, which stands just before the last `decimals` columns.
    constexpr std::size_t kWhole =
        kDecimals > 0 ? kWidth - static_cast<std::size_t>(kDecimals) - 1 : kWidth;
    // The whole part from its last column back: digits, then a minus sign or none, then
    // blanks only.
    std::size_t at = kWhole;
    long long number = 0;
    for (long long unit = 1; at > 0 && is_digit(text[at - 1]); --at, unit *= 10)
        number += (text[at - 1] - '0') * unit;
    if (at == kWhole) return false;
    const bool negative = at > 0 && text[at - 1] == '-';
    if (negative) --at;
    for (; at > 0; --at) {
        if (text[at - 1] != ' ') return false;
    }
    if constexpr (kDecimals > 0) {
        if (text[kWhole] != '.') return false;
        for (std::size_t i = kWhole + 1; i < kWidth; ++i) {
            if (!is_digit(text[i])) return false;
            number = number * 10 + (text[i] - '0');
        }
    }
    value = negative ? -number : number;
    return true;
}

// The same for a field of a layout.
template <const yearly_format::Field& field>
bool column_number(std::string_view line, long long& value) {
    return column_number_at<field.first_column, field.width, field.decimals>(line, value);
}

}  // namespace obs2met::report
