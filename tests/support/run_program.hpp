// Runs the obs2met executable, or any command line, in a directory and captures its exit
// status, standard output and standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace obs2met::testing {

struct ProgramResult {
    int exit_status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command line in `directory` (`cd DIRECTORY && COMMAND`), its standard output
// and standard error captured. The captures go to a directory of their own, away from the
// one the command works in (which may be on a full disk).
inline ProgramResult run_in(const std::filesystem::path& directory, const std::string& command) {
    const TempDir captures;
    const std::filesystem::path& capture = captures.path();
    const std::string line = "cd '" + directory.string() + "' && " + command + " >'" +
                             (capture / "out").string() + "' 2>'" + (capture / "err").string() +
                             "'";
    const int status = std::system(line.c_str());
    ProgramResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(capture / "out");
    result.err = slurp(capture / "err");
    return result;
}

// Runs obs2met in `directory`; `arguments` is appended to the command line as it stands
// (tests pass fixed words).
inline ProgramResult run_program(const std::filesystem::path& directory,
                                 const std::string& arguments = "") {
    return run_in(directory, "'" OBS2MET_EXE "' " + arguments);
}

}  // namespace obs2met::testing
