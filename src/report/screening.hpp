// Screening of the observations: the hours of the observation file, as obs2met keeps them,
// flagged for review by range, rate-of-change and persistence checks. A flag changes
// nothing obs2met writes; it is a list for a person to look at.
//
// The hours form one series across the years of the file (hour 24 of 31 December is
// followed by hour 1 of 1 January of the next year when that year is in the file). A
// stretch is a run of consecutive hours; a missing value ends it. Values are compared as
// decimals: each value is the shortest decimal text that reads back as the single-
// precision value obs2met holds, and differences are exact (10.1 and 5.1 differ by 5.0),
// so that a difference exactly at a threshold is not flagged.
//
// obs2met-screening.csv, one row per flagged hour or stretch, ordered by `first`, then by
// the order of the checks:
//   check,first,last,hours,low,high,detail
//   speed-persistence,1999-07-04 14,1999-07-05 03,14,3,3.5,
// `first` and `last` as YYYY-MM-DD HH (HH 01..24, local standard time as the file's
// hours); `low` and `high` the smallest and largest value (a range check: the value twice;
// a step: the hour before's value and the hour's; a direction stretch: the ends of the
// smallest arc that holds its directions, clockwise); `detail` empty, or `calm` for a
// speed stretch whose every speed is below 0.5 m/s. A header row and no rows when nothing
// is flagged.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "report/observations.hpp"

namespace obs2met::report {

enum class Check {
    speed_range,
    direction_range,
    temperature_range,
    temperature_step,
    speed_persistence,
    direction_persistence,
    temperature_persistence,
    speed_persistence_3h,
    direction_persistence_3h,
};
inline constexpr std::size_t kCheckCount = 9;
// The checks of the default set: all but the two 3-hour ones.
inline constexpr std::size_t kDefaultCheckCount = 7;

inline constexpr std::array<std::string_view, kCheckCount> kCheckNames{
    "speed-range",
    "direction-range",
    "temperature-range",
    "temperature-step",
    "speed-persistence",
    "direction-persistence",
    "temperature-persistence",
    "speed-persistence-3h",
    "direction-persistence-3h",
};

struct ScreeningOptions {
    bool strict = false;       // the two 3-hour checks too
    float low_limit = -60.0f;  // deg C: a temperature below it is flagged
    float high_limit = 50.0f;  // deg C: above it
};

// An hour of the series.
struct SeriesHour {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;  // 1..24
};

struct Flag {
    Check check = Check::speed_range;
    SeriesHour first;
    SeriesHour last;
    int hours = 0;
    std::string low;  // shortest decimal texts
    std::string high;
    bool calm = false;  // a speed stretch whose every speed is below 0.5 m/s
};

struct Screening {
    bool screened = false;  // the observation file was read
    ScreeningOptions options;
    long long hours = 0;                                 // hours of the file with a record
    std::vector<Flag> flags;                             // by first hour, then by check
    std::array<long long, kCheckCount> flagged_hours{};  // per check
    std::array<int, kCheckCount> flag_rows{};            // per check
    long long total_flagged_hours() const;               // hours any check flags, each hour once
};

// The checks of the set the options choose, in their order.
std::size_t checks_in_use(const ScreeningOptions& options);

// Screens every hour of the file.
Screening screen(const ObservationFile& file, const ScreeningOptions& options);

// "1999-07-04 14".
std::string hour_text(const SeriesHour& hour);

// The rule of a check as the page states it, with the limits in use.
std::string rule_text(Check check, const ScreeningOptions& options);

void write_screening(std::ostream& csv, const Screening& screening);

// Whether the difference high - low (high >= low) of two single-precision values, taken
// as their shortest decimals, is at most `limit_tenths` tenths, exactly.
bool within_tenths(float low, float high, long long limit_tenths);

}  // namespace obs2met::report
