// Wind speed and temperature statistics of groups of hours: a month, an hour of the day,
// the whole year. A calm is an hour below 0.5 m/s, as the roses count it; an hour whose
// speed holds the missing code has no speed; an hour taken for the 25.0 C that obs2met
// writes for a missing temperature (WrittenHour::stand_in) is counted apart and left out
// of the temperature figures.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "report/yearly_reader.hpp"

namespace obs2met::report {

struct HourSums {
    int hours = 0;                  // hours written
    int calms = 0;                  // below 0.5 m/s
    int speed_hours = 0;            // with a speed
    long long speed_sum = 0;        // 1e-4 m/s
    long long speed_max = 0;        // 1e-4 m/s
    int temperature_hours = 0;      // not taken for the stand-in
    long long temperature_sum = 0;  // tenths of a degree Celsius
    long long temperature_min = 0;
    long long temperature_max = 0;
    int stand_in_hours = 0;

    void add(const WrittenHour& hour);
};

// At each hour of the day, of the hours with a speed and of those with a temperature (not
// at the stand-in, not the missing code): the first quartile, the mean and the third
// quartile, the quartiles interpolated between the ordered values; none at an hour
// without such hours. For the charts (m/s, degrees Celsius).
struct HourSpread {
    std::array<std::optional<double>, 24> first, mean, third;
};
struct DiurnalSpread {
    HourSpread speed, temperature;
};
DiurnalSpread diurnal_spread(const YearStats& stats);

// The figures as the page and the tables write them, rounded half away from zero; empty
// when there is no hour to rest on: m/s with two decimals, degrees Celsius with one (the
// percent of calms is percent_field(calms, hours)).
std::string speed_mean_text(const HourSums& sums);
std::string speed_max_text(const HourSums& sums);
std::string temperature_mean_text(const HourSums& sums);
std::string temperature_min_text(const HourSums& sums);
std::string temperature_max_text(const HourSums& sums);

// The means as numbers for the charts (m/s, degrees Celsius); only where the sums have
// hours for them.
double speed_mean(const HourSums& sums);
double temperature_mean(const HourSums& sums);

}  // namespace obs2met::report
