// Free-format console lines: every progress line, problem report and summary line of the
// run is one call of write_console_line with an ordered list of texts and numbers.
//
// Layout: column 1 blank; texts exactly as stored (trailing blanks included), except that
// in a text taken from the observation file every byte outside printable ASCII (0x20..0x7E)
// is written as '?', so that no control sequence reaches the terminal; integers in
// their shortest form; reals with nine significant digits of the exact single-precision
// value, fixed form for 0.1 <= |x| < 1e9 and exponent form (d.ddddddddE+xx) otherwise,
// zero included. Every number is followed by one blank unless it ends the line, and a
// number right after a text is preceded by one; two texts in a row touch. Lines end in LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string_view>

namespace obs2met {

struct ConsoleItem {
    enum class Kind { text, input_text, integer, real };

    Kind kind;
    std::string_view text{};
    std::int32_t integer = 0;
    float real = 0.0f;

    ConsoleItem(std::string_view t) : kind(Kind::text), text(t) {}
    ConsoleItem(const char* t) : kind(Kind::text), text(t) {}
    ConsoleItem(std::int32_t i) : kind(Kind::integer), integer(i) {}
    ConsoleItem(float r) : kind(Kind::real), real(r) {}
    ConsoleItem(double) = delete;  // console reals are single precision: say float

    // A text taken from the input file, echoed with its unprintable bytes as '?'.
    static ConsoleItem echo(std::string_view t) {
        ConsoleItem item(t);
        item.kind = Kind::input_text;
        return item;
    }
};

// Longest text a real or an integer takes (sign, digits, point, exponent).
inline constexpr std::size_t kMaxNumberChars = 32;

// Writes the nine-significant-digit form of x into out (at least kMaxNumberChars long);
// returns the number of characters written.
std::size_t format_console_real(float x, char* out);

// Writes one free-format line to the console stream.
void write_console_line(std::ostream& console, std::initializer_list<ConsoleItem> items);

}  // namespace obs2met
