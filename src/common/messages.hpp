// The wording of the problems the shared layer reports about an option's text.
#pragma once

#include <string>
#include <string_view>

namespace obs2met {

// The text between apostrophes, a blank, then what is wrong with it: "'91' lies beyond
// 90 degrees". (Built by appending: GCC 12 warns falsely on a literal plus a string.)
inline std::string about(std::string_view text, std::string_view what) {
    std::string message = "'";
    message.append(text);
    message += "' ";
    message.append(what);
    return message;
}

// A byte of an input as a message shows it: printable ASCII (0x20..0x7E) as itself, any
// other byte as '?', so that no control sequence of an input reaches the terminal.
constexpr char printable_byte(char c) {
    return c >= ' ' && c <= '~' ? c : '?';
}

// `text` with every byte shown as printable_byte shows it.
inline std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) c = printable_byte(c);
    return shown;
}

}  // namespace obs2met
