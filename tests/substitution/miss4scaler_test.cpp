// Gap filling of real and integer quantities: the hour method, the day method, absent
// neighbours, the year's edges (a neighbour outside the year is absent), month ends and
// February in common and leap years, and the arithmetic of the mean.
//
// Every array starts all missing and only the cells of a case are set, so a method can
// only succeed on the neighbours the case names. Cells marked "trap" must not be read: a
// wrong neighbour would change the mean. Expected values are worked by hand.
#include "substitution/miss4scaler.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace obs2met {
namespace {

template <typename T>
struct Cell {
    int month, day, hour;
    T value;
};

template <typename T>
std::unique_ptr<HourlyArray<T>> array_with(T background, const std::vector<Cell<T>>& cells) {
    auto var = std::make_unique<HourlyArray<T>>();
    var->cells.fill(background);
    for (const Cell<T>& c : cells) (*var)(c.month, c.day, c.hour) = c.value;
    return var;
}

struct RealCase {
    const char* what;
    int i, j, k, ileap;
    std::vector<Cell<float>> cells;
    float missval;
    int ichange;
};

TEST(Miss4scaler, HourAndDayMethods) {
    // clang-format off
    const RealCase cases[] = {
        {"hour method", 3, 10, 4, 0,
         {{3, 10, 2, 4.0f}, {3, 10, 3, 6.0f}, {3, 10, 5, 8.0f}, {3, 10, 6, 10.0f}},
         7.0f, 1},
        {"one absent hour: day method", 3, 10, 4, 0,
         {{3, 10, 2, 4.0f}, {3, 10, 3, 6.0f}, {3, 10, 5, 8.0f}, {3, 9, 4, 3.0f}, {3, 11, 4, 5.0f}},
         4.0f, 2},
        {"next day absent too: nothing", 3, 10, 4, 0,
         {{3, 10, 2, 4.0f}, {3, 10, 3, 6.0f}, {3, 10, 5, 8.0f}, {3, 9, 4, 3.0f}},
         999.0f, 0},
        {"previous day absent: nothing", 3, 10, 4, 0, {{3, 11, 4, 5.0f}}, 999.0f, 0},
        {"998.0 is absent", 3, 10, 4, 0,
         {{3, 10, 2, 4.0f}, {3, 10, 3, 6.0f}, {3, 10, 5, 8.0f}, {3, 10, 6, 998.0f},
          {3, 9, 4, 3.0f}, {3, 11, 4, 5.0f}},
         4.0f, 2},
        {"998.0 is absent on a day too", 3, 10, 4, 0, {{3, 9, 4, 3.0f}, {3, 11, 4, 998.0f}},
         999.0f, 0},
        {"just below 998 is present", 3, 10, 4, 0,
         {{3, 10, 2, 997.5f}, {3, 10, 3, 997.5f}, {3, 10, 5, 997.5f}, {3, 10, 6, 997.5f}},
         997.5f, 1},
        {"0.0 is present", 3, 10, 4, 0,
         {{3, 10, 2, 0.0f}, {3, 10, 3, 0.0f}, {3, 10, 5, 0.0f}, {3, 10, 6, 2.0f}},
         0.5f, 1},
        // 6.3f + 19.1f + 10.4f + 10.7f is exactly 46.5 in double, so the mean is exactly
        // 11.625; summed in single precision the sum rounds up and the mean is 11.625001.
        {"sum in double, one rounding", 8, 20, 12, 1,
         {{8, 20, 10, 6.3f}, {8, 20, 11, 19.1f}, {8, 20, 13, 10.4f}, {8, 20, 14, 10.7f}},
         11.625f, 1},
    };
    // clang-format on
    for (const RealCase& c : cases) {
        const auto var = array_with(999.0f, c.cells);
        const RealFill got = miss4scaler(*var, c.i, c.j, c.k, c.ileap);
        EXPECT_EQ(got.missval, c.missval) << c.what;
        EXPECT_EQ(got.ichange, c.ichange) << c.what;
    }
}

TEST(Miss4scaler, EdgesOfTheYearAndMonths) {
    // clang-format off
    const RealCase cases[] = {
        // Before 1 January hour 1 there is no hour: the hour method fails, and there is no
        // previous day for the day method. Not (0 + 0 + 4 + 6) / 4 = 2.5.
        {"1 January hour 1", 1, 1, 1, 0,
         {{1, 1, 2, 4.0f}, {1, 1, 3, 6.0f}, {1, 2, 1, 5.0f}},
         999.0f, 0},
        {"1 January hour 2", 1, 1, 2, 0,
         {{1, 1, 1, 4.0f}, {1, 1, 3, 6.0f}, {1, 1, 4, 8.0f}, {1, 2, 2, 5.0f}},
         999.0f, 0},
        {"1 January hour 3: first hour with a full hour method", 1, 1, 3, 0,
         {{1, 1, 1, 1.0f}, {1, 1, 2, 2.0f}, {1, 1, 4, 3.0f}, {1, 1, 5, 6.0f}},
         3.0f, 1},
        {"1 January, day method: no previous day", 1, 1, 5, 0, {{1, 2, 5, 6.0f}}, 999.0f, 0},
        {"2 January, day method leans on 1 January", 1, 2, 5, 0,
         {{1, 1, 5, 2.0f}, {1, 3, 5, 4.0f}},
         3.0f, 2},
        {"2 January hour 1 reaches back into 1 January", 1, 2, 1, 0,
         {{1, 1, 23, 1.0f}, {1, 1, 24, 2.0f}, {1, 2, 2, 3.0f}, {1, 2, 3, 6.0f}},
         3.0f, 1},
        // After 31 December there is no day: not (8 + 0) / 2 = 4.0.
        {"31 December, day method: no next day", 12, 31, 5, 0, {{12, 30, 5, 8.0f}}, 999.0f, 0},
        {"30 December, day method leans on 31 December", 12, 30, 5, 0,
         {{12, 29, 5, 2.0f}, {12, 31, 5, 4.0f}},
         3.0f, 2},
        {"31 December hour 22: last hour with a full hour method", 12, 31, 22, 0,
         {{12, 31, 20, 1.0f}, {12, 31, 21, 2.0f}, {12, 31, 23, 3.0f}, {12, 31, 24, 6.0f}},
         3.0f, 1},
        {"31 December hour 23", 12, 31, 23, 0,
         {{12, 31, 21, 1.0f}, {12, 31, 22, 2.0f}, {12, 31, 24, 3.0f}, {12, 30, 23, 8.0f}},
         999.0f, 0},
        {"31 December hour 24", 12, 31, 24, 1,
         {{12, 31, 22, 1.0f}, {12, 31, 23, 2.0f}, {12, 30, 24, 8.0f}},
         999.0f, 0},
        {"31 January hour 23", 1, 31, 23, 0,
         {{1, 31, 21, 1.0f}, {1, 31, 22, 2.0f}, {1, 31, 24, 3.0f}, {2, 1, 1, 6.0f},
          {2, 1, 2, 100.0f} /* trap */},
         3.0f, 1},
        {"30 April hour 24", 4, 30, 24, 0,
         {{4, 30, 22, 1.0f}, {4, 30, 23, 2.0f}, {5, 1, 1, 3.0f}, {5, 1, 2, 6.0f},
          {4, 31, 1, 100.0f} /* trap */, {4, 31, 2, 100.0f} /* trap */},
         3.0f, 1},
    };
    // clang-format on
    for (const RealCase& c : cases) {
        const auto var = array_with(999.0f, c.cells);
        const RealFill got = miss4scaler(*var, c.i, c.j, c.k, c.ileap);
        EXPECT_EQ(got.missval, c.missval) << c.what;
        EXPECT_EQ(got.ichange, c.ichange) << c.what;
    }
}

TEST(Miss4scaler, FebruaryInCommonAndLeapYears) {
    // Hours around 1 March: 28 February holds 1 and 2, 29 February 5 and 6, 1 March 3 and 4.
    const std::vector<Cell<float>> hours{{2, 28, 23, 1.0f}, {2, 28, 24, 2.0f}, {2, 29, 23, 5.0f},
                                         {2, 29, 24, 6.0f}, {3, 1, 2, 3.0f},   {3, 1, 3, 4.0f}};
    // Hour 5 on 28 February (2), 29 February (4), 1 March (8) and 2 March (6).
    const std::vector<Cell<float>> days{
        {2, 28, 5, 2.0f}, {2, 29, 5, 4.0f}, {3, 1, 5, 8.0f}, {3, 2, 5, 6.0f}};
    // Hours after 28 February hour 24: 1 March holds 3 and 6, 29 February 7 and 10.
    const std::vector<Cell<float>> after_28{{2, 28, 22, 1.0f}, {2, 28, 23, 2.0f},
                                            {3, 1, 1, 3.0f},   {3, 1, 2, 6.0f},
                                            {2, 29, 1, 7.0f},  {2, 29, 2, 10.0f}};
    struct Case {
        const char* what;
        const std::vector<Cell<float>>& cells;
        int i, j, k, ileap;
        float missval;
        int ichange;
    };
    // clang-format off
    const Case cases[] = {
        {"1 March hour 1, common year: (1 + 2 + 3 + 4) / 4", hours, 3, 1, 1, 0, 2.5f, 1},
        {"1 March hour 1, leap year: (5 + 6 + 3 + 4) / 4", hours, 3, 1, 1, 1, 4.5f, 1},
        {"1 March hour 1, ileap 2 is a common year", hours, 3, 1, 1, 2, 2.5f, 1},
        {"1 March, day method, common year: (2 + 6) / 2", days, 3, 1, 5, 0, 4.0f, 2},
        {"1 March, day method, leap year: (4 + 6) / 2", days, 3, 1, 5, 1, 5.0f, 2},
        {"29 February, day method, leap year: (2 + 8) / 2", days, 2, 29, 5, 1, 5.0f, 2},
        {"28 February hour 24, common year: (1 + 2 + 3 + 6) / 4", after_28, 2, 28, 24, 0, 3.0f, 1},
        {"28 February hour 24, leap year: (1 + 2 + 7 + 10) / 4", after_28, 2, 28, 24, 1, 5.0f, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto var = array_with(999.0f, c.cells);
        const RealFill got = miss4scaler(*var, c.i, c.j, c.k, c.ileap);
        EXPECT_EQ(got.missval, c.missval) << c.what;
        EXPECT_EQ(got.ichange, c.ichange) << c.what;
    }
}

struct IntegerCase {
    const char* what;
    int i, j, k, ileap;
    std::vector<Cell<int>> cells;
    int imissval;
    int ichange;
};

TEST(Miss4scalerInteger, MeansRoundedHalfUp) {
    // clang-format off
    const IntegerCase cases[] = {
        {"12.25 gives 12", 3, 10, 4, 0,
         {{3, 10, 2, 10}, {3, 10, 3, 12}, {3, 10, 5, 13}, {3, 10, 6, 14}}, 12, 1},
        {"11.5 gives 12", 3, 10, 4, 0,
         {{3, 10, 2, 10}, {3, 10, 3, 11}, {3, 10, 5, 12}, {3, 10, 6, 13}}, 12, 1},
        {"10.25 gives 10", 3, 10, 4, 0,
         {{3, 10, 2, 10}, {3, 10, 3, 10}, {3, 10, 5, 10}, {3, 10, 6, 11}}, 10, 1},
        {"12.75 gives 13", 3, 10, 4, 0,
         {{3, 10, 2, 10}, {3, 10, 3, 13}, {3, 10, 5, 14}, {3, 10, 6, 14}}, 13, 1},
        {"a height of 0 is present: 60 / 4", 3, 10, 4, 0,
         {{3, 10, 2, 0}, {3, 10, 3, 20}, {3, 10, 5, 20}, {3, 10, 6, 20}}, 15, 1},
        {"day method, 7.5 gives 8", 3, 10, 4, 0, {{3, 9, 4, 7}, {3, 11, 4, 8}}, 8, 2},
        {"day method, 0.5 gives 1", 3, 10, 4, 0, {{3, 9, 4, 0}, {3, 11, 4, 1}}, 1, 2},
        {"998 is absent: day method", 3, 10, 4, 0,
         {{3, 10, 2, 20}, {3, 10, 3, 20}, {3, 10, 5, 20}, {3, 10, 6, 998},
          {3, 9, 4, 7}, {3, 11, 4, 8}}, 8, 2},
        {"997 is present", 3, 10, 4, 0,
         {{3, 10, 2, 997}, {3, 10, 3, 997}, {3, 10, 5, 997}, {3, 10, 6, 997}}, 997, 1},
        {"999 on the next day: nothing", 3, 10, 4, 0,
         {{3, 10, 2, 20}, {3, 10, 3, 20}, {3, 10, 5, 20}, {3, 9, 4, 7}}, 999, 0},
        // Not (0 + 0 + 30 + 31) / 4 = 15.25: nothing before the year, no previous day.
        {"1 January hour 1", 1, 1, 1, 0, {{1, 1, 2, 30}, {1, 1, 3, 31}, {1, 2, 1, 40}}, 999, 0},
        {"31 December hour 24", 12, 31, 24, 0,
         {{12, 31, 22, 30}, {12, 31, 23, 31}, {12, 30, 24, 40}}, 999, 0},
        {"1 March hour 1, common year: (10 + 20 + 50 + 60) / 4", 3, 1, 1, 0,
         {{2, 28, 23, 10}, {2, 28, 24, 20}, {2, 29, 23, 30}, {2, 29, 24, 40},
          {3, 1, 2, 50}, {3, 1, 3, 60}}, 35, 1},
        {"1 March hour 1, leap year: (30 + 40 + 50 + 60) / 4", 3, 1, 1, 1,
         {{2, 28, 23, 10}, {2, 28, 24, 20}, {2, 29, 23, 30}, {2, 29, 24, 40},
          {3, 1, 2, 50}, {3, 1, 3, 60}}, 45, 1},
    };
    // clang-format on
    for (const IntegerCase& c : cases) {
        const auto var = array_with(999, c.cells);
        const IntegerFill got = miss4scaler_integer(*var, c.i, c.j, c.k, c.ileap);
        EXPECT_EQ(got.imissval, c.imissval) << c.what;
        EXPECT_EQ(got.ichange, c.ichange) << c.what;
    }
}

}  // namespace
}  // namespace obs2met
