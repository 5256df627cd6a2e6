#include "run/driver.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <common/files.hpp>
#include <common/great_circle.hpp>
#include <common/heading_settings.hpp>
#include <common/messages.hpp>
#include <common/names.hpp>
#include <grid/grid.hpp>
#include <input/reader.hpp>
#include <input/sky.hpp>
#include <lines/console.hpp>
#include <meteorology/derivation.hpp>
#include <output/yearly_writer.hpp>
#include <soundings/igra.hpp>
#include <soundings/mixing_year.hpp>
#include <substitution/pass.hpp>

#include "run/year_passes.hpp"

namespace obs2met {

namespace {

// Everything that lives for the run.
struct RunState {
    RunState(const Settings& run_settings, std::ostream& console_stream, RunNotes& run_notes)
        : settings(run_settings),
          directory(run_settings.directory),
          observation_name(run_settings.input.string()),
          console(console_stream),
          notes(run_notes),
          outputs(directory) {}

    Settings settings;  // the command line's, with the heading's site where none was given
    const std::filesystem::path& directory;
    const std::string observation_name;  // as given, for the messages
    std::ostream& console;
    RunNotes& notes;
    std::string failure;  // why the run stopped, once it has
    // Lines after the heading that were there to read, when not one of them read as a
    // record: the run then commits nothing.
    std::int64_t lines_without_record = 0;

    YearTotals totals;                // the year passes' counts, for the summary
    int files_opened = 0;             // yearly files opened so far
    bool check_year_reached = false;  // a record of the check year was read
    std::unique_ptr<Grid> grid = std::make_unique<Grid>();
    // With soundings: their morning profiles and the hours' mixing heights of the year.
    std::unique_ptr<SoundingArchive> soundings;
    std::unique_ptr<MixingHours> mixing_hours;

