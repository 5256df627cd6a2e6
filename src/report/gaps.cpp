/*
 * Turns a capture calendar into runs of consecutive hours and counts them by length. gaps_of walks
 * the cells with a running hour number and extend lengthens or opens a run, so runs come out in
 * time order; count_runs then classes them by run_length_class.
 */
#include "report/gaps.hpp"

#include <common/calendar.hpp>

namespace obs2met::report {

namespace {

// Adds an hour that belongs to a run to the runs: it lengthens the last run when it
// follows it directly.
void extend(std::vector<HourRun>& runs, int hour_of_year) {
    // first + hours is the hour just past the run: a run from hour 10 of 3 hours takes hour 13,
    // while hour 14 opens a new run. Hours must therefore arrive in ascending order.
    if (!runs.empty() && runs.back().first + runs.back().hours == hour_of_year) {
        ++runs.back().hours;
        return;
    }
    runs.push_back({hour_of_year, 1});
}

}  // namespace

std::string_view gap_kind_name(int kind) {
    if (kind == kNotWrittenKind) return "not-written";
    return log_format::kQuantities[static_cast<std::size_t>(kind - 1)].name;
}

YearGaps gaps_of(const CaptureCalendar& calendar) {
    YearGaps gaps;
    int hour_of_year = 0;
    for (const auto& day : calendar.cells) {
        for (const unsigned char cell : day) {
            if ((cell & kWrittenBit) == 0) {
                extend(gaps.runs[kNotWrittenKind], hour_of_year);
            } else {
                // A cell can carry several quantity bits, so one hour may lengthen runs of several
                // kinds. Bit q goes to kind q + 1, as kind 0 is for hours not written.
                for (int q = 0; q < kQuantityCount; ++q) {
                    if ((cell & (1u << q)) != 0)
                        extend(gaps.runs[static_cast<std::size_t>(1 + q)], hour_of_year);
                }
            }
            ++hour_of_year;
        }
    }
    return gaps;
}

int run_length_class(int hours) {
    // The loop stops before the last class, whose bound of 0 would match nothing; 5 hours passes
    // over 1 and 3 and gives class 2.
    for (int c = 0; c + 1 < kRunLengthClasses; ++c) {
        if (hours <= kRunLengthUpTo[static_cast<std::size_t>(c)]) return c;
    }
    return kRunLengthClasses - 1;
}

RunCounts count_runs(const std::vector<HourRun>& runs) {
    RunCounts counts;
    for (const HourRun& run : runs) {
        ++counts.by_length[static_cast<std::size_t>(run_length_class(run.hours))];
        ++counts.runs;
        counts.hours += run.hours;
        if (run.hours > counts.longest.hours) counts.longest = run;
    }
    return counts;
}

std::string run_hour_text(int year, int hour_of_year) {
    const long long first_day = days_from_civil({year, 1, 1});
    // Hour 1470 of 1999 is 61 days and 6 hours on: 3 March, hour 7.
    const Date date = civil_from_days(first_day + hour_of_year / 24);
    const int hour = hour_of_year % 24 + 1;
    return date_hour_text(date, hour);
}

}  // namespace obs2met::report
