// obs2met-import: archives of METAR reports or ISD records -> the observation file that
// obs2met reads. This file knows the command line and the exit statuses; the import itself
// is run_import of the library.
#include <iostream>
#include <string>
#include <string_view>

#include <common/main_frame.hpp>
#include <common/messages.hpp>
#include <common/options.hpp>

#include "import/arguments.hpp"
#include "import/run_import.hpp"

namespace {

using obs2met::import::kProgram;

int import_from(int argc, char** argv) {
    using namespace obs2met;
    using namespace obs2met::import;

    std::string problem;
    const auto command_line = read_command_line(argc, argv, option_forms(), problem);
    if (!command_line) return obs2met::usage_error(kProgram, problem);
    if (command_line->help || command_line->version)
        return obs2met::answer_help_or_version(*command_line, kProgram, usage_text());
    Arguments arguments;
    if (!take_arguments(*command_line, arguments, problem))
        return obs2met::usage_error(kProgram, problem);
    std::ios::sync_with_stdio(false);

    ImportFailure failure;
    if (run_import(arguments, std::cout, std::cerr, failure)) return kExitSuccess;
    if (failure.usage) return obs2met::usage_error(kProgram, failure.reason);
    std::cerr << kProgram << ": " << failure.reason << '\n';
    return kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
    return obs2met::run_with_memory_reserve(kProgram, [&] { return import_from(argc, argv); });
}
