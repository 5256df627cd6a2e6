/*
 * Gathers mixing heights, in whole tenths of a metre, into sums and ranges, counts the days of
 * each source, and writes means as text, empty where no hour was added.
 */
#include "report/mixing.hpp"

#include <algorithm>

#include "report/number_text.hpp"

namespace obs2met::report {

void MixingSums::add(const Heights& heights) {
    const auto [rural, urban] = heights;
    // The first hour sets both ends of each range, whatever the fields held before.
    const bool first = hours == 0;
    rural_min = first ? rural : std::min(rural_min, rural);
    rural_max = first ? rural : std::max(rural_max, rural);
    urban_min = first ? urban : std::min(urban_min, urban);
    urban_max = first ? urban : std::max(urban_max, urban);
    rural_sum += rural;
    urban_sum += urban;
    ++hours;
}

std::string rural_mean_text(const MixingSums& sums) {
    return sums.hours == 0 ? std::string() : tenths_text(rounded_mean(sums.rural_sum, sums.hours));
}

std::string urban_mean_text(const MixingSums& sums) {
    return sums.hours == 0 ? std::string() : tenths_text(rounded_mean(sums.urban_sum, sums.hours));
}

SourceDays source_days(const LogYear& log) {
    SourceDays days{};
    for (const MixingDayLine& line : log.mixing_days) {
        // Months count from 1, so a June day with source fill goes to [5][1].
        ++days[static_cast<std::size_t>(line.date.month - 1)]
              [static_cast<std::size_t>(line.source)];
    }
    return days;
}

}  // namespace obs2met::report
