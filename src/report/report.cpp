#include "report/report.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include <common/files.hpp>
#include <common/log_format.hpp>
#include <common/messages.hpp>
#include <common/names.hpp>
#include <common/settings.hpp>
#include <common/yearly_format.hpp>

#include "report/command_line.hpp"
#include "report/csv_tables.hpp"
#include "report/hours_csv.hpp"
#include "report/number_text.hpp"
#include "report/observed.hpp"
#include "report/page.hpp"
#include "report/page_parts.hpp"
#include "report/sha256.hpp"

namespace obs2met::report {

namespace {

namespace fs = std::filesystem;

bool claimed(const std::vector<YearSection>& years, int year) {
    return std::any_of(years.begin(), years.end(),
                       [&](const YearSection& s) { return s.stats.year == year; });
}

// A file as messages name it: bare in the current directory, else with its directory.
std::string shown(const fs::path& directory, std::string_view name) {
    if (directory == ".") return std::string(name);
    return (directory / name).string();
}

std::string where(const fs::path& directory) {
    return directory == "." ? std::string("this directory") : "the directory " + directory.string();
}

// A shared lock: reports may read together, but not while obs2met writes.
bool lock_directory(const fs::path& directory, DirectoryLock& lock, std::string& reason) {
    return lock.lock(directory, DirectoryLock::Kind::shared,
                     {"the directory", "a run of obs2met", ""}, reason);
}

// The outputs of a report elsewhere than in its run directory: no run of obs2met may work
// there and no other report write there meanwhile, so the lock is exclusive.
bool lock_output_directory(const fs::path& directory, DirectoryLock& lock, std::string& reason) {
    return lock.lock(directory, DirectoryLock::Kind::exclusive,
                     {"the output directory", "a run of obs2met or another report",
                      "a report reading the files there"},
                     reason);
}

// Reads the file `name` with `read`; false with `reason` naming the file when it cannot
// be opened or read, or does not parse.
template <typename Reading, typename Read>
bool read_file(const fs::path& directory, std::string_view name, Read read, Reading& reading,
               std::string& reason) {
    InputFile file;
    if (!file.open(directory / name)) {
        reason = file_problem("cannot open", shown(directory, name), file.error());
        return false;
    }
    std::istream in(&file);
    std::string read_reason;
    std::optional<Reading> read_well = read(in, read_reason);
    if (!file.error().empty()) {
        reason = file_problem("cannot read", shown(directory, name), file.error());
        return false;
    }
    if (!read_well) {
        reason = shown(directory, name) + " " + read_reason;
        return false;
    }
    reading = std::move(*read_well);
    return true;
}

bool read_check(const fs::path& directory, std::optional<CheckFileReading>& check,
                std::string& reason) {
    std::error_code ignored;
    if (!fs::exists(directory / kCheckFile, ignored)) return true;
    check.emplace();
    return read_file(
        directory, kCheckFile,
        [](std::istream& in, std::string& read_reason) { return read_check_file(in, read_reason); },
        *check, reason);
}

bool read_log_file(const fs::path& directory, std::optional<LogReading>& log, std::string& reason) {
    std::error_code ignored;
    if (!fs::exists(directory / kLogFile, ignored)) return true;
    log.emplace();
    return read_file(
        directory, kLogFile,
        [](std::istream& in, std::string& read_reason) { return read_log(in, read_reason); }, *log,
        reason);
}

// The years from 1900 to 2099 whose yearly name is `file`.
std::vector<int> years_named(const YearlyNames& names, const std::string& file) {
    std::vector<int> years;
    for (int year = yearly_format::kFirstYear; year <= yearly_format::kLastYear; ++year) {
        if (names.name(0, year) == file) years.push_back(year);
    }
    return years;
}

struct FoundFile {
    std::string name;
    YearlyContext context;
    int year = 0;  // the year its name gives, to put the files in order
};

// The yearly files of the directory: the fixed names present, in their order, or every
// file that the pattern names, in year order.
bool find_yearly_files(const fs::path& directory, const YearlyNames& names,
                       const YearlyContext& base, std::vector<FoundFile>& found,
                       std::string& reason) {
    std::error_code failure;
    if (names.by_position()) {
        for (const std::string_view name : kFixedYearlyNames) {
            if (fs::exists(directory / name, failure)) found.push_back({std::string(name), base});
        }
        return true;
    }
    for (fs::directory_iterator it(directory, failure), end; !failure && it != end;
         it.increment(failure)) {
        const std::string entry = it->path().filename().string();
        if (!names.is_yearly_name(entry)) continue;
        FoundFile file{entry, base};
        file.context.years_of_name = years_named(names, entry);
        if (file.context.years_of_name.empty()) continue;
        const int yy = file.context.years_of_name.front() % 100;
        file.year =
            year_of_records(yy, file.context).value_or(std::pair{0, YearSource::unknown}).first;
        found.push_back(std::move(file));
    }
    if (failure) {
        reason = file_problem("cannot read the directory", directory.string(), failure.message());
        return false;
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        return a.year != b.year ? a.year < b.year : a.name < b.name;
    });
    return true;
}

std::string no_yearly_file(const fs::path& directory, const YearlyNames& names) {
    if (names.by_position())
        return "no yearly file (" + std::string(kFixedYearlyNames.front()) + " .. " +
               std::string(kFixedYearlyNames.back()) + ") in " + where(directory);
    return "no yearly file named by " + names.pattern() + " in " + where(directory);
}

bool read_yearly_files(const fs::path& directory, const std::vector<FoundFile>& found,
                       std::vector<YearlyFile>& files, std::string& reason) {
    for (const FoundFile& file : found) {
        YearStats stats;
        const auto read = [&](std::istream& in, std::string& read_reason) {
            return read_yearly(in, file.context, read_reason);
        };
        if (!read_file(directory, file.name, read, stats, reason)) return false;
        files.push_back({file.name, std::move(stats)});
    }
    return true;
}

// The directory as the user gave it: a page that is shared must not disclose a path the
// report worked out (the absolute path of the current directory).
std::string shown_directory(const fs::path& directory) {
    std::string text = directory.string();
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

namespace {

using Writer = void (*)(std::ostream&, const Report&);

void write_screening_of(std::ostream& csv, const Report& report) {
    write_screening(csv, report.screening);
}

// The writer of each file of the report.
constexpr std::array<std::pair<std::string_view, Writer>, kReportFiles.size()> kWriters{{
    {kPageFile, write_page},
    {kJointFrequencyFile, write_joint_frequency},
    {kWideJointFrequencyFile, write_wide_joint_frequency},
    {kCaptureFile, write_capture},
    {kMonthlyFile, write_monthly},
    {kDiurnalFile, write_diurnal},
    {kGapsFile, write_gaps},
    {kYearsFile, write_years},
    {kObservedFile, write_observed},
    {kScreeningFile, write_screening_of},
    {kHoursFile, write_hours},
}};

// obs2met removes the files of kReportFiles when it replaces a set: the report writes
// exactly those, so none is left describing files that are gone.
constexpr bool writes_every_report_file() {
    for (std::size_t i = 0; i < kReportFiles.size(); ++i)
        if (kWriters[i].first != kReportFiles[i]) return false;
    return true;
}
static_assert(writes_every_report_file());

}  // namespace

namespace {

// The input that the entry `name` of `directory` is, or null.
const KeptInput* kept_input(const fs::path& directory, std::string_view name,
                            const std::vector<KeptInput>& inputs) {
    const std::optional<FileIdentity> entry = entry_identity(directory / name);
    if (!entry) return nullptr;
    const auto found = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const KeptInput& input) { return input.file == *entry; });
    return found != inputs.end() ? &*found : nullptr;
}

// Writes one output with `write`; false with `reason` naming the file when it cannot, or
// when it is an input of the run.
template <typename Write>
bool write_output(const fs::path& directory, std::string_view name, const OutputPlace& place,
                  Write write, std::string& reason) {
    OutputSet& outputs = place.outputs;
    if (const KeptInput* input = kept_input(directory, name, place.inputs)) {
        reason = "the output " + shown(directory, name) + " would replace " + input->named +
                 ", which it is; nothing is written";
        return false;
    }
    std::string create_reason;
    OutputFile* file = outputs.create(name, create_reason);
    if (file == nullptr) {
        reason = file_problem("cannot create", shown(directory, name), create_reason);
        return false;
    }
    std::ostream stream(file);
    stream.imbue(output_locale());
    write(stream);
    stream.flush();
    if (!file->close()) {
        reason = file_problem("cannot write", shown(directory, name), file->error());
        return false;
    }
    return true;
}

// The pages of years that an earlier report left and this one does not write describe
// what is no longer the run: the commit removes them (an input of the run so named is
// none).
void ask_stale_year_pages(const fs::path& directory, OutputSet& outputs,
                          const std::vector<KeptInput>& inputs) {
    std::vector<std::string> stale;
    std::error_code ignored;
    for (fs::directory_iterator it(directory, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        const std::string entry = it->path().filename().string();
        if (is_year_page(entry) && !outputs.started(entry) &&
            kept_input(directory, entry, inputs) == nullptr)
            stale.push_back(entry);
    }
    std::sort(stale.begin(), stale.end());
    for (std::string& name : stale) outputs.remove_on_commit(std::move(name));
}

}  // namespace

bool write_outputs(const fs::path& directory, const Report& report, const OutputPlace& place,
                   std::string& reason) {
    for (const auto& writer : kWriters) {
        const auto whole = [&](std::ostream& stream) { writer.second(stream, report); };
        if (!write_output(directory, writer.first, place, whole, reason)) return false;
    }
    const page::DailyScale scale = page::daily_scale(report);
    for (const YearSection& section : report.years) {
        if (!page::has_own_page(report, section)) continue;
        const auto page = [&](std::ostream& stream) {
            write_year_page(stream, report, section, scale);
        };
        if (!write_output(directory, year_page_name(*section.stats.year), place, page, reason))
            return false;
    }
    ask_stale_year_pages(directory, place.outputs, place.inputs);
    return true;
}

namespace {

// Whether the observation file gives exactly the years of the yearly files; when it does,
// its temperatures tell a measured 25.0 C from the stand-in (before the sections' capture
// and figures are worked out).
void match_observations(Report& report) {
    const ObservationFile& file = report.observations;
    if (!file.problem.empty() || file.years.empty()) return;
    std::vector<int> yearly_years;
    for (const YearSection& section : report.years) {
        if (section.stats.year) yearly_years.push_back(*section.stats.year);
    }
    std::sort(yearly_years.begin(), yearly_years.end());
    std::vector<int> observed_years;
    for (const ObservedYear& year : file.years) observed_years.push_back(year.year);
    report.observations_match = observed_years == yearly_years;
    if (!report.observations_match) return;
    for (YearSection& section : report.years) {
        const ObservedYear& observed = *observed_year(file, *section.stats.year);
        for (WrittenHour& hour : section.stats.written) {
            if (!hour.stand_in) continue;
            if (!observed.has_temperature(hour.month, hour.day, hour.hour)) continue;
            hour.stand_in = false;
            ++section.measured_at_stand_in;
        }
    }
}

// What the page and the tables take of a year, worked out once its hours and its log are
// in place: its capture (when the year is known) with the quarters' and the gaps, the
// hours with the sun up and its figures.
void work_out(YearSection& section, const CheckFileReading* check,
              const std::optional<Site>& site) {
    if (section.stats.year) {
        section.capture = capture_calendar(*section.stats.year, section.stats,
                                           section.log ? &*section.log : nullptr);
        section.quarters = quarterly_capture(*section.capture);
        section.gaps = gaps_of(*section.capture);
    }
    section.daylight = daylight_of(section.stats, check, site);
    section.figures = figures_of(section.stats);
}

}  // namespace

Report assemble(std::vector<YearlyFile> files, const LogReading* log, SettingsInEffect settings,
                std::string directory, const CheckFileReading* check) {
    return assemble(std::move(files), log ? std::optional(*log) : std::nullopt, std::move(settings),
                    std::move(directory), check, {}, {});
}

Report assemble(std::vector<YearlyFile> files, std::optional<LogReading> log,
                SettingsInEffect settings, std::string directory, const CheckFileReading* check,
                ObservationFile observations, Screening screening) {
    Report report;
    report.directory = std::move(directory);
    report.log_read = log.has_value();
    report.settings = std::move(settings);
    report.years.reserve(files.size());
    for (YearlyFile& file : files) {
        YearSection& section = report.years.emplace_back();
        section.file = std::move(file.name);
        section.stats = std::move(file.stats);
    }
    if (log) {
        for (YearSection& section : report.years) {
            if (section.stats.year) continue;
            for (const LogYear& year : log->years) {
                if (claimed(report.years, year.year)) continue;
                if (static_cast<int>(year.incomplete_days.size()) != days_in_year(year.year))
                    continue;
                section.stats.year = year.year;
                section.stats.year_source = YearSource::log_left_out;
                section.stats.days_left_out = all_days(year.year);
                break;
            }
        }
        for (YearSection& section : report.years) {
            const auto found =
                std::find_if(log->years.begin(), log->years.end(),
                             [&](const LogYear& year) { return section.stats.year == year.year; });
            if (found == log->years.end()) continue;
            const auto sharing = std::count_if(
                report.years.begin(), report.years.end(),
                [&](const YearSection& other) { return other.stats.year == section.stats.year; });
            if (sharing == 1) {
                section.log = std::move(*found);
            } else {
                section.log = *found;
            }
        }
        for (const LogYear& year : log->years) {
            if (!claimed(report.years, year.year))
                report.log_years_without_file.push_back(year.year);
        }
    }
    report.observations = std::move(observations);
    report.screening = std::move(screening);
    match_observations(report);
    for (YearSection& section : report.years) work_out(section, check, report.settings.site);
    return report;
}

namespace {

// The yearly files of the directory as the settings name them, read with what the log
// tells of their years (none without a log).
bool find_files_of(const fs::path& directory, const SettingsInEffect& settings,
                   const std::optional<LogReading>& log, std::vector<FoundFile>& found,
                   std::string& reason) {
    YearlyContext context;
    if (log) {
        for (const LogYear& year : log->years) context.log_years.push_back(year.year);
    }
    context.heights_vary = !settings.soundings.empty();
    if (settings.mixing_heights && !context.heights_vary)
        context.heights = heights_in_tenths(*settings.mixing_heights);
    found.clear();
    return find_yearly_files(directory, settings.yearly_names, context, found, reason);
}

// Why the log cannot describe the files found: a file that its recorded yearly names
// (the fixed names when it records none) do not give. Empty when they name every file.
std::string other_run(const LogReading& log, const std::vector<FoundFile>& found) {
    const bool pattern =
        log.settings && log.settings->yearly_names && !log.settings->yearly_names->by_position();
    for (const FoundFile& file : found) {
        const bool named = pattern ? log.settings->yearly_names->is_yearly_name(file.name)
                                   : std::find(kFixedYearlyNames.begin(), kFixedYearlyNames.end(),
                                               file.name) != kFixedYearlyNames.end();
        if (named) continue;
        const std::string names =
            pattern ? "the yearly names " + log.settings->yearly_names->pattern()
                    : "the fixed yearly names " + std::string(kFixedYearlyNames.front()) + " .. " +
                          std::string(kFixedYearlyNames.back());
        return std::string(kLogFile) + " belongs to another run: it records " + names +
               ", which do not name " + file.name +
               "; its station, site, settings and substitutions are left out";
    }
    return {};
}

// The size and SHA-256 of the file `name`, read once more in blocks under the lock that
// keeps it as it was read; false with `reason` naming the file when it cannot be.
bool digest_file(const fs::path& directory, std::string_view name, std::vector<FileRead>& files,
                 std::string& reason) {
    InputFile file;
    if (!file.open(directory / name)) {
        reason = file_problem("cannot open", shown(directory, name), file.error());
        return false;
    }
    std::istream in(&file);
    Sha256 sha;
    std::uintmax_t bytes = 0;
    std::vector<char> block(1 << 16);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        sha.add(std::string_view(block.data(), got));
        bytes += got;
    }
    if (!file.error().empty()) {
        reason = file_problem("cannot read", shown(directory, name), file.error());
        return false;
    }
    files.push_back({std::string(name), bytes, sha.hex_digest()});
    return true;
}

// Every file read, the observation file too when it was read: a failure to read it again
// is no failure of the report, as the screening never is one.
bool digest_files(const fs::path& directory, Report& report, std::string& reason) {
    std::error_code ignored;
    const auto present = [&](std::string_view name) {
        return fs::is_regular_file(directory / name, ignored);
    };
    if (present(kLogFile) && !digest_file(directory, kLogFile, report.files_read, reason))
        return false;
    for (const YearSection& section : report.years) {
        if (!digest_file(directory, section.file, report.files_read, reason)) return false;
    }
    if (present(kCheckFile) && !digest_file(directory, kCheckFile, report.files_read, reason))
        return false;
    const ObservationFile& observations = report.observations;
    if (observations.read_through) {
        std::string not_read_again;
        digest_file(directory, observations.name, report.files_read, not_read_again);
    }
    return true;
}

}  // namespace

