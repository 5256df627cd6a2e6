// The command lines of the three programs, read alike: long options as "--name VALUE" or
// "--name=VALUE", short ones as "-C VALUE" or "-CVALUE", "--" ending the options, the
// other words operands. The answers to --help (also -h) and --version, and the text of a
// usage error (one line naming the problem, then a line pointing to --help; exit status
// 2), are made here for each program's main to print.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.hpp"

namespace obs2met {

struct OptionForm {
    std::string_view long_name;  // without the dashes: "latitude"
    char short_name = '\0';      // 'C', or '\0' for none
    bool takes_value = true;
};

struct GivenOption {
    std::size_t form;  // index into the forms
    std::string value;
    std::string spelled;  // as written: "--latitude" or "-C", for messages
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given; each form at most once
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
};

// Reads argv; nothing, with `reason` set, on an unknown option, a missing value, a value
// given to an option that takes none (--help and --version included), or an option given
// twice.
std::optional<CommandLine> read_command_line(int argc, char** argv,
                                             std::span<const OptionForm> forms,
                                             std::string& reason);

// "<program>: <problem>" and "Try '<program> --help' for more information.", each line
// ended, for standard error; the problem as text (a control byte written as '?').
std::string usage_message(std::string_view program, std::string_view problem);

// The answer to --help (`usage`, then where to report bugs) or to --version (the program,
// its version, the copyright and the licence), for standard output.
std::string help_or_version_message(const CommandLine& command_line, std::string_view program,
                                    std::string_view usage);

}  // namespace obs2met
