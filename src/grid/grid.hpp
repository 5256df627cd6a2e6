// The hourly grid: one calendar year of the site's hourly weather, held while the year is
// collected, filled, derived and written, then reset for the next year. One instance for
// the run, owned by the run driver; every pass addresses its cells directly.
#pragma once

#include <array>
#include <cstddef>

#include "common/calendar.hpp"
#include "common/missing.hpp"

namespace obs2met {

inline constexpr int kMonths = kMonthsInYear;
inline constexpr int kDaySlots = 31;  // every month has 31 day slots; passes visit 1..its length
inline constexpr int kHours = 24;
inline constexpr int kCells = kMonths * kDaySlots * kHours;  // 8928

// One hourly quantity for a year, addressed (month 1..12, day 1..31, hour 1..24); the hour
// varies fastest in memory, so calendar order is memory order within a month.
template <typename T>
struct HourlyArray {
    std::array<T, kCells> cells;

    static constexpr std::size_t index(int month, int day, int hour) {
        return (static_cast<std::size_t>(month - 1) * kDaySlots +
                static_cast<std::size_t>(day - 1)) *
                   kHours +
               static_cast<std::size_t>(hour - 1);
    }
    T& operator()(int month, int day, int hour) { return cells[index(month, day, hour)]; }
    const T& operator()(int month, int day, int hour) const {
        return cells[index(month, day, hour)];
    }
};

using HourlyReal = HourlyArray<float>;
using HourlyInt = HourlyArray<int>;

// One integer per day slot, addressed (month 1..12, day 1..31).
struct DailyFlags {
    std::array<int, kMonths * kDaySlots> cells;

    int& operator()(int month, int day) { return cells[index(month, day)]; }
    int operator()(int month, int day) const { return cells[index(month, day)]; }

    static constexpr std::size_t index(int month, int day) {
        return static_cast<std::size_t>((month - 1) * kDaySlots + (day - 1));
    }
};

// The month lengths before any year is set: a common year's, with February at 29.
constexpr std::array<int, kMonths> start_month_lengths() {
    std::array<int, kMonths> lengths = kCommonYearMonthLengths;
    lengths[1] = 29;
    return lengths;
}

struct Grid {
    HourlyReal ws;        // wind speed, m/s; 999.0 missing
    HourlyInt wd;         // wind direction, whole degrees, 0 calm; 999 missing
    HourlyReal temp;      // air temperature, deg C (kelvin after the yearly file is written)
    HourlyReal cover;     // total sky cover, fraction 0..1; 999.0 missing
    HourlyInt height;     // ceiling height, hundreds of feet; 999 missing
    HourlyInt cover_int;  // sky cover, tenths 0..10; 999 missing
    HourlyReal vector;    // flow vector, degrees; 999.0 missing
    HourlyInt kst;        // stability class 1..7, 9 declined, -9 never classified
    DailyFlags complete;  // 1 complete day, 0 a quantity still missing after substitution
    std::array<int, kMonths> month_lengths = start_month_lengths();  // of the year
    int leap = 0;  // 1 when the year being finished is a leap year (the method's ileap)
};

// The rural and urban mixing heights of every hour of a year, metres, when they come from
// soundings; a run on the two constant heights has none.
struct MixingHours {
    HourlyReal rural;
    HourlyReal urban;
};

// Sets every cell of every array (all 31 day slots) to its missing code and every day flag
// to 1. The month-length table and the leap-year value are left as they are.
void reset(Grid& grid);

// Sets February's length and the leap-year value for a four-digit year (Gregorian rule).
void set_calendar_year(Grid& grid, int year);

// Number of days of month 1..12 in the year last set.
inline int days_in_month(const Grid& grid, int month) {
    return grid.month_lengths[static_cast<std::size_t>(month - 1)];
}

}  // namespace obs2met
