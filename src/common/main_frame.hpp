// The frame each program's main is built on: the answers to a usage error and to --help
// or --version, and the run held inside the memory reserve. This is the one piece of the
// library that writes to the standard streams, and only the mains include it.
#pragma once

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "common/memory_reserve.hpp"
#include "common/messages.hpp"
#include "common/options.hpp"

namespace obs2met {

// A usage error of `program` on standard error; exit status 2.
inline int usage_error(std::string_view program, std::string_view problem) {
    const std::string text = usage_message(program, problem);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return kExitUsage;
}

// The answer to --help or --version on standard output; exit status 1 when it cannot be
// written.
inline int answer_help_or_version(const CommandLine& command_line, std::string_view program,
                                  std::string_view usage) {
    const std::string text = help_or_version_message(command_line, program, usage);
    std::fwrite(text.data(), 1, text.size(), stdout);
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    return written ? kExitSuccess : kExitFatal;
}

// Runs `body` (giving the exit status) with memory held in reserve: memory that runs out
// ends the program as any fatal error, one line and exit 1, the outputs unwinding and
// removing their temporaries.
template <class Body>
int run_with_memory_reserve(std::string_view program, Body body) {
    const MemoryReserve reserve;
    if (!reserve.held()) {
        std::cerr << program << ": out of memory\n";
        return kExitFatal;
    }
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::cerr << program << ": out of memory\n";
        return kExitFatal;
    }
}

}  // namespace obs2met
