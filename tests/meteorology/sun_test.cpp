// Solar geometry at the site: latitude 35.43 N, longitude 119.05 W, zone 8.
#include "meteorology/sun.hpp"

#include <gtest/gtest.h>

namespace obs2met {
namespace {

constexpr float kXlon = 119.05f;
constexpr float kXlat = 35.43f;
constexpr int kZone = 8;

TEST(Sun, WorkedTableOfTheSite) {
    struct Case {
        int day, hour;
        double sunris, sunset, elevation;
    };
    // The site's worked table, to 0.01.
    const Case cases[] = {
        {1, 7, 7.17, 16.82, 0.0},  // before sunrise
        {1, 8, 7.17, 16.82, 8.55},     {1, 12, 7.17, 16.82, 31.49},
        {1, 17, 7.17, 16.82, 0.0},  // after sunset
        {80, 18, 6.07, 18.06, 0.71},   {172, 6, 4.76, 19.16, 13.78},
        {172, 12, 4.76, 19.16, 78.00}, {266, 12, 5.79, 17.82, 54.76},
        {355, 13, 7.10, 16.71, 29.12},
    };
    for (const Case& c : cases) {
        const SunPosition p = sun(c.day, c.hour, kXlon, kXlat, kZone);
        EXPECT_NEAR(p.SUNRIS, c.sunris, 0.01) << "day " << c.day << " hour " << c.hour;
        EXPECT_NEAR(p.SUNSET, c.sunset, 0.01) << "day " << c.day << " hour " << c.hour;
        EXPECT_NEAR(p.SOLARANGLE, c.elevation, 0.01) << "day " << c.day << " hour " << c.hour;
    }
}

TEST(Sun, SinglePrecisionThroughout) {
    // An independent evaluation of the same steps with every operation rounded to single
    // precision (a short Python script emulating float arithmetic, not this code). An
    // evaluation in double precision misses these by up to 2e-5 degrees (54.757970 for
    // day 266, 8.553666 for day 1 hour 8), so the tolerance of about one unit in the last
    // place tells the two apart.
    struct Case {
        int day, hour;
        double sunris, sunset, elevation;
    };
    const Case cases[] = {
        {1, 8, 7.16955805, 16.8167648, 8.55365658},   {1, 12, 7.16955805, 16.8167648, 31.4920979},
        {2, 9, 7.17228031, 16.828804, 17.6859455},    {172, 12, 4.76378441, 19.1592693, 77.999054},
        {266, 12, 5.78981304, 17.8177814, 54.757988},
    };
    for (const Case& c : cases) {
        const SunPosition p = sun(c.day, c.hour, kXlon, kXlat, kZone);
        EXPECT_NEAR(p.SUNRIS, c.sunris, 2e-6) << "day " << c.day << " hour " << c.hour;
        EXPECT_NEAR(p.SUNSET, c.sunset, 4e-6) << "day " << c.day << " hour " << c.hour;
        EXPECT_NEAR(p.SOLARANGLE, c.elevation, 4e-6) << "day " << c.day << " hour " << c.hour;
    }
}

TEST(Sun, NightHoursAndTheDayTimesDoNotDependOnTheHour) {
    for (int day : {1, 60, 172, 355, 365}) {
        const SunPosition noon = sun(day, 12, kXlon, kXlat, kZone);
        for (int hour = 1; hour <= 24; ++hour) {
            const SunPosition p = sun(day, hour, kXlon, kXlat, kZone);
            EXPECT_EQ(p.SUNRIS, noon.SUNRIS) << day << ' ' << hour;
            EXPECT_EQ(p.SUNSET, noon.SUNSET) << day << ' ' << hour;
            const bool daylight =
                static_cast<float>(hour) > p.SUNRIS && static_cast<float>(hour) < p.SUNSET;
            if (daylight) {
                EXPECT_GT(p.SOLARANGLE, 0.0f) << day << ' ' << hour;
            } else {
                EXPECT_EQ(p.SOLARANGLE, 0.0f) << day << ' ' << hour;
            }
        }
        // Hour 24 is midnight at the end of the day.
        EXPECT_EQ(sun(day, 24, kXlon, kXlat, kZone).SOLARANGLE, 0.0f);
    }
}

}  // namespace
}  // namespace obs2met
