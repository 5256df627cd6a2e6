// The run driver: opens the fixed files in a directory, reads the observation file into
// the hourly grid year by year, finishes each year (substitution, derivation, output
// passes), and ends with the six-counter summary on the console.
#pragma once

#include <filesystem>
#include <ostream>

#include "common/names.hpp"

namespace obs2met {

enum class RunStatus {
    finished,     // every year written, summary printed
    fatal_error,  // a file could not be opened, read, written or closed: one line on `errors`
    sixth_year,   // a sixth year met: five years written, summary printed, the rest not read
};

// Runs the whole conversion with the fixed files of `directory`.
RunStatus run(const std::filesystem::path& directory, std::ostream& console, std::ostream& errors);

}  // namespace obs2met
