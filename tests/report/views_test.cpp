// The hours of a year by season, by stability group and by hour of day, on small
// hand-made years.
#include "report/views.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "report/figures.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::rec;
using testing::stats_of;
using testing::two;

TEST(Views, SeasonsOfTheCalendarYear) {
    // December belongs with January and February of the same year.
    const int want[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(season_of(month), want[month - 1]) << month;
}

TEST(Views, StabilityGroups) {
    const int want[kClassSlots] = {0, 0, 0, 1, 2, 2, 2, -1, -1};  // A-C, D, E-G; 9, -9
    for (int slot = 0; slot < kClassSlots; ++slot)
        EXPECT_EQ(stability_group_of(slot), want[slot]) << slot;
}

TEST(Views, RosesBySeasonAndByStability) {
    // 2001, one hour on the 15th of every month at noon. The flow vector of month m is
    // (m - 1) x 22.5 + 180, so the wind blows from sector m - 1; the speed 4.0 m/s (third
    // class), except December calm and November 0.3 m/s; classes by month:
    //   Jan A, Feb B, Mar C, Apr D, May E, Jun F, Jul G, Aug 9, Sep -9, Oct A, Nov D, Dec G
    const char* classes[] = {"1", "2", "3", "4", "5", "6", "7", "9", "-9", "1", "4", "7"};
    std::string text;
    for (int month = 1; month <= 12; ++month) {
        const std::string speed = month == 12 ? "0.0000" : month == 11 ? "0.3000" : "4.0000";
        char vector[16];
        std::snprintf(vector, sizeof vector, "%.4f", (month - 1) * 22.5 + 180);
        text += rec("01" + two(month) + "1512", vector, speed, "288.0", classes[month - 1]);
    }
    const YearFigures figures = figures_of(stats_of(text));

    // Seasons: DJF = Jan, Feb, Dec; MAM = Mar, Apr, May; JJA; SON.
    const Rose winter = figures.seasons[0];
    EXPECT_EQ(winter.total, 3);
    EXPECT_EQ(winter.hours[0][2], 1);  // January from N
    EXPECT_EQ(winter.hours[1][2], 1);  // February from NNE
    EXPECT_EQ(winter.calm, 1);         // December
    EXPECT_EQ(winter.drawn(), 2);
    const Rose spring = figures.seasons[1];
    EXPECT_EQ(spring.total, 3);
    EXPECT_EQ(spring.hours[2][2] + spring.hours[3][2] + spring.hours[4][2], 3);
    const Rose autumn = figures.seasons[3];
    EXPECT_EQ(autumn.total, 3);
    EXPECT_EQ(autumn.light, 1);  // November
    EXPECT_EQ(autumn.hours[8][2] + autumn.hours[9][2], 2);
    int seasons = 0;
    for (const Rose& season : figures.seasons) seasons += season.total;
    EXPECT_EQ(seasons, 12);

    // Stability: unstable Jan, Feb, Mar, Oct; neutral Apr, Nov; stable May, Jun, Jul, Dec.
    const Rose unstable = figures.stability[0];
    EXPECT_EQ(unstable.total, 4);
    EXPECT_EQ(
        unstable.hours[0][2] + unstable.hours[1][2] + unstable.hours[2][2] + unstable.hours[9][2],
        4);
    const Rose neutral = figures.stability[1];
    EXPECT_EQ(neutral.total, 2);
    EXPECT_EQ(neutral.hours[3][2], 1);
    EXPECT_EQ(neutral.light, 1);
    const Rose stable = figures.stability[2];
    EXPECT_EQ(stable.total, 4);
    EXPECT_EQ(stable.calm, 1);
    EXPECT_EQ(stable.hours[4][2] + stable.hours[5][2] + stable.hours[6][2], 3);
    // August (9) and September (-9) are in no stability rose.
    EXPECT_EQ(unstable.total + neutral.total + stable.total, 10);
}

TEST(Views, ClassesByHourOfDay) {
    // Two days of 1999: on 1 January hour h has class A for h 10..14, F at night; on
    // 2 January every hour is D, except hours 1..3 at 9 and 4 at -9.
    std::string text;
    for (int hour = 1; hour <= 24; ++hour) {
        text += rec("990101" + two(hour), "90.0000", "4.0000", "288.0",
                    hour >= 10 && hour <= 14 ? "1" : "6");
    }
    for (int hour = 1; hour <= 24; ++hour) {
        text += rec("990102" + two(hour), "90.0000", "4.0000", "288.0",
                    hour <= 3   ? "9"
                    : hour == 4 ? "-9"
                                : "4");
    }
    const HoursOfDay hours = figures_of(stats_of(text)).by_hour;
    for (int hour = 1; hour <= 24; ++hour) {
        const auto at = static_cast<std::size_t>(hour - 1);
        EXPECT_EQ(hours.written[at], 2) << hour;
        const bool day = hour >= 10 && hour <= 14;
        EXPECT_EQ(hours.classes[at][0], day ? 1 : 0) << hour;        // A
        EXPECT_EQ(hours.classes[at][5], day ? 0 : 1) << hour;        // F
        EXPECT_EQ(hours.classes[at][3], hour <= 4 ? 0 : 1) << hour;  // D
        int letters = 0;
        for (const int count : hours.classes[at]) letters += count;
        EXPECT_EQ(letters, hour <= 4 ? 1 : 2) << hour << ": 9 and -9 are no letter class";
    }
}

}  // namespace
}  // namespace obs2met::report
