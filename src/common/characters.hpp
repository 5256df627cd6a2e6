// The classes of characters that the readers of the files and of the option texts know,
// in ASCII whatever the locale: the decimal digits, the letters and their upper case, and
// the blanks (a space or a tab) around fields; and the text of a signed number taken apart
// at its separator.
#pragma once

#include <string_view>

namespace obs2met {

// '0' to '9' (one comparison: any other character lies outside after the shift).
constexpr bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// 'A' to 'Z'.
constexpr bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

// 'a' to 'z'.
constexpr bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

// A letter of either case.
constexpr bool is_letter(char c) {
    return is_upper(c) || is_lower(c);
}

constexpr bool is_letter_or_digit(char c) {
    return is_letter(c) || is_digit(c);
}

// The upper case of a letter; any other character as it is.
constexpr char to_upper(char c) {
    return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// The lower case of a letter; any other character as it is.
constexpr char to_lower(char c) {
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// A space or a tab.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// True when every character of `text` is a decimal digit (an empty text too).
constexpr bool all_digits(std::string_view text) {
    for (const char c : text) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// The text of a signed number in two parts: "-5:30" at ':' gives negative, "5" and "30".
struct SignedParts {
    bool negative = false;      // a leading '-' (a leading '+' is dropped as well)
    std::string_view whole;     // before the first separator
    std::string_view fraction;  // after it; empty without one
    bool separated = false;     // the separator is there
};

constexpr SignedParts split_signed(std::string_view text, char separator) {
    SignedParts parts;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        parts.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t at = text.find(separator);
    parts.separated = at != std::string_view::npos;
    parts.whole = text.substr(0, at);
    if (parts.separated) parts.fraction = text.substr(at + 1);
    return parts;
}

}  // namespace obs2met
