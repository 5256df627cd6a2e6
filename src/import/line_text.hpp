// Small text helpers of the importer: blanks, digits, and the excerpt of a line that a
// diagnostic quotes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/characters.hpp"

namespace obs2met::import {

// True when `text` is `count` decimal digits.
constexpr bool is_digits(std::string_view text, std::size_t count) {
    if (text.size() != count) return false;
    for (const char c : text) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// The value of a few decimal digits (checked by the caller).
constexpr int digits_value(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// A sign and `digits` digits ("+00762", "-0011"); nothing when it is not one.
constexpr std::optional<std::int32_t> signed_value(std::string_view text, std::size_t digits) {
    if (text.size() != digits + 1 || (text[0] != '+' && text[0] != '-') ||
        !is_digits(text.substr(1), digits))
        return std::nullopt;
    const int magnitude = digits_value(text.substr(1));
    return text[0] == '-' ? -magnitude : magnitude;
}

// Digits, one at least; nothing when `text` is not.
constexpr std::optional<std::int32_t> unsigned_value(std::string_view text) {
    if (!is_digits(text, text.size()) || text.empty()) return std::nullopt;
    return digits_value(text);
}

// `text` without leading and trailing blanks.
constexpr std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// `count` in decimal digits, appended to `text`.
void append_count(std::string& text, std::int64_t count);

// `text` between apostrophes for a diagnostic: at most 24 characters (then "..."), every
// byte that is not printable ASCII shown as '?', so that any line can be quoted safely.
std::string excerpt(std::string_view text);

}  // namespace obs2met::import
