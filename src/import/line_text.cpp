/*
 * Builds pieces of message text: a count is appended to the caller's string, while an excerpt is
 * returned as a new one.
 */
#include "import/line_text.hpp"

#include <array>
#include <charconv>

#include "common/messages.hpp"

namespace obs2met::import {

void append_count(std::string& text, std::int64_t count) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), count);
    text.append(digits.data(), result.ptr);
}

std::string excerpt(std::string_view text) {
    constexpr std::size_t kLongest = 24;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        quoted += printable_byte(text[i]);
    }
    if (text.size() > kLongest) quoted += "...";
    quoted += '\'';
    return quoted;
}

}  // namespace obs2met::import
