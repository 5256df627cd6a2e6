#include "report/command_line.hpp"

#include <array>
#include <filesystem>

#include "common/options.hpp"

namespace obs2met::report {

namespace {

constexpr std::string_view kDirectoryOption = "directory";
constexpr std::string_view kOutputDirectoryOption = "output-directory";

constexpr std::array<OptionForm, 8> kForms{{
    {kDirectoryOption, 'C'},
    {kOutputDirectoryOption, 'o'},
    {kYearlyNamesKey},
    {kLatitudeKey},
    {kLongitudeKey},
    {kUtcOffsetKey},
    {kMixingHeightsKey},
    {kCheckYearKey},
}};

}  // namespace

const std::string_view kUsage =
    "usage: obs2met-report [OPTION]...\n"
    "\n"
    "Reads what obs2met wrote in a directory: the yearly files and the substitution log\n"
    "Dovudivadav_subs.out (if present). Writes these eight files together, into the same\n"
    "directory or the one of -o:\n"
    "  obs2met-report.html      one self-contained page: an overview of the years, then\n"
    "                           per year the hours written and days left out, a calendar\n"
    "                           of the data capture, its quarters and gaps, the stability\n"
    "                           classes, the classes by hour of day, a wind rose, roses\n"
    "                           by season and by stability, the substitutions\n"
    "  obs2met-jfd.csv          hours by stability class, direction sector and speed class\n"
    "  obs2met-jfd-wide.csv     the same hours, a row per sector, a column per speed class\n"
    "  obs2met-capture.csv      data capture per quarter\n"
    "  obs2met-monthly.csv      per month the hours written, calms, speed and temperature\n"
    "  obs2met-diurnal.csv      the same per hour of the day\n"
    "  obs2met-gaps.csv         the runs of hours not written, or filled for one quantity\n"
    "  obs2met-years.csv        the years side by side\n"
    "and with more than five years the part of each year on a page of its own,\n"
    "obs2met-report-YYYY.html, the first page then an overview.\n"
    "A short summary goes to standard output, fatal errors to standard error.\n"
    "\n"
    "Options:\n"
    "  -C, --directory DIR      read the run in DIR (default: the current directory)\n"
    "  -o, --output-directory DIR\n"
    "                           write the page and the tables into DIR, an existing\n"
    "                           directory, relative to the run's unless absolute (default:\n"
    "                           the run's directory)\n"
    "  --yearly-names PATTERN   read every file of the directory that PATTERN names (%y the\n"
    "                           two-digit year, %Y four digits, %% a percent sign), in year\n"
    "                           order (default: the pattern the log records, else the fixed\n"
    "                           names REZ99.dat .. REZ03.dat)\n"
    "  -h, --help               print this text and exit\n"
    "  --version                print the version and exit\n"
    "\n"
    "The site and settings of the run, for the page's caption (default: as the log records\n"
    "them; obs2met's defaults when the log records none; not known without a log):\n"
    "  --latitude DEG[N|S]      latitude, N or S or a signed number (obs2met: 35.43N)\n"
    "  --longitude DEG[E|W]     longitude, E or W or a signed number, east positive\n"
    "                           (obs2met: 119.05W)\n"
    "  --utc-offset H[:MM]      local standard time less UTC (obs2met: -8)\n"
    "  --mixing-heights R,U     rural and urban mixing heights, m (obs2met: 300,300); every\n"
    "                           yearly record must carry them\n"
    "  --check-year YEAR        the year of the check file (obs2met: 2000)\n"
    "A value given that differs from the log's is marked in the caption. The station the\n"
    "log records (from the observation file's heading) names the page.\n"
    "\n"
    "Exit status: 0 page and tables written, 1 fatal error (a directory in use by a run of\n"
    "obs2met, no yearly file, a file that cannot be read or does not parse, an output that\n"
    "cannot be written), 2 bad arguments.\n";

std::optional<ReportCommand> read_report_command(int argc, char** argv, std::string& problem) {
    const std::optional<CommandLine> line = read_command_line(argc, argv, kForms, problem);
    if (!line) return std::nullopt;
    if (!line->operands.empty()) {
        problem = "unexpected argument '" + line->operands.front() +
                  "' (the run's directory is named with -C DIR)";
        return std::nullopt;
    }
    ReportCommand command;
    command.help = line->help;
    command.version = line->version;
    for (const GivenOption& given : line->options) {
        const std::string_view name = kForms[given.form].long_name;
        if (name == kDirectoryOption || name == kOutputDirectoryOption) {
            if (given.value.empty()) {
                problem = given.spelled + " needs a directory";
                return std::nullopt;
            }
            std::filesystem::path& directory = name == kDirectoryOption
                                                   ? command.options.directory
                                                   : command.options.output_directory;
            directory = given.value;
            continue;
        }
        std::string reason;
        if (!set_setting(command.options.given, name, given.value, false, reason)) {
            problem = given.spelled + ": " + reason;
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace obs2met::report