namespace {

// The observation file: given, else the one the log records, else the default name; read
// and screened before the yearly files, so that its hours are let go before theirs are
// read.
void read_observations_of(const ReportOptions& options, const SettingsInEffect& settings,
                          ObservationFile& file, Screening& screening) {
    fs::path name = options.observations;
    file.source = ObservationSource::given;
    if (name.empty() && !settings.input.empty()) {
        name = settings.input;
        file.source = ObservationSource::log;
    }
    if (name.empty()) {
        name = std::string(kObservationFile);
        file.source = ObservationSource::fallback;
    }
    file.name = name.string();
    read_observation_file(name.is_absolute() ? name : options.directory / name, file);
    screening = screen(file, options.screening);
    let_hours_go(file);
}

}  // namespace

bool read_report(const ReportOptions& options, Report& report, std::string& reason) {
    const fs::path& directory = options.directory;
    DirectoryLock lock;
    if (!lock_directory(directory, lock, reason)) return false;

    std::optional<LogReading> log;
    if (!read_log_file(directory, log, reason)) return false;
    SettingsInEffect settings =
        settings_in_effect(options.given, log ? log->settings : std::nullopt, log.has_value());
    std::vector<FoundFile> found;
    if (!find_files_of(directory, settings, log, found, reason)) return false;
    std::string other_run_log = log ? other_run(*log, found) : std::string();
    if (!other_run_log.empty()) {
        log.reset();
        settings = settings_in_effect(options.given, std::nullopt, false);
        if (!find_files_of(directory, settings, log, found, reason)) return false;
    }
    if (found.empty()) {
        reason = no_yearly_file(directory, settings.yearly_names);
        return false;
    }
    ObservationFile observations;
    Screening screening;
    read_observations_of(options, settings, observations, screening);
    std::vector<YearlyFile> files;
    if (!read_yearly_files(directory, found, files, reason)) return false;

    std::optional<CheckFileReading> check;
    if (!read_check(directory, check, reason)) return false;

    report =
        assemble(std::move(files), std::move(log), std::move(settings), shown_directory(directory),
                 check ? &*check : nullptr, std::move(observations), std::move(screening));
    report.other_run_log = std::move(other_run_log);
    report.version = OBS2MET_VERSION;
    return digest_files(directory, report, reason);
}

