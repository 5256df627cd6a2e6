#include "output/fixed_width.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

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
