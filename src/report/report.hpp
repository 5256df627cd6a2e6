// The report of a run: the yearly files found in the directory obs2met wrote, each with
// its counts and the substitution log's lines for its year, and the run that reads them
// and writes the page.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "report/log.hpp"
#include "report/yearly.hpp"

namespace obs2met::report {

inline constexpr std::string_view kPageFile = "obs2met-report.html";

struct YearSection {
    std::string file;  // REZ99.dat ..
    YearStats stats;
    bool year_from_log = false;  // a file without records, its year taken from the log
    std::optional<LogYear> log;  // the log's lines for this year; empty without any
};

struct Report {
    std::string directory;           // shown on the page
    bool log_read = false;           // false: the directory holds no substitution log
    std::vector<YearSection> years;  // one per yearly file present, in file order
    std::vector<int> log_years_without_file;
};

struct YearlyFile {
    std::string name;
    YearStats stats;
};

// Puts the files (in file order) and the log together. A file without records takes its
// year from the log: the next year of the log, in log order, that is no other file's
// year and whose every day the log reports missing. Log lines go with the file of their
// year.
Report assemble(std::vector<YearlyFile> files, const LogReading* log, std::string directory);

enum class ReportStatus {
    written,      // page written, summary on `out`
    fatal_error,  // `error` says which file and why; no page written
};

// Reads the yearly files and the log of `directory`, writes the page there and the
// summary to `out`.
ReportStatus run_report(const std::filesystem::path& directory, std::ostream& out,
                        std::string& error);

}  // namespace obs2met::report
