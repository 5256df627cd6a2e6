#include "report/mixing.hpp"

#include <algorithm>

#include "report/text.hpp"

namespace obs2met::report {

void MixingSums::add(const WrittenHour& hour) {
    const bool first = hours == 0;
    rural_min = first ? hour.rural_height : std::min<long long>(rural_min, hour.rural_height);
    rural_max = first ? hour.rural_height : std::max<long long>(rural_max, hour.rural_height);
    urban_min = first ? hour.urban_height : std::min<long long>(urban_min, hour.urban_height);
    urban_max = first ? hour.urban_height : std::max<long long>(urban_max, hour.urban_height);
    rural_sum += hour.rural_height;
    urban_sum += hour.urban_height;
    ++hours;
}

std::array<MixingSums, 24> diurnal_mixing(const YearStats& stats) {
    std::array<MixingSums, 24> sums{};
    for (const WrittenHour& hour : stats.written)
        sums[static_cast<std::size_t>(hour.hour - 1)].add(hour);
    return sums;
}

std::array<MixingSums, kMonthsInYear> monthly_mixing(const YearStats& stats) {
    std::array<MixingSums, kMonthsInYear> sums{};
    for (const WrittenHour& hour : stats.written)
        sums[static_cast<std::size_t>(hour.month - 1)].add(hour);
    return sums;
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
        ++days[static_cast<std::size_t>(line.date.month - 1)]
              [static_cast<std::size_t>(line.source)];
    }
    return days;
}

}  // namespace obs2met::report