fs::path output_directory(const ReportOptions& options) {
    if (options.output_directory.empty()) return options.directory;
    if (options.directory == ".") return options.output_directory;
    return options.directory / options.output_directory;
}

namespace {

// The value of the setting `wanted` that the log `path` records in its settings line;
// nothing when it cannot be read or records none.
std::optional<std::string> recorded_setting(const fs::path& path, std::string_view wanted) {
    InputFile file;
    if (!file.open(path)) return std::nullopt;
    std::istream in(&file);
    std::string line;
    for (std::size_t number = 1; number <= log_format::kSettingsLineNumber; ++number) {
        if (!std::getline(in, line)) return std::nullopt;
    }
    const auto items = read_settings_line(line);
    if (!items) return std::nullopt;
    for (const auto& [key, value] : *items) {
        if (key == wanted) return value;
    }
    return std::nullopt;
}

// The yearly names of the log `path` records in its settings line; nothing when it cannot
// be read or records none.
std::optional<YearlyNames> recorded_names(const fs::path& path) {
    const std::optional<std::string> pattern = recorded_setting(path, kYearlyNamesKey);
    std::string ignored;
    return pattern ? YearlyNames::from_pattern(*pattern, ignored) : std::nullopt;
}

// The inputs of the run that nothing of the report may touch: the observation file given,
// the one the log in place records and the usual name, and the soundings' file the log
// records, each relative to the run's directory unless absolute, as the files they reach.
std::vector<KeptInput> run_inputs(const ReportOptions& options) {
    const fs::path& directory = options.directory;
    std::vector<std::pair<fs::path, std::string_view>> names;
    if (!options.observations.empty()) names.emplace_back(options.observations, "observation");
    const fs::path log = directory / kLogFile;
    if (std::optional<std::string> input = recorded_setting(log, kInputKey))
        names.emplace_back(*input, "observation");
    names.emplace_back(fs::path(kObservationFile), "observation");
    if (std::optional<std::string> soundings = recorded_setting(log, kSoundingsKey))
        names.emplace_back(*soundings, "soundings");
    std::vector<KeptInput> inputs;
    for (const auto& [name, kind] : names) {
        const std::optional<FileIdentity> file =
            file_identity(name.is_absolute() ? name : directory / name);
        if (file) {
            inputs.push_back(
                {*file, "the " + std::string(kind) + " file " + printable(name.string())});
        }
    }
    return inputs;
}

// The files of `inputs`.
std::vector<FileIdentity> files_of(const std::vector<KeptInput>& inputs) {
    std::vector<FileIdentity> files;
    for (const KeptInput& input : inputs) files.push_back(input.file);
    return files;
}

// The yearly names a commit record may name: those given, else those of the log it puts in
// place (its temporary while still there, else the log in place), else the fixed names.
YearlyNames names_of_record(const fs::path& directory, const ReportOptions& options,
                            const RecordedCommit& commit) {
    if (options.given.yearly_names) return *options.given.yearly_names;
    for (const auto& [temporary, name] : commit.puts) {
        if (name != kLogFile) continue;
        if (std::optional<YearlyNames> names = recorded_names(directory / temporary)) return *names;
    }
    return recorded_names(directory / kLogFile).value_or(YearlyNames());
}

// Finishes what the records of `directory` left: they may name the files of a run's set,
// never the usual name of the observation file nor an observation file `spared` names.
bool finish_commits(const fs::path& directory, const ReportOptions& options,
                    const std::vector<FileIdentity>& spared, std::vector<std::string>& notes,
                    std::string& reason) {
    const auto is_spared = [&](std::string_view name) {
        const std::optional<FileIdentity> entry = entry_identity(directory / name);
        return entry && std::find(spared.begin(), spared.end(), *entry) != spared.end();
    };
    const RecordCheck check = [&](const RecordedCommit& commit) -> std::optional<std::string> {
        for (const auto& put : commit.puts) {
            if (is_spared(put.first)) return put.first;
        }
        const YearlyNames names = names_of_record(directory, options, commit);
        return first_refused(commit, [&](std::string_view name) {
            return name != kObservationFile && !is_spared(name) && is_set_member(name, names);
        });
    };
    return OutputSet::finish_interrupted_commits(directory, check, notes, reason);
}

}  // namespace

