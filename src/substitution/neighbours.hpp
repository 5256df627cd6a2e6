// Calendar neighbours of an hour of the year being finished, found by date arithmetic
// (constant cost): the hours one or two before and after it, crossing day and month ends,
// and the same hour on the day before and the day after. Only days that exist in the year
// are counted: February has 29 days when ileap is 1 and 28 for any other value.
#pragma once

namespace obs2met {

// Where a neighbour lies: inside the year, before 1 January hour 1 (or before 1 January),
// or after 31 December hour 24 (or after 31 December).
enum class Place { in_year, before_year, after_year };

struct Neighbour {
    Place place;
    int month = 0;  // month 1..12, day 1..month length, hour 1..24; only when in_year
    int day = 0;
    int hour = 0;
};

// Days of month 1..12 in a leap year (ileap 1) or a common year (any other ileap).
int month_length(int month, int ileap);

// The hour `offset` hours away from (month, day, hour), -24 < offset < 24.
Neighbour hour_neighbour(int month, int day, int hour, int offset, int ileap);

// The same hour `hour` on the day before, or the day after, (month, day).
Neighbour same_hour_day_before(int month, int day, int hour, int ileap);
Neighbour same_hour_day_after(int month, int day, int hour, int ileap);

}  // namespace obs2met
