// obs2met-report: a data-completeness report on what obs2met wrote in a directory: one
// HTML page per run with the data capture, stability classes and wind roses of every
// year, two CSV tables beside it, and a short summary on stdout. This file knows the
// command line and the exit statuses; everything else is the report library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <common/main_frame.hpp>
#include <common/messages.hpp>
#include <common/options.hpp>

#include "report/command_line.hpp"
#include "report/report.hpp"

namespace {

using obs2met::report::kProgram;

int report_from(int argc, char** argv) {
    using namespace obs2met::report;
    std::string problem;
    const auto command = read_report_command(argc, argv, problem);
    if (!command) return obs2met::usage_error(kProgram, problem);
    if (command->help || command->version) {
        obs2met::CommandLine asked;
        asked.help = command->help;
        asked.version = command->version;
        return obs2met::answer_help_or_version(asked, kProgram, kUsage);
    }

    std::ios::sync_with_stdio(false);
    std::vector<std::string> notes;
    std::string error;
    const bool written = run_report(command->options, std::cout, notes, error);
    // Every message as text: a control byte of a file read is written as '?'.
    for (const std::string& note : notes)
        std::cerr << kProgram << ": " << obs2met::printable(note) << '\n';
    if (!written) {
        std::cerr << kProgram << ": " << obs2met::printable(error) << '\n';
        return obs2met::kExitFatal;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << kProgram << ": "
                  << obs2met::file_problem("cannot write to", "standard output",
                                           std::strerror(errno))
                  << '\n';
        return obs2met::kExitFatal;
    }
    return obs2met::kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    return obs2met::run_with_memory_reserve(kProgram, [&] { return report_from(argc, argv); });
}
