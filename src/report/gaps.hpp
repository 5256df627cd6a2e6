// Gaps: the runs of consecutive hours of a year that were not written, and of written
// hours where the log filled one quantity, with a count of the runs by length. Long runs
// decide whether fills from neighbouring hours and days can be trusted.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "report/capture.hpp"

namespace obs2met::report {

// What a run is of: hours not written, then the quantities the log fills, in its order.
inline constexpr int kGapKinds = 1 + kQuantityCount;
inline constexpr int kNotWrittenKind = 0;
// The name of each kind in the table of gaps: the log's names for the quantities.
std::string_view gap_kind_name(int kind);

// Consecutive hours of one kind in one year.
struct HourRun {
    int first = 0;  // hour of the year, 0 for hour 1 of 1 January
    int hours = 0;
};

// The runs of each kind in time order; those of a quantity only of written hours.
struct YearGaps {
    std::array<std::vector<HourRun>, kGapKinds> runs;
};
YearGaps gaps_of(const CaptureCalendar& calendar);

// The classes of run length: 1 hour, 2-3, 4-6, 7-24, over 24.
inline constexpr int kRunLengthClasses = 5;
inline constexpr std::array<int, kRunLengthClasses> kRunLengthUpTo{1, 3, 6, 24, 0};  // 0: no end
inline constexpr std::array<std::string_view, kRunLengthClasses> kRunLengthNames{
    "1", "2&#8211;3", "4&#8211;6", "7&#8211;24", "over 24"};
int run_length_class(int hours);

// The runs of one kind by length class, and the longest (the first of equal length).
struct RunCounts {
    std::array<int, kRunLengthClasses> by_length{};
    int runs = 0;
    int hours = 0;
    HourRun longest;
};
RunCounts count_runs(const std::vector<HourRun>& runs);

// An hour of the year as "1999-03-03 07" (the hour 1..24, two digits).
std::string run_hour_text(int year, int hour_of_year);

}  // namespace obs2met::report
