#include "output/fixed_width.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace obs2met {

namespace {

void put_repeated(FixedLine& line, char c, std::size_t count) {
    const std::size_t n = std::min(count, FixedLine::kCapacity - line.size);
    std::fill_n(line.text.begin() + static_cast<std::ptrdiff_t>(line.size), n, c);
    line.size += n;
}

// Right-aligns the digits in the field, or fills the field with asterisks when they do
// not fit.
void put_aligned(FixedLine& line, std::string_view digits, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    if (digits.size() > w) {
        put_repeated(line, '*', w);
        return;
    }
    put_repeated(line, ' ', w - digits.size());
    put_text(line, digits);
}

// Fast path of put_real. When the value's binary mantissa, stripped of its trailing zero
// bits, is below 2^48 (every float is) and decimals is 0..4, the value times 10^decimals is
// mantissa * 10^decimals * 2^exponent with a product below 2^62: it is scaled and rounded
// here in integer arithmetic, ties to even, as to_chars rounds the exact binary value.
// Gives the rounded magnitude, or false when the value is outside that range.
constexpr int kFastDecimals = 4;
constexpr std::uint64_t kPowersOfTen[kFastDecimals + 1] = {1, 10, 100, 1000, 10000};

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
    const std::uint64_t product = mantissa * kPowersOfTen[decimals];  // below 2^62
    if (exponent >= 0) {
        if (std::bit_width(product) + exponent > 62) return false;
        scaled = product << exponent;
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

// The digits of a rounded magnitude with `decimals` of them after the point and a 0 before
// the point below 1, written backwards from `end`; a minus sign unless every digit is zero.
char* lay_out_fixed(std::uint64_t scaled, int decimals, bool negative, char* end) {
    const bool sign = negative && scaled != 0;
    char* p = end;
    for (int i = 0; i < decimals; ++i, scaled /= 10) *--p = static_cast<char>('0' + scaled % 10);
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled != 0);
    if (sign) *--p = '-';
    return p;
}

}  // namespace

void put_text(FixedLine& line, std::string_view text) {
    const std::size_t n = std::min(text.size(), FixedLine::kCapacity - line.size);
    std::copy_n(text.begin(), n, line.text.begin() + static_cast<std::ptrdiff_t>(line.size));
    line.size += n;
}

void put_int(FixedLine& line, long long value, int width) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    put_aligned(line, {buffer, static_cast<std::size_t>(result.ptr - buffer)}, width);
}

void put_int_zero(FixedLine& line, long long value, int width) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const auto n = static_cast<std::size_t>(result.ptr - buffer);
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    if (value < 0 || n > w) {
        put_repeated(line, '*', w);
        return;
    }
    put_repeated(line, '0', w - n);
    put_text(line, {buffer, n});
}

void put_real(FixedLine& line, double value, int width, int decimals) {
    if (!std::isfinite(value)) {
        put_repeated(line, '*', static_cast<std::size_t>(std::max(width, 0)));
        return;
    }
    char buffer[400];  // room for the largest double in fixed form
    std::uint64_t scaled = 0;
    if (decimals >= 0 && decimals <= kFastDecimals && scaled_exactly(value, decimals, scaled)) {
        char* const end = buffer + sizeof buffer;
        const char* const start = lay_out_fixed(scaled, decimals, std::signbit(value), end);
        put_aligned(line, {start, static_cast<std::size_t>(end - start)}, width);
        return;
    }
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
    put_aligned(line, digits, width);
}

void write_fixed_line(std::ostream& out, const FixedLine& line) {
    out.write(line.text.data(), static_cast<std::streamsize>(line.size));
    out.put('\n');
}

}  // namespace obs2met
