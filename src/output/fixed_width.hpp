// Fixed-width fields of the yearly file, the substitution log and the check file.
//
// A FixedLine is assembled field by field in a fixed buffer (no allocation) and then
// written with its line end. Numbers are right-aligned and padded with blanks; a value
// too wide for its field fills the field with asterisks.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace obs2met {

struct FixedLine {
    static constexpr std::size_t kCapacity = 160;
    std::array<char, kCapacity> text;  // only the first `size` characters are ever read
    std::size_t size = 0;

    std::string_view view() const { return {text.data(), size}; }
};

// Appends a text as it stands.
void put_text(FixedLine& line, std::string_view text);

// Appends an integer right-aligned in `width` columns (Fortran Iw).
void put_int(FixedLine& line, long long value, int width);

// Appends an integer with leading zeros to `width` digits (Fortran Iw.w, the date fields);
// a negative value does not fit and gives asterisks.
void put_int_zero(FixedLine& line, long long value, int width);

// Appends a real rounded to `decimals` decimals, right-aligned in `width` columns (Fortran
// Fw.d): rounded from the exact binary value with ties to even, a 0 before the point below
// 1, no minus sign when every rounded digit is zero. Single-precision values widen exactly.
void put_real(FixedLine& line, double value, int width, int decimals);

// Writes the line and its LF.
void write_fixed_line(std::ostream& out, const FixedLine& line);

}  // namespace obs2met
