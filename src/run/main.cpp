// obs2met: hourly surface observations of one site -> yearly meteorological input files
// for a steady-state dispersion model. The program takes no arguments: it works on the
// fixed files of the current directory. This file knows the command line and the exit
// statuses; everything else is the library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "run/driver.hpp"

namespace {

constexpr int kExitFinished = 0;
constexpr int kExitFatal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSixthYear = 3;

constexpr std::string_view kUsage =
    "usage: obs2met [--help | --version]\n"
    "\n"
    "Reads the hourly observations in Dovudivadav_QUIL_9903.out (current directory) and\n"
    "writes, in the same directory:\n"
    "  REZ99.dat .. REZ03.dat  one 48-column record per hour of every complete day, one file\n"
    "                          per year, the n-th year of the input in the n-th file\n"
    "  Dovudivadav_subs.out    every missing hour filled, and every day left out\n"
    "  checkfile.out           the stability inputs of every classified hour of 2000\n"
    "Progress and problem lines go to standard output, fatal errors to standard error.\n"
    "\n"
    "Exit status: 0 finished, 1 fatal error (a file that cannot be opened, read or\n"
    "written), 2 bad arguments, 3 stopped at a sixth year (no yearly file for it).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (argc == 2 && argument == "--help") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return std::fflush(stdout) == 0 ? kExitFinished : kExitFatal;
        }
        if (argc == 2 && argument == "--version") {
            std::printf("obs2met %s\n", OBS2MET_VERSION);
            return std::fflush(stdout) == 0 ? kExitFinished : kExitFatal;
        }
        std::fprintf(stderr, "obs2met: unexpected argument '%s'\n",
                     argv[argument == "--help" || argument == "--version" ? 2 : 1]);
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return kExitUsage;
    }

    std::ios::sync_with_stdio(false);
    const obs2met::RunStatus status = obs2met::run(".", std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "obs2met: cannot write to standard output: " << std::strerror(errno) << '\n';
        return kExitFatal;
    }
    switch (status) {
        case obs2met::RunStatus::finished:
            return kExitFinished;
        case obs2met::RunStatus::sixth_year:
            return kExitSixthYear;
        case obs2met::RunStatus::fatal_error:
            break;
    }
    return kExitFatal;
}
