// The shared calendar: leap years, month lengths, day of the year and the day count since
// 1970, against a walk through the calendar day by day.
#include "common/calendar.hpp"

#include <gtest/gtest.h>

namespace obs2met {
namespace {

TEST(Calendar, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    };
    const Case cases[] = {{1900, false}, {1999, false}, {2000, true}, {2001, false},
                          {2004, true},  {2100, false}, {2400, true}, {1600, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
        EXPECT_EQ(days_in_month(c.year, 2), c.leap ? 29 : 28) << c.year;
        EXPECT_EQ(days_in_year(c.year), c.leap ? 366 : 365) << c.year;
        EXPECT_EQ(hours_in_year(c.year), c.leap ? 8784 : 8760) << c.year;
    }
    EXPECT_EQ(days_in_month(2001, 4), 30);
    EXPECT_EQ(days_in_month(2001, 12), 31);
    EXPECT_FALSE(is_date(2001, 4, 31));
    EXPECT_FALSE(is_date(1900, 2, 29));
    EXPECT_TRUE(is_date(2000, 2, 29));
    EXPECT_FALSE(is_date(2000, 13, 1));
    EXPECT_FALSE(is_date(2000, 1, 0));
}

TEST(Calendar, DayCountsFollowTheCalendarDayByDay) {
    // 1 January 1970 is day 0; walk forward and backward over four centuries.
    Date date{1970, 1, 1};
    for (long long n = 0; n < 146097; ++n) {
        ASSERT_EQ(days_from_civil(date), n) << date_text(date);
        ASSERT_EQ(civil_from_days(n), date) << n;
        if (date.month == 1 && date.day == 1) {
            ASSERT_EQ(day_of_year(date), 1);
        }
        date = next_day(date);
    }
    EXPECT_EQ(days_from_civil({1969, 12, 31}), -1);
    EXPECT_EQ(civil_from_days(-1), (Date{1969, 12, 31}));
    EXPECT_EQ(days_from_civil({1900, 3, 1}) - days_from_civil({1900, 2, 28}), 1);
    EXPECT_EQ(days_from_civil({2000, 3, 1}) - days_from_civil({2000, 2, 28}), 2);
    EXPECT_EQ(day_of_year({2000, 12, 31}), 366);
    EXPECT_EQ(day_of_year({2001, 3, 1}), 60);
    EXPECT_EQ(date_text({1999, 3, 3}), "1999-03-03");
}

// A date and its hour as the report's tables write them: the usual ones digit by digit,
// the others as printf writes them.
TEST(Calendar, DateHourText) {
    const struct {
        Date date;
        int hour;
        const char* text;
    } cases[] = {
        {{1999, 3, 3}, 7, "1999-03-03 07"},    {{2000, 12, 31}, 24, "2000-12-31 24"},
        {{0, 1, 1}, 0, "0000-01-01 00"},       {{9999, 99, 99}, 99, "9999-99-99 99"},
        {{12345, 1, 1}, 1, "12345-01-01 01"},  {{-1, 1, 1}, 1, "-001-01-01 01"},
        {{2001, 1, 1}, 100, "2001-01-01 100"}, {{2001, -1, 5}, 3, "2001--1-05 03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_hour_text(c.date, c.hour), c.text)
            << c.date.year << ' ' << c.date.month << ' ' << c.date.day << ' ' << c.hour;
}

}  // namespace
}  // namespace obs2met
