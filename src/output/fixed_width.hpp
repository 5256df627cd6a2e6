// Fixed-width fields of the yearly file, the substitution log and the check file.
//
// A FixedLine is assembled field by field in a fixed buffer (no allocation) and then
// written with its line end. Numbers are right-aligned and padded with blanks; a value
// too wide for its field fills the field with asterisks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace obs2met {

struct FixedLine {
    static constexpr std::size_t kCapacity = 160;

    // The buffer starts as blanks, so a right-aligned field writes only its characters.
    // Only the first `size` characters belong to the line; one more place holds the LF
    // while the line is written.
    std::array<char, kCapacity + 1> text = blanks();
    std::size_t size = 0;

    std::string_view view() const { return {text.data(), size}; }

  private:
    static constexpr std::array<char, kCapacity + 1> blanks() {
        std::array<char, kCapacity + 1> all{};
        all.fill(' ');
        return all;
    }
};

// Appends a text as it stands (cut at the capacity).
inline void put_text(FixedLine& line, std::string_view text) {
    const std::size_t n = std::min(text.size(), FixedLine::kCapacity - line.size);
    std::copy_n(text.begin(), n, line.text.begin() + static_cast<std::ptrdiff_t>(line.size));
    line.size += n;
}

// The number fields below take `width` columns, fewer when the line has fewer left.

// put_int and put_int_zero for every value (the inline forms below take the small ones).
void put_any_int(FixedLine& line, long long value, int width);
void put_any_int_zero(FixedLine& line, long long value, int width);

// Appends an integer right-aligned in `width` columns (Fortran Iw). A single digit with
// its sign, the most common field (a class, a cover), is laid out here.
inline void put_int(FixedLine& line, long long value, int width) {
    if (value > -10 && value < 10 && width >= 2 &&
        static_cast<std::size_t>(width) <= FixedLine::kCapacity - line.size) {
        line.size += static_cast<std::size_t>(width);
        line.text[line.size - 1] = static_cast<char>('0' + (value < 0 ? -value : value));
        if (value < 0) line.text[line.size - 2] = '-';
        return;
    }
    put_any_int(line, value, width);
}

// Appends an integer with leading zeros to `width` digits (Fortran Iw.w, the date fields);
// a negative value does not fit and gives asterisks. Two digits, the date fields, are laid
// out here.
inline void put_int_zero(FixedLine& line, long long value, int width) {
    if (width == 2 && value >= 0 && value < 100 && line.size + 2 <= FixedLine::kCapacity) {
        line.text[line.size] = static_cast<char>('0' + value / 10);
        line.text[line.size + 1] = static_cast<char>('0' + value % 10);
        line.size += 2;
        return;
    }
    put_any_int_zero(line, value, width);
}

// Appends a real rounded to `decimals` decimals, right-aligned in `width` columns (Fortran
// Fw.d): rounded from the exact binary value with ties to even, a 0 before the point below
// 1, no minus sign when every rounded digit is zero. Single-precision values widen exactly.
void put_real(FixedLine& line, double value, int width, int decimals);

// Writes the line and its LF to the stream's buffer in one piece; a short write sets the
// stream's badbit.
void write_fixed_line(std::ostream& out, FixedLine& line);

}  // namespace obs2met
