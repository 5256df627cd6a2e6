/*
 * Turns a finished year's temperatures and its morning soundings into hourly rural and urban
 * mixing heights, with a log line for each day. Control starts in mix_year, which has own_values
 * compute the days that can stand on their own, then lets fill_days lend those values to close
 * neighbours, and only then logs and spreads the days. That order matters because spread_day looks
 * one day ahead for the evening hours, so the next day must already have its final source.
 * YearDays carries the state between the steps, and each day's source decides how it is logged and
 * spread.
 */
#include "soundings/mixing_year.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/getjul.hpp"
#include "common/log_format.hpp"
#include "common/missing.hpp"
#include "common/sun.hpp"
#include "lines/fixed_width.hpp"

namespace obs2met {

namespace {

// Holzworth's windows of the day's minimum and maximum temperature, hours of local
// standard time.
constexpr int kMinimumFirstHour = 2;
constexpr int kMinimumLastHour = 6;
constexpr int kMaximumFirstHour = 12;
constexpr int kMaximumLastHour = 16;
// The hour by which the morning layer has grown to the afternoon's depth.
constexpr double kAfternoonHour = 14.0;
// Hour 24 closes its own day, so the evening line ends exactly on the next morning's value.
constexpr double kMidnight = 24.0;
// A temperature in the log when it is missing.
constexpr double kMissingLogTemperature = 999.0;
constexpr int kMostDays = 366;

// The hour's temperature in whole tenths of a degree, or nothing when it is missing.
std::optional<int> temperature_tenths(const Grid& grid, int month, int day, int hour) {
    const float celsius = grid.temp(month, day, hour);
    // The test is negated so that a NaN, for which the comparison is false, also counts as
    // missing.
    if (!(celsius < kMissingLimitReal)) return std::nullopt;
    // Tenths of a degree, to the nearest (a tie to even).
    const double tenths = std::nearbyint(static_cast<double>(celsius) * 10.0);
    // Rounding comes before the cast because a cast alone truncates: 21.3 held as a float times
    // ten is just under 213 and would become 212. Whole tenths are also the unit of the sounding
    // levels, so mixing_height can compare the two exactly.
    return static_cast<int>(tenths);
}

// The lowest (`lowest`) or highest temperature of hours first..last, tenths.
std::optional<int> window_extreme(const Grid& grid, int month, int day, int first, int last,
                                  bool lowest) {
    // Stays empty until a present hour is met, so one reading is enough and only a window missing
    // throughout gives nothing. Both ends count: 2..6 covers five hours.
    std::optional<int> extreme;
    for (int hour = first; hour <= last; ++hour) {
        const std::optional<int> tenths = temperature_tenths(grid, month, day, hour);
        if (!tenths) continue;
        if (!extreme || (lowest ? *tenths < *extreme : *tenths > *extreme)) extreme = tenths;
    }
    return extreme;
}

// The two arrays run in parallel: index i is the same day in both, 0 being 1 January, and only
// entries below count are set.
struct YearDays {
    std::array<MixingDay, kMostDays> days;
    std::array<Date, kMostDays> dates;
    int count = 0;
};

// Each day's own values, or the temperatures alone when it has none.
void own_values(const Grid& grid, int year, const SoundingArchive& archive, YearDays& year_days) {
    year_days.count = 0;
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= days_in_month(grid, month); ++day) {
            const std::size_t i = static_cast<std::size_t>(year_days.count++);
            year_days.dates[i] = {year, month, day};
            // Null on a day without a sounding, which own_mixing_day answers with nothing.
            const MorningSounding* morning =
                archive.morning_of(days_from_civil({year, month, day}));
            MixingDay& values = year_days.days[i];
            if (const std::optional<MixingDay> own =
                    own_mixing_day(grid, month, day, archive, morning)) {
                values = *own;
                continue;
            }
            // A fresh value has the source constant, and the day keeps it unless fill_days finds a
            // lender.
            values = MixingDay{};
            values.tmin =
                window_extreme(grid, month, day, kMinimumFirstHour, kMinimumLastHour, true);
            values.tmax =
                window_extreme(grid, month, day, kMaximumFirstHour, kMaximumLastHour, false);
        }
    }
}

