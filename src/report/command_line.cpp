/*
 * Turns the program's arguments into a ReportCommand, or into a reason why they do not read. The
 * shared parser splits the arguments by the table of option forms, and the options it returns are
 * then taken in turn and sorted by long name: directories are stored here, screening options go
 * through local readers, and the rest go to set_setting. The readers return only the bare
 * complaint, and the caller puts the option as spelled in front. The first failure ends the
 * reading, and no partly filled command is returned.
 */
#include "report/command_line.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include <common/options.hpp>

namespace obs2met::report {

namespace {

constexpr std::string_view kDirectoryOption = "directory";
constexpr std::string_view kOutputDirectoryOption = "output-directory";
constexpr std::string_view kObservationsOption = "observations";
constexpr std::string_view kScreeningOption = "screening";
constexpr std::string_view kTemperatureLimitsOption = "temperature-limits";

// The parser reports each option by its index in this table, and read_report_command looks the
// name up by that index, so both must use the same table. The array size has to be raised with a
// new entry. Help and version are not listed, as the parser returns them as flags of their own.
constexpr std::array<OptionForm, 11> kForms{{
    {kDirectoryOption, 'C'},
    {kOutputDirectoryOption, 'o'},
    {kObservationsOption},
    {kScreeningOption},
    {kTemperatureLimitsOption},
    {kYearlyNamesKey},
    {kLatitudeKey},
    {kLongitudeKey},
    {kUtcOffsetKey},
    {kMixingHeightsKey},
    {kCheckYearKey},
}};

// A temperature limit: a plain decimal number of degrees Celsius.
std::optional<float> limit_of(std::string_view text) {
    float value = 0.0f;
    const char* const end = text.data() + text.size();
    // from_chars ignores the locale and takes neither leading spaces nor a plus sign. In fixed
    // format it stops at an exponent, so 1e2 leaves ptr short of end and is refused below.
    const auto [ptr, failure] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The test on ptr refuses trailing text such as 50C. The finite test is needed because
    // from_chars also reads inf and nan, and a nan limit would make every comparison with it
    // false.
    if (text.empty() || failure != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "LOW,HIGH", LOW below HIGH.
bool read_limits(std::string_view text, ScreeningOptions& screening, std::string& reason) {
    // Without a comma, find gives npos and substr(0, npos) is the whole text, so low may still
    // read. The missing high is what refuses the value.
    const std::size_t comma = text.find(',');
    const auto low = limit_of(text.substr(0, comma));
    // The npos case must be taken first, since npos + 1 wraps to 0 and would read the whole text
    // as high. With 1,2,3 the part after the first comma is 2,3, which limit_of refuses.
    const auto high =
        comma == std::string_view::npos ? std::nullopt : limit_of(text.substr(comma + 1));
    // Equal limits are refused too, and the optionals are tested before they are dereferenced.
    if (!low || !high || !(*low < *high)) {
        reason.assign(1, '\'');
        reason.append(text);
        reason += "' is not LOW,HIGH in degrees Celsius, LOW below HIGH";
        return false;
    }
    // Stored only once both have passed, so a refused value leaves the earlier limits as they
    // were.
    screening.low_limit = *low;
    screening.high_limit = *high;
    return true;
}

// The options of the screening; false with `reason` when the value does not read.
bool read_screening_option(std::string_view name, const std::string& value, ReportOptions& options,
                           std::string& reason) {
    if (name == kObservationsOption) {
        // Only an empty name is refused here. Whether the file exists is not looked at.
        if (value.empty()) {
            reason = "needs a file";
            return false;
        }
        options.observations = value;
        return true;
    }
    if (name == kScreeningOption) {
        if (value != "strict" && value != "default") {
            reason.assign(1, '\'');
            reason += value;
            reason += "' is neither strict nor default";
            return false;
        }
        // The word default sets strict to false and does not just leave the field alone.
        options.screening.strict = value == "strict";
        return true;
    }
    // The caller sends just three names here, so what is left is the temperature limits. A further
    // screening option needs its own branch above this line, or its value would be read as
    // LOW,HIGH.
    return read_limits(value, options.screening, reason);
}

}  // namespace

// Plain text with no link to the code: the number of files, the default values and the option list
// are literals. A change to kForms or to a default has to be repeated here by hand.
const std::string_view kUsage =
    "usage: obs2met-report [OPTION]...\n"
    "\n"
    "Reads what obs2met wrote in a directory: the yearly files and the substitution log\n"
    "Dovudivadav_subs.out (if present), and the observation file behind them (if present).\n"
    "Writes these eleven files together, into the same directory or the one of -o:\n"
    "  obs2met-report.html      one self-contained page: an overview of the years, then\n"
    "                           per year the hours written and days left out, a calendar\n"
    "                           of the data capture, its quarters and gaps, the stability\n"
    "                           classes, the classes by hour of day, a wind rose, roses\n"
    "                           by season and by stability, the substitutions\n"
    "  obs2met-jfd.csv          hours by stability class, direction sector and speed class\n"
    "  obs2met-jfd-wide.csv     the same hours, a row per sector, a column per speed class\n"
    "  obs2met-capture.csv      data capture per quarter\n"
    "  obs2met-monthly.csv      per month the hours written, calms, speed and temperature\n"
    "  obs2met-diurnal.csv      the same per hour of the day (both with the mean mixing\n"
    "                           heights of a run of obs2met with --soundings)\n"
    "  obs2met-gaps.csv         the runs of hours not written, or filled for one quantity\n"
    "  obs2met-years.csv        the years side by side\n"
    "  obs2met-observed.csv     what the station sent: per year, month and hour of the day\n"
    "                           the hours of the observation file with each quantity\n"
    "  obs2met-screening.csv    the hours of the observation file flagged for review by\n"
    "                           the range, step and persistence checks\n"
    "  obs2met-hours.csv        every hour written, one row each, with the source of its\n"
    "                           speed, direction and temperature\n"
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
    "  --observations FILE      the observation file behind the yearly files, relative to\n"
    "                           the run's directory unless absolute (default: the file the\n"
    "                           log records, else Dovudivadav_QUIL_9903.out)\n"
    "  --screening strict       screen with the two 3-hour persistence checks too (meant\n"
    "                           for instruments that report tenths; default: without)\n"
    "  --temperature-limits LOW,HIGH\n"
    "                           flag temperatures below LOW or above HIGH, C (default:\n"
    "                           -60,50)\n"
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

std::optional<ReportCommand> read_report_command(int argc, char** argv, std::string& reason) {
    // The parser gets the same reason string, so on failure it is passed up without a prefix.
    const std::optional<CommandLine> line = read_command_line(argc, argv, kForms, reason);
    if (!line) return std::nullopt;
    // The program takes no operands. The message names the first one and points to -C, since a
    // bare directory is the likely slip.
    if (!line->operands.empty()) {
        reason = "unexpected argument '" + line->operands.front() +
                 "' (the run's directory is named with -C DIR)";
        return std::nullopt;
    }
    ReportCommand command;
    // Neither flag ends the reading: the values of the options returned beside it are still
    // checked, and a bad one still gives a failure.
    command.help = line->help;
    command.version = line->version;
    for (const GivenOption& given : line->options) {
        const std::string_view name = kForms[given.form].long_name;
        if (name == kDirectoryOption || name == kOutputDirectoryOption) {
            if (given.value.empty()) {
                reason = given.spelled + " needs a directory";
                return std::nullopt;
            }
            // Both directory options share the check for an empty value, and the reference picks
            // the field to fill. The path is stored as given, neither resolved nor tested for
            // existence, and the field of an option not given keeps its default.
            std::filesystem::path& directory = name == kDirectoryOption
                                                   ? command.options.directory
                                                   : command.options.output_directory;
            directory = given.value;
            continue;
        }
        // Fresh for each option, so the text of one cannot run into another's. For a screening
        // value of loose it holds 'loose' is neither strict nor default, and the spelled option
        // and a colon go in front.
        std::string why;
        if (name == kObservationsOption || name == kScreeningOption ||
            name == kTemperatureLimitsOption) {
            if (read_screening_option(name, given.value, command.options, why)) continue;
            reason = given.spelled + ": " + why;
            return std::nullopt;
        }
        // Takes every name not handled above, so an option added to kForms without a branch of its
        // own ends up in set_setting. The values land in options.given, apart from the directories
        // and the screening.
        if (!set_setting(command.options.given, name, given.value, false, why)) {
            reason = given.spelled + ": " + why;
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace obs2met::report
