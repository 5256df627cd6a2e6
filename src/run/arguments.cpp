/*
 * Settles the command line in one call: any text is written here, and a returned number is the
 * exit status for the program.
 */
#include "run/arguments.hpp"

#include <cstdio>
#include <string>

namespace obs2met {

std::optional<int> answer_arguments(int argc, char** argv, std::string_view program,
                                    std::string_view usage) {
    // argc may be 0, and argv[1] must not be read then.
    if (argc <= 1) return std::nullopt;
    const std::string_view argument = argv[1];
    if (argc == 2 && (argument == "--help" || argument == "--version")) {
        if (argument == "--help") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
        } else {
            const std::string line = std::string(program) + " " + OBS2MET_VERSION + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        // Buffered text may fail only at the flush; ferror also catches a write that failed
        // earlier.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // "--help extra": the word after --help or --version is the unexpected one.
    const char* unexpected = argv[argument == "--help" || argument == "--version" ? 2 : 1];
    // A string_view need not end in a null character, so the precision bounds what is read.
    std::fprintf(stderr, "%.*s: unexpected argument '%s'\n", static_cast<int>(program.size()),
                 program.data(), unexpected);
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return kExitUsage;
}

}  // namespace obs2met
