// The run driver: opens the fixed files in a directory, reads the observation file into
// the hourly grid year by year, finishes each year (substitution, derivation, output
// passes), and ends with the six-counter summary on the console.
#pragma once

#include <array>
#include <filesystem>
#include <ostream>
#include <string_view>

namespace obs2met {

// The fixed file names; they live in the run's working directory.
inline constexpr std::string_view kObservationFile = "Dovudivadav_QUIL_9903.out";
inline constexpr std::string_view kLogFile = "Dovudivadav_subs.out";
inline constexpr std::string_view kCheckFile = "checkfile.out";
// The n-th finished year goes to entry n, whatever its year number.
inline constexpr std::array<std::string_view, 5> outfile{"REZ99.dat", "REZ00.dat", "REZ01.dat",
                                                         "REZ02.dat", "REZ03.dat"};

enum class RunStatus {
    finished,     // every year written, summary printed
    fatal_error,  // a file could not be opened, read, written or closed: one line on `errors`
    sixth_year,   // a sixth year met: five years written, summary printed, the rest not read
};

// Runs the whole conversion with the fixed files of `directory`.
RunStatus run(const std::filesystem::path& directory, std::ostream& console, std::ostream& errors);

}  // namespace obs2met
