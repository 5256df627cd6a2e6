#include "report/number_text.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <ios>

namespace obs2met::report {

namespace {

// The stream's reals through to_chars: the default notation (neither fixed nor scientific,
// no plus sign, no point forced, lower case) at no width is "%.Pg"; any other form goes to
// the standard writer.
class ToCharsReals final : public std::num_put<char> {
  protected:
    iter_type do_put(iter_type out, std::ios_base& stream, char_type fill,
                     double value) const override {
        constexpr std::ios_base::fmtflags kOtherForms =
            std::ios_base::floatfield | std::ios_base::showpos | std::ios_base::showpoint |
            std::ios_base::uppercase;
        if ((stream.flags() & kOtherForms) != 0 || stream.width() != 0)
            return std::num_put<char>::do_put(out, stream, fill, value);
        char text[64];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                          static_cast<int>(stream.precision()));
        for (const char* c = text; c != written.ptr; ++c) *out++ = *c;
        return out;
    }
};

}  // namespace

namespace {

// A real with one or two decimals written from its exact binary value, as printf rounds
// it (to the nearest, a tie to the even last digit); false for a value too large for it
// or not finite. The value is m x 2^e exactly; m x 10^decimals stays below 2^60.
bool exact_fixed(double value, int decimals, char* text, char*& end) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF || decimals < 1 || decimals > 2) return false;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    if (exponent > 0) return false;  // 2^53 and more: left to to_chars
    const std::uint64_t unit = decimals == 1 ? 10 : 100;
    const std::uint64_t scaled =
        mantissa * unit;  // the value in units of the last decimal, x 2^-shift
    const int shift = -exponent;
    std::uint64_t units = 0;
    if (shift < 64) {
        units = scaled >> shift;
        const std::uint64_t rest = shift == 0 ? 0 : scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = shift == 0 ? 1 : std::uint64_t{1} << (shift - 1);
        if (shift > 0 && (rest > half || (rest == half && (units & 1) != 0))) ++units;
    }  // else below 2^60 x 2^-64 of a unit: rounds to 0
    char* p = text;
    if (bits >> 63 != 0) *p++ = '-';
    p = std::to_chars(p, p + 24, units / unit).ptr;
    *p++ = '.';
    const std::uint64_t last = units % unit;
    if (decimals == 2) *p++ = static_cast<char>('0' + last / 10);
    *p++ = static_cast<char>('0' + last % 10);
    end = p;
    return true;
}

}  // namespace

void append_integer(std::string& text, long long value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void append_fixed(std::string& text, double value, int decimals) {
    char digits[400];  // the longest fixed text of a double with a few decimals
    char* end = nullptr;
    if (!exact_fixed(value, decimals, digits, end))
        end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
                .ptr;
    text.append(digits, end);
}

std::string fixed_text(double value, int decimals) {
    std::string text;
    append_fixed(text, value, decimals);
    return text;
}

std::string general_text(double value) {
    constexpr int kSignificantDigits = 6;  // printf's default
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                                       kSignificantDigits);
    return std::string(text, written.ptr);
}

std::locale output_locale() {
    return std::locale(std::locale::classic(), new ToCharsReals);
}

long long rounded_mean(long long sum, long long count) {
    if (count == 0) return 0;
    const long long magnitude = ((sum < 0 ? -sum : sum) * 2 + count) / (2 * count);
    return sum < 0 ? -magnitude : magnitude;
}

long long percent_tenths(long long part, long long whole) {
    return rounded_mean(part * 1000, whole);
}

std::string decimal_text(long long scaled, int decimals) {
    const long long unit = power_of_ten(decimals);
    const long long magnitude = scaled < 0 ? -scaled : scaled;
    char text[48];
    char* p = text;
    if (scaled < 0) *p++ = '-';
    p = std::to_chars(p, text + sizeof text, magnitude / unit).ptr;
    *p++ = '.';
    // The decimals with their leading zeros.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, magnitude % unit).ptr;
    const auto length = static_cast<int>(end - digits);
    for (int i = length; i < decimals; ++i) *p++ = '0';
    for (const char* d = digits; d != end; ++d) *p++ = *d;
    return std::string(text, p);
}

std::string tenths_text(long long tenths) {
    return decimal_text(tenths, 1);
}

std::string percent_text(long long part, long long whole) {
    if (whole == 0) return "-";
    return tenths_text(percent_tenths(part, whole));
}

std::string percent_field(long long part, long long whole) {
    return whole == 0 ? std::string() : percent_text(part, whole);
}

std::string date_ranges_text(const std::vector<Date>& dates) {
    if (dates.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < dates.size();) {
        std::size_t last = i;
        while (last + 1 < dates.size() && dates[last + 1] == next_day(dates[last])) ++last;
        if (!text.empty()) text += ", ";
        text += date_text(dates[i]);
        if (last > i) text += " to " + date_text(dates[last]);
        i = last + 1;
    }
    return text;
}

}  // namespace obs2met::report
