// The mixing heights of a finished year from the morning soundings (Holzworth's method):
// per day a rural and an urban morning value and an afternoon value from the day's
// morning sounding and its minimum and maximum temperatures, a day without its own values
// filled from a nearby day or put on the constant settings, the values spread over the
// 24 hours of the day between sunrise, 14:00 and sunset, and one log line per day.
#pragma once

#include <array>
#include <optional>
#include <ostream>

#include "common/settings.hpp"
#include "grid/grid.hpp"
#include "soundings/igra.hpp"

namespace obs2met {

// Where a day's values came from.
enum class MixingSource { own, fill, constant };

// The values of one day. Temperatures in tenths of a degree C, heights in whole metres.
struct MixingDay {
    MixingSource source = MixingSource::constant;
    long long sounding = 0;   // YYYYMMDDHH of the sounding of the day the values come from
    std::optional<int> tmin;  // the lowest temperature of hours 2..6
    std::optional<int> tmax;  // the highest of hours 12..16
    int rural_morning = 0;
    int urban_morning = 0;
    int afternoon = 0;  // as the sounding gives it, before it is held above the morning's
};

// The urban heat island's allowance on the morning minimum, tenths of a degree C.
inline constexpr int kUrbanAllowanceTenths = 50;

// A day's own values from its morning sounding (none: null) and the grid's temperatures of
// the day; nothing when the sounding, a temperature or an intersection is missing.
std::optional<MixingDay> own_mixing_day(const Grid& grid, int month, int day,
                                        const SoundingArchive& archive,
                                        const MorningSounding* morning);

// The hour's value of one column (rural or urban), metres, not rounded: `morning` at and
// before sunrise, rising linearly to `afternoon` (held at least at `morning`) at 14:00,
// held to sunset, then falling linearly to `next_morning` at midnight. A day whose sun is
// not up at 14:00 keeps `morning` all day.
double hour_mixing_height(double morning, double afternoon, double next_morning, double sunrise,
                          double sunset, int hour);

// The year's pass, after the fills of the grid and before its derivation: the values of
// every day of `year` (calendar set in the grid), their log lines, and every hour of every
// day in `hours`. Gives the number of days with values of their own.
int mix_year(const Grid& grid, int year, const Site& site, const MixingHeights& constants,
             const SoundingArchive& archive, MixingHours& hours, std::ostream& log);

}  // namespace obs2met
