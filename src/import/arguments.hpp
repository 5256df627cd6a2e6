// The command line of obs2met-import:
//   obs2met-import [--station ICAO] [--utc-offset H[:MM]] [-o FILE] ARCHIVE...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/importer.hpp"

namespace obs2met::import {

struct Arguments {
    ImportOptions options;
    std::string output;                 // empty: standard output
    std::vector<std::string> archives;  // "-" is standard input
};

enum class Request { run, help, version, usage_error };

// Reads the arguments after the program's name. --help and --version answer at once;
// any other problem gives usage_error with `problem` naming it.
Request parse_arguments(const std::vector<std::string_view>& words, Arguments& arguments,
                        std::string& problem);

// The text of --help.
std::string_view usage_text();

}  // namespace obs2met::import
