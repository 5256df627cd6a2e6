#include "report/statistics.hpp"

#include <algorithm>
#include <cmath>

#include "report/number_text.hpp"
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
    if (hour.wind().kind == WindKind::calm || hour.wind().kind == WindKind::light) ++calms;
    if (hour.speed <= kMissingAboveSpeed) {
        speed_max = speed_hours == 0 ? hour.speed : std::max<long long>(speed_max, hour.speed);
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
    temperature_min =
        first ? hour.temperature : std::min<long long>(temperature_min, hour.temperature);
    temperature_max =
        first ? hour.temperature : std::max<long long>(temperature_max, hour.temperature);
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
        days[static_cast<std::size_t>(day_of_year(hour.date(year)) - 1)].add(hour);
    return days;
}

namespace {

// The value a share of the way through sorted values, interpolated between the two
// around it (the first quartile a quarter of the way from the least to the greatest).
double quantile(const std::vector<double>& sorted, double share) {
    const double at = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

HourSpread spread_of(std::array<std::vector<double>, 24>& by_hour) {
    HourSpread spread;
    for (std::size_t h = 0; h < 24; ++h) {
        std::vector<double>& values = by_hour[h];
        if (values.empty()) continue;
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (const double value : values) sum += value;
        spread.first[h] = quantile(values, 0.25);
        spread.mean[h] = sum / static_cast<double>(values.size());
        spread.third[h] = quantile(values, 0.75);
    }
    return spread;
}

}  // namespace

DiurnalSpread diurnal_spread(const YearStats& stats) {
    std::array<std::vector<double>, 24> speeds, temperatures;
    for (const WrittenHour& hour : stats.written) {
        const auto at = static_cast<std::size_t>(hour.hour - 1);
        if (hour.speed <= kMissingAboveSpeed)
            speeds[at].push_back(static_cast<double>(hour.speed) / kSpeedScale);
        if (!hour.stand_in && hour.temperature <= kMissingAboveCelsius)
            temperatures[at].push_back(static_cast<double>(hour.temperature) / kTenthsScale);
    }
    return {spread_of(speeds), spread_of(temperatures)};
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