bool run_report(const ReportOptions& options, std::ostream& out, std::vector<std::string>& notes,
                std::string& reason) {
    // Held until the outputs are in place, so that no run of obs2met starts in between.
    DirectoryLock lock;
    if (!lock_directory(options.directory, lock, reason)) return false;
    // First, so that the files read are all of one run.
    const std::vector<KeptInput> inputs = run_inputs(options);
    const std::vector<FileIdentity> spared = files_of(inputs);
    if (!finish_commits(options.directory, options, spared, notes, reason)) return false;
    const fs::path output = output_directory(options);
    DirectoryLock output_lock;
    std::error_code not_same;
    if (!fs::equivalent(output, options.directory, not_same)) {
        if (!lock_output_directory(output, output_lock, reason)) return false;
        if (!finish_commits(output, options, spared, notes, reason)) return false;
        // Under the exclusive lock nobody else writes there: what a killed report left is
        // of no use.
        OutputSet::remove_leftovers(output, spared);
    }
    Report report;
    if (!read_report(options, report, reason)) return false;
    if (!report.other_run_log.empty()) notes.push_back(report.other_run_log);
    if (!report.observations.problem.empty()) notes.push_back(report.observations.problem);
    OutputSet outputs(output);
    const OutputPlace place{outputs, inputs};
    if (!write_outputs(output, report, place, reason) || !outputs.prepare(reason)) return false;
    // The summary is written out before the commit: a report that cannot say what it
    // wrote replaces nothing.
    write_summary(out, report);
    errno = 0;
    if (!out.flush()) {
        reason = file_problem("cannot write to", "standard output",
                              system_reason(errno != 0 ? errno : EIO));
        return false;
    }
    if (!outputs.commit(reason)) return false;
    return true;
}

}  // namespace obs2met::report
