#include "report/statistics.hpp"

#include <algorithm>

#include "report/text.hpp"
#include "report/wind.hpp"

namespace obs2met::report {

namespace {

// Hundredths of a m/s in the 1e-4 m/s of the speed field.
constexpr long long kSpeedPerHundredth = kSpeedScale / 100;

template <std::size_t N, typename Slot>
std::array<HourSums, N> sums_by(const YearStats& stats, Slot slot) {
    std::array<HourSums, N> sums{};
    for (const WrittenHour& hour : stats.written) sums[slot(hour)].add(hour);
    return sums;
}

}  // namespace

void HourSums::add(const WrittenHour& hour) {
    ++hours;
    if (hour.wind.kind == WindKind::calm || hour.wind.kind == WindKind::light) ++calms;
    if (hour.speed <= kMissingAboveSpeed) {
        speed_max = speed_hours == 0 ? hour.speed : std::max(speed_max, hour.speed);
        speed_sum += hour.speed;
        ++speed_hours;
    }
    // A temperature that holds the missing code is no temperature; the page names the hour.
    if (hour.temperature > kMissingAboveCelsius) return;
    if (hour.stand_in) {
        ++stand_in_hours;
        return;
    }
    const bool first = temperature_hours == 0;
    temperature_min = first ? hour.temperature : std::min(temperature_min, hour.temperature);
    temperature_max = first ? hour.temperature : std::max(temperature_max, hour.temperature);
    temperature_sum += hour.temperature;
    ++temperature_hours;
}

std::array<HourSums, kMonthsInYear> monthly_sums(const YearStats& stats) {
    return sums_by<kMonthsInYear>(
        stats, [](const WrittenHour& hour) { return static_cast<std::size_t>(hour.month - 1); });
}

std::array<HourSums, 24> diurnal_sums(const YearStats& stats) {
    return sums_by<24>(
        stats, [](const WrittenHour& hour) { return static_cast<std::size_t>(hour.hour - 1); });
}

HourSums year_sums(const YearStats& stats) {
    return sums_by<1>(stats, [](const WrittenHour&) { return std::size_t{0}; })[0];
}

std::vector<HourSums> daily_sums(const YearStats& stats) {
    if (!stats.year) return {};
    const int year = *stats.year;
    std::vector<HourSums> days(static_cast<std::size_t>(days_in_year(year)));
    for (const WrittenHour& hour : stats.written)
        days[static_cast<std::size_t>(day_of_year({year, hour.month, hour.day}) - 1)].add(hour);
    return days;
}

std::string speed_mean_text(const HourSums& sums) {
    if (sums.speed_hours == 0) return {};
    return decimal_text(rounded_mean(sums.speed_sum, sums.speed_hours * kSpeedPerHundredth), 2);
}

std::string speed_max_text(const HourSums& sums) {
    if (sums.speed_hours == 0) return {};
    return decimal_text(rounded_mean(sums.speed_max, kSpeedPerHundredth), 2);
}

std::string temperature_mean_text(const HourSums& sums) {
    if (sums.temperature_hours == 0) return {};
    return tenths_text(rounded_mean(sums.temperature_sum, sums.temperature_hours));
}

std::string temperature_min_text(const HourSums& sums) {
    return sums.temperature_hours == 0 ? std::string() : tenths_text(sums.temperature_min);
}

std::string temperature_max_text(const HourSums& sums) {
    return sums.temperature_hours == 0 ? std::string() : tenths_text(sums.temperature_max);
}

double speed_mean(const HourSums& sums) {
    return static_cast<double>(sums.speed_sum) / static_cast<double>(kSpeedScale) /
           sums.speed_hours;
}

double temperature_mean(const HourSums& sums) {
    return static_cast<double>(sums.temperature_sum) / static_cast<double>(kTenthsScale) /
           sums.temperature_hours;
}

}  // namespace obs2met::report
