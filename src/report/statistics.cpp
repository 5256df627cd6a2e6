#include "report/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "report/number_text.hpp"
#include "report/wind.hpp"

namespace obs2met::report {

namespace {

// Hundredths of a m/s in the 1e-4 m/s of the speed field.
constexpr long long kSpeedPerHundredth = kSpeedScale / 100;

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

namespace {

// The value a share of the way through sorted values, interpolated between the two
// around it (the first quartile a quarter of the way from the least to the greatest);
// each value is its field's integer over `scale`.
double quantile(const std::int32_t* sorted, std::size_t count, double scale, double share) {
    const double at = share * static_cast<double>(count - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, count - 1);
    const double low = static_cast<double>(sorted[below]) / scale;
    const double high = static_cast<double>(sorted[above]) / scale;
    return low + (at - static_cast<double>(below)) * (high - low);
}

// One quantity's values at each hour of the day, as their fields hold them (integers): the
// values of hour h + 1 are values[start[h]] up to values[start[h + 1]].
struct ValuesByHour {
    std::array<std::size_t, 25> start{};
    std::vector<std::int32_t> values;
};

// Sorts `count` integers by their differences from the least of them, a byte at a time
// from the lowest (a radix sort, stable at each byte: no comparison of two values, so no
// branch that the values decide). `room` is the memory it moves them through.
void sort_integers(std::int32_t* values, std::size_t count, std::vector<std::int32_t>& room) {
    if (count < 2) return;
    const auto [low, high] = std::minmax_element(values, values + count);
    const std::int64_t least = *low;
    const auto range = static_cast<std::uint32_t>(*high - least);
    const auto digit = [&](std::int32_t value, unsigned shift) {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(value - least) >> shift) &
                                        0xFFu);
    };
    room.resize(count);
    std::int32_t* from = values;
    std::int32_t* to = room.data();
    for (unsigned shift = 0; shift < 32 && (range >> shift) != 0; shift += 8) {
        std::array<std::size_t, 257> next{};  // where the values of each digit go
        for (std::size_t i = 0; i < count; ++i) ++next[digit(from[i], shift) + 1];
        for (std::size_t d = 1; d < next.size(); ++d) next[d] += next[d - 1];
        for (std::size_t i = 0; i < count; ++i) to[next[digit(from[i], shift)]++] = from[i];
        std::swap(from, to);
    }
    if (from != values) std::copy(from, from + count, values);
}

// Sorted as integers, which orders them as their values do; the mean summed in that order.
HourSpread spread_of(ValuesByHour& by_hour, long long scale) {
    HourSpread spread;
    const auto unit = static_cast<double>(scale);
    std::vector<std::int32_t> room;
    for (std::size_t h = 0; h < 24; ++h) {
        std::int32_t* const first = by_hour.values.data() + by_hour.start[h];
        const std::size_t count = by_hour.start[h + 1] - by_hour.start[h];
        if (count == 0) continue;
        sort_integers(first, count, room);
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(first[i]) / unit;
        spread.first[h] = quantile(first, count, unit, 0.25);
        spread.mean[h] = sum / static_cast<double>(count);
        spread.third[h] = quantile(first, count, unit, 0.75);
    }
    return spread;
}

// The field `value` of the hours that `has` at each hour of the day.
template <typename Has, typename Value>
ValuesByHour values_by_hour(const YearStats& stats, Has has, Value value) {
    ValuesByHour by_hour;
    std::array<std::size_t, 24> counts{};
    for (const WrittenHour& hour : stats.written) {
        if (has(hour)) ++counts[static_cast<std::size_t>(hour.hour - 1)];
    }
    for (std::size_t h = 0; h < 24; ++h) by_hour.start[h + 1] = by_hour.start[h] + counts[h];
    by_hour.values.resize(by_hour.start[24]);
    std::array<std::size_t, 24> next{};
    std::copy(by_hour.start.begin(), by_hour.start.end() - 1, next.begin());
    for (const WrittenHour& hour : stats.written) {
        if (has(hour))
            by_hour.values[next[static_cast<std::size_t>(hour.hour - 1)]++] = value(hour);
    }
    return by_hour;
}

}  // namespace

DiurnalSpread diurnal_spread(const YearStats& stats) {
    ValuesByHour speeds = values_by_hour(
        stats, [](const WrittenHour& hour) { return hour.speed <= kMissingAboveSpeed; },
        [](const WrittenHour& hour) { return hour.speed; });
    ValuesByHour temperatures = values_by_hour(
        stats,
        [](const WrittenHour& hour) {
            return !hour.stand_in && hour.temperature <= kMissingAboveCelsius;
        },
        [](const WrittenHour& hour) { return hour.temperature; });
    return {spread_of(speeds, kSpeedScale), spread_of(temperatures, kTenthsScale)};
}

std::string speed_mean_text(const HourSums& sums) {
    if (sums.speed_hours == 0) return {};
    // Dividing by hours times 100 averages and drops to hundredths in one rounding: 30000 over 2
    // hours is 30000 / 200 = 150, written "1.50".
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

// Divides without a test, so the caller must first see that speed_hours is above 0;
// temperature_mean needs the same of temperature_hours.
double speed_mean(const HourSums& sums) {
    return static_cast<double>(sums.speed_sum) / static_cast<double>(kSpeedScale) /
           sums.speed_hours;
}

double temperature_mean(const HourSums& sums) {
    return static_cast<double>(sums.temperature_sum) / static_cast<double>(kTenthsScale) /
           sums.temperature_hours;
}

}  // namespace obs2met::report