// A day without values of its own takes those of the nearest day of the year within two
// days that has its own, the earlier first; else the constant settings.
void fill_days(YearDays& year_days) {
    constexpr std::array<int, 4> kSteps{-1, 1, -2, 2};
    // Only days marked here may lend, so a filled day never passes its values on. With own days at
    // 10 and 16, days 11 and 12 take from 10, days 14 and 15 from 16, and day 13, three away from
    // both, stays on the constants.
    std::array<bool, kMostDays> own{};
    for (int i = 0; i < year_days.count; ++i) {
        own[static_cast<std::size_t>(i)] =
            year_days.days[static_cast<std::size_t>(i)].source == MixingSource::own;
    }
    for (int i = 0; i < year_days.count; ++i) {
        if (own[static_cast<std::size_t>(i)]) continue;
        for (const int step : kSteps) {
            const int from = i + step;
            // The range is tested before the index is used; days at either end of the year do not
            // wrap round to the other.
            if (from < 0 || from >= year_days.count || !own[static_cast<std::size_t>(from)])
                continue;
            MixingDay& day = year_days.days[static_cast<std::size_t>(i)];
            // The whole day is copied, so the log shows the lender's sounding and temperatures.
            // The source has to be set afterwards, as the copy brings own with it.
            day = year_days.days[static_cast<std::size_t>(from)];
            day.source = MixingSource::fill;
            break;
        }
    }
}

void put_log_temperature(FixedLine& line, const std::optional<int>& tenths) {
    const double value = tenths ? static_cast<double>(*tenths) / 10.0 : kMissingLogTemperature;
    put_real(line, value, log_format::kMixingTemperatureWidth, 1);
}

void write_log_line(std::ostream& log, const Date& date, const MixingDay& day,
                    const MixingHeights& constants) {
    using namespace log_format;
    FixedLine line;
    put_text(line, kMixingDayLabel);
    put_int(line, date.year, kMixingDayYearWidth);
    put_int(line, date.month, kMixingDayDateWidth);
    put_int(line, date.day, kMixingDayDateWidth);
    // The source, right-aligned: the line starts as blanks.
    const std::string_view source = kMixingSources[static_cast<std::size_t>(day.source)];
    // Skipping ahead leaves the blanks in place. Each source name must fit the width, or this
    // unsigned difference would wrap.
    line.size += kMixingSourceWidth - source.size();
    put_text(line, source);
    if (day.source == MixingSource::constant) {
        // There is no sounding to name, so the column stays blank but keeps its width, and the
        // later columns line up with those of the other branch.
        line.size += kMixingSoundingWidth;
        put_log_temperature(line, std::nullopt);
        put_log_temperature(line, std::nullopt);
        put_int(line, std::lrint(constants.rural), kMixingHeightWidth);
        put_int(line, std::lrint(constants.urban), kMixingHeightWidth);
        put_int(line, 0, kMixingHeightWidth);
    } else {
        put_text(line, " ");
        put_int_zero(line, day.sounding, kMixingSoundingWidth - 1);
        put_log_temperature(line, day.tmin);
        put_log_temperature(line, day.tmax);
        put_int(line, day.rural_morning, kMixingHeightWidth);
        put_int(line, day.urban_morning, kMixingHeightWidth);
        // Logged as the sounding gave it, so it can be below the morning values, while the hours
        // use the larger of the two.
        put_int(line, day.afternoon, kMixingHeightWidth);
    }
    write_fixed_line(log, line);
}

