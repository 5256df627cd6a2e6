// The driver run in a directory as obs2met runs it, with the lines that obs2met then writes
// to standard error for the run's notes and its failure.
#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "run/driver.hpp"

namespace obs2met::testing {

enum class RunStatus { finished, sixth_year, fatal_error };

struct DriverRun {
    RunStatus status = RunStatus::fatal_error;
    std::string console;
    std::string errors;  // "obs2met: " and a note or the failure, each a line
};

inline DriverRun run_driver(const Settings& settings) {
    std::ostringstream console;
    RunNotes notes;
    std::string failure;
    const std::optional<RunEnd> end = run(settings, console, notes, failure);
    DriverRun result;
    result.console = console.str();
    for (const std::string& note : notes) result.errors += "obs2met: " + note + "\n";
    if (!end) {
        result.errors += "obs2met: " + failure + "\n";
        return result;
    }
    result.status = *end == RunEnd::finished ? RunStatus::finished : RunStatus::sixth_year;
    return result;
}

inline DriverRun run_driver(const std::filesystem::path& directory) {
    return run_driver(in_directory(directory));
}

}  // namespace obs2met::testing