    DirectoryLock lock;
    InputFile observation_file;
    // The observation file, and the entry its name is (a link to it, or the file): no
    // output or removal of the run may touch either.
    std::optional<FileIdentity> input_file;
    std::optional<FileIdentity> input_entry;
    // The soundings' file, an input as well when the run has one, and the entry its name is.
    std::optional<FileIdentity> soundings_file;
    std::optional<FileIdentity> soundings_entry;
    // Every output is written under a temporary name and renamed when the run succeeds.
    OutputSet outputs;
    OutputFile* log_file = nullptr;
    OutputFile* check_file = nullptr;
    std::ostream log{nullptr};
    std::ostream check{nullptr};
};

// The run stops: `reason` says why. Every step of the run gives false when it stops it.
bool fail(RunState& state, std::string reason) {
    state.failure = std::move(reason);
    return false;
}

// The run stops at a file: "<what> <name>: <reason>".
bool fatal(RunState& state, std::string_view what, std::string_view name, std::string_view reason) {
    return fail(state, file_problem(what, name, reason));
}

// True when the directory's entry `name` is the observation file or the entry its name is.
bool is_the_input(const RunState& state, std::string_view name) {
    const std::optional<FileIdentity> entry = entry_identity(state.directory / name);
    return entry && (entry == state.input_file || entry == state.input_entry);
}

// True when the directory's entry `name` is the soundings' file or the entry its name is.
bool is_the_soundings(const RunState& state, std::string_view name) {
    const std::optional<FileIdentity> entry = entry_identity(state.directory / name);
    return entry && (entry == state.soundings_file || entry == state.soundings_entry);
}

// True when the entry `name` is one of the run's inputs, which nothing of the run touches.
bool is_an_input(const RunState& state, std::string_view name) {
    return is_the_input(state, name) || is_the_soundings(state, name);
}

OutputFile* start_output(RunState& state, std::string_view name) {
    if (is_the_input(state, name)) {
        fail(state, "the output " + std::string(name) + " would replace the observation file " +
                        state.observation_name + ", which it is; nothing is written");
        return nullptr;
    }
    if (is_the_soundings(state, name)) {
        fail(state, "the output " + std::string(name) + " would replace the soundings file " +
                        printable(state.settings.soundings) + ", which it is; nothing is written");
        return nullptr;
    }
    std::string error;
    OutputFile* file = state.outputs.create(name, error);
    if (file == nullptr) fatal(state, "cannot create", name, error);
    return file;
}

// Why the console failed: the reason its file kept, when it is one of ours.
std::string console_reason(const std::ostream& console) {
    const auto* file = dynamic_cast<const OutputFile*>(console.rdbuf());
    if (file != nullptr && !file->error().empty()) return file->error();
    return system_reason(EIO);
}

// A write to the log or the check file failed earlier: report it.
bool outputs_healthy(RunState& state) {
    if (!state.log_file->error().empty()) {
        fatal(state, "cannot write", kLogFile, state.log_file->error());
        return false;
    }
    if (!state.check_file->error().empty()) {
        fatal(state, "cannot write", kCheckFile, state.check_file->error());
        return false;
    }
    return true;
}

// Finishes the collected year, in this order: open its yearly file, run the year's
// passes into it, close it, report.
bool finish_year(RunState& state, int year) {
    const Settings& settings = state.settings;
    const std::string name = *settings.yearly_names.name(state.files_opened, year);
    ++state.files_opened;
    OutputFile* yearly_file = start_output(state, name);
    if (yearly_file == nullptr) return false;
    std::ostream yearly{yearly_file};

    const int days_left_out_before = state.totals.days_left_out;
    const int own_days = run_year_passes(*state.grid, year, settings, state.totals,
                                         {yearly, state.log, state.check, state.console},
                                         state.soundings.get(), state.mixing_hours.get());
    if (state.soundings && own_days == 0) {
        state.notes.push_back(printable(settings.soundings) + ": no day of " +
                              std::to_string(year) +
                              " has mixing heights of its own (a usable morning sounding and "
                              "the day's temperatures): the year carries the constant mixing "
                              "heights " +
                              mixing_heights_text(settings.mixing_heights));
    }

    if (!yearly_file->close()) {
        fatal(state, "cannot write", name, yearly_file->error());
        return false;
    }
    if (!outputs_healthy(state)) return false;
    // Every day left out: the file holds no hour, which would pass for a year of data.
    if (state.totals.days_left_out - days_left_out_before == days_in_year(year)) {
        state.notes.push_back(name + ": no hour of " + std::to_string(year) +
                              " was written: no day of the year is complete");
    }
    if (year == settings.check_year) state.check_year_reached = true;
    write_console_line(state.console, {"Finished with ", year});
    // A console that cannot be written ends the run now.
    if (!state.console) {
        fatal(state, "cannot write to", "standard output", console_reason(state.console));
        return false;
    }
    return true;
}

// Yearly files of an earlier run that this run did not write would pass for this run's,
// and the report's page and tables describe the set this run replaces: the commit removes
// them (a symbolic link there is removed, never what it points to; never the observation
// file, whatever its name).
void ask_stale_removals(RunState& state) {
    std::vector<std::string> stale;
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(state.directory, ignored), end;
         !ignored && it != end; it.increment(ignored)) {
        const std::string entry = it->path().filename().string();
        if (!is_report_file(entry) && !state.settings.yearly_names.is_yearly_name(entry)) continue;
        if (state.outputs.started(entry)) continue;  // this run's
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) continue;
        if (is_an_input(state, entry)) continue;
        stale.push_back(entry);
    }
    std::sort(stale.begin(), stale.end());
    for (std::string& name : stale) state.outputs.remove_on_commit(std::move(name));
}

// One note for the yearly files the commit removed, one for the report's files.
void note_removals(RunState& state) {
    std::string yearly;
    std::string report;
    for (const std::string& name : state.outputs.removed()) {
        std::string& line = is_report_file(name) ? report : yearly;
        line += ' ';
        line += name;
    }
    if (!yearly.empty())
        state.notes.push_back("removed" + yearly +
                              ": yearly files of an earlier run that this run did not write");
    if (!report.empty())
        state.notes.push_back("removed" + report +
                              ": the report of an earlier run, which describes files this run "
                              "replaced");
}

void print_summary(const RunState& state) {
    const YearTotals& totals = state.totals;
    write_console_line(state.console, {"icalm = ", totals.calm_hours});
    write_console_line(state.console, {"imiss = ", totals.days_left_out});
    write_console_line(state.console, {"wd comp ", totals.substitutions.wind_direction});
    write_console_line(state.console, {"cover comp ", totals.substitutions.cover});
    write_console_line(state.console, {"height comp ", totals.substitutions.height});
    write_console_line(state.console, {"ws comp ", totals.substitutions.wind_speed});
}

