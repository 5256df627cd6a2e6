// The substitution pass over a finished year: which hours it fills, in which order, the log
// lines byte for byte, and the four counters. Every grid starts with every hour present
// (wind speed 3.0, sky cover 0.0, height 20, direction 180, temperature 10.0) and each test
// punches its own gaps. Expected lines are worked by hand from the neighbours named.
#include "substitution/pass.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <support/hour_values.hpp>

namespace obs2met {
namespace {

std::unique_ptr<Grid> full_year(int year) {
    return testing::full_year(year, {3.0f, 180, 0.0f, 20, 10.0f});
}

struct PassOutput {
    std::string log;
    std::string console;
};

PassOutput run_pass(Grid& grid, int lyr, SubstitutionCounts& counts) {
    std::ostringstream log, console;
    substitute_year(grid, lyr, counts, log, console);
    return {log.str(), console.str()};
}

void expect_counts(const SubstitutionCounts& got, int ws, int cover, int height, int wd) {
    EXPECT_EQ(got.wind_speed, ws);
    EXPECT_EQ(got.cover, cover);
    EXPECT_EQ(got.height, height);
    EXPECT_EQ(got.wind_direction, wd);
}

TEST(SubstitutionPass, LogHeading) {
    std::ostringstream log;
    write_log_heading(log);
    EXPECT_EQ(log.str(), " Missing Data Substitutions by EPA methods,\n\n\n");
}

TEST(SubstitutionPass, YearWithoutGapsWritesNothing) {
    auto grid = full_year(2000);
    SubstitutionCounts counts{5, 6, 7, 8};
    const PassOutput out = run_pass(*grid, 2000, counts);
    EXPECT_EQ(out.log, "");
    EXPECT_EQ(out.console, "");
    expect_counts(counts, 5, 6, 7, 8);
}

TEST(SubstitutionPass, TwoMissingHoursLeanOnTheFirstFill) {
    // 5 May 2000, wind speed missing at hours 10 and 11. Hour 10: its hour after is missing,
    // so the day method, (6.0 + 8.0) / 2 = 7.0. Hour 11 then has hours 9, 10 (the new 7.0),
    // 12 and 13: (2.0 + 7.0 + 4.0 + 5.0) / 4 = 4.5 by the hour method.
    auto grid = full_year(2000);
    grid->ws(5, 5, 8) = 1.0f;
    grid->ws(5, 5, 9) = 2.0f;
    grid->ws(5, 5, 10) = 999.0f;
    grid->ws(5, 5, 11) = 999.0f;
    grid->ws(5, 5, 12) = 4.0f;
    grid->ws(5, 5, 13) = 5.0f;
    grid->ws(5, 4, 10) = 6.0f;
    grid->ws(5, 6, 10) = 8.0f;
    SubstitutionCounts counts;
    const PassOutput out = run_pass(*grid, 2000, counts);
    EXPECT_EQ(out.log,
              " WS     replaced at 2000   5  5 10    7.00 DAY  \n"
              " WS     replaced at 2000   5  5 11    4.50 HOUR \n");
    EXPECT_EQ(grid->ws(5, 5, 10), 7.0f);
    EXPECT_EQ(grid->ws(5, 5, 11), 4.5f);
    expect_counts(counts, 2, 0, 0, 0);
}

TEST(SubstitutionPass, AllFourQuantitiesAtOneHour) {
    // 10 March 2000 hour 4, everything missing:
    //   wind speed, hours 2, 3, 5, 6 at 4, 6, 8, 10: 7.00 by the hour method;
    //   cover, hour 5 missing too: (0.2 + 0.7) / 2 from 9 and 11 March, 0.449999988 in
    //   single precision, 0.45 by the day method;
    //   height, hours 2, 3, 5, 6 at 10, 12, 13, 14: 12.25, so 12 by the hour method;
    //   direction, hour 5 calm: 90 and 180 on 9 and 11 March, 135 by the day method.
    // Then at hour 5 the cover has hours 3, 4 (the new 0.45), 6 and 7: 0.1125, so 0.11.
    auto grid = full_year(2000);
    grid->ws(3, 10, 2) = 4.0f;
    grid->ws(3, 10, 3) = 6.0f;
    grid->ws(3, 10, 4) = 999.0f;
    grid->ws(3, 10, 5) = 8.0f;
    grid->ws(3, 10, 6) = 10.0f;
    grid->cover(3, 10, 4) = 999.0f;
    grid->cover(3, 10, 5) = 999.0f;
    grid->cover(3, 9, 4) = 0.2f;
    grid->cover(3, 11, 4) = 0.7f;
    grid->height(3, 10, 2) = 10;
    grid->height(3, 10, 3) = 12;
    grid->height(3, 10, 4) = 999;
    grid->height(3, 10, 5) = 13;
    grid->height(3, 10, 6) = 14;
    grid->wd(3, 10, 4) = 999;
    grid->wd(3, 10, 5) = 0;
    grid->wd(3, 9, 4) = 90;
    grid->wd(3, 11, 4) = 180;
    SubstitutionCounts counts;
    const PassOutput out = run_pass(*grid, 2000, counts);

    const std::string ws = " WS     replaced at 2000   3 10  4    7.00 HOUR ";
    const std::string cover = " COVER  replaced at 2000   3 10  4    0.45 DAY  ";
    const std::string height = " HEIGHT replaced at 2000   3 10  4   12 HOUR ";
    const std::string wd = " WD     replaced at 2000   3 10  4   135 DAY  ";
    const std::string cover_5 = " COVER  replaced at 2000   3 10  5    0.11 HOUR ";
    EXPECT_EQ(ws.size(), 48u);
    EXPECT_EQ(cover.size(), 48u);
    EXPECT_EQ(height.size(), 45u);
    EXPECT_EQ(wd.size(), 46u);
    EXPECT_EQ(out.log, ws + "\n" + cover + "\n" + height + "\n" + wd + "\n" + cover_5 + "\n");
    EXPECT_EQ(out.console, "");
    EXPECT_EQ(grid->ws(3, 10, 4), 7.0f);
    EXPECT_EQ(grid->height(3, 10, 4), 12);
    EXPECT_EQ(grid->wd(3, 10, 4), 135);
    EXPECT_EQ(grid->wd(3, 10, 5), 0);  // a calm is not missing
    expect_counts(counts, 1, 2, 1, 1);
}

TEST(SubstitutionPass, WindDirectionOn30October) {
    // 30 October 1999 hour 10, hours 8, 9, 11, 12 at 200, 210, 230, 240: 220 by the hour
    // method, with the three console lines of that day.
    auto grid = full_year(1999);
    grid->wd(10, 30, 8) = 200;
    grid->wd(10, 30, 9) = 210;
    grid->wd(10, 30, 10) = 999;
    grid->wd(10, 30, 11) = 230;
    grid->wd(10, 30, 12) = 240;
    SubstitutionCounts counts;
    const PassOutput out = run_pass(*grid, 1999, counts);
    EXPECT_EQ(out.log, " WD     replaced at 1999  10 30 10   220 HOUR \n");
    EXPECT_EQ(out.console, " 210 200\n 230\n 240\n");
    expect_counts(counts, 0, 0, 0, 1);
}

TEST(SubstitutionPass, MeanRoundedOnceThenLoggedWithTiesToEven) {
    // 6.3, 19.1, 10.4 and 10.7 in single precision add up to exactly 46.5 in double: the mean
    // is exactly 11.625, an exact tie at two decimals, written 11.62.
    auto grid = full_year(2000);
    grid->ws(8, 20, 10) = 6.3f;
    grid->ws(8, 20, 11) = 19.1f;
    grid->ws(8, 20, 12) = 999.0f;
    grid->ws(8, 20, 13) = 10.4f;
    grid->ws(8, 20, 14) = 10.7f;
    SubstitutionCounts counts;
    const PassOutput out = run_pass(*grid, 2000, counts);
    EXPECT_EQ(out.log, " WS     replaced at 2000   8 20 12   11.62 HOUR \n");
    EXPECT_EQ(grid->ws(8, 20, 12), 11.625f);
}

TEST(SubstitutionPass, WhatCountsAsMissing) {
    // Only values above 998 are missing (sky cover: above 98); temperature is never filled.
    auto grid = full_year(2000);
    grid->ws(4, 1, 1) = 998.0f;
    grid->cover(4, 2, 2) = 99.0f;  // missing: filled from its neighbours at 0.0
    grid->cover(4, 3, 3) = 98.0f;
    grid->height(4, 4, 4) = 998;
    grid->wd(4, 5, 5) = 998;
    grid->temp(4, 6, 6) = 999.0f;
    SubstitutionCounts counts;
    const PassOutput out = run_pass(*grid, 2000, counts);
    EXPECT_EQ(out.log, " COVER  replaced at 2000   4  2  2    0.00 HOUR \n");
    EXPECT_EQ(grid->ws(4, 1, 1), 998.0f);
    EXPECT_EQ(grid->cover(4, 3, 3), 98.0f);
    EXPECT_EQ(grid->height(4, 4, 4), 998);
    EXPECT_EQ(grid->wd(4, 5, 5), 998);
    EXPECT_EQ(grid->temp(4, 6, 6), 999.0f);
    expect_counts(counts, 0, 1, 0, 0);
}

TEST(SubstitutionPass, TwentyNinthOfFebruaryOnlyInALeapYear) {
    for (const int year : {2000, 1999}) {
        auto grid = full_year(year);
        grid->ws(2, 29, 12) = 999.0f;
        SubstitutionCounts counts;
        const PassOutput out = run_pass(*grid, year, counts);
        if (year == 2000) {
            EXPECT_EQ(out.log, " WS     replaced at 2000   2 29 12    3.00 HOUR \n");
            expect_counts(counts, 1, 0, 0, 0);
        } else {
            EXPECT_EQ(out.log, "");  // the slot is not a day of 1999
            EXPECT_EQ(grid->ws(2, 29, 12), 999.0f);
            expect_counts(counts, 0, 0, 0, 0);
        }
    }
}

TEST(SubstitutionPass, HandMadeYear) {
    // 2001, a common year, with these gaps (worked by hand):
    //   1 January hour 1, wind speed: no hour before the year, no day before: stays missing.
    //   31 January hour 24 and 1 February hour 1, direction. 31 January hour 24: hours 23
    //     and 22 at 90 and 80, the hour after missing, so the day method from 30 January and
    //     1 February at hour 24, 90 and 180: 135 DAY. 1 February hour 1: 135 (the new fill),
    //     90, then hours 2 and 3 at 180 and 135: symmetric about 135, 135 HOUR.
    //   28 February hour 24, height: hours 22, 23 at 10, 12 and 1 March hours 1, 2 at 13,
    //     14: 12.25, 12 HOUR (29 February is not a day of 2001; its slot holds 20).
    //   29 February slot, wind speed missing: not visited. 31 April slot, direction: same.
    //   10 March hour 4, cover 99.0: hours 2, 3, 5, 6 at 0.1, 0.2, 0.3, 0.7; their exact sum
    //     1.3000000045 / 4 rounds to the single 0.324999988, written 0.32 HOUR.
    //   20 March hour 4, cover 98.0: not missing.
    //   5 May hour 5, temperature missing: not this pass's business.
    //   15 June hours 11 to 13, wind speed. Hour 11: hours 9, 10 at 2.0, 4.0, hour 12 missing,
    //     so days 14 and 16 June at 1.0 and 5.0: 3.00 DAY. Hour 12: hour 13 missing, so
    //     days at 2.0 and 3.0: 2.50 DAY. Hour 13: 3.0, 2.5 (the fills), then 6.0 and 7.0:
    //     4.625, an exact tie written 4.62 HOUR.
    //   6 July hour 7, wind speed 998.0: not missing.
    //   31 December hour 24, height: no hour after the year, no day after: stays missing.
    auto grid = full_year(2001);
    grid->ws(1, 1, 1) = 999.0f;
    grid->wd(1, 31, 22) = 80;
    grid->wd(1, 31, 23) = 90;
    grid->wd(1, 31, 24) = 999;
    grid->wd(2, 1, 1) = 999;
    grid->wd(2, 1, 3) = 135;
    grid->wd(1, 30, 24) = 90;
    grid->height(2, 28, 22) = 10;
    grid->height(2, 28, 23) = 12;
    grid->height(2, 28, 24) = 999;
    grid->height(3, 1, 1) = 13;
    grid->height(3, 1, 2) = 14;
    grid->ws(2, 29, 5) = 999.0f;
    grid->wd(4, 31, 5) = 999;
    grid->cover(3, 10, 2) = 0.1f;
    grid->cover(3, 10, 3) = 0.2f;
    grid->cover(3, 10, 4) = 99.0f;
    grid->cover(3, 10, 5) = 0.3f;
    grid->cover(3, 10, 6) = 0.7f;
    grid->cover(3, 20, 4) = 98.0f;
    grid->temp(5, 5, 5) = 999.0f;
    grid->ws(6, 15, 9) = 2.0f;
    grid->ws(6, 15, 10) = 4.0f;
    grid->ws(6, 15, 11) = 999.0f;
    grid->ws(6, 15, 12) = 999.0f;
    grid->ws(6, 15, 13) = 999.0f;
    grid->ws(6, 15, 14) = 6.0f;
    grid->ws(6, 15, 15) = 7.0f;
    grid->ws(6, 14, 11) = 1.0f;
    grid->ws(6, 16, 11) = 5.0f;
    grid->ws(6, 14, 12) = 2.0f;
    grid->ws(6, 16, 12) = 3.0f;
    grid->ws(7, 6, 7) = 998.0f;
    grid->height(12, 31, 24) = 999;

    SubstitutionCounts counts;
    const PassOutput out = run_pass(*grid, 2001, counts);
    EXPECT_EQ(out.log,
              " WD     replaced at 2001   1 31 24   135 DAY  \n"
              " WD     replaced at 2001   2  1  1   135 HOUR \n"
              " HEIGHT replaced at 2001   2 28 24   12 HOUR \n"
              " COVER  replaced at 2001   3 10  4    0.32 HOUR \n"
              " WS     replaced at 2001   6 15 11    3.00 DAY  \n"
              " WS     replaced at 2001   6 15 12    2.50 DAY  \n"
              " WS     replaced at 2001   6 15 13    4.62 HOUR \n");
    EXPECT_EQ(out.console, "");
    expect_counts(counts, 4, 1, 2, 2);
    EXPECT_EQ(grid->ws(1, 1, 1), 999.0f);
    EXPECT_EQ(grid->height(12, 31, 24), 999);
    EXPECT_EQ(grid->ws(6, 15, 13), 4.625f);
    EXPECT_EQ(grid->temp(5, 5, 5), 999.0f);
    EXPECT_EQ(grid->ws(7, 6, 7), 998.0f);

    // The counters are run totals: the next year adds its own missing hours.
    auto next = full_year(2002);
    next->ws(1, 1, 1) = 999.0f;
    next->wd(12, 31, 24) = 999;  // hours 22, 23 at 180: 180 by the hour method
    const PassOutput next_out = run_pass(*next, 2002, counts);
    EXPECT_EQ(next_out.log, " WD     replaced at 2002  12 31 24   180 HOUR \n");
    expect_counts(counts, 5, 1, 2, 3);
}

}  // namespace
}  // namespace obs2met
