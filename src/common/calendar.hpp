// The Gregorian calendar shared by the three programs: month lengths, the leap-year rule,
// days and hours of a year, hours and minutes of a day, dates and their day count since
// 1970-01-01.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace obs2met {

inline constexpr int kMonthsInYear = 12;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kMinutesPerDay = kMinutesPerHour * kHoursPerDay;

// clang-format off
// Days of months 1..12 in a common year.
inline constexpr std::array<int, kMonthsInYear> kCommonYearMonthLengths{
    31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
};
// clang-format on

// Divisible by 4, except the centuries not divisible by 400.
constexpr bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of month 1..12 in `year`.
constexpr int days_in_month(int year, int month) {
    return month == 2 && is_leap_year(year)
               ? 29
               : kCommonYearMonthLengths[static_cast<std::size_t>(month - 1)];
}

constexpr int days_in_year(int year) {
    return is_leap_year(year) ? 366 : 365;
}

constexpr int hours_in_year(int year) {
    return 24 * days_in_year(year);
}

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// True when month and day name a day of the year.
constexpr bool is_date(int year, int month, int day) {
    return month >= 1 && month <= kMonthsInYear && day >= 1 && day <= days_in_month(year, month);
}

// Day of the year 1..366.
constexpr int day_of_year(const Date& date) {
    int before = 0;
    for (int m = 1; m < date.month; ++m) before += days_in_month(date.year, m);
    return before + date.day;
}

// Days from 1970-01-01 to the date (negative before it), and back.
constexpr long long days_from_civil(const Date& date) {
    // Years counted from March, so that the leap day ends the counted year.
    const long long y = date.year - (date.month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long year_of_era = y - era * 400;                                        // 0..399
    const long long month_from_march = (date.month + 9) % 12;                           // 0..11
    const long long day_of_era_year = (153 * month_from_march + 2) / 5 + date.day - 1;  // 0..365
    const long long day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_era_year;  // 0..146096
    return era * 146097 + day_of_era - 719468;
}

constexpr Date civil_from_days(long long days) {
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long day_of_era = z - era * 146097;
    const long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long long day_of_year_from_march =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long month_from_march = (5 * day_of_year_from_march + 2) / 153;
    const int day = static_cast<int>(day_of_year_from_march - (153 * month_from_march + 2) / 5 + 1);
    const int month =
        static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// The day after `date`.
constexpr Date next_day(const Date& date) {
    if (date.day < days_in_month(date.year, date.month))
        return {date.year, date.month, date.day + 1};
    if (date.month < kMonthsInYear) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

// 1999-03-03
std::string date_text(const Date& date);

// 1999-03-03 07: a date and an hour of it (01..24 as the yearly file counts them).
std::string date_hour_text(const Date& date, int hour);

}  // namespace obs2met