// Closes the files (the observation file, then the check file, then the log), ends the
// console with the summary, and only when all of it is written puts the run's outputs in
// place of the earlier ones.
bool close_and_commit(RunState& state) {
    if (!state.observation_file.close()) {
        return fatal(state, "cannot close", state.observation_name, state.observation_file.error());
    }
    if (!state.check_file->close())
        return fatal(state, "cannot write", kCheckFile, state.check_file->error());
    if (!state.log_file->close())
        return fatal(state, "cannot write", kLogFile, state.log_file->error());
    ask_stale_removals(state);
    std::string error;
    if (!state.outputs.prepare(error)) return fail(state, std::move(error));
    print_summary(state);
    if (!state.console.flush())
        return fatal(state, "cannot write to", "standard output", console_reason(state.console));
    // A file of lines none of which is a record (an archive given as the observation file)
    // is no run of an empty year: the earlier set stays.
    if (state.lines_without_record > 0) {
        return fail(state, state.observation_name + ": none of its " +
                               std::to_string(state.lines_without_record) +
                               " lines after the heading reads as an observation record");
    }
    if (!state.outputs.commit(error)) return fail(state, std::move(error));
    note_removals(state);
    return true;
}

// One run at a time in a directory: a second one would mix its files with the first's.
bool lock_directory(RunState& state) {
    std::string error;
    if (!state.lock.lock(state.directory, DirectoryLock::Kind::exclusive,
                         {"the directory", "another run of obs2met",
                          "obs2met-report, which is reading the run's files"},
                         error)) {
        return fail(state, std::move(error));
    }
    // A commit that a kill cut short is finished first, so that the set is one run's. Its
    // record may name the run's set, never the observation file.
    const std::filesystem::path input_path = state.directory / state.settings.input;
    state.input_file = file_identity(input_path);
    state.input_entry = entry_identity(input_path);
    if (!state.settings.soundings.empty()) {
        const std::filesystem::path soundings_path = state.directory / state.settings.soundings;
        state.soundings_file = file_identity(soundings_path);
        state.soundings_entry = entry_identity(soundings_path);
    }
    const auto member = [&state](std::string_view name) {
        return is_set_member(name, state.settings.yearly_names) && !is_an_input(state, name);
    };
    const RecordCheck check = [&state, &member](const RecordedCommit& commit) {
        // An input may be named as a temporary: it is never put anywhere.
        for (const auto& put : commit.puts) {
            if (is_an_input(state, put.first)) return std::optional<std::string>(put.first);
        }
        return first_refused(commit, member);
    };
    std::vector<std::string> finished;
    const bool recovered =
        OutputSet::finish_interrupted_commits(state.directory, check, finished, error);
    for (std::string& line : finished) state.notes.push_back(std::move(line));
    if (!recovered) return fail(state, std::move(error));
    // Temporaries of a run or a report that was killed are of no use to anyone.
    std::vector<FileIdentity> spared;
    if (state.input_file) spared.push_back(*state.input_file);
    if (state.soundings_file) spared.push_back(*state.soundings_file);
    OutputSet::remove_leftovers(state.directory, spared);
    return true;
}

// A yearly file named from its year that this run has written already: the year came
// again (the records are out of order), and its file would be written twice.
bool year_comes_again(RunState& state, int year, std::int64_t line) {
    if (state.settings.yearly_names.by_position()) return false;
    const std::string name = *state.settings.yearly_names.name(state.files_opened, year);
    if (!state.outputs.started(name)) return false;
    fail(state, state.observation_name + ':' + std::to_string(line) + ": the year " +
                    std::to_string(year) + " comes again after other years, and its yearly file " +
                    name + " is written already");
    return true;
}

// A line that holds records after a CR: lines that end with CR alone, which the reader,
// ending lines at LF, would take as one and lose every record of them but the first. The
// run stops: the file must be converted.
bool records_after_cr(RunState& state, const ObservationReader& reader) {
    if (reader.line_with_records_after_cr == 0) return false;
    fail(state, state.observation_name + ':' + std::to_string(reader.line_with_records_after_cr) +
                    ": the line holds a carriage return that ends no line, with a record after "
                    "it: read as one line, its records after the first would be lost; end the "
                    "lines with LF or CR LF; nothing is written");
    return true;
}

