// obs2met-report: a data-completeness report on what obs2met wrote in a directory: one
// HTML page per run with the data capture, stability classes and wind roses of every
// year, two CSV tables beside it, and a short summary on stdout. This file knows the
// command line and the exit statuses; everything else is the report library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <common/memory_reserve.hpp>
#include <common/messages.hpp>
#include <common/options.hpp>

#include "report/command_line.hpp"
#include "report/report.hpp"

namespace {

using obs2met::report::kProgram;

// A usage error on standard error; exit status 2.
int usage_error(std::string_view problem) {
    const std::string text = obs2met::usage_message(kProgram, problem);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return obs2met::kExitUsage;
}

// The answer to --help or --version on standard output; exit status 1 when it cannot be
// written.
int answer(const obs2met::CommandLine& command_line, std::string_view usage) {
    const std::string text = obs2met::help_or_version_message(command_line, kProgram, usage);
    std::fwrite(text.data(), 1, text.size(), stdout);
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    return written ? obs2met::kExitSuccess : obs2met::kExitFatal;
}

int report_from(int argc, char** argv) {
    using namespace obs2met::report;
    std::string problem;
    const auto command = read_report_command(argc, argv, problem);
    if (!command) return usage_error(problem);
    if (command->help || command->version) {
        obs2met::CommandLine asked;
        asked.help = command->help;
        asked.version = command->version;
        return answer(asked, kUsage);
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
    // Memory that runs out is one line and exit 1; the outputs unwind, their temporaries
    // removed.
    const obs2met::MemoryReserve reserve;
    if (!reserve.held()) {
        std::cerr << kProgram << ": out of memory\n";
        return obs2met::kExitFatal;
    }
    try {
        return report_from(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << kProgram << ": out of memory\n";
        return obs2met::kExitFatal;
    }
}
