/*
 * Builds the quoted excerpt byte by byte, cutting by bytes, not characters.
 */
#include "import/text.hpp"

#include "common/messages.hpp"

namespace obs2met::import {

std::string excerpt(std::string_view text) {
    constexpr std::size_t kLongest = 24;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        quoted += printable_byte(text[i]);
    }
    // 24 bytes get no dots; 25 give 24 and the dots.
    if (text.size() > kLongest) quoted += "...";
    quoted += '\'';
    return quoted;
}

}  // namespace obs2met::import
