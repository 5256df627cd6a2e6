// The classes of characters that the readers of the files and of the option texts know:
// the decimal digits, and the blanks (a space or a tab) around fields.
#pragma once

namespace obs2met {

// '0' to '9' (one comparison: any other character lies outside after the shift).
constexpr bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// A space or a tab.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace obs2met
