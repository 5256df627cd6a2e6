#include "report/report.hpp"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "common/files.hpp"
#include "common/names.hpp"
#include "report/page.hpp"

namespace obs2met::report {

namespace {

bool claimed(const std::vector<YearSection>& years, int year) {
    return std::any_of(years.begin(), years.end(),
                       [&](const YearSection& s) { return s.stats.year == year; });
}

}  // namespace

Report assemble(std::vector<YearlyFile> files, const LogReading* log, std::string directory) {
    Report report;
    report.directory = std::move(directory);
    report.log_read = log != nullptr;
    for (YearlyFile& file : files) {
        report.years.push_back({std::move(file.name), std::move(file.stats), false, {}});
    }
    if (log == nullptr) return report;

    for (YearSection& section : report.years) {
        if (section.stats.year) continue;
        for (const LogYear& year : log->years) {
            if (claimed(report.years, year.year)) continue;
            if (static_cast<int>(year.incomplete_days.size()) != days_in_year(year.year)) continue;
            section.stats.year = year.year;
            section.stats.days_left_out = all_days(year.year);
            section.year_from_log = true;
            break;
        }
    }
    for (YearSection& section : report.years) {
        const auto found =
            std::find_if(log->years.begin(), log->years.end(),
                         [&](const LogYear& year) { return section.stats.year == year.year; });
        if (found != log->years.end()) section.log = *found;
    }
    for (const LogYear& year : log->years) {
        if (!claimed(report.years, year.year)) report.log_years_without_file.push_back(year.year);
    }
    return report;
}

ReportStatus run_report(const std::filesystem::path& directory, std::ostream& out,
                        std::string& error) {
    std::vector<YearlyFile> files;
    for (const std::string_view name : kFixedYearlyNames) {
        const std::filesystem::path path = directory / name;
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) continue;
        InputFile file;
        if (!file.open(path)) {
            error = "cannot open " + std::string(name) + ": " + file.error();
            return ReportStatus::fatal_error;
        }
        std::istream in(&file);
        YearlyReading reading = read_yearly(in);
        if (!file.error().empty()) {
            error = "cannot read " + std::string(name) + ": " + file.error();
            return ReportStatus::fatal_error;
        }
        if (!reading.error.empty()) {
            error = std::string(name) + " " + reading.error;
            return ReportStatus::fatal_error;
        }
        files.push_back({std::string(name), std::move(reading.stats)});
    }
    if (files.empty()) {
        error = "no yearly file (" + std::string(kFixedYearlyNames.front()) + " .. " +
                std::string(kFixedYearlyNames.back()) + ") in this directory";
        return ReportStatus::fatal_error;
    }

    std::optional<LogReading> log;
    const std::filesystem::path log_path = directory / kLogFile;
    std::error_code ignored;
    if (std::filesystem::exists(log_path, ignored)) {
        InputFile file;
        if (!file.open(log_path)) {
            error = "cannot open " + std::string(kLogFile) + ": " + file.error();
            return ReportStatus::fatal_error;
        }
        std::istream in(&file);
        log = read_log(in);
        if (!file.error().empty()) {
            error = "cannot read " + std::string(kLogFile) + ": " + file.error();
            return ReportStatus::fatal_error;
        }
        if (!log->error.empty()) {
            error = std::string(kLogFile) + " " + log->error;
            return ReportStatus::fatal_error;
        }
    }

    std::error_code no_absolute;
    std::filesystem::path shown = std::filesystem::absolute(directory, no_absolute);
    if (no_absolute) shown = directory;
    std::string shown_text = shown.lexically_normal().string();
    if (shown_text.size() > 1 && shown_text.back() == '/') shown_text.pop_back();
    const Report report = assemble(std::move(files), log ? &*log : nullptr, shown_text);

    // The page is written under a temporary name and put in place when complete.
    OutputSet outputs(directory);
    std::string reason;
    OutputFile* page = outputs.create(kPageFile, reason);
    if (page == nullptr) {
        error = "cannot create " + std::string(kPageFile) + ": " + reason;
        return ReportStatus::fatal_error;
    }
    {
        std::ostream html(page);
        write_page(html, report);
        html.flush();
    }
    if (!page->close()) {
        error = "cannot write " + std::string(kPageFile) + ": " + page->error();
        return ReportStatus::fatal_error;
    }
    if (!outputs.commit(error)) return ReportStatus::fatal_error;
    write_summary(out, report);
    return ReportStatus::written;
}

}  // namespace obs2met::report
