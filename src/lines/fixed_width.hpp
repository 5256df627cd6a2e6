// Fixed-width fields of the yearly file, the substitution log and the check file.
//
// A FixedLine is assembled field by field in a fixed buffer (no allocation) and then
// written with its line end. Numbers are right-aligned and padded with blanks; a value
// too wide for its field fills the field with asterisks. The lines of a fixed layout
// written for every hour (the yearly record, the check-file line) lay their fields out in
// place instead, with the same columns (put_int_field and the others below).
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Appends an integer right-aligned in `width` columns (Fortran Iw).
void put_int(FixedLine& line, long long value, int width);

// Appends an integer with leading zeros to `width` digits (Fortran Iw.w, the date fields);
// a negative value does not fit and gives asterisks.
void put_int_zero(FixedLine& line, long long value, int width);

// Appends a real rounded to `decimals` decimals, right-aligned in `width` columns (Fortran
// Fw.d): rounded from the exact binary value with ties to even, a 0 before the point below
// 1, no minus sign when every rounded digit is zero. Single-precision values widen exactly.
void put_real(FixedLine& line, double value, int width, int decimals);

// Writes `count` characters to the stream's buffer in one piece; a short write sets the
// stream's badbit.
void write_all(std::ostream& out, const char* text, std::size_t count);

// Writes the line and its LF as write_all does.
void write_fixed_line(std::ostream& out, FixedLine& line);

// Fields of a line whose layout is fixed (a yearly record, a check-file line), formatted in
// place: each writes exactly its Width columns at `field` (blanks and its characters, or
// asterisks), the same columns put_int, put_int_zero and put_real give. The caller's line
// holds every field, so no field checks the room left. A real that fits is scaled and
// rounded in double arithmetic, exactly; one too wide for its field (asterisks) or not
// finite goes through put_real.

namespace fixed_field_detail {

inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

inline constexpr std::array<std::uint64_t, 10> kPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Two digits of a value below 100.
inline void put_pair(char* at, std::uint32_t pair) {
    std::memcpy(at, &kDigitPairs[2 * pair], 2);
}

// Writes the digits of a magnitude so that they end just before `end`; gives the first.
inline char* put_digits_before(char* end, std::uint32_t magnitude) {
    for (; magnitude >= 100; magnitude /= 100) {
        end -= 2;
        put_pair(end, magnitude % 100);
    }
    if (magnitude >= 10) {
        end -= 2;
        put_pair(end, magnitude);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

// A real field by put_real, for the values the integer path does not take.
void put_rare_real(char* field, int width, int decimals, float value);

}  // namespace fixed_field_detail

// An integer right-aligned in Width columns, as put_int lays it out.
template <std::size_t Width>
inline void put_int_field(char* field, int value) {
    using namespace fixed_field_detail;
    static_assert(Width >= 1 && Width < kPowersOfTen.size());
    const bool negative = value < 0;
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = negative ? 0u - bits : bits;  // also for the most negative
    // A minus sign takes one of the columns.
    const std::uint64_t limit = kPowersOfTen[negative ? Width - 1 : Width];
    if (magnitude >= limit) {
        std::memset(field, '*', Width);
        return;
    }
    std::memset(field, ' ', Width);
    char* const first = fixed_field_detail::put_digits_before(field + Width, magnitude);
    if (negative) first[-1] = '-';
}

// Two digits with a leading zero, as put_int_zero lays them out in two columns.
inline void put_two_digit_field(char* field, int value) {
    if (static_cast<std::uint32_t>(value) < 100) {
        fixed_field_detail::put_pair(field, static_cast<std::uint32_t>(value));
    } else {
        std::memset(field, '*', 2);  // negative or three digits
    }
}

// A single-precision real rounded to Decimals decimals in Width columns, as put_real lays
// it out (ties to even from the exact binary value, a 0 before the point below 1, no minus
// sign when every rounded digit is zero, asterisks when too wide).
template <std::size_t Width, int Decimals>
inline void put_real_field(char* field, float value) {
    using namespace fixed_field_detail;
    // Room for a minus sign, a digit and the point. 10^Decimals has at most 14 significant
    // bits, a float 24: their product is exact in double.
    static_assert(Decimals >= 0 && Decimals <= 6 && Width >= Decimals + 3 &&
                  Width <= kPowersOfTen.size());
    // Adding and taking off 2^52 rounds a magnitude below 2^52 to an integer, ties to even
    // (the rounding in force), when double arithmetic is carried out in double.
    static_assert(FLT_EVAL_METHOD == 0);
    constexpr double kRounder = 0x1p52;
    // The magnitude times 10^Decimals, exactly, and rounded to an integer.
    const double exact =
        std::fabs(static_cast<double>(value)) * static_cast<double>(kPowersOfTen[Decimals]);
    const double rounded = (exact + kRounder) - kRounder;
    // The digits fit when the whole part has no more digits than the columns left for it:
    // all but the point's, and but the minus sign's too for a value that shows one.
    constexpr auto kUnsignedLimit = static_cast<double>(kPowersOfTen[Width - 1]);
    constexpr auto kSignedLimit = static_cast<std::uint32_t>(kPowersOfTen[Width - 2]);
    if (!(rounded < kUnsignedLimit)) {  // too wide, or not finite
        put_rare_real(field, static_cast<int>(Width), Decimals, value);
        return;
    }
    const auto scaled = static_cast<std::uint32_t>(rounded);
    const bool negative = std::signbit(value) && scaled != 0;
    if (negative && scaled >= kSignedLimit) {
        put_rare_real(field, static_cast<int>(Width), Decimals, value);
        return;
    }
    std::memset(field, ' ', Width);
    constexpr auto kScale = static_cast<std::uint32_t>(kPowersOfTen[Decimals]);
    auto fraction = scaled % kScale;
    const std::uint32_t whole = scaled / kScale;
    char* p = field + Width;
    if constexpr (Decimals % 2 == 1) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    for (int pair = 0; pair < Decimals / 2; ++pair) {
        p -= 2;
        put_pair(p, fraction % 100);
        fraction /= 100;
    }
    *--p = '.';
    p = put_digits_before(p, whole);
    if (negative) p[-1] = '-';
}

}  // namespace obs2met
