// obs2met: hourly surface observations of one site -> yearly meteorological input files
// for a steady-state dispersion model. The program takes no arguments: it works on the
// fixed files of the current directory. This file knows the command line and the exit
// statuses; everything else is the library.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "run/arguments.hpp"
#include "run/driver.hpp"

namespace {

constexpr int kExitFinished = 0;
constexpr int kExitFatal = 1;
constexpr int kExitSixthYear = 3;

constexpr std::string_view kUsage =
    "usage: obs2met [--help | --version]\n"
    "\n"
    "Turns the hourly surface observations of the site (35.43 N, 119.05 W, 8 hours behind\n"
    "Greenwich) into one meteorological input file per year. Takes no arguments: it works\n"
    "on fixed file names in the current directory.\n"
    "\n"
    "Reads  Dovudivadav_QUIL_9903.out  a heading line, then one record per hour:\n"
    "         1999  3 25 17 'SCT028 BKN120 OVC160'  15.5   5.7  140\n"
    "       year month day hour sky temperature(C) speed(m/s) direction (000 calm, VRB);\n"
    "       missing values are dashes (-- temperature, - speed, --- direction, - sky).\n"
    "Writes REZ99.dat .. REZ03.dat    the n-th year of the input in the n-th file, one\n"
    "       48-column record per hour of every complete day, (4I2,2F9.4,F6.1,I2,2F7.1):\n"
    "         99070114  91.0000   3.6000 304.1 2  300.0  300.0\n"
    "       date and hour, flow vector (deg), speed (m/s), temperature (K), stability\n"
    "       class (1-7 = A-G, 9 declined, -9 none), mixing heights (m).\n"
    "       Dovudivadav_subs.out   every missing hour filled and every day left out:\n"
    "          WS     replaced at 2000   3 10  4    7.00 HOUR\n"
    "          *** Missing data for : 2001  3  3\n"
    "       checkfile.out          the stability inputs of each classified hour of 2000:\n"
    "          2000    7    1   14    3.60  270   50  3   31.10   62.50    4.75   19.25  2\n"
    "\n"
    "Console (standard output):\n"
    "  Finished with  1999                  a year was written\n"
    "  Missing data for : 2001 3 3          a day left out (a value still missing)\n"
    "  Missing stability: 2000 1 1 1        an hour written with class -9, then its\n"
    "                                       speed, cover (tenths) and ceiling\n"
    "  Unreadable record at line  N         line N does not parse; it is skipped\n"
    "  Record outside the calendar at line  N   bad month, day or hour; skipped\n"
    "  Problem with case construct ...     a non-digit in a three-digit field (counts 0)\n"
    "  Unknown cloud type - layer 1 ...    an unknown cloud type (no cover from it)\n"
    "  Zero height                         a first sky layer without height\n"
    "  ArcTanVeVn = 0, and bare numbers    diagnostics of a direction fill\n"
    "  No yearly file for year  2004        a sixth year: nothing further is read\n"
    "  icalm = .. imiss = .. wd/cover/height/ws comp ..   the end-of-run summary\n"
    "Blank lines are skipped silently; every other bad line is reported and skipped, and\n"
    "the run goes on. Fatal errors go to standard error, one line naming the file.\n"
    "\n"
    "Exit status: 0 finished, 1 fatal error (a file that cannot be opened, read, created\n"
    "or written, a full disk, no heading line), 2 bad arguments, 3 stopped at a sixth year.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = obs2met::answer_arguments(argc, argv, "obs2met", kUsage)) {
        return *status;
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
