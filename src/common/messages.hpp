// The wording of the problems the programs report, and their exit statuses.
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

// The exit statuses of the three programs.
inline constexpr int kExitSuccess = 0;
// A fatal error: a file that cannot be opened, read, created or written, a directory in
// use, an input that the program cannot take.
inline constexpr int kExitFatal = 1;
// Bad arguments.
inline constexpr int kExitUsage = 2;
// obs2met stopped at a sixth year of fixed yearly names.
inline constexpr int kExitSixthYear = 3;

// The wording of a problem with a file: "<what> <file>: <reason>", as in "cannot open
// REZ99.dat: No such file or directory".
inline std::string file_problem(std::string_view what, std::string_view file,
                                std::string_view reason) {
    std::string problem(what);
    problem += ' ';
    problem.append(file);
    problem += ": ";
    problem.append(reason);
    return problem;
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
