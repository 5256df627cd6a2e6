#include "run/driver.hpp"

#include <istream>
#include <memory>
#include <string>
#include <utility>

#include "input/reader.hpp"
#include "input/sky.hpp"
#include "meteorology/derivation.hpp"
#include "output/console.hpp"
#include "output/yearly.hpp"
#include "run/files.hpp"
#include "run/grid.hpp"
#include "substitution/pass.hpp"

namespace obs2met {

namespace {

// Everything that lives for the state.
struct RunState {
    RunState(std::filesystem::path dir, std::ostream& console_stream, std::ostream& error_stream)
        : directory(std::move(dir)), console(console_stream), errors(error_stream) {}

    std::filesystem::path directory;
    std::ostream& console;
    std::ostream& errors;

    const Site site{};
    SubstitutionCounts substitutions{};  // iws_comp, icover_comp, iheight_comp, iwd_comp
    int icalm = 0;
    int imiss = 0;
    int ifile = 0;  // yearly files opened so far
    StabilityMemory stability{};
    std::unique_ptr<Grid> grid = std::make_unique<Grid>();

    InputFile observation_file;
    OutputFile log_file;
    OutputFile check_file;
    std::ostream log{&log_file};
    std::ostream check{&check_file};
};

RunStatus fatal(RunState& state, std::string_view what, std::string_view name,
                const std::string& reason) {
    state.errors << "obs2met: " << what << ' ' << name << ": " << reason << '\n';
    return RunStatus::fatal_error;
}

bool open_output(RunState& state, OutputFile& file, std::string_view name) {
    if (file.open(state.directory / name)) return true;
    fatal(state, "cannot create", name, file.error());
    return false;
}

// A write to the log or the check file failed earlier: report it.
bool outputs_healthy(RunState& state) {
    if (!state.log_file.error().empty()) {
        fatal(state, "cannot write", kLogFile, state.log_file.error());
        return false;
    }
    if (!state.check_file.error().empty()) {
        fatal(state, "cannot write", kCheckFile, state.check_file.error());
        return false;
    }
    return true;
}

// Finishes the collected year lyr, in this order: open its yearly file, set the calendar,
// substitution, derivation and output passes, reset the grid, close the file, report.
bool finish_year(RunState& state, int lyr) {
    const std::string_view name = outfile[static_cast<std::size_t>(state.ifile)];
    ++state.ifile;
    OutputFile yearly_file;
    if (!open_output(state, yearly_file, name)) return false;
    std::ostream yearly{&yearly_file};
    Grid& grid = *state.grid;

    set_calendar_year(grid, lyr);
    substitute_year(grid, lyr, state.substitutions, state.log, state.console);
    derive_year(grid, lyr, state.site, state.stability, state.icalm, state.check);
    write_year(grid, lyr, state.imiss, yearly, state.log, state.console);
    reset(grid);

    if (!yearly_file.close()) {
        fatal(state, "cannot write", name, yearly_file.error());
        return false;
    }
    if (!outputs_healthy(state)) return false;
    write_console_line(state.console, {"Finished with ", lyr});
    return true;
}

RunStatus close_at_end(RunState& state) {
    if (!state.observation_file.close()) {
        return fatal(state, "cannot close", kObservationFile, state.observation_file.error());
    }
    if (!state.check_file.close())
        return fatal(state, "cannot write", kCheckFile, state.check_file.error());
    if (!state.log_file.close())
        return fatal(state, "cannot write", kLogFile, state.log_file.error());
    return RunStatus::finished;
}

void print_summary(const RunState& state) {
    write_console_line(state.console, {"icalm = ", state.icalm});
    write_console_line(state.console, {"imiss = ", state.imiss});
    write_console_line(state.console, {"wd comp ", state.substitutions.iwd_comp});
    write_console_line(state.console, {"cover comp ", state.substitutions.icover_comp});
    write_console_line(state.console, {"height comp ", state.substitutions.iheight_comp});
    write_console_line(state.console, {"ws comp ", state.substitutions.iws_comp});
}

}  // namespace

RunStatus run(const std::filesystem::path& directory, std::ostream& console, std::ostream& errors) {
    RunState state(directory, console, errors);

    // Start-up: the observation file and its heading, the log and its heading, the check
    // file, the grid.
    if (!state.observation_file.open(directory / kObservationFile)) {
        return fatal(state, "cannot open", kObservationFile, state.observation_file.error());
    }
    std::istream observations{&state.observation_file};
    ObservationReader reader;
    if (!skip_heading(reader, observations)) {
        if (!state.observation_file.error().empty()) {
            return fatal(state, "cannot read", kObservationFile, state.observation_file.error());
        }
        return fatal(state, "cannot read", kObservationFile, "the file is empty: no heading line");
    }
    if (!open_output(state, state.log_file, kLogFile)) return RunStatus::fatal_error;
    write_log_heading(state.log);
    if (!open_output(state, state.check_file, kCheckFile)) return RunStatus::fatal_error;
    reset(*state.grid);

    // Record loop: a record of another year, or the end of the file, first finishes the
    // year collected so far.
    bool collecting = false;
    bool sixth_year = false;
    int lyr = 0;
    Observation record;
    for (;;) {
        const ReadStatus status = read_observation(reader, observations, record, console);
        if (!state.observation_file.error().empty()) {
            return fatal(state, "cannot read", kObservationFile, state.observation_file.error());
        }
        const bool at_end = status == ReadStatus::end_of_file;
        if (collecting && (at_end || record.iyr != lyr)) {
            if (!finish_year(state, lyr)) return RunStatus::fatal_error;
            if (!at_end && state.ifile == static_cast<int>(outfile.size())) {
                write_console_line(console, {"No yearly file for year ", record.iyr});
                sixth_year = true;
                break;
            }
        }
        if (at_end) break;
        store_observation(*state.grid, record);
        decode_sky(*state.grid, record, console);
        lyr = record.iyr;
        collecting = true;
    }

    if (const RunStatus closed = close_at_end(state); closed != RunStatus::finished) return closed;
    print_summary(state);
    return sixth_year ? RunStatus::sixth_year : RunStatus::finished;
}

}  // namespace obs2met
