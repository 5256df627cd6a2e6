// obs2met-import: archives of METAR reports or ISD records -> the observation file that
// obs2met reads. This file knows the command line and the exit statuses; the import itself
// is run_import of the library.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include <common/memory_reserve.hpp>
#include <common/messages.hpp>
#include <common/options.hpp>

#include "import/arguments.hpp"
#include "import/run_import.hpp"

namespace {

using obs2met::import::kProgram;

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

int import_from(int argc, char** argv) {
    using namespace obs2met;
    using namespace obs2met::import;

    std::string problem;
    const auto command_line = read_command_line(argc, argv, option_forms(), problem);
    if (!command_line) return usage_error(problem);
    if (command_line->help || command_line->version) return answer(*command_line, usage_text());
    Arguments arguments;
    if (!take_arguments(*command_line, arguments, problem)) return usage_error(problem);
    std::ios::sync_with_stdio(false);

    ImportFailure failure;
    if (run_import(arguments, std::cout, std::cerr, failure)) return kExitSuccess;
    if (failure.usage) return usage_error(failure.reason);
    std::cerr << kProgram << ": " << failure.reason << '\n';
    return kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
    // The reserve also grows the stack where the address-space limit leaves room for it.
    // Memory runs out only in the reduction's blocks or the buffers: one line, exit 1, and
    // the temporary file removed as the outputs unwind.
    const obs2met::MemoryReserve reserve;
    if (!reserve.held()) {
        std::cerr << obs2met::import::kProgram << ": out of memory\n";
        return obs2met::kExitFatal;
    }
    try {
        return import_from(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << obs2met::import::kProgram << ": out of memory\n";
        return obs2met::kExitFatal;
    }
}
