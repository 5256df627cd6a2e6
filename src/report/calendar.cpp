/*
 * Steps a date on by one day across month and year ends, and formats dates as zero-padded text
 * such as 2000-02-09.
 */
#include "report/calendar.hpp"

#include <cstdio>

namespace obs2met::report {

Date next_day(Date date) {
    if (date.day < days_in_month(date.year, date.month))
        return {date.year, date.month, date.day + 1};
    if (date.month < 12) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

std::string date_text(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace obs2met::report
