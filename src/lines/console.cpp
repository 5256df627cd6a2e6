#include "lines/console.hpp"

#include <charconv>
#include <cmath>

#include "common/messages.hpp"

namespace obs2met {

namespace {

constexpr int kSignificantDigits = 9;

std::size_t format_integer(std::int32_t value, char* out) {
    const auto result = std::to_chars(out, out + kMaxNumberChars, value);
    return static_cast<std::size_t>(result.ptr - out);
}

}  // namespace

std::size_t format_console_real(float x, char* out) {
    // The float widens to double exactly, so the digits are those of the stored value;
    // to_chars rounds the exact binary value, an exact tie going to even.
    const double value = x;
    char* const end = out + kMaxNumberChars;

    // Exponent form first: it tells the decimal exponent of the value rounded to nine
    // digits, which decides the form.
    auto sci =
        std::to_chars(out, end, value, std::chars_format::scientific, kSignificantDigits - 1);
    if (std::isfinite(value) && value != 0.0) {
        const char* e = sci.ptr;
        while (e > out && *(e - 1) != 'e') --e;
        const char* digits = *e == '+' ? e + 1 : e;  // from_chars takes "-05" but not "+05"
        int exponent = 0;
        std::from_chars(digits, sci.ptr, exponent);
        if (exponent >= -1 && exponent < 9) {
            // Fixed form: 9 - k decimals, k the digits before the point (0 below 1).
            const int before_point = exponent >= 0 ? exponent + 1 : 0;
            const int decimals = kSignificantDigits - before_point;
            auto fixed = std::to_chars(out, end, value, std::chars_format::fixed, decimals);
            char* p = fixed.ptr;
            if (decimals == 0) *p++ = '.';  // the point is written even with no digit after it
            return static_cast<std::size_t>(p - out);
        }
    }
    for (char* p = out; p < sci.ptr; ++p) {
        if (*p == 'e') *p = 'E';
    }
    return static_cast<std::size_t>(sci.ptr - out);
}

void write_console_line(std::ostream& console, std::initializer_list<ConsoleItem> items) {
    char number[kMaxNumberChars];
    console.put(' ');
    const ConsoleItem* previous = nullptr;
    std::size_t remaining = items.size();
    for (const ConsoleItem& item : items) {
        --remaining;
        if (item.kind == ConsoleItem::Kind::text) {
            console.write(item.text.data(), static_cast<std::streamsize>(item.text.size()));
        } else if (item.kind == ConsoleItem::Kind::input_text) {
            for (const char c : item.text) console.put(printable_byte(c));
        } else {
            if (previous != nullptr && previous->kind != ConsoleItem::Kind::integer &&
                previous->kind != ConsoleItem::Kind::real)
                console.put(' ');
            const std::size_t n = item.kind == ConsoleItem::Kind::integer
                                      ? format_integer(item.integer, number)
                                      : format_console_real(item.real, number);
            console.write(number, static_cast<std::streamsize>(n));
            if (remaining > 0) console.put(' ');
        }
        previous = &item;
    }
    console.put('\n');
}

}  // namespace obs2met
