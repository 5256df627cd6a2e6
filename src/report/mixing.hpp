// The mixing heights of the hours written, for a run that took them from soundings: their
// means and ranges by hour of the day and by month, and where each day's values came from
// as the log's daily lines name it. The page draws them (write_mixing_section) and the
// monthly and diurnal tables carry the means.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "report/log.hpp"
#include "report/report.hpp"
#include "report/yearly.hpp"

namespace obs2met::report {

struct MixingSums {
    int hours = 0;
    long long rural_sum = 0;  // tenths of a metre
    long long urban_sum = 0;
    long long rural_min = 0, rural_max = 0;
    long long urban_min = 0, urban_max = 0;

    void add(const WrittenHour& hour);
};

// [hour - 1] and [month - 1].
std::array<MixingSums, 24> diurnal_mixing(const YearStats& stats);
std::array<MixingSums, kMonthsInYear> monthly_mixing(const YearStats& stats);

// The means in metres with one decimal; empty without hours.
std::string rural_mean_text(const MixingSums& sums);
std::string urban_mean_text(const MixingSums& sums);

// The days of each source (own, fill, const) in each month: [month - 1][source].
using SourceDays = std::array<std::array<int, kMixingSourceCount>, kMonthsInYear>;
SourceDays source_days(const LogYear& log);

// True when the report's run took its mixing heights from soundings.
inline bool from_soundings(const Report& report) {
    return !report.settings.soundings.empty();
}

namespace page {
// The year's mixing heights: the charts by hour of day and by month, and the sources of
// the days by month.
void write_mixing_section(std::ostream& html, const Report& report, const YearSection& section);
}  // namespace page

}  // namespace obs2met::report
