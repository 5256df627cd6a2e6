// The mixing heights of the hours written, for a run that took them from soundings: their
// means and ranges by hour of the day and by month, and where each day's values came from
// as the log's daily lines name it. The page draws them (write_mixing_section) and the
// monthly and diurnal tables carry the means.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "report/log.hpp"
#include "report/mixing_sums.hpp"
#include "report/report.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report {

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
