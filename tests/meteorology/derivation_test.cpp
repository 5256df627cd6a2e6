// The hourly derivation pass over one year of the grid, and the steps of one hour.
#include "meteorology/derivation.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <common/getjul.hpp>
#include <common/sun.hpp>
#include <support/hour_values.hpp>

#include "meteorology/flovec.hpp"
#include "meteorology/stabit.hpp"

namespace obs2met {
namespace {

using testing::empty_year;
using testing::Hour;
using testing::put_hour;

// Runs the pass with a fresh memory; returns the check-file text.
std::string derive(Grid& grid, int year, int& icalm) {
    StabilityMemory memory;
    std::ostringstream check;
    derive_year(grid, year, Site{}, 2000, memory, icalm, check);
    return check.str();
}

TEST(Derivation, OneHourStepByStep) {
    // 1 January, hour 12: 3.0 m/s from 270, clear, ceiling 0.
    const int ijul = getjul(1, 1);
    EXPECT_EQ(ijul, 1);
    EXPECT_EQ(flovec(12, ijul, 270), 86.0f);  // 90 + digit 0 - 4
    EXPECT_EQ(cover_tenths(0.0f), 0);
    const SunPosition p = sun(ijul, 12, 119.05f, 35.43f, 8);
    EXPECT_NEAR(p.SOLARANGLE, 31.49, 0.01);
    EXPECT_GT(12.0f, p.SUNRIS);  // daytime
    EXPECT_LT(12.0f, p.SUNSET);
    const float ws_knts = 3.0f * 1.94f;
    EXPECT_NEAR(ws_knts, 5.82, 1e-6);
    EXPECT_EQ(speed_class(ws_knts), 6);
    EXPECT_EQ(insolation_class(p.SOLARANGLE), 2);
    EXPECT_EQ(radiation_column(12, 0, 0, p.SOLARANGLE, p.SUNRIS, p.SUNSET), 2 + 3);  // index 2
    StabilityMemory memory;
    EXPECT_EQ(stabit(memory, 0, 12, ws_knts, 0, 0, p.SOLARANGLE, p.SUNRIS, p.SUNSET), 3);

    // The same hour alone in a year of 2000 (its temperature missing).
    auto grid = empty_year(2000);
    put_hour(*grid, 1, 1, 12, {3.0f, 270, 0.0f, 0, 999.0f});
    int icalm = 0;
    const std::string check = derive(*grid, 2000, icalm);
    EXPECT_EQ(grid->vector(1, 1, 12), 86.0f);
    EXPECT_EQ(grid->cover_int(1, 1, 12), 0);
    EXPECT_EQ(grid->kst(1, 1, 12), 3);    // the first classified hour of the run
    EXPECT_EQ(grid->ws(1, 1, 12), 3.0f);  // not calm
    EXPECT_EQ(icalm, 0);
    EXPECT_EQ(grid->temp(1, 1, 12), 25.0f);  // defaulted after the check line
    // The check line shows the temperature before the default.
    EXPECT_EQ(check,
              " 2000    1    1   12    3.00  270    0  0  999.00   31.49    7.17   16.82  3\n");
}

TEST(Derivation, CoverInTenths) {
    struct Case {
        float cover;
        int expected;
    };
    const Case cases[] = {
        {0.0f, 0},  {0.1f, 1},  {0.2f, 2},     {0.3f, 3},     {0.7f, 6},  // 0.7f is 0.69999999
        {1.0f, 10}, {0.75f, 7}, {999.0f, 999}, {998.0f, 999}, {997.9f, 9979},
    };
    for (const Case& c : cases) EXPECT_EQ(cover_tenths(c.cover), c.expected) << c.cover;
}

TEST(Derivation, CalmLimitAndCalmDirection) {
    auto grid = empty_year(2001);
    // Night hours of 1 January, clear sky.
    put_hour(*grid, 1, 1, 1, {1.28f, 90, 0.0f, 0, 5.0f});   // 2.4832 kn: calm
    put_hour(*grid, 1, 1, 2, {1.29f, 90, 0.0f, 0, 5.0f});   // 2.5026 kn: not calm
    put_hour(*grid, 1, 1, 3, {20.0f, 0, 0.0f, 0, 5.0f});    // direction 0: calm
    put_hour(*grid, 1, 1, 4, {1.0f, 999, 0.0f, 0, 5.0f});   // calm after a missing direction
    put_hour(*grid, 1, 1, 5, {0.5f, 10, 0.7f, 0, 5.0f});    // calm after a calm hour
    put_hour(*grid, 1, 1, 6, {1.29f, 999, 0.0f, 0, 5.0f});  // vector 999.0, not calm
    put_hour(*grid, 1, 1, 7, {1.0f, 90, 0.0f, 0, 5.0f});    // calm after 999.0
    // 1.28865981 m/s is 2.5 knots exactly once the product is rounded to single
    // precision: at the limit, not below it, so not calm.
    put_hour(*grid, 1, 1, 8, {1.28865981f, 90, 0.0f, 0, 5.0f});
    int icalm = 0;
    derive(*grid, 2001, icalm);

    // Hour 1: the first hour of the pass, calm, takes 0.0; its class comes from the
    // measured 2.48 knots (speed class 2, night, clear: 7).
    EXPECT_EQ(grid->ws(1, 1, 1), 0.0f);
    EXPECT_EQ(grid->vector(1, 1, 1), 0.0f);
    EXPECT_EQ(grid->kst(1, 1, 1), 7);
    // Hour 2: 2.50 knots (speed class 3, class 7), not calm; vector 270 + 2 - 4.
    EXPECT_EQ(grid->ws(1, 1, 2), 1.29f);
    EXPECT_EQ(grid->vector(1, 1, 2), 268.0f);
    EXPECT_EQ(grid->kst(1, 1, 2), 7);
    // Hour 3: calm by its direction at 38.8 knots (speed class 12, table 4, limited to 6).
    EXPECT_EQ(grid->ws(1, 1, 3), 0.0f);
    EXPECT_EQ(grid->vector(1, 1, 3), 268.0f);
    EXPECT_EQ(grid->kst(1, 1, 3), 6);
    // Hour 4: calm by speed; the direction still missing makes the day incomplete.
    EXPECT_EQ(grid->vector(1, 1, 4), 268.0f);
    // Hour 5: a run of calm hours repeats the last vector; cover 0.7 gives 6 tenths.
    EXPECT_EQ(grid->vector(1, 1, 5), 268.0f);
    EXPECT_EQ(grid->cover_int(1, 1, 5), 6);
    // Hours 6 and 7: a calm hour after a missing vector takes 999.0.
    EXPECT_EQ(grid->vector(1, 1, 6), 999.0f);
    EXPECT_EQ(grid->ws(1, 1, 6), 1.29f);
    EXPECT_EQ(grid->vector(1, 1, 7), 999.0f);
    EXPECT_EQ(grid->ws(1, 1, 7), 0.0f);
    // Hour 8: exactly 2.5 knots, not calm.
    EXPECT_EQ(1.28865981f * 1.94f, 2.5f);
    EXPECT_EQ(grid->ws(1, 1, 8), 1.28865981f);
    EXPECT_EQ(grid->vector(1, 1, 8), flovec(8, 1, 90));  // its own, not the carried 999.0
    EXPECT_EQ(icalm, 5);                                 // hours 1, 3, 4, 5, 7
    EXPECT_EQ(grid->complete(1, 1), 0);
}

TEST(Derivation, KnotsAreASinglePrecisionProduct) {
    // 1.80412364 m/s times 1.94 is 3.4999999 knots exactly, but 3.5 once rounded to single
    // precision (checked with an independent float emulation): speed class 4, so the
    // first hour of the pass (night, clear sky) gets table class 6, not the 7 of class 3.
    auto grid = empty_year(2001);
    put_hour(*grid, 1, 1, 1, {1.80412364f, 270, 0.0f, 0, 5.0f});
    int icalm = 0;
    derive(*grid, 2001, icalm);
    EXPECT_EQ(grid->kst(1, 1, 1), 6);
    EXPECT_EQ(icalm, 0);
}

TEST(Derivation, PresenceRulesForClassAndDay) {
    auto grid = empty_year(2001);
    const Hour normal{3.0f, 270, 0.0f, 0, 5.0f};
    // 2 January: every hour present except one missing temperature: complete.
    for (int h = 1; h <= 24; ++h) put_hour(*grid, 1, 2, h, normal);
    grid->temp(1, 2, 5) = 999.0f;
    // 3 January: a missing cover at hour 5.
    for (int h = 1; h <= 24; ++h) put_hour(*grid, 1, 3, h, normal);
    grid->cover(1, 3, 5) = 999.0f;
    // 4 January: a missing height at hour 5.
    for (int h = 1; h <= 24; ++h) put_hour(*grid, 1, 4, h, normal);
    grid->height(1, 4, 5) = 999;
    // 5 January: a declined hour (11 tenths) and a calm hour with a missing speed.
    for (int h = 1; h <= 24; ++h) put_hour(*grid, 1, 5, h, normal);
    grid->cover(1, 5, 5) = 1.1f;
    put_hour(*grid, 1, 5, 6, {999.0f, 0, 0.0f, 0, 5.0f});
    // 6 January: a missing speed in a non-calm hour.
    for (int h = 1; h <= 24; ++h) put_hour(*grid, 1, 6, h, normal);
    grid->ws(1, 6, 5) = 999.0f;
    int icalm = 0;
    derive(*grid, 2001, icalm);

    EXPECT_EQ(grid->complete(1, 1), 0);  // nothing present at all
    EXPECT_EQ(grid->complete(1, 2), 1);
    EXPECT_EQ(grid->temp(1, 2, 5), 25.0f);
    EXPECT_EQ(grid->kst(1, 2, 5), 6);

    EXPECT_EQ(grid->complete(1, 3), 0);
    EXPECT_EQ(grid->cover_int(1, 3, 5), 999);
    EXPECT_EQ(grid->kst(1, 3, 5), -9);

    EXPECT_EQ(grid->complete(1, 4), 0);
    EXPECT_EQ(grid->kst(1, 4, 5), -9);
    EXPECT_EQ(grid->kst(1, 4, 6), 6);  // height 0 is present

    EXPECT_EQ(grid->complete(1, 5), 1);
    EXPECT_EQ(grid->cover_int(1, 5, 5), 11);
    EXPECT_EQ(grid->kst(1, 5, 5), 9);
    EXPECT_EQ(grid->kst(1, 5, 6), -9);   // not classified: its speed was missing
    EXPECT_EQ(grid->ws(1, 5, 6), 0.0f);  // then calm
    EXPECT_EQ(grid->vector(1, 5, 6), grid->vector(1, 5, 5));

    EXPECT_EQ(grid->complete(1, 6), 0);
    EXPECT_EQ(grid->kst(1, 6, 5), -9);
    EXPECT_EQ(grid->ws(1, 6, 5), 999.0f);
    EXPECT_EQ(icalm, 1);

    // Missing hours: vector and cover missing, no class, day flags cleared.
    EXPECT_EQ(grid->vector(12, 31, 24), 999.0f);
    EXPECT_EQ(grid->cover_int(12, 31, 24), 999);
    EXPECT_EQ(grid->kst(12, 31, 24), -9);
    EXPECT_EQ(grid->temp(12, 31, 24), 25.0f);
    EXPECT_EQ(grid->complete(12, 31), 0);
}

TEST(Derivation, ExactlyTheLimit998IsAValueForTheDay) {
    // A speed of 998.0 and a ceiling of 998 lie on the limit: neither is below it, so the
    // hour is not classified, and neither exceeds it, so the day stays complete.
    struct Case {
        const char* what;
        Hour hour;
    };
    const Case cases[] = {
        {"speed 998.0", {998.0f, 270, 0.0f, 0, 5.0f}},
        {"ceiling 998", {3.0f, 270, 0.0f, 998, 5.0f}},
    };
    for (const Case& c : cases) {
        auto grid = empty_year(2001);
        for (int h = 1; h <= 24; ++h) put_hour(*grid, 1, 2, h, {3.0f, 270, 0.0f, 0, 5.0f});
        put_hour(*grid, 1, 2, 5, c.hour);
        int icalm = 0;
        derive(*grid, 2001, icalm);
        EXPECT_EQ(grid->kst(1, 2, 5), -9) << c.what;
        EXPECT_EQ(grid->complete(1, 2), 1) << c.what;
        EXPECT_EQ(grid->ws(1, 2, 5), c.hour.ws) << c.what;  // not calm either
        EXPECT_EQ(icalm, 0) << c.what;
    }
}

TEST(Derivation, CheckFileOnlyForTheYear2000) {
    for (int year : {1999, 2000, 2001}) {
        auto grid = empty_year(year);
        put_hour(*grid, 3, 1, 2, {3.0f, 270, 0.0f, 0, 10.0f});
        put_hour(*grid, 3, 1, 3, {999.0f, 270, 0.0f, 0, 10.0f});  // not classified
        int icalm = 0;
        const std::string check = derive(*grid, year, icalm);
        if (year == 2000) {
            // Day 60, 1 March: a night hour.
            EXPECT_EQ(check.size(), 77u);
            EXPECT_EQ(check.substr(0, 28), " 2000    3    1    2    3.00");
        } else {
            EXPECT_EQ(check, "") << year;
        }
    }
}

TEST(Derivation, February29SharesDay60WithMarch1) {
    auto grid = empty_year(2000);
    for (int h = 1; h <= 24; ++h) {
        put_hour(*grid, 2, 29, h, {3.0f, 200, 0.3f, 20, 10.0f});
        put_hour(*grid, 3, 1, h, {3.0f, 200, 0.3f, 20, 10.0f});
    }
    int icalm = 0;
    const std::string check = derive(*grid, 2000, icalm);
    std::istringstream lines(check);
    std::string feb[24], mar[24];
    for (auto& line : feb) std::getline(lines, line);
    for (auto& line : mar) std::getline(lines, line);
    for (int h = 1; h <= 24; ++h) {
        EXPECT_EQ(grid->vector(2, 29, h), grid->vector(3, 1, h)) << h;
        EXPECT_EQ(grid->kst(2, 29, h), grid->kst(3, 1, h)) << h;
        // Same solar geometry and class: the lines differ only in month and day.
        EXPECT_EQ(feb[h - 1].substr(0, 15), " 2000    2   29");
        EXPECT_EQ(mar[h - 1].substr(0, 15), " 2000    3    1");
        EXPECT_EQ(feb[h - 1].substr(15), mar[h - 1].substr(15)) << h;
    }
    EXPECT_EQ(grid->complete(2, 29), 1);
    EXPECT_EQ(grid->complete(3, 1), 1);
}

TEST(Derivation, PreviousClassCarriesAcrossYearsUnlessJanuary1Hour1IsClassified) {
    StabilityMemory memory;
    std::ostringstream check;
    int icalm = 0;

    // Year 1: one clear day hour, ICN 4 at 3 knots: class 1 (the first of the run).
    auto grid = empty_year(2001);
    put_hour(*grid, 6, 21, 12, {1.6f, 270, 0.0f, 0, 20.0f});
    derive_year(*grid, 2001, Site{}, 2000, memory, icalm, check);
    EXPECT_EQ(grid->kst(6, 21, 12), 1);
    EXPECT_EQ(memory.LST, 1);

    // Year 2, 1 January hour 1 missing: hour 2 (night, clear, 6 kn: table 6) is limited
    // by the class carried over from year 1.
    grid = empty_year(2002);
    put_hour(*grid, 1, 1, 2, {3.0f, 270, 0.0f, 0, 5.0f});
    derive_year(*grid, 2002, Site{}, 2000, memory, icalm, check);
    EXPECT_EQ(grid->kst(1, 1, 2), 2);

    // Year 3, 1 January hour 1 classified: it seeds the memory with its table class.
    grid = empty_year(2003);
    put_hour(*grid, 1, 1, 1, {3.0f, 270, 0.0f, 0, 5.0f});
    put_hour(*grid, 1, 1, 2, {3.0f, 270, 1.0f, 50, 5.0f});  // overcast and low: table 4
    derive_year(*grid, 2003, Site{}, 2000, memory, icalm, check);
    EXPECT_EQ(grid->kst(1, 1, 1), 6);
    EXPECT_EQ(grid->kst(1, 1, 2), 5);
    EXPECT_EQ(check.str(), "");
}

}  // namespace
}  // namespace obs2met
