// obs2met-report: a data-completeness report on what obs2met wrote in a directory: one
// HTML page per run with the data capture, stability classes and wind roses of every
// year, two CSV tables beside it, and a short summary on stdout. This file knows the
// command line and the exit statuses; everything else is the report library.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "common/messages.hpp"
#include "common/options.hpp"
#include "report/command_line.hpp"
#include "report/report.hpp"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFatal = 1;

}  // namespace

int main(int argc, char** argv) {
    using namespace obs2met::report;
    std::string problem;
    const auto command = read_report_command(argc, argv, problem);
    if (!command) return obs2met::usage_error(kProgram, problem);
    if (command->help || command->version) {
        obs2met::CommandLine answer;
        answer.help = command->help;
        answer.version = command->version;
        return obs2met::answer_help_or_version(answer, kProgram, kUsage);
    }

    std::ios::sync_with_stdio(false);
    std::string error;
    if (run_report(command->options, std::cout, std::cerr, error) == ReportStatus::fatal_error) {
        // Every message as text: a control byte of a file read is written as '?'.
        std::cerr << kProgram << ": " << obs2met::printable(error) << '\n';
        return kExitFatal;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << kProgram << ": cannot write to standard output: " << std::strerror(errno)
                  << '\n';
        return kExitFatal;
    }
    return kExitWritten;
}
