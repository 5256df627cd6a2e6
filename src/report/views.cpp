/*
 * Sorts months into seasons and class slots into stability groups, and sums a season's hours over
 * months of one year.
 */
#include "report/views.hpp"

namespace obs2met::report {

int season_of(int month) {
    // December wraps round to join January: 12 % 12 = 0, while November gives 11 / 3 = 3.
    return (month % 12) / 3;
}

int season_hours(int year, int season) {
    int hours = 0;
    for (int month = 1; month <= kMonthsInYear; ++month) {
        if (season_of(month) == season) hours += days_in_month(year, month) * 24;
    }
    return hours;
}

int stability_group_of(int class_slot) {
    if (class_slot < 3) return 0;
    if (class_slot == 3) return 1;
    if (class_slot < kLetterClasses) return 2;
    return -1;
}

}  // namespace obs2met::report