// The hours of day i of the year.
void spread_day(const YearDays& year_days, int i, const Site& site, const MixingHeights& constants,
                MixingHours& hours) {
    const MixingDay& day = year_days.days[static_cast<std::size_t>(i)];
    const Date& date = year_days.dates[static_cast<std::size_t>(i)];
    // The constants go into the hours unrounded; only their log columns are rounded to whole
    // metres.
    if (day.source == MixingSource::constant) {
        for (int hour = 1; hour <= kHours; ++hour) {
            hours.rural(date.month, date.day, hour) = constants.rural;
            hours.urban(date.month, date.day, hour) = constants.urban;
        }
        return;
    }
    // The next morning's values: the next day's, unless it lies in another year or is on
    // the constant settings.
    const bool next_known =
        i + 1 < year_days.count &&
        year_days.days[static_cast<std::size_t>(i + 1)].source != MixingSource::constant;
    // Without a usable next day, the evening returns to this day's own morning value, as on 31
    // December.
    const MixingDay& next = next_known ? year_days.days[static_cast<std::size_t>(i + 1)] : day;
    const SunDay sun =
        sun_day(getjul(date.month, date.day), site.xlon, site.xlat, zone_hours(site));
    for (int hour = 1; hour <= kHours; ++hour) {
        const double rural = hour_mixing_height(day.rural_morning, day.afternoon,
                                                next.rural_morning, sun.SUNRIS, sun.SUNSET, hour);
        const double urban = hour_mixing_height(day.urban_morning, day.afternoon,
                                                next.urban_morning, sun.SUNRIS, sun.SUNSET, hour);
        // Whole metres, to the nearest (a tie to even).
        hours.rural(date.month, date.day, hour) = static_cast<float>(std::nearbyint(rural));
        hours.urban(date.month, date.day, hour) = static_cast<float>(std::nearbyint(urban));
    }
}

}  // namespace

std::optional<MixingDay> own_mixing_day(const Grid& grid, int month, int day,
                                        const SoundingArchive& archive,
                                        const MorningSounding* morning) {
    MixingDay values;
    values.tmin = window_extreme(grid, month, day, kMinimumFirstHour, kMinimumLastHour, true);
    values.tmax = window_extreme(grid, month, day, kMaximumFirstHour, kMaximumLastHour, false);
    // The pointer is tested here, before the profile is looked up through it.
    if (morning == nullptr || !values.tmin || !values.tmax) return std::nullopt;
    const std::span<const SoundingLevel> profile = archive.profile(*morning);
    const std::optional<int> rural = mixing_height(profile, *values.tmin);
    // A minimum of 12.0 degrees is 120 tenths, so the urban parcel starts at 170 on the same
    // profile.
    const std::optional<int> urban = mixing_height(profile, *values.tmin + kUrbanAllowanceTenths);
    const std::optional<int> afternoon = mixing_height(profile, *values.tmax);
    // All three heights or none: a profile that stops too low for one of them leaves the day to be
    // filled.
    if (!rural || !urban || !afternoon) return std::nullopt;
    values.source = MixingSource::own;
    values.sounding = morning->date_hour;
    values.rural_morning = *rural;
    values.urban_morning = *urban;
    values.afternoon = *afternoon;
    return values;
}

double hour_mixing_height(double morning, double afternoon, double next_morning, double sunrise,
                          double sunset, int hour) {
    const double t = hour;  // the clock time, hours
    // The afternoon's depth, never below the morning's.
    const double held = std::max(afternoon, morning);
    // Past this test sunrise lies before 14:00 and sunset after it, so the morning division below
    // cannot be by zero.
    if (sunrise >= kAfternoonHour || sunset <= kAfternoonHour) return morning;
    if (t <= sunrise) return morning;
    // With a morning of 200 m, an afternoon of 1400 m and sunrise at 6, hour 10 gives 200 + 1200 *
    // 4 / 8 = 800 m.
    if (t < kAfternoonHour)
        return morning + (held - morning) * (t - sunrise) / (kAfternoonHour - sunrise);
    if (t <= sunset) return held;
    // Reached only when t is past sunset, so for hours up to 24 the divisor is positive. From 1400
    // m at a sunset of 18 towards 300 m, hour 21 gives 1400 - 1100 * 3 / 6 = 850 m.
    return held + (next_morning - held) * (t - sunset) / (kMidnight - sunset);
}

int mix_year(const Grid& grid, int year, const Site& site, const MixingHeights& constants,
             const SoundingArchive& archive, MixingHours& hours, std::ostream& log) {
    // own_values must run first: it sets the count that bounds the loops below.
    YearDays year_days;
    own_values(grid, year, archive, year_days);
    int own = 0;
    for (int i = 0; i < year_days.count; ++i) {
        if (year_days.days[static_cast<std::size_t>(i)].source == MixingSource::own) ++own;
    }
    fill_days(year_days);
    for (int i = 0; i < year_days.count; ++i) {
        write_log_line(log, year_days.dates[static_cast<std::size_t>(i)],
                       year_days.days[static_cast<std::size_t>(i)], constants);
        spread_day(year_days, i, site, constants, hours);
    }
    return own;
}

}  // namespace obs2met
