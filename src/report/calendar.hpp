// The calendar as the report needs it: the shared Gregorian calendar, and the four-digit
// year of a yearly file's two-digit year field.
#pragma once

#include "common/calendar.hpp"

namespace obs2met::report {

// The yearly files carry the year of the century: 99 is 1999, 00..98 are 2000..2098
// (obs2met writes year - 1900 up to 1999 and year - 2000 from 2000 on).
constexpr int year_from_century(int yy) {
    return yy == 99 ? 1999 : 2000 + yy;
}

}  // namespace obs2met::report
