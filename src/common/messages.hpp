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

}  // namespace obs2met
