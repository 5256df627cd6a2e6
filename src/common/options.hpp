// The command lines of the three programs, read alike: long options as "--name VALUE" or
// "--name=VALUE", short ones as "-C VALUE" or "-CVALUE", "--" ending the options, the
// other words operands. --help (also -h) and --version are answered here. A usage error is one
// line naming the problem, then a line pointing to --help, and exit status 2.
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

// Reads argv; nothing, with `error` set, on an unknown option, a missing value, a value
// given to an option that takes none, or an option given twice.
std::optional<CommandLine> read_command_line(int argc, char** argv,
                                             std::span<const OptionForm> forms, std::string& error);

// Writes "<program>: <problem>" and "Try '<program> --help' for more information." to
// standard error; gives kExitUsage.
int usage_error(std::string_view program, std::string_view problem);

// Writes `usage` (for --help) or "<program> <version>" (for --version) to standard
// output; gives 0, or 1 when standard output cannot be written.
int answer_help_or_version(const CommandLine& command_line, std::string_view program,
                           std::string_view usage);

}  // namespace obs2met
