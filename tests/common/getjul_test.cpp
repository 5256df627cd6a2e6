// Day of year, counted as in a common year for every year.
#include "common/getjul.hpp"

#include <gtest/gtest.h>

namespace obs2met {
namespace {

TEST(Getjul, DatesOfTheCalendar) {
    struct Case {
        int month, day, expected;
    };
    // Offsets of the months of a common year plus the day; 29 February shares 60 with
    // 1 March; a day past its month's end gives that month's last day.
    const Case cases[] = {
        {1, 1, 1},   {1, 31, 31},  {2, 1, 32},   {2, 28, 59},   {2, 29, 60},
        {3, 1, 60},  {3, 2, 61},   {4, 30, 120}, {4, 31, 120},  {6, 31, 181},
        {7, 4, 185}, {9, 30, 273}, {12, 1, 335}, {12, 31, 365}, {2, 30, 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getjul(c.month, c.day), c.expected) << c.month << '/' << c.day;
    }
}

TEST(Getjul, EveryDateOfALeapYearAfterFebruary29MatchesTheCommonYear) {
    // Walking a leap year: the day number climbs by one every day except from 29 February
    // to 1 March, and ends at 365.
    constexpr int kLeapMonths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int previous = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= kLeapMonths[m - 1]; ++d) {
            const int want = (m == 3 && d == 1) ? previous : previous + 1;
            ASSERT_EQ(getjul(m, d), want) << m << '/' << d;
            previous = getjul(m, d);
        }
    }
    EXPECT_EQ(previous, 365);
}

}  // namespace
}  // namespace obs2met
