#include "input/record_numbers.hpp"

#include <charconv>
#include <system_error>

namespace obs2met {

namespace record_numbers {

namespace {

// Decimal orders of magnitude beyond which no float lies: 10^39 is above the largest float
// (3.4e38) and 10^-46 below half the smallest subnormal (7.0e-46).
constexpr std::int64_t kOrderAboveFloats = 39;
constexpr std::int64_t kOrderBelowFloats = -46;

}  // namespace

bool long_decimal_to_float(bool negative, const LongDecimal& decimal, std::int64_t power,
                           float& value) {
    // The value is 0.digits x 10^order, its first digit nonzero: 10^(order-1) <= value < 10^order.
    const std::int64_t order = decimal.shift + power;
    if (order > kOrderAboveFloats) return false;
    if (order < kOrderBelowFloats) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    // "-0.<digits>[1]e<order>" for from_chars: a nonzero digit beyond the kept ones is a
    // 1 after them.
    std::array<char, LongDecimal::kKept + 32> text;
    char* p = text.data();
    if (negative) *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    p = std::copy_n(decimal.digits.data(), decimal.kept, p);
    if (decimal.sticky) *p++ = '1';
    *p++ = 'e';
    p = std::to_chars(p, text.data() + text.size(), order).ptr;
    const auto [end, ec] = std::from_chars(text.data(), p, value, std::chars_format::general);
    if (ec == std::errc{}) return end == p;
    if (ec == std::errc::result_out_of_range && order <= 0) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    return false;  // too large for single precision
}

bool decimal_to_float_slow(bool negative, std::uint64_t significand, std::int64_t exponent,
                           float& value) {
    if (significand == 0) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    const LongDecimal decimal(significand, 0);
    return long_decimal_to_float(negative, decimal, exponent, value);
}

}  // namespace record_numbers

namespace {

// A field's characters, as a cursor of the number scans.
struct FieldCursor : record_numbers::CheckedCursor<FieldCursor> {
    explicit FieldCursor(std::string_view field) : p(field.data()), end(p + field.size()) {}

    const char* p;
    const char* end;

    bool at_end() const { return p == end; }
    char peek() const { return *p; }
    void advance() { ++p; }
};

}  // namespace

bool read_integer(std::string_view field, int& value) {
    FieldCursor in(field);
    Dashes dashes;
    return !field.empty() && record_numbers::scan_integer(in, value, dashes) && in.at_end();
}

bool read_real(std::string_view field, float& value) {
    FieldCursor in(field);
    Dashes dashes;
    return !field.empty() && record_numbers::scan_real(in, value, dashes) && in.at_end();
}

}  // namespace obs2met
