// Calendar neighbours across day, month and year ends, in common and leap years.
#include "substitution/neighbours.hpp"

#include <gtest/gtest.h>

namespace obs2met {
namespace {

// The expected answer of a table row. Place comes first, so a row reads {in, 3, 10, 2}; when the
// place is outside the year, the three numbers are mere fillers.
struct Date {
    Place place;
    int month, day, hour;
};

bool operator==(const Date& a, const Neighbour& b) {
    if (a.place != b.place) return false;
    // Outside the year only the place is compared. The zeros in {before, 0, 0, 0} therefore put no
    // demand on the month, day and hour the function returns.
    if (a.place != Place::in_year) return true;
    return a.month == b.month && a.day == b.day && a.hour == b.hour;
}

// Short names that keep each table row on one line.
constexpr Place in = Place::in_year;
constexpr Place before = Place::before_year;
constexpr Place after = Place::after_year;

TEST(Neighbours, HoursAround) {
    struct Case {
        // The offset is in hours, negative for earlier. Hours run from 1 to 24, so 31 January hour
        // 23 with offset 2 passes hour 24 and lands on 1 February hour 1.
        int month, day, hour, offset, ileap;
        Date expected;
    };
    // clang-format off
    const Case cases[] = {
        {3, 10, 4, -2, 0, {in, 3, 10, 2}},
        {3, 10, 4, 2, 0, {in, 3, 10, 6}},
        {3, 1, 1, -1, 0, {in, 2, 28, 24}},   // 28 February in a common year
        {3, 1, 1, -2, 0, {in, 2, 28, 23}},
        {3, 1, 1, -1, 1, {in, 2, 29, 24}},   // 29 February in a leap year
        {3, 1, 2, -2, 1, {in, 2, 29, 24}},
        {3, 1, 1, -1, 2, {in, 2, 28, 24}},   // any ileap but 1 is a common year
        {2, 28, 24, 1, 0, {in, 3, 1, 1}},
        {2, 28, 24, 1, 1, {in, 2, 29, 1}},
        {2, 29, 23, 2, 1, {in, 3, 1, 1}},
        {1, 31, 23, 1, 0, {in, 1, 31, 24}},
        {1, 31, 23, 2, 0, {in, 2, 1, 1}},
        {4, 30, 24, 1, 0, {in, 5, 1, 1}},    // day 31 of April is never a neighbour
        {4, 30, 24, 2, 0, {in, 5, 1, 2}},
        {1, 2, 1, -2, 0, {in, 1, 1, 23}},
        {1, 1, 1, -1, 0, {before, 0, 0, 0}},
        {1, 1, 2, -1, 0, {in, 1, 1, 1}},
        {1, 1, 2, -2, 0, {before, 0, 0, 0}},
        {12, 31, 23, 1, 0, {in, 12, 31, 24}},
        {12, 31, 23, 2, 0, {after, 0, 0, 0}},
        {12, 31, 24, 1, 1, {after, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Neighbour got = hour_neighbour(c.month, c.day, c.hour, c.offset, c.ileap);
        // EXPECT_TRUE reports only that the comparison was false, so the row's inputs and the
        // neighbour found are streamed by hand, with the place as its number.
        EXPECT_TRUE(c.expected == got)
            << c.month << "/" << c.day << " hour " << c.hour << " offset " << c.offset << " ileap "
            << c.ileap << ": got " << static_cast<int>(got.place) << " " << got.month << "/"
            << got.day << " hour " << got.hour;
    }
}

TEST(Neighbours, DaysAround) {
    struct Case {
        // There is no offset here: the hour must come back unchanged on both sides, even hour 24,
        // while the day steps across month ends.
        int month, day, hour, ileap;
        Date previous, next;
    };
    // clang-format off
    const Case cases[] = {
        {3, 10, 4, 0, {in, 3, 9, 4}, {in, 3, 11, 4}},
        {3, 1, 5, 0, {in, 2, 28, 5}, {in, 3, 2, 5}},
        {3, 1, 5, 1, {in, 2, 29, 5}, {in, 3, 2, 5}},
        {2, 28, 7, 0, {in, 2, 27, 7}, {in, 3, 1, 7}},
        {2, 28, 7, 1, {in, 2, 27, 7}, {in, 2, 29, 7}},
        {2, 29, 7, 1, {in, 2, 28, 7}, {in, 3, 1, 7}},
        {5, 1, 24, 0, {in, 4, 30, 24}, {in, 5, 2, 24}},
        {4, 30, 24, 0, {in, 4, 29, 24}, {in, 5, 1, 24}},
        {1, 1, 5, 0, {before, 0, 0, 0}, {in, 1, 2, 5}},
        {12, 31, 5, 0, {in, 12, 30, 5}, {after, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Neighbour previous = same_hour_day_before(c.month, c.day, c.hour, c.ileap);
        const Neighbour next = same_hour_day_after(c.month, c.day, c.hour, c.ileap);
        // The two sides are checked apart, and a failed EXPECT does not end the test, so a wrong
        // previous day still leaves the next day and the later rows checked.
        EXPECT_TRUE(c.previous == previous)
            << c.month << "/" << c.day << " ileap " << c.ileap << ": previous day got "
            << previous.month << "/" << previous.day;
        EXPECT_TRUE(c.next == next) << c.month << "/" << c.day << " ileap " << c.ileap
                                    << ": next day got " << next.month << "/" << next.day;
    }
}

}  // namespace
}  // namespace obs2met
