// obs2met-report: a data-completeness report on what obs2met wrote in the current
// directory: one HTML page with a wind rose and a stability chart per year, and a short
// summary on stdout. This file knows the command line and the exit statuses; everything
// else is the report library.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "report/report.hpp"
#include "run/arguments.hpp"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFatal = 1;

constexpr std::string_view kUsage =
    "usage: obs2met-report [--help | --version]\n"
    "\n"
    "Reads what obs2met wrote in the current directory: the yearly files REZ99.dat ..\n"
    "REZ03.dat that are present and the substitution log Dovudivadav_subs.out (if\n"
    "present), and writes obs2met-report.html there: one self-contained page with, per\n"
    "year, the hours written and days left out, the stability classes, the calms, a wind\n"
    "rose, the substitutions and the incomplete days. A short summary goes to standard\n"
    "output, fatal errors to standard error.\n"
    "\n"
    "Exit status: 0 page written, 1 fatal error (no yearly file, a file that cannot be\n"
    "read or does not parse, a page that cannot be written), 2 bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = obs2met::answer_arguments(argc, argv, "obs2met-report", kUsage)) {
        return *status;
    }

    std::ios::sync_with_stdio(false);
    std::string error;
    const auto status = obs2met::report::run_report(".", std::cout, error);
    if (status == obs2met::report::ReportStatus::fatal_error) {
        std::cerr << "obs2met-report: " << error << '\n';
        return kExitFatal;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "obs2met-report: cannot write to standard output: " << std::strerror(errno)
                  << '\n';
        return kExitFatal;
    }
    return kExitWritten;
}
