// The number fields of a record line, scanned and converted in the same pass: an integer
// within 32 bits, or the nearest single-precision value of a decimal real. Used by the
// record syntax (record_syntax.cpp) and by read_integer and read_real.
//
// A scan works on a cursor over the line's characters:
//   bool at_end()      no character of the line left
//   char peek()        the current character (not at the end)
//   void advance()     past it
//   bool in_field()    a character of an unquoted field is here (not the end, not a blank,
//                      a tab, a comma or a slash)
//   bool at_digit()    a digit is here
//   bool at(char c)    the character c is here
// (CheckedCursor gives the last three to a cursor that has the first three) and ends at the end of
// the field: a blank, a tab, a comma, a slash or the line end. The common forms (a sign, a few
// digits, a point) are read inline; the rare ones (signs alone, more significant digits than 64
// bits hold, values outside the exact fast conversion) go out of line.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include <common/characters.hpp>

#include "input/record.hpp"

namespace obs2met::record_numbers {

constexpr bool is_sign(char c) {
    return c == '+' || c == '-';
}
constexpr bool is_quote(char c) {
    return c == '\'' || c == '"';
}
constexpr bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}
// An unquoted field ends at a blank, a tab, a comma or a slash: one look into a table.
inline constexpr std::array<bool, 256> kEndsUnquotedField = [] {
    std::array<bool, 256> ends{};
    for (const char c : {' ', '\t', ',', '/'}) ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();
constexpr bool ends_unquoted_field(char c) {
    return kEndsUnquotedField[static_cast<unsigned char>(c)];
}

// The cursor is at a character of the current unquoted field.
template <class Cursor>
bool in_field(Cursor& in) {
    return in.in_field();
}

// The tests of a cursor that looks for the end of the line before every character.
template <class Derived>
struct CheckedCursor {
    bool in_field() {
        Derived& in = static_cast<Derived&>(*this);
        return !in.at_end() && !ends_unquoted_field(in.peek());
    }
    bool at_digit() {
        Derived& in = static_cast<Derived&>(*this);
        return !in.at_end() && is_digit(in.peek());
    }
    bool at(char c) {
        Derived& in = static_cast<Derived&>(*this);
        return !in.at_end() && in.peek() == c;
    }
};

// An exponent's digits saturate here: far beyond any single-precision value either way.
inline constexpr std::int64_t kSaturatedExponent = 1000000000000;

// A decimal of many significant digits: the first kKept of them, and whether a nonzero
// one came after. Its value is 0.digits x 10^shift (times a little more when sticky).
// Keeping 200 digits rounds alike: no point halfway between two floats has more than 113
// significant digits, so digits beyond them only tell on which side of one the value is.
struct LongDecimal {
    static constexpr std::size_t kKept = 200;
    std::array<char, kKept> digits;
    std::size_t kept = 0;
    bool sticky = false;
    std::int64_t shift = 0;

    // The digits of a significand (nonzero) times 10^exponent.
    LongDecimal(std::uint64_t significand, std::int64_t exponent) {
        const auto written = std::to_chars(digits.data(), digits.data() + 20, significand);
        kept = static_cast<std::size_t>(written.ptr - digits.data());
        shift = static_cast<std::int64_t>(kept) + exponent;
    }

    // One more significant digit of the whole part or of the fraction.
    void add(char c, bool fraction) {
        if (kept < kKept) {
            digits[kept++] = c;
        } else if (c != '0') {
            sticky = true;
        }
        if (!fraction) ++shift;
    }
};

// The nearest float to (0.digits x 10^(shift + power)), negated when `negative`; false when
// it is too large for single precision. A value below the smallest subnormal gives a
// signed zero. The digits start with a nonzero one.
bool long_decimal_to_float(bool negative, const LongDecimal& decimal, std::int64_t power,
                           float& value);

// decimal_to_float beyond the exact fast conversion.
bool decimal_to_float_slow(bool negative, std::uint64_t significand, std::int64_t exponent,
                           float& value);

// The powers of ten that are exact floats, 10^0 to 10^10, by exponent.
inline constexpr std::int64_t kLargestPower = 10;
inline constexpr std::array<float, kLargestPower + 1> kPowersOfTen = {
    1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The nearest float to significand x 10^exponent, negated when `negative`; false when it is
// too large for single precision. When the significand is at most 2^24 and the power of
// ten is within 10^-10..10^10, both are exact floats and one correctly rounded
// multiplication or division gives the nearest float to the decimal value.
inline bool decimal_to_float(bool negative, std::uint64_t significand, std::int64_t exponent,
                             float& value) {
    constexpr std::uint64_t kLargestSignificand = std::uint64_t{1} << 24;
    if (significand > kLargestSignificand || exponent < -kLargestPower ||
        exponent > kLargestPower) {
        return decimal_to_float_slow(negative, significand, exponent, value);
    }
    const float s = static_cast<float>(significand);
    const float p = kPowersOfTen[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
    value = exponent < 0 ? s / p : s * p;
    if (negative) value = -value;
    return true;
}

// A cursor over a line held whole, the character after the line one that ends every field
// (an LF): it gives its place as `p`, and the short forms of a number are read straight
// from there, every character tested against one table (Cursor::ends_field).
template <class Cursor>
concept MarkedCursor = requires(Cursor& in) {
    { in.p } -> std::same_as<const char*&>;
    { Cursor::ends_field('0') } -> std::same_as<bool>;
};

// The short forms, nearly every number a file holds (years, dates, hours, tenths): an
// optional minus and at most kShortDigits digits (kShortIntegerDigits for an integer), with
// an optional point among a real's, up to the end of the field. They read to the values
// the scans below give them; the scans read every other form. Each gives the place after
// the number, or nullptr when the field has another form (nothing is set then).
inline constexpr std::size_t kShortDigits = 7;         // below 2^24: an exact float
inline constexpr std::size_t kShortIntegerDigits = 9;  // below 2^31

// One or two digits up to the end of the field, as months, days and hours are: their
// number, the place after them in `after`; -1 for any other field. A digit is not the end
// mark, so the character after it is on the line or the mark.
template <class Cursor>
[[gnu::always_inline]] inline int one_or_two_digits(const char* p, const char*& after) {
    if (!is_digit(p[0])) return -1;
    const int first = p[0] - '0';
    if (Cursor::ends_field(p[1])) {
        after = p + 1;
        return first;
    }
    if (!is_digit(p[1]) || !Cursor::ends_field(p[2])) return -1;
    after = p + 2;
    return first * 10 + (p[1] - '0');
}

// Four digits up to the end of the field, as years are: their number, the place after them
// in `after`; -1 for any other field.
template <class Cursor>
[[gnu::always_inline]] inline int four_digits(const char* p, const char*& after) {
    if (!is_digit(p[0]) || !is_digit(p[1]) || !is_digit(p[2]) || !is_digit(p[3]) ||
        !Cursor::ends_field(p[4])) {
        return -1;
    }
    after = p + 4;
    return ((p[0] - '0') * 10 + (p[1] - '0')) * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

// Tenths as the column reader takes them: an optional minus, one to three digits, a point
// and one digit, up to the end of the field. The value is the tenths divided by ten, as the
// scans convert it (a significand of at most four digits, one correctly rounded division).
template <class Cursor>
[[gnu::always_inline]] inline const char* short_tenths(const char* p, float& value,
                                                       Dashes& dashes) {
    const bool negative = *p == '-';
    const char* point = p + (negative ? 1 : 0);
    if (!is_digit(*point)) return nullptr;
    int tenths = *point++ - '0';
    for (int more = 0; more < 2 && is_digit(*point); ++more)
        tenths = tenths * 10 + (*point++ - '0');
    if (*point != '.' || !is_digit(point[1]) || !Cursor::ends_field(point[2])) return nullptr;
    tenths = tenths * 10 + (point[1] - '0');
    const float magnitude = static_cast<float>(tenths) / kPowersOfTen[1];
    value = negative ? -magnitude : magnitude;
    dashes = {negative, false};
    return point + 2;
}

template <class Cursor>
[[gnu::always_inline]] inline const char* short_real(const char* p, float& value, Dashes& dashes) {
    const bool negative = *p == '-';
    const char* q = p + (negative ? 1 : 0);
    const char* const digits = q;
    // Digits beyond the short ones wrap the significand around: the count then refuses it.
    std::uint32_t significand = 0;
    for (; is_digit(*q); ++q) significand = significand * 10 + static_cast<std::uint32_t>(*q - '0');
    const char* const point = q;
    std::size_t fraction = 0;
    if (*q == '.') {
        for (++q; is_digit(*q); ++q)
            significand = significand * 10 + static_cast<std::uint32_t>(*q - '0');
        fraction = static_cast<std::size_t>(q - point - 1);
    }
    // One digit at least, kShortDigits at most.
    const auto count = static_cast<std::size_t>(point - digits) + fraction;
    if (count - 1 >= kShortDigits || !Cursor::ends_field(*q)) return nullptr;
    // The significand and 10^fraction are exact floats: one correctly rounded division, as
    // decimal_to_float converts them.
    float magnitude = static_cast<float>(significand);
    if (fraction > 0) magnitude /= kPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    dashes = {negative, false};
    return q;
}

template <class Cursor>
[[gnu::always_inline]] inline const char* short_integer(const char* p, int& value, Dashes& dashes) {
    const bool negative = *p == '-';
    const char* q = p + (negative ? 1 : 0);
    const char* const digits = q;
    std::uint32_t magnitude = 0;
    for (; is_digit(*q); ++q) magnitude = magnitude * 10 + static_cast<std::uint32_t>(*q - '0');
    const auto count = static_cast<std::size_t>(q - digits);
    if (count - 1 >= kShortIntegerDigits || !Cursor::ends_field(*q)) return nullptr;
    value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    dashes = {negative, false};
    return q;
}

enum class Lead {
    number,      // a sign or none, and then what may be a number
    signs_only,  // sign characters alone: zero
    invalid,     // signs and then something else
};

// The start of a number field (at its first character): its sign, and its dashes.
template <class Cursor>
Lead scan_lead(Cursor& in, bool& negative, Dashes& dashes) {
    const char first = in.peek();
    dashes = {first == '-', false};
    if (!is_sign(first)) return Lead::number;
    negative = first == '-';
    in.advance();
    if (!in_field(in)) return Lead::signs_only;
    const char second = in.peek();
    if (!is_sign(second)) return Lead::number;
    // Only a field of signs alone has a sign second ("--", "+-"): a missing-value marker.
    dashes.second = second == '-';
    do {
        in.advance();
    } while (in_field(in) && is_sign(in.peek()));
    return in_field(in) ? Lead::invalid : Lead::signs_only;
}

// An exponent after its letter: an optional sign and digits up to the end of the field.
template <class Cursor>
bool scan_exponent(Cursor& in, std::int64_t& power) {
    bool negative = false;
    if (in_field(in) && is_sign(in.peek())) {
        negative = in.peek() == '-';
        in.advance();
    }
    std::int64_t magnitude = 0;
    bool any_digit = false;
    while (in_field(in)) {
        const char c = in.peek();
        if (!is_digit(c)) return false;  // "1E2.5"
        magnitude = std::min(magnitude * 10 + (c - '0'), kSaturatedExponent);
        any_digit = true;
        in.advance();
    }
    if (!any_digit) return false;  // "1.5E", "1.5E-"
    power = negative ? -magnitude : magnitude;
    return true;
}

// The rest of a real whose significand has outgrown 64 bits: every further digit kept or
// noted, then the point, the exponent and the conversion as for any real.
template <class Cursor>
[[gnu::noinline]] bool scan_long_real(Cursor& in, bool negative, std::uint64_t significand,
                                      std::int64_t exponent, bool fraction, float& value) {
    LongDecimal decimal(significand, exponent);
    for (;; in.advance()) {
        if (in.at_digit()) {
            decimal.add(in.peek(), fraction);
        } else if (!fraction && in.at('.')) {
            fraction = true;
        } else {
            break;
        }
    }
    std::int64_t power = 0;
    if (in_field(in)) {
        if (!is_exponent_letter(in.peek())) return false;
        in.advance();
        if (!scan_exponent(in, power)) return false;
    }
    return long_decimal_to_float(negative, decimal, power, value);
}

// A real field, from its first character to its end.
template <class Cursor>
bool scan_real(Cursor& in, float& value, Dashes& dashes) {
    bool negative = false;
    switch (scan_lead(in, negative, dashes)) {
        case Lead::number:
            break;
        case Lead::signs_only:
            value = 0.0f;
            return true;
        case Lead::invalid:
            return false;
    }
    // Mantissa: digits with an optional decimal point, one digit at least. The significand
    // takes up to 19 digits (leading zeros leave it at zero); the exponent counts the
    // digits after the point.
    constexpr std::uint64_t kSpill = 1000000000000000000;  // 10^18
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;
    bool any_digit = false;
    bool fraction = false;
    for (;; in.advance()) {
        if (in.at_digit()) {
            if (significand >= kSpill) {
                // On a copy of the cursor: the cursor itself never has its address taken,
                // so that it stays in registers.
                Cursor rest = in;
                const bool read =
                    scan_long_real(rest, negative, significand, exponent, fraction, value);
                in = rest;
                return read;
            }
            significand = significand * 10 + static_cast<std::uint64_t>(in.peek() - '0');
            if (fraction) --exponent;
            any_digit = true;
        } else if (!fraction && in.at('.')) {
            fraction = true;
        } else {
            break;
        }
    }
    if (!any_digit) return false;  // ".", "+."
    std::int64_t power = 0;
    if (in_field(in)) {
        if (!is_exponent_letter(in.peek())) return false;  // "5-", "2.5+0", "1.2.3"
        in.advance();
        if (!scan_exponent(in, power)) return false;
    }
    return decimal_to_float(negative, significand, exponent + power, value);
}

// An integer field, from its first character to its end.
template <class Cursor>
bool scan_integer(Cursor& in, int& value, Dashes& dashes) {
    bool negative = false;
    switch (scan_lead(in, negative, dashes)) {
        case Lead::number:
            break;
        case Lead::signs_only:
            value = 0;
            return true;
        case Lead::invalid:
            return false;
    }
    // The magnitude in 64 bits, given up as soon as it leaves the 32-bit range.
    constexpr std::int64_t kLargestMagnitude = std::int64_t{1} << 31;  // of -2^31
    std::int64_t magnitude = 0;
    bool any_digit = false;
    while (in.at_digit()) {
        magnitude = magnitude * 10 + (in.peek() - '0');
        if (magnitude > kLargestMagnitude) return false;
        any_digit = true;
        in.advance();
    }
    if (in_field(in)) return false;  // "1.0", "12a"
    if (!any_digit || (!negative && magnitude == kLargestMagnitude)) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace obs2met::record_numbers