// A heading with settings names a station: its sun is never computed at the default site.
// The latitude and the longitude must come from the heading or the options.
bool site_known(RunState& state) {
    const Settings& settings = state.settings;
    if (!settings.heading_settings) return true;  // a heading of free text: as it always was
    const bool latitude = settings.given.latitude || settings.in_heading.latitude;
    const bool longitude = settings.given.longitude || settings.in_heading.longitude;
    if (latitude && longitude) return true;
    const std::string lacking = !latitude && !longitude ? "latitude and longitude"
                                : !latitude             ? "latitude"
                                                        : "longitude";
    const std::string options = !latitude && !longitude ? "--latitude and --longitude"
                                : !latitude             ? "--latitude"
                                                        : "--longitude";
    const std::string station =
        settings.station.empty() ? "its station" : "station " + settings.station;
    const Settings defaults;
    return fail(state, state.observation_name + ":1: the heading's settings give no " + lacking +
                           " of " + station + ": give " + options + " (the default site " +
                           latitude_text(defaults.site.xlat) + ' ' +
                           longitude_text(defaults.site.xlon) + " is not taken for it)");
}

// A note when the offset lies far from the solar time of a longitude that was given.
void note_offset(RunState& state) {
    const Settings& settings = state.settings;
    if (!settings.given.longitude && !settings.in_heading.longitude) return;
    const auto note =
        offset_far_from_longitude(settings.site.utc_offset_minutes, settings.site.xlon);
    if (!note) return;
    const bool from_heading = settings.in_heading.longitude || settings.in_heading.utc_offset;
    state.notes.push_back((from_heading ? state.observation_name + ":1: " : std::string()) + *note);
}

// The site's settings that the heading carries, where the command line gave none.
bool read_heading_settings(RunState& state, std::string_view heading) {
    std::vector<std::string> notes;
    std::string error;
    const bool read = apply_heading_settings(heading, state.settings, notes, error);
    for (const std::string& note : notes)
        state.notes.push_back(state.observation_name + ":1: " + note);
    if (!read) return fail(state, state.observation_name + ":1: " + error);
    if (!site_known(state)) return false;
    note_offset(state);
    return true;
}

// The yearly names of a pattern are all of one length: one that the directory cannot take
// stops the run before anything is written.
bool names_fit(RunState& state) {
    const YearlyNames& names = state.settings.yearly_names;
    std::string reason;
    if (name_fits(state.directory, *names.name(0, state.settings.check_year), reason)) return true;
    return fail(state, file_problem("cannot create the yearly files", names.pattern(), reason) +
                           "; nothing is written");
}

// The line that names the sounding station, where it is and which soundings are used:
// "NAME: sounding station AUM00011035 at 48.2486N 16.3564E, 12.3 km from the site;
// morning soundings of 00 UTC (01:00 local standard time)".
std::string station_note(const Settings& settings, const SoundingArchive& archive) {
    const double lat = archive.latitude / 10000.0;
    const double lon = archive.longitude / 10000.0;
    const double km =
        great_circle_km(settings.site.xlat, -static_cast<double>(settings.site.xlon), lat, lon);
    const int hour = archive.morning_hour;
    const int local =
        ((hour * kMinutesPerHour + settings.site.utc_offset_minutes) % kMinutesPerDay +
         kMinutesPerDay) %
        kMinutesPerDay;
    char text[160];
    std::snprintf(text, sizeof text,
                  ": sounding station %s at %.4f%c %.4f%c, %.1f km from the site; morning "
                  "soundings of %02d UTC (%02d:%02d local standard time)",
                  archive.station.c_str(), std::fabs(lat), lat < 0.0 ? 'S' : 'N', std::fabs(lon),
                  lon < 0.0 ? 'W' : 'E', km, hour, local / 60, local % 60);
    return printable(settings.soundings) + text;
}

// The soundings' file, read and checked whole before anything is written.
bool read_soundings_file(RunState& state) {
    Settings& settings = state.settings;
    const int offset = settings.site.utc_offset_minutes;
    if (!settings.sounding_hour) settings.sounding_hour = morning_hour(offset);
    state.soundings = std::make_unique<SoundingArchive>();
    std::string reason;
    if (!read_soundings(settings.directory / settings.soundings, printable(settings.soundings),
                        *settings.sounding_hour, offset, *state.soundings, reason))
        return fail(state, std::move(reason));
    settings.sounding_station = state.soundings->station;
    state.mixing_hours = std::make_unique<MixingHours>();
    state.notes.push_back(station_note(settings, *state.soundings));
    return true;
}

