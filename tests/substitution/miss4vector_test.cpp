// Wind direction gap filling: vector means, calm and missing neighbours, the year's edges
// (unusable before it, left out after it), February, and the 30 October console lines.
//
// Every array starts all missing and only the cells of a case are set. Expected values are
// worked by hand: a set of directions symmetric about d has the mean direction d, and the
// constant 3.1416 (a little above pi) makes the wind-from angle come out about 0.0004
// degrees above d, so the truncation gives d itself. Rows marked "computed" were worked
// with an independent script that follows the arithmetic step by step in single and
// double precision (Python, floats rounded through struct); the values it gave are in
// the comments.
#include "substitution/miss4vector.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace obs2met {
namespace {

struct Cell {
    int month, day, hour, value;
};

std::unique_ptr<HourlyInt> directions(const std::vector<Cell>& cells) {
    auto var = std::make_unique<HourlyInt>();
    var->cells.fill(999);
    for (const Cell& c : cells) (*var)(c.month, c.day, c.hour) = c.value;
    return var;
}

struct Case {
    const char* what;
    int i, j, k, ileap;
    std::vector<Cell> cells;
    int missval;
    int ichange;
    const char* console;
};

void check(const Case& c) {
    const auto var = directions(c.cells);
    std::ostringstream console;
    const VectorFill got = miss4vector(*var, c.i, c.j, c.k, c.ileap, console);
    EXPECT_EQ(got.missval, c.missval) << c.what;
    EXPECT_EQ(got.ichange, c.ichange) << c.what;
    EXPECT_EQ(console.str(), c.console) << c.what;
}

// Neighbours of 10 March hour 4 in the hour method (one before, two before, one after, two
// after) and in the day method (previous day, next day).
std::vector<Cell> hours_around(int one_before, int two_before, int one_after, int two_after) {
    return {{3, 10, 3, one_before},
            {3, 10, 2, two_before},
            {3, 10, 5, one_after},
            {3, 10, 6, two_after}};
}
std::vector<Cell> with_days(std::vector<Cell> cells, int previous, int next) {
    cells.push_back({3, 9, 4, previous});
    cells.push_back({3, 11, 4, next});
    return cells;
}

TEST(Miss4vector, VectorMeans) {
    // clang-format off
    const Case cases[] = {
        {"80 90 100 110", 3, 10, 4, 0, hours_around(90, 80, 100, 110), 95, 1, ""},
        {"four of 270", 3, 10, 4, 0, hours_around(270, 270, 270, 270), 270, 1, ""},
        {"350 and 10 average to north", 3, 10, 4, 0, hours_around(10, 350, 350, 10), 0, 1, ""},
        {"360 comes out as 0", 3, 10, 4, 0, hours_around(360, 360, 360, 360), 0, 1, ""},
        {"170 and 190 average to south", 3, 10, 4, 0, hours_around(190, 170, 170, 190), 180, 1,
         ""},
        {"four of 1", 3, 10, 4, 0, hours_around(1, 1, 1, 1), 1, 1, ""},
        {"four of 359", 3, 10, 4, 0, hours_around(359, 359, 359, 359), 359, 1, ""},
        // computed: 168.000185 with 3.1416; with pi to full precision 167.99998, so 167
        {"the constant 3.1416", 3, 10, 4, 0, hours_around(143, 348, 168, 193), 168, 1, ""},
        // 998 is not above 998, so it is a direction (998 - 720 = 278); computed: 278.0021
        {"998 is usable", 3, 10, 4, 0, hours_around(998, 998, 998, 998), 278, 1, ""},
        {"day method: 90 and 180", 3, 10, 4, 0, with_days(hours_around(90, 80, 0, 110), 90, 180),
         135, 2, ""},
        {"day method: 135.5 truncates to 135", 3, 10, 4, 0,
         with_days(hours_around(90, 999, 100, 110), 90, 181), 135, 2, ""},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

TEST(Miss4vector, UnusableNeighboursStopAMethod) {
    // clang-format off
    const Case cases[] = {
        {"calm one hour before", 3, 10, 4, 0, with_days(hours_around(0, 80, 100, 110), 90, 180),
         135, 2, ""},
        {"missing two hours before", 3, 10, 4, 0,
         with_days(hours_around(90, 999, 100, 110), 90, 180), 135, 2, ""},
        {"missing two hours after", 3, 10, 4, 0,
         with_days(hours_around(90, 80, 100, 1000), 90, 180), 135, 2, ""},
        {"calm previous day", 3, 10, 4, 0, with_days(hours_around(0, 80, 100, 110), 0, 180),
         999, 0, ""},
        {"missing next day", 3, 10, 4, 0, with_days(hours_around(0, 80, 100, 110), 90, 999),
         999, 0, ""},
        {"1 January hour 1", 1, 1, 1, 0, {{1, 1, 2, 200}, {1, 1, 3, 210}, {1, 2, 1, 220}},
         999, 0, ""},
        {"1 January hour 2", 1, 1, 2, 0,
         {{1, 1, 1, 200}, {1, 1, 3, 210}, {1, 1, 4, 220}, {1, 2, 2, 230}}, 999, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

TEST(Miss4vector, EndOfTheYearLeavesNeighboursOut) {
    // clang-format off
    const Case cases[] = {
        {"31 December hour 24: two hours before", 12, 31, 24, 0,
         {{12, 31, 23, 220}, {12, 31, 22, 200}}, 210, 1, ""},
        {"31 December hour 23: three hours", 12, 31, 23, 0,
         {{12, 31, 22, 110}, {12, 31, 21, 100}, {12, 31, 24, 120}}, 110, 1, ""},
        {"31 December hour 23: the hour after still counts", 12, 31, 23, 0,
         {{12, 31, 22, 110}, {12, 31, 21, 100}, {12, 31, 24, 0}, {12, 30, 23, 250}}, 250, 2, ""},
        {"31 December, day method: previous day alone", 12, 31, 10, 0, {{12, 30, 10, 250}},
         250, 2, ""},
        {"31 December, day method: calm previous day", 12, 31, 10, 0, {{12, 30, 10, 0}},
         999, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

TEST(Miss4vector, February) {
    // Around 1 March hour 1: 28 February hours 23, 24 hold 110, 100; 29 February 80, 90;
    // 1 March hours 2, 3 hold 100, 110. At hour 5: 28 February 90, 29 February 270,
    // 2 March 180.
    const std::vector<Cell> cells{{2, 28, 23, 110}, {2, 28, 24, 100}, {2, 29, 23, 80},
                                  {2, 29, 24, 90},  {3, 1, 2, 100},   {3, 1, 3, 110},
                                  {2, 28, 5, 90},   {2, 29, 5, 270},  {3, 2, 5, 180}};
    // clang-format off
    const Case cases[] = {
        {"1 March hour 1, common year: 100 110 100 110", 3, 1, 1, 0, cells, 105, 1, ""},
        {"1 March hour 1, leap year: 90 80 100 110", 3, 1, 1, 1, cells, 95, 1, ""},
        {"1 March, day method, common year: 90 and 180", 3, 1, 5, 0, cells, 135, 2, ""},
        {"1 March, day method, leap year: 270 and 180", 3, 1, 5, 1, cells, 225, 2, ""},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

TEST(Miss4vector, ThirtiethOfOctoberLines) {
    // Hours 8, 9, 11, 12 of 30 October at 200, 210, 230, 240; hour 10 on 29 and 31 October
    // at 90 and 180.
    const auto october = [](int day, int h8, int h9, int h11, int h12) {
        return std::vector<Cell>{{10, day, 8, h8},   {10, day, 9, h9}, {10, day, 11, h11},
                                 {10, day, 12, h12}, {10, 29, 10, 90}, {10, 31, 10, 180}};
    };
    // clang-format off
    const Case cases[] = {
        {"hour method", 10, 30, 10, 0, october(30, 200, 210, 230, 240), 220, 1,
         " 210 200\n 230\n 240\n"},
        {"calm one hour after: one line, then the day method", 10, 30, 10, 0,
         october(30, 200, 210, 0, 240), 135, 2, " 210 200\n"},
        {"missing two hours after: two lines", 10, 30, 10, 0, october(30, 200, 210, 230, 999),
         135, 2, " 210 200\n 230\n"},
        {"calm one hour before: no line", 10, 30, 10, 0, october(30, 200, 0, 230, 240), 135, 2,
         ""},
        {"missing two hours before: no line", 10, 30, 10, 0, october(30, 999, 210, 230, 240),
         135, 2, ""},
        {"29 October: no line", 10, 29, 10, 0, october(29, 200, 210, 230, 240), 220, 1, ""},
        {"30 September: no line", 9, 30, 10, 0,
         {{9, 30, 8, 200}, {9, 30, 9, 210}, {9, 30, 11, 230}, {9, 30, 12, 240}}, 220, 1, ""},
    };
    // clang-format on
    for (const Case& c : cases) check(c);

    // Both methods fail: the lines of the hour method stay written.
    auto var = directions(october(30, 200, 210, 0, 240));
    (*var)(10, 31, 10) = 999;
    std::ostringstream console;
    const VectorFill got = miss4vector(*var, 10, 30, 10, 0, console);
    EXPECT_EQ(got.missval, 999);
    EXPECT_EQ(got.ichange, 0);
    EXPECT_EQ(console.str(), " 210 200\n");
}

TEST(Miss4vector, NorthComponentOfExactlyZero) {
    // The angle is taken as 0, so the wind comes from 180, and a warning line is written.
    for (const float vn : {0.0f, -0.0f}) {
        std::ostringstream console;
        EXPECT_EQ(direction_from_flow(0.5f, vn, console), 180);
        EXPECT_EQ(console.str(), " ArcTanVeVn = 0\n");
    }
    // A tiny north component is not zero. A flow toward the east: atan2 gives pi/2 less
    // 1e-6, 89.99974 degrees with 3.1416 (computed), so the wind comes from 269.99974, 269.
    std::ostringstream console;
    EXPECT_EQ(direction_from_flow(1.0f, 1e-6f, console), 269);
    EXPECT_EQ(console.str(), "");
}

}  // namespace
}  // namespace obs2met
