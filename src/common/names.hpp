// The names of the converter's files, which its readers look for too: the observation
// file, the substitution log, the check file, and the yearly files, named either by
// position (the five fixed names) or from their year by a pattern.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/characters.hpp"

namespace obs2met {

inline constexpr std::string_view kObservationFile = "Dovudivadav_QUIL_9903.out";
inline constexpr std::string_view kLogFile = "Dovudivadav_subs.out";
inline constexpr std::string_view kCheckFile = "checkfile.out";
// What obs2met-report writes beside the run's files: the page and its tables.
inline constexpr std::string_view kPageFile = "obs2met-report.html";
inline constexpr std::string_view kJointFrequencyFile = "obs2met-jfd.csv";
inline constexpr std::string_view kWideJointFrequencyFile = "obs2met-jfd-wide.csv";
inline constexpr std::string_view kCaptureFile = "obs2met-capture.csv";
inline constexpr std::string_view kMonthlyFile = "obs2met-monthly.csv";
inline constexpr std::string_view kDiurnalFile = "obs2met-diurnal.csv";
inline constexpr std::string_view kGapsFile = "obs2met-gaps.csv";
inline constexpr std::string_view kYearsFile = "obs2met-years.csv";
inline constexpr std::string_view kObservedFile = "obs2met-observed.csv";
inline constexpr std::string_view kScreeningFile = "obs2met-screening.csv";
inline constexpr std::string_view kHoursFile = "obs2met-hours.csv";
// Every file obs2met-report writes under a fixed name, the page first: obs2met removes them
// when it replaces the yearly set they describe, and they are committed together.
inline constexpr std::array<std::string_view, 11> kReportFiles{
    kPageFile,      kJointFrequencyFile, kWideJointFrequencyFile,
    kCaptureFile,   kMonthlyFile,        kDiurnalFile,
    kGapsFile,      kYearsFile,          kObservedFile,
    kScreeningFile, kHoursFile};
// With more than five years, each year's part of the page is a page of its own, named by
// its year: "obs2met-report-1999.html".
inline constexpr std::string_view kYearPagePrefix = "obs2met-report-";
inline constexpr std::string_view kYearPageSuffix = ".html";
inline constexpr std::size_t kYearPageLength = kYearPagePrefix.size() + 4 + kYearPageSuffix.size();
std::string year_page_name(int year);
constexpr bool is_year_page(std::string_view name) {
    if (name.size() != kYearPageLength || !name.starts_with(kYearPagePrefix) ||
        !name.ends_with(kYearPageSuffix))
        return false;
    const std::string_view digits = name.substr(kYearPagePrefix.size(), 4);
    return all_digits(digits);
}
// A file of the report: of kReportFiles, or a page of a year.
constexpr bool is_report_file(std::string_view name) {
    return std::find(kReportFiles.begin(), kReportFiles.end(), name) != kReportFiles.end() ||
           is_year_page(name);
}
// The start of the names of the programs' temporaries and commit records: an output is
// never named so, or a later run would take it for one of them.
inline constexpr std::string_view kReservedPrefix = ".obs2met-";
constexpr bool is_reserved_name(std::string_view name) {
    return name.substr(0, kReservedPrefix.size()) == kReservedPrefix;
}
// Without a pattern the n-th finished year goes to entry n, whatever its year number.
inline constexpr std::array<std::string_view, 5> kFixedYearlyNames{
    "REZ99.dat", "REZ00.dat", "REZ01.dat", "REZ02.dat", "REZ03.dat"};

// How yearly files are named. A pattern holds %y (the two-digit year of the century),
// %Y (four digits) or both, and %% for a percent sign; it names a bare file, without a
// directory.
class YearlyNames {
  public:
    // The five fixed names by position.
    YearlyNames() = default;
    // A pattern; nothing, with `reason` set, when it holds neither %y nor %Y, another %
    // sequence, a slash, a blank or a control character, or names no file.
    static std::optional<YearlyNames> from_pattern(std::string_view pattern, std::string& reason);

    bool by_position() const { return pattern_.empty(); }
    const std::string& pattern() const { return pattern_; }

    // The name of the `position`-th finished year (0 for the first) of year `year`;
    // nothing when the fixed names have no entry for the position.
    std::optional<std::string> name(int position, int year) const;

    // True when `file` is a yearly name: one of the fixed names, or a name that the
    // pattern gives for some year from 1900 to 2099.
    bool is_yearly_name(std::string_view file) const;

    // The year that a name made from a pattern with %Y gives; nothing without %Y or for
    // a name that the pattern does not give.
    std::optional<int> year_of(std::string_view file) const;

  private:
    // Matches `file` against the pattern; the digits of %Y and %y as found (-1: absent).
    bool match(std::string_view file, int& four_digits, int& two_digits) const;

    std::string pattern_;
};

// True when `file` is a name a set of outputs in a directory holds: the log, the check
// file, one of the report's files, one of the fixed yearly names or a yearly name of
// `yearly`'s pattern. A commit record names nothing else.
bool is_set_member(std::string_view file, const YearlyNames& yearly);

}  // namespace obs2met
