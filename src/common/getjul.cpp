#include "common/getjul.hpp"

#include <cstddef>

#include "common/calendar.hpp"

namespace obs2met {

int getjul(int IMON, int IDAY) {
    // Days of months 1..12 in a common year, whatever the year.
    const auto& DPM = kCommonYearMonthLengths;
    // Days of the months before IMON.
    int before = 0;
    for (int m = 1; m < IMON; ++m) before += DPM[static_cast<std::size_t>(m - 1)];
    const int month_length = DPM[static_cast<std::size_t>(IMON - 1)];

    // The walk through the calendar meets the date.
    if (IDAY >= 1 && IDAY <= month_length) return before + IDAY;
    // It does not: 29 February shares day 60 with 1 March; any other date gives the count
    // reached at the end of its month.
    if (IMON == 2 && IDAY == 29) return 60;
    return before + month_length;
}

}  // namespace obs2met
