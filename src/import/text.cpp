#include "import/text.hpp"

namespace obs2met::import {

std::string excerpt(std::string_view text) {
    constexpr std::size_t kLongest = 24;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        const char c = text[i];
        quoted += c >= ' ' && c <= '~' ? c : '?';
    }
    if (text.size() > kLongest) quoted += "...";
    quoted += '\'';
    return quoted;
}

}  // namespace obs2met::import
