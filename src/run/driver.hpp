// The run driver: locks the run's directory, reads the observation file into the hourly
// grid year by year, finishes each year (substitution, derivation, output passes) into
// outputs written under temporary names, puts the outputs in place of the earlier ones
// when every year is written, and ends with the six-counter summary on the console.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <common/settings.hpp>

namespace obs2met {

// How a run that did not fail ended.
enum class RunEnd {
    finished,    // every year written, summary printed
    sixth_year,  // a sixth year met: five years written, summary printed, the rest not read
};

// What a run has to say besides its console, one line each without the program's name, in
// the order it arose: a warning about the input, a commit of an earlier program that it
// finished, the files its commit removed.
using RunNotes = std::vector<std::string>;

// Runs the whole conversion in the settings' directory. Gives how the run ended, or
// nothing with `reason` set to the line that says why it stopped (a file that could not
// be opened, read, written or closed, named with the system's reason); a failed run
// commits nothing.
std::optional<RunEnd> run(const Settings& settings, std::ostream& console, RunNotes& notes,
                          std::string& reason);

// The default settings, working in `directory`.
inline Settings in_directory(const std::filesystem::path& directory) {
    Settings settings;
    settings.directory = directory;
    return settings;
}

}  // namespace obs2met
