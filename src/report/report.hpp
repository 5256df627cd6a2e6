// The report of a run: the yearly files found in the directory obs2met wrote, each with
// its counts and the substitution log's lines for its year, the settings of the run, and
// the run of the report that reads them and writes the page and its tables
// (kReportFiles).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <common/files.hpp>

#include "report/capture.hpp"
#include "report/daylight.hpp"
#include "report/figures.hpp"
#include "report/gaps.hpp"
#include "report/log.hpp"
#include "report/observations.hpp"
#include "report/run_settings.hpp"
#include "report/screening.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report {

struct YearSection {
    std::string file;  // REZ99.dat ..
    YearStats stats;
    YearFigures figures;         // worked out once from the hours, when they are all read
    std::optional<LogYear> log;  // the log's lines for this year; empty without any
    std::optional<CaptureCalendar> capture;  // when the year is known
    // Worked out once from the capture, when there is one: each quarter's capture and the
    // runs of hours not written and filled.
    std::array<QuarterCapture, 4> quarters{};
    YearGaps gaps;
    Daylight daylight;  // the hours written with the sun up
    // Hours written at 25.0 C whose observed temperature was 25.0 C: measured, not a
    // stand-in (counted only when the observation file is the run's).
    int measured_at_stand_in = 0;
};

// A file the report read, with its size and SHA-256, so that a reviewer can tell the files
// in hand are those the page describes.
struct FileRead {
    std::string name;
    std::uintmax_t bytes = 0;
    std::string sha256;  // 64 hexadecimal digits
};

struct Report {
    std::string directory;  // shown on the page
    std::string version;    // of the program that writes the page
    bool log_read = false;  // false: the directory holds no substitution log, or one of
                            // another run (other_run_log)
    // Why the log of the directory was left out, as it names yearly files other than those
    // read (written by another run there); empty when it was used or there is none.
    std::string other_run_log;
    SettingsInEffect settings;
    std::vector<YearSection> years;  // one per yearly file present, in year order
    std::vector<int> log_years_without_file;
    // The log, the yearly files in year order, the check file and the observation file, as
    // far as they are in the directory.
    std::vector<FileRead> files_read;
    ObservationFile observations;  // the file behind the yearly files, as far as it is read
    // The observation file gives exactly the years of the yearly files: the run's file.
    // Its temperatures then tell a measured 25.0 C from the stand-in.
    bool observations_match = false;
    Screening screening;  // of the observation file's hours
};

struct YearlyFile {
    std::string name;
    YearStats stats;
};

// Puts the files (in year order) and the log together. A file without records takes its
// year from the log: the next year of the log, in log order, that is no other file's
// year and whose every day the log reports missing. Log lines go with the file of their
// year.
// The sun of each year comes from `check` (the check file; may be null) for the days it
// holds, else from the settings' site.
Report assemble(std::vector<YearlyFile> files, const LogReading* log, SettingsInEffect settings,
                std::string directory, const CheckFileReading* check = nullptr);
// The same, taking the log's years into the sections (a year that two files share is
// copied) rather than copying each, with the observation file and its screening: when the
// file gives exactly the years of the yearly files, its temperatures tell a measured
// 25.0 C from the stand-in before each year's capture and figures are worked out.
Report assemble(std::vector<YearlyFile> files, std::optional<LogReading> log,
                SettingsInEffect settings, std::string directory, const CheckFileReading* check,
                ObservationFile observations, Screening screening);

// What the caller of the report gives: where to work, where the page and the tables go
// and the settings it knows.
struct ReportOptions {
    std::filesystem::path directory = ".";
    // Empty: the outputs go into `directory`; else into this directory, relative to
    // `directory` unless absolute, which must exist.
    std::filesystem::path output_directory;
    RecordedSettings given;
    // The observation file, relative to `directory` unless absolute; empty: the one the
    // log records, else obs2met's default name.
    std::filesystem::path observations;
    ScreeningOptions screening;
};

// The directory the page and the tables go to.
std::filesystem::path output_directory(const ReportOptions& options);

// Reads the log and the yearly files of the directory, while no run of obs2met writes
// there, into `report`; false with `reason` naming the file and the reason.
bool read_report(const ReportOptions& options, Report& report, std::string& reason);

// An input of the run that nothing of the report touches: the file it reaches, and how a
// message names it ("the observation file NAME").
struct KeptInput {
    FileIdentity file;
    std::string named;
};

// Where the report's files go: the set of the output directory, and the run's inputs that
// no output may replace or remove.
struct OutputPlace {
    OutputSet& outputs;
    const std::vector<KeptInput>& inputs;
};

// Writes the page and its tables (kReportFiles) into `place.outputs` (of the directory)
// under temporary names, to be put in place together by its commit; false with `reason`
// naming the file when one cannot be written or is the observation file.
bool write_outputs(const std::filesystem::path& directory, const Report& report,
                   const OutputPlace& place, std::string& reason);

// Finishes a commit that a kill cut short in the directory, and in the output directory
// (a line for `notes` each, without the program's name), reads the directory, writes the
// page and its tables into the output directory and the summary to `out`, and puts
// the page and the tables in place only once the summary is written out. False, with
// `reason` naming the file and the reason, when any of it fails; nothing is then replaced.
bool run_report(const ReportOptions& options, std::ostream& out, std::vector<std::string>& notes,
                std::string& reason);

}  // namespace obs2met::report
