#include "lines/fixed_width.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <span>

namespace obs2met {

namespace {

// The next `width` columns of the line, fewer when the line is nearly full; blanks so far.
std::span<char> take_columns(FixedLine& line, int width) {
    const std::size_t w =
        std::min(static_cast<std::size_t>(std::max(width, 0)), FixedLine::kCapacity - line.size);
    char* const first = line.text.data() + line.size;
    line.size += w;
    return {first, w};
}

// Writes a field's characters backwards from its right end; a field too narrow for them
// gets asterisks instead.
class RightAligned {
  public:
    explicit RightAligned(std::span<char> field) : field_(field), p_(field.data() + field.size()) {}

    void put(char c) {
        if (p_ == field_.data()) {
            fits_ = false;
        } else {
            *--p_ = c;
        }
    }
    void put_digits(std::uint64_t magnitude) {
        for (; magnitude >= 100; magnitude /= 100) put_pair(magnitude % 100);
        if (magnitude >= 10) {
            put_pair(magnitude);
        } else {
            put(static_cast<char>('0' + magnitude));
        }
    }
    // The last `count` digits of a magnitude, zeros included; takes them off it.
    void put_last_digits(std::uint64_t& magnitude, int count) {
        for (; count >= 2; count -= 2, magnitude /= 100) put_pair(magnitude % 100);
        if (count == 1) {
            put(static_cast<char>('0' + magnitude % 10));
            magnitude /= 10;
        }
    }
    void does_not_fit() { fits_ = false; }
    // Fills the rest of the field on the left, for leading zeros.
    void fill(char c) {
        while (p_ != field_.data()) *--p_ = c;
    }
    // Puts asterisks over the field if the characters did not fit.
    void finish() {
        if (!fits_) std::fill(field_.begin(), field_.end(), '*');
    }

  private:
    // Two digits at a time, from the table of "00" to "99".
    void put_pair(std::uint64_t pair) {
        put(fixed_field_detail::kDigitPairs[2 * pair + 1]);
        put(fixed_field_detail::kDigitPairs[2 * pair]);
    }

    std::span<char> field_;
    char* p_;
    bool fits_ = true;
};

std::uint64_t magnitude_of(long long value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? ~bits + 1 : bits;  // also for the most negative value
}

// Fast path of put_real. When the value's binary mantissa, stripped of its trailing zero
// bits, is below 2^48 (every float is) and decimals is 0..4, the value times 10^decimals is
// mantissa * 10^decimals * 2^exponent with a product below 2^62: it is scaled and rounded
// here in integer arithmetic, ties to even, as to_chars rounds the exact binary value.
// Gives the rounded magnitude, or false when the value is outside that range.
constexpr int kFastDecimals = 4;
static_assert(static_cast<std::size_t>(kFastDecimals) < fixed_field_detail::kPowersOfTen.size());

bool scaled_exactly(double value, int decimals, std::uint64_t& scaled) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // value = mantissa * 2^exponent; subnormals and zeros as they are
    if (biased_exponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased_exponent - 1075;
    }
    if (mantissa == 0) {
        scaled = 0;
        return true;
    }
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exponent += zeros;
    if (mantissa >= std::uint64_t{1} << 48) return false;
    const std::uint64_t product =
        mantissa * fixed_field_detail::kPowersOfTen[static_cast<std::size_t>(decimals)];  // < 2^62
    if (exponent >= 0) {
        if (static_cast<int>(std::bit_width(product)) + exponent > 62) return false;
        scaled = product << static_cast<unsigned>(exponent);
        return true;
    }
    const int shift = -exponent;
    if (shift >= 63) {  // product / 2^shift is below one half
        scaled = 0;
        return true;
    }
    const std::uint64_t quotient = product >> shift;
    const std::uint64_t remainder = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
    scaled = quotient + (up ? 1 : 0);
    return true;
}

// Lays out a rounded magnitude right-aligned in the field: `decimals` digits after the
// point, a 0 before the point below 1, a minus sign unless every digit is zero.
void put_scaled(std::span<char> field, std::uint64_t scaled, int decimals, bool negative) {
    RightAligned out(field);
    const bool sign = negative && scaled != 0;
    out.put_last_digits(scaled, decimals);
    out.put('.');
    out.put_digits(scaled);
    if (sign) out.put('-');
    out.finish();
}

// put_real for every other value: the digits of to_chars.
void put_real_by_to_chars(std::span<char> field, double value, int decimals) {
    char buffer[400];  // room for the largest double in fixed form
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    char* end = result.ptr;
    if (decimals <= 0) *end++ = '.';  // Fw.0 still writes the point
    std::string_view digits{buffer, static_cast<std::size_t>(end - buffer)};
    // -0.001 rounds to -0.00: a value whose rounded digits are all zero has no sign.
    if (!digits.empty() && digits.front() == '-' &&
        digits.find_first_not_of("0.", 1) == std::string_view::npos) {
        digits.remove_prefix(1);
    }
    RightAligned out(field);
    for (auto c = digits.rbegin(); c != digits.rend(); ++c) out.put(*c);
    out.finish();
}

}  // namespace

void put_int(FixedLine& line, long long value, int width) {
    RightAligned out(take_columns(line, width));
    out.put_digits(magnitude_of(value));
    if (value < 0) out.put('-');
    out.finish();
}

void put_int_zero(FixedLine& line, long long value, int width) {
    RightAligned out(take_columns(line, width));
    out.put_digits(magnitude_of(value));
    if (value < 0) out.does_not_fit();
    out.fill('0');
    out.finish();
}

void put_real(FixedLine& line, double value, int width, int decimals) {
    const std::span<char> field = take_columns(line, width);
    std::uint64_t scaled = 0;
    if (!std::isfinite(value)) {
        std::fill(field.begin(), field.end(), '*');
    } else if (decimals >= 0 && decimals <= kFastDecimals &&
               scaled_exactly(value, decimals, scaled)) {
        put_scaled(field, scaled, decimals, std::signbit(value));
    } else {
        put_real_by_to_chars(field, value, decimals);
    }
}

namespace fixed_field_detail {

void put_rare_real(char* field, int width, int decimals, float value) {
    FixedLine line;
    put_real(line, value, width, decimals);
    std::memcpy(field, line.text.data(), static_cast<std::size_t>(width));
}

}  // namespace fixed_field_detail

void write_all(std::ostream& out, const char* text, std::size_t count) {
    const auto size = static_cast<std::streamsize>(count);
    if (out.rdbuf()->sputn(text, size) != size) out.setstate(std::ios::badbit);
}

void write_fixed_line(std::ostream& out, FixedLine& line) {
    line.text[line.size] = '\n';
    write_all(out, line.text.data(), line.size + 1);
    line.text[line.size] = ' ';  // the columns after the line stay blank
}

}  // namespace obs2met
