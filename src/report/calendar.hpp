// The Gregorian calendar as the report needs it: leap years, month lengths, hours in a
// year, and the four-digit year of a yearly file's two-digit year field.
#pragma once

#include <string>

namespace obs2met::report {

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Divisible by 4, except centuries not divisible by 400.
constexpr bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int days_in_month(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

constexpr int days_in_year(int year) {
    return is_leap_year(year) ? 366 : 365;
}

constexpr int hours_in_year(int year) {
    return 24 * days_in_year(year);
}

// The yearly files carry the year of the century: 99 is 1999, 00..98 are 2000..2098
// (obs2met writes year - 1900 up to 1999 and year - 2000 from 2000 on).
constexpr int year_from_century(int yy) {
    return yy == 99 ? 1999 : 2000 + yy;
}

// The day after `date`.
Date next_day(Date date);

// 1999-03-03
std::string date_text(const Date& date);

}  // namespace obs2met::report
