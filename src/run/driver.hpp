// The run driver: locks the run's directory, reads the observation file into the hourly
// grid year by year, finishes each year (substitution, derivation, output passes) into
// outputs written under temporary names, puts the outputs in place of the earlier ones
// when every year is written, and ends with the six-counter summary on the console.
#pragma once

#include <filesystem>
#include <ostream>

#include "common/settings.hpp"

namespace obs2met {

enum class RunStatus {
    finished,     // every year written, summary printed
    fatal_error,  // a file could not be opened, read, written or closed: one line on `errors`
    sixth_year,   // a sixth year met: five years written, summary printed, the rest not read
};

// Runs the whole conversion in the settings' directory.
RunStatus run(const Settings& settings, std::ostream& console, std::ostream& errors);

// The default settings, working in `directory`.
inline Settings in_directory(const std::filesystem::path& directory) {
    Settings settings;
    settings.directory = directory;
    return settings;
}

}  // namespace obs2met
