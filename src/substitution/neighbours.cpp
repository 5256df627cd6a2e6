/*
 * Steps from one hour to another across day and month ends; hour_neighbour hands a day crossing to
 * the same-hour functions, which alone detect leaving the year.
 */
#include "substitution/neighbours.hpp"

#include <cstddef>

#include <common/calendar.hpp>
#include <grid/grid.hpp>

namespace obs2met {

int month_length(int month, int ileap) {
    // February of a leap year has one day more than in a common year.
    const int common = kCommonYearMonthLengths[static_cast<std::size_t>(month - 1)];
    return month == 2 && ileap == 1 ? common + 1 : common;
}

Neighbour same_hour_day_before(int month, int day, int hour, int ileap) {
    if (day > 1) return {Place::in_year, month, day - 1, hour};
    // Month, day and hour stay 0 here, so place must be tested before they are used as indices.
    if (month == 1) return {Place::before_year};
    // From 1 March this gives 29 February when ileap is 1, otherwise 28 February.
    return {Place::in_year, month - 1, month_length(month - 1, ileap), hour};
}

Neighbour same_hour_day_after(int month, int day, int hour, int ileap) {
    if (day < month_length(month, ileap)) return {Place::in_year, month, day + 1, hour};
    if (month == kMonths) return {Place::after_year};
    return {Place::in_year, month + 1, 1, hour};
}

Neighbour hour_neighbour(int month, int day, int hour, int offset, int ileap) {
    const int shifted = hour + offset;
    // Hour 1 with offset -2 gives -1, so hour 23 of the day before; a single carry is enough
    // because offsets stay within a day.
    if (shifted < 1) return same_hour_day_before(month, day, shifted + kHours, ileap);
    if (shifted > kHours) return same_hour_day_after(month, day, shifted - kHours, ileap);
    return {Place::in_year, month, day, shifted};
}

}  // namespace obs2met
