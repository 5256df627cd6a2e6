// The command line of a program that takes no arguments but --help and --version.
#pragma once

#include <optional>
#include <string_view>

namespace obs2met {

inline constexpr int kExitUsage = 2;

// Answers --help (the usage on standard output) and --version ("<program> <version>"),
// both with exit status 0 (1 when standard output cannot be written), and any other
// argument with the usage on standard error and exit status 2. Returns nothing when there
// is no argument: the program then does its work.
std::optional<int> answer_arguments(int argc, char** argv, std::string_view program,
                                    std::string_view usage);

}  // namespace obs2met
