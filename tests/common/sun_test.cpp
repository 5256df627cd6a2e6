// Solar geometry at the site: latitude 35.43 N, longitude 119.05 W, zone 8.
#include "common/sun.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace obs2met {
namespace {

constexpr float kXlon = 119.05f;
constexpr float kXlat = 35.43f;
constexpr int kZone = 8;  // hours behind Greenwich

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

// The day's part with the time zone as a whole number of hours, as the routine had it
// before the zone became a real (steps 2 and 3 in integers); the rest as in sun_day. A
// whole-hour zone as a real must give the same bits.
SunDay integer_zone_day(int JULDAY, float XLON, float XLAT, int ZONE) {
    const float CONST = 57.29578f;
    const int ITZONE = ZONE;
    const float DUM = XLON / 15.0f - static_cast<float>(ITZONE);
    const float TEMPZ = static_cast<float>(ITZONE * 15) - XLON;
    const float SINLAT = std::sin(XLAT / CONST);
    const float COSLAT = std::cos(XLAT / CONST);
    const float DAYNO = static_cast<float>(JULDAY - 1) * 0.0172028f;
    const float TDAYNO = DAYNO + DAYNO;
    const float SIND = std::sin(DAYNO);
    const float COSD = std::cos(DAYNO);
    const float SINTD = std::sin(TDAYNO);
    const float COSTD = std::cos(TDAYNO);
    const float SIGMA = DAYNO * CONST + 279.9348f + 1.914827f * SIND - 0.079525f * COSD +
                        0.019938f * SINTD - 0.00162f * COSTD;
    const float DSIN = std::sin(SIGMA / CONST) * 0.39785f;
    const float DCOS = std::sqrt(1.0f - DSIN * DSIN);
    const float AMM =
        12.0f + 0.12357f * SIND - 0.004289f * COSD + 0.153809f * SINTD + 0.060783f * COSTD;
    const float HCOS = -(DSIN * SINLAT) / (DCOS * COSLAT);
    const float H2 = std::atan2(std::sqrt(1.0f - HCOS * HCOS), HCOS) / 15.0f * CONST;
    return {SINLAT, COSLAT, TEMPZ, DSIN, DCOS, AMM, AMM - H2 + DUM, H2 + AMM + DUM};
}

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Sun, WholeHourZoneAsARealGivesTheSameBitsEveryHourOfTheYear) {
    for (int day = 1; day <= 365; ++day) {
        const SunDay want = integer_zone_day(day, kXlon, kXlat, kZone);
        const SunDay got = sun_day(day, kXlon, kXlat, static_cast<float>(kZone));
        ASSERT_TRUE(same_bits(got.TEMPZ, want.TEMPZ) && same_bits(got.AMM, want.AMM) &&
                    same_bits(got.SUNRIS, want.SUNRIS) && same_bits(got.SUNSET, want.SUNSET) &&
                    same_bits(got.DSIN, want.DSIN) && same_bits(got.SINLAT, want.SINLAT))
            << "day " << day;
        for (int hour = 1; hour <= 24; ++hour) {
            const SunPosition a = sun_hour(want, hour);
            const SunPosition b = sun_hour(got, hour);
            ASSERT_TRUE(same_bits(a.SOLARANGLE, b.SOLARANGLE)) << day << " " << hour;
        }
    }
}