// Start-up: the observation file and its heading (and the settings it carries), the log
// and its heading, the check file, the grid.
bool start_up(RunState& state, ObservationReader& reader, std::istream& observations) {
    const Settings& settings = state.settings;
    const std::string& observation_name = state.observation_name;
    const std::filesystem::path input_path = settings.directory / settings.input;
    if (!state.observation_file.open(input_path, InputFile::Accept::regular_file_or_stream)) {
        return fatal(state, "cannot open", observation_name, state.observation_file.error());
    }
    state.input_file = state.observation_file.identity();
    state.input_entry = entry_identity(input_path);
    std::string heading_text;
    const HeadingStatus heading = skip_heading(reader, observations, &heading_text);
    if (heading == HeadingStatus::missing) {
        if (!state.observation_file.error().empty()) {
            return fatal(state, "cannot read", observation_name, state.observation_file.error());
        }
        return fatal(state, "cannot read", observation_name, "the file is empty: no heading line");
    }
    // The reader ends lines at LF alone: a file of CR line ends would be one long heading.
    if (heading_text.find('\r') != std::string::npos) {
        return fail(state, observation_name +
                               ":1: the heading line holds a carriage return that ends no line: "
                               "the file's lines end with CR alone; convert them to LF or CR LF "
                               "line ends; nothing is written");
    }
    if (heading == HeadingStatus::reads_as_record) {
        state.notes.push_back(observation_name +
                              ":1: warning: the heading line reads as an observation record; it "
                              "is skipped as the heading (line 1 is always the heading)");
    }
    if (!read_heading_settings(state, heading_text)) return false;
    if (!settings.soundings.empty() && !read_soundings_file(state)) return false;
    if (!names_fit(state)) return false;
    state.log_file = start_output(state, kLogFile);
    if (state.log_file == nullptr) return false;
    state.log.rdbuf(state.log_file);
    write_log_heading(state.log, settings_line(settings).value_or(""));
    state.check_file = start_output(state, kCheckFile);
    if (state.check_file == nullptr) return false;
    state.check.rdbuf(state.check_file);
    reset(*state.grid);
    return true;
}

// Record loop: a record of another year, or the end of the file, first finishes the year
// collected so far. How the records ended, or nothing when the run stops.
std::optional<RunEnd> read_records(RunState& state, ObservationReader& reader,
                                   std::istream& observations) {
    bool collecting = false;
    int collected_year = 0;
    Observation record;
    for (;;) {
        const ReadStatus status = read_observation(reader, observations, record, state.console);
        if (!state.observation_file.error().empty()) {
            fatal(state, "cannot read", state.observation_name, state.observation_file.error());
            return std::nullopt;
        }
        if (records_after_cr(state, reader)) return std::nullopt;
        const bool at_end = status == ReadStatus::end_of_file;
        if (collecting && (at_end || record.iyr != collected_year)) {
            if (!finish_year(state, collected_year)) return std::nullopt;
            if (at_end) break;
            if (!state.settings.yearly_names.name(state.files_opened, record.iyr)) {
                write_console_line(state.console, {"No yearly file for year ", record.iyr});
                return RunEnd::sixth_year;
            }
            if (year_comes_again(state, record.iyr, reader.line_number)) return std::nullopt;
        }
        if (at_end) {
            if (!collecting) state.lines_without_record = reader.lines_not_read;
            break;
        }
        store_observation(*state.grid, record);
        decode_sky(*state.grid, record, state.console);
        collected_year = record.iyr;
        collecting = true;
    }
    return RunEnd::finished;
}

}  // namespace

std::optional<RunEnd> run(const Settings& settings, std::ostream& console, RunNotes& notes,
                          std::string& reason) {
    // On the heap with its input buffer, so that memory that runs out is an allocation that
    // fails, never a stack that cannot grow.
    const auto run_state = std::make_unique<RunState>(settings, console, notes);
    RunState& state = *run_state;
    std::istream observations{&state.observation_file};
    const auto observation_reader = std::make_unique<ObservationReader>();
    ObservationReader& reader = *observation_reader;
    std::optional<RunEnd> end;
    if (lock_directory(state) && start_up(state, reader, observations)) {
        end = read_records(state, reader, observations);
        if (end && !close_and_commit(state)) end.reset();
    }
    if (!end) {
        reason = state.failure;
        return std::nullopt;
    }
    if (!state.check_year_reached) {
        notes.push_back("no record of the check year " + std::to_string(state.settings.check_year) +
                        " (--check-year): " + std::string(kCheckFile) + " holds no hour");
    }
    return end;
}

}  // namespace obs2met
