// Runs the obs2met executable in a directory and captures its exit status, standard
// output and standard error.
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

// `arguments` is appended to the command line as it stands (tests pass fixed words).
inline ProgramResult run_program(const std::filesystem::path& directory,
                                 const std::string& arguments = "") {
    // The captures go to a directory of their own, away from the one the program works
    // in (which may be on a full disk).
    const TempDir captures;
    const std::filesystem::path& capture = captures.path();
    const std::string command = "cd '" + directory.string() + "' && '" OBS2MET_EXE "' " +
                                arguments + " >'" + (capture / "out").string() + "' 2>'" +
                                (capture / "err").string() + "'";
    const int status = std::system(command.c_str());
    ProgramResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(capture / "out");
    result.err = slurp(capture / "err");
    return result;
}

}  // namespace obs2met::testing
