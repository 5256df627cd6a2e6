// obs2met: hourly surface observations of one site -> yearly meteorological input files
// for a steady-state dispersion model. This file knows the command line and the exit
// statuses; everything else is the library.
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <common/files.hpp>
#include <common/main_frame.hpp>
#include <common/messages.hpp>
#include <common/options.hpp>
#include <common/settings.hpp>
#include <common/utc_offset.hpp>

#include "run/driver.hpp"

namespace {

constexpr std::string_view kProgram = "obs2met";

// The text repeats facts that live elsewhere: the option names of kOptions, the defaults of the
// settings and the exit statuses of convert, so a change to one of those needs a change here. The
// pieces join into one literal, so each printed line must bring its own newline. The sample yearly
// record agrees with its format: 4I2 takes 8 columns, 2F9.4 18, F6.1 6, I2 2 and 2F7.1 14,
// together 48, and 99070114 is hour 14 of 1 July 1999.
constexpr std::string_view kUsage =
    "usage: obs2met [OPTION]...\n"
    "\n"
    "Turns the hourly surface observations of one site into one meteorological input file\n"
    "per year for a steady-state dispersion model. Without options it works on the fixed\n"
    "file names of the current directory for the site 35.43 N, 119.05 W, UTC-8.\n"
    "\n"
    "Options (defaults in brackets):\n"
    "  --latitude DEG[N|S]      site latitude; a bare number counts north [35.43N]\n"
    "  --longitude DEG[E|W]     site longitude; a bare number counts east [119.05W]\n"
    "  --utc-offset H[:MM]      local standard time = UTC + offset, whole quarter hours\n"
    "                           within 14 hours [-8]\n"
    "  --mixing-heights R,U     rural and urban mixing heights of every record, metres\n"
    "                           [300,300]; with --soundings, those of a day without\n"
    "                           a sounding of its own or of a nearby day\n"
    "  --soundings FILE         the mixing heights of every hour from the morning soundings\n"
    "                           of an upper-air station: its IGRA 2 file (plain or gzip),\n"
    "                           relative to DIR unless absolute\n"
    "  --sounding-hour H        the UTC hour 0..23 of the morning soundings [00 or 12 UTC,\n"
    "                           whichever is nearer 06:00 local standard time]\n"
    "  --yearly-names PATTERN   name yearly files from their year: %y two digits, %Y four,\n"
    "                           %% a percent sign (e.g. met%Y.dat); any number of years\n"
    "                           [the five names REZ99.dat .. REZ03.dat by position]\n"
    "  --check-year YEAR        the year whose classified hours go to checkfile.out [2000]\n"
    "  -C, --directory DIR      work in DIR [.]\n"
    "  --input FILE             read FILE, relative to DIR unless absolute\n"
    "                           [Dovudivadav_QUIL_9903.out]\n"
    "  -h, --help               print this text and exit\n"
    "  --version                print the version and exit\n"
    "\n"
    "Files, in DIR:\n"
    "  Dovudivadav_QUIL_9903.out  read: a heading line, then one record per hour:\n"
    "      1999  3 25 17 'SCT028 BKN120 OVC160'  15.5   5.7  140\n"
    "    year month day hour(1-24) sky temperature(C) speed(m/s) direction (000 calm,\n"
    "    VRB variable); missing values are dashes (-- temperature, - the others).\n"
    "    A heading ending in \" Settings: station=ID latitude=.. longitude=..\n"
    "    utc-offset=..\" (as obs2met-import writes it) sets the site; an option given\n"
    "    wins, and one that differs is said on standard error. Settings that give no\n"
    "    latitude and longitude are refused unless the options give them.\n"
    "  REZ99.dat .. REZ03.dat  written: the n-th year of the input in the n-th file, one\n"
    "    48-column record per hour of every complete day (4I2,2F9.4,F6.1,I2,2F7.1):\n"
    "      99070114 138.0000   7.2000 307.4 3  300.0  300.0\n"
    "    date and hour, flow vector (deg), speed (m/s), temperature (K), stability class\n"
    "    (1-7 = A-G, 9 declined, -9 none), rural and urban mixing heights (m).\n"
    "  Dovudivadav_subs.out  written: every missing hour filled, every day left out:\n"
    "       WS     replaced at 1999   1  5 23    0.75 DAY\n"
    "       *** Missing data for : 1999  1  5\n"
    "  checkfile.out  written: the stability inputs of each classified hour of the\n"
    "    check year:\n"
    "       2000    7    1   14    4.60  330    0  0   31.90   61.22    4.81   19.18  2\n"
    "Every output is written under a temporary name and replaces the earlier one only when\n"
    "the run succeeds; one run at a time in a directory.\n"
    "\n"
    "Console (standard output):\n"
    "  Finished with  1999                    a year was written\n"
    "  Missing data for : 2001 3 3            a day left out (a value still missing)\n"
    "  Missing stability: 2000 1 1 1          an hour written with class -9, then its\n"
    "                                         speed, cover (tenths) and ceiling\n"
    "  Unreadable record at line  N           line N does not parse; it is skipped\n"
    "  Record outside the calendar at line  N\n"
    "                                         no such date or hour, or a year outside\n"
    "                                         1900..2099; skipped\n"
    "  Problem with case construct ...        a non-digit in a three-digit field\n"
    "                                         (counts 0)\n"
    "  Unknown cloud type - layer 1 ...       an unknown cloud type (no cover from it)\n"
    "  Zero height                            a first sky layer without height\n"
    "  ArcTanVeVn = 0, and bare numbers       diagnostics of a direction fill\n"
    "  No yearly file for year  2004          a sixth year: nothing further is read\n"
    "  icalm = .., imiss = .., wd/cover/height/ws comp ..\n"
    "                                         the end-of-run summary\n"
    "Blank lines are skipped silently; every other bad line is reported and skipped, and\n"
    "the run goes on. Fatal errors and warnings go to standard error, one line naming the\n"
    "file.\n"
    "\n"
    "Exit status: 0 finished (a heading with no line after it too), 1 fatal error (a file\n"
    "that cannot be opened, read, created or written, a full disk, no heading line, lines\n"
    "after it of which none is a record, a heading that names a station without its\n"
    "position, a directory in use), 2 bad arguments, 3 stopped at a sixth year.\n";

enum Option : std::size_t {
    latitude,
    longitude,
    utc_offset,
    mixing_heights,
    soundings,
    sounding_hour,
    yearly_names,
    check_year,
    directory,
    input,
};
// A given option's form is an index into this table, and take_option gets the long name from that
// row. The rows stand in the order of Option, latitude at 0 to input at 9, so a new option goes
// into both at the same place and the array's size grows with it.
constexpr std::array<obs2met::OptionForm, 10> kOptions{{
    {obs2met::kLatitudeKey},
    {obs2met::kLongitudeKey},
    {obs2met::kUtcOffsetKey},
    {obs2met::kMixingHeightsKey},
    {obs2met::kSoundingsKey},
    {obs2met::kSoundingHourKey},
    {obs2met::kYearlyNamesKey},
    {obs2met::kCheckYearKey},
    {"directory", 'C'},
    {obs2met::kInputKey},
}};

// Reads one option's value into the settings; false with `reason` set. The settings'
// options are read as the table of settings reads them, and marked as given.
bool take_option(const obs2met::GivenOption& given, obs2met::Settings& settings,
                 std::string& reason) {
    using namespace obs2met;
    // The long name decides how the value is read: a name that find_setting knows is read by its
    // entry, and anything else falls through to the directory below. An option added to kOptions
    // without a settings entry would therefore be stored as the directory.
    if (const SettingEntry* setting = find_setting(kOptions[given.form].long_name)) {
        if (!setting->read(given.value, settings, reason)) return false;
        // The entry holds a pointer to a member, which picks this setting's own flag in
        // settings.given; an entry without a flag holds null. The flag is set only once the value
        // has been read.
        if (setting->given != nullptr) settings.given.*(setting->given) = true;
        return true;
    }
    // An empty value is refused instead of being stored as an empty path.
    if (given.value.empty()) {
        reason = "names no file";
        return false;
    }
    settings.directory = given.value;
    return true;
}

// One line of standard error: the program's name, then `line` as text (a control byte of a
// name or of an input is written as '?').
void say(std::string_view line) {
    // Only the text goes through printable; the newline is added after it, so a newline inside a
    // file name cannot split the message in two.
    std::cerr << kProgram << ": " << obs2met::printable(line) << '\n';
}

// Turns the command line into settings, calls the driver once and maps the outcome to an exit
// status. Bad arguments return before run is called; after it, messages wait until the console is
// closed.
int convert(int argc, char** argv) {
    std::string problem;
    const auto command_line = obs2met::read_command_line(argc, argv, kOptions, problem);
    if (!command_line) return obs2met::usage_error(kProgram, problem);
    // Comes before the operand check and the reading of values, so a command line that parsed and
    // asks for help gets it even with a stray operand or a bad latitude in it.
    if (command_line->help || command_line->version)
        return obs2met::answer_help_or_version(*command_line, kProgram, kUsage);
    if (!command_line->operands.empty()) {
        return obs2met::usage_error(kProgram,
                                    "unexpected argument '" + command_line->operands.front() +
                                        "' (the observation file is named with --input FILE)");
    }
    // Every option is read before any file is touched.
    obs2met::Settings settings;
    // Values are taken in the order of the list, so if it holds the directory twice the later one
    // stays. The first bad value ends the program.
    for (const obs2met::GivenOption& given : command_line->options) {
        std::string reason;
        if (!take_option(given, settings, reason))
            return obs2met::usage_error(kProgram, given.spelled + ": " + reason);
    }
    // Checked after the loop because the two options may come in either order; inside it,
    // --sounding-hour would be refused whenever it stood before --soundings.
    if (settings.sounding_hour && settings.soundings.empty())
        return obs2met::usage_error(kProgram, "--sounding-hour needs --soundings");

    // Belongs before any output on the standard streams. From here the C++ streams and C's stdout
    // are not kept in step, so the order of console text and messages rests on closing the console
    // before say is called.
    std::ios::sync_with_stdio(false);
    // The console keeps the reason of a write that failed; the run flushes it before its
    // commit, and a failed run's console is not looked at again.
    obs2met::OutputFile console_file;
    console_file.use_standard_output();
    // The stream borrows console_file as its buffer without owning it; declared after it, the
    // stream is destroyed first.
    std::ostream console(&console_file);
    obs2met::RunNotes notes;
    std::string failure;
    const std::optional<obs2met::RunEnd> end = obs2met::run(settings, console, notes, failure);
    // Closed whatever the outcome, so that the buffered console text is out before the notes and
    // the failure follow on standard error. The result waits, because a failure of the run itself
    // is reported first.
    const bool console_written = console_file.close();
    for (const std::string& note : notes) say(note);
    if (!end) {
        say(failure);
        return obs2met::kExitFatal;
    }
    // A console that could not be written outranks how the run ended: a run stopped at a sixth
    // year then gives kExitFatal, not kExitSixthYear.
    if (!console_written) {
        say(obs2met::file_problem("cannot write to", "standard output", console_file.error()));
        return obs2met::kExitFatal;
    }
    // RunEnd has two values, so one test covers both; a third value would count as success here
    // until it got a case of its own.
    return *end == obs2met::RunEnd::sixth_year ? obs2met::kExitSixthYear : obs2met::kExitSuccess;
}

}  // namespace

// The lambda captures argc and argv by reference, which holds because they belong to main and
// outlive the call.
int main(int argc, char** argv) {
    return obs2met::run_with_memory_reserve(kProgram, [&] { return convert(argc, argv); });
}