// Other sites, against the formulas evaluated by hand in double precision (to 0.01):
// London Heathrow (51.48 N, 0.45 W, UTC+0), the equator at Greenwich, Auckland (36.85 S,
// 174.78 E, UTC+12), 45 S 45 W (UTC-3), both sides of the date line at 10 N (179.5 W at
// UTC-12, 179.5 E at UTC+12).
TEST(Sun, OtherSites) {
    struct Case {
        const char* site;
        float xlat, xlon, zone;  // longitude positive west, zone hours behind Greenwich
        int day, hour;
        double sunris, sunset, elevation;
    };
    const Case cases[] = {
        {"Heathrow", 51.48f, 0.45f, 0.0f, 172, 12, 3.85, 20.26, 61.95},
        {"Heathrow", 51.48f, 0.45f, 0.0f, 172, 6, 3.85, 20.26, 17.64},
        {"Heathrow", 51.48f, 0.45f, 0.0f, 355, 12, 8.20, 15.80, 15.09},
        {"Heathrow", 51.48f, 0.45f, 0.0f, 355, 9, 8.20, 15.80, 5.33},
        {"Heathrow", 51.48f, 0.45f, 0.0f, 355, 8, 8.20, 15.80, 0.0},
        {"Heathrow", 51.48f, 0.45f, 0.0f, 80, 9, 6.17, 18.15, 24.84},
        {"equator", 0.0f, 0.0f, 0.0f, 80, 12, 6.13, 18.13, 88.08},
        {"Auckland", -36.85f, -174.78f, -12.0f, 172, 12, 7.64, 17.11, 29.48},
        {"Auckland", -36.85f, -174.78f, -12.0f, 1, 15, 5.16, 19.65, 53.88},
        {"45 S 45 W", -45.0f, 45.0f, 3.0f, 172, 12, 7.74, 16.31, 21.56},
        {"179.5 W", 10.0f, 179.5f, 12.0f, 172, 12, 5.70, 18.28, 76.56},
        {"179.5 E", 10.0f, -179.5f, -12.0f, 172, 12, 5.77, 18.35, 76.53},
    };
    for (const Case& c : cases) {
        const SunPosition p = sun(c.day, c.hour, c.xlon, c.xlat, c.zone);
        SCOPED_TRACE(std::string(c.site) + " day " + std::to_string(c.day) + " hour " +
                     std::to_string(c.hour));
        EXPECT_NEAR(p.SUNRIS, c.sunris, 0.01);
        EXPECT_NEAR(p.SUNSET, c.sunset, 0.01);
        EXPECT_NEAR(p.SOLARANGLE, c.elevation, 0.01);
    }
}

// Beyond the polar circles (78.2 N, 15.6 E, UTC+1): on day 355 the sun does not rise and
// every hour has elevation 0.0; on day 172 it does not set and every hour, midnight
// included, has a positive elevation (11.64 degrees at hour 24, 35.24 at noon, by hand).
TEST(Sun, PolarNightAndMidnightSun) {
    const float xlat = 78.2f;
    const float xlon = -15.6f;
    const float zone = -1.0f;
    for (int hour = 1; hour <= 24; ++hour) {
        const SunPosition night = sun(355, hour, xlon, xlat, zone);
        EXPECT_EQ(night.SOLARANGLE, 0.0f) << hour;
        EXPECT_EQ(night.SUNRIS, night.SUNSET);
        const SunPosition day = sun(172, hour, xlon, xlat, zone);
        EXPECT_GT(day.SOLARANGLE, 11.0f) << hour;
        EXPECT_LT(day.SUNRIS, 1.0f);
        EXPECT_GT(day.SUNSET, 24.0f);
    }
    EXPECT_NEAR(sun(172, 24, xlon, xlat, zone).SOLARANGLE, 11.64, 0.01);
    EXPECT_NEAR(sun(172, 12, xlon, xlat, zone).SOLARANGLE, 35.24, 0.01);
    // Every day of the year at the poles and beyond: never a NaN.
    for (const float latitude : {90.0f, -90.0f, 89.99f, 70.0f, -70.0f}) {
        for (int day = 1; day <= 365; ++day) {
            for (int hour = 1; hour <= 24; ++hour) {
                const SunPosition p = sun(day, hour, 0.0f, latitude, 0.0f);
                ASSERT_FALSE(std::isnan(p.SOLARANGLE) || std::isnan(p.SUNRIS) ||
                             std::isnan(p.SUNSET))
                    << latitude << " " << day << " " << hour;
            }
        }
    }
}

}  // namespace
}  // namespace obs2met
