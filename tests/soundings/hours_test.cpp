// The morning sounding's hour and local day for a UTC offset, and the spreading of a day's
// morning and afternoon mixing heights over its hours.
#include <gtest/gtest.h>

#include <vector>

#include "soundings/igra.hpp"
#include "soundings/mixing_year.hpp"

namespace obs2met {
namespace {

TEST(MorningHour, TheRoutineHourNearest0600LocalStandardTime) {
    struct Case {
        int offset_minutes;
        int hour;  // UTC
    };
    const std::vector<Case> cases{
        {-8 * 60, 12},       // 04:00
        {-5 * 60, 12},       // 07:00
        {-12 * 60, 12},      // 00:00 against 12:00: the one before 06:00
        {-1 * 60, 12},       // 11:00 against 23:00
        {0, 0},              // 00:00 against 12:00
        {60, 0},             // 01:00
        {5 * 60 + 30, 0},    // 05:30
        {8 * 60, 0},         // 08:00
        {11 * 60, 0},        // 11:00 against 23:00
        {12 * 60, 12},       // 00:00 against 12:00
        {14 * 60, 12},       // 02:00
        {-3 * 60 - 30, 12},  // 08:30 against 20:30
    };
    for (const Case& c : cases)
        EXPECT_EQ(morning_hour(c.offset_minutes), c.hour) << c.offset_minutes;
}

TEST(MorningHour, TheLocalDayASoundingServes) {
    struct Case {
        Date utc;
        int hour;
        int offset_minutes;
        Date local;
    };
    const std::vector<Case> cases{
        {{2015, 6, 3}, 12, -8 * 60, {2015, 6, 3}},      // 04:00 on the 3rd
        {{2015, 6, 3}, 12, -5 * 60, {2015, 6, 3}},      // 07:00
        {{2015, 6, 3}, 0, 0, {2015, 6, 3}},             // 00:00
        {{2015, 6, 3}, 0, 60, {2015, 6, 3}},            // 01:00
        {{2015, 6, 3}, 0, 5 * 60 + 30, {2015, 6, 3}},   // 05:30
        {{2015, 6, 3}, 12, 12 * 60, {2015, 6, 4}},      // 00:00 on the 4th
        {{2015, 12, 31}, 12, 12 * 60, {2016, 1, 1}},    // into the next year
        {{2015, 6, 3}, 18, 0, {2015, 6, 4}},            // 18:00 starts the next day
        {{2015, 6, 3}, 17, 0, {2015, 6, 3}},            // 17:00 is still the 3rd's
        {{2015, 1, 1}, 0, -8 * 60, {2014, 12, 31}},     // 16:00 on 31 December
        {{2015, 1, 1}, 0, -5 * 60 - 30, {2015, 1, 1}},  // 18:30 on 31 December
    };
    for (const Case& c : cases) {
        EXPECT_EQ(local_day_of(c.utc, c.hour, c.offset_minutes), days_from_civil(c.local))
            << date_text(c.utc) << ' ' << c.hour << " UTC at " << c.offset_minutes;
    }
}

TEST(HourMixingHeight, MorningAfternoonAndEvening) {
    // Morning 100 m, afternoon 1100 m, next morning 200 m; sunrise 6.0, sunset 19.0.
    struct Case {
        int hour;
        double height;
    };
    const std::vector<Case> cases{
        {1, 100.0},   {6, 100.0},                 // to sunrise
        {7, 225.0},   {10, 600.0},  {13, 975.0},  // 1000 m over the 8 hours to 14:00
        {14, 1100.0}, {19, 1100.0},               // to sunset
        {20, 920.0},  {24, 200.0},                // 900 m less over the 5 hours to midnight
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(hour_mixing_height(100.0, 1100.0, 200.0, 6.0, 19.0, c.hour), c.height)
            << c.hour;
    }
}

TEST(HourMixingHeight, SpecialDays) {
    struct Case {
        const char* what;
        double morning, afternoon, next, sunrise, sunset;
        int hour;
        double height;
    };
    const std::vector<Case> cases{
        // A cool day: the afternoon value below the morning's is held at the morning's.
        {"afternoon below morning", 600.0, 400.0, 300.0, 6.0, 18.0, 10, 600.0},
        {"afternoon below morning", 600.0, 400.0, 300.0, 6.0, 18.0, 16, 600.0},
        {"afternoon below morning", 600.0, 400.0, 300.0, 6.0, 18.0, 21, 450.0},
        // The sun never sets (sunrise 0, sunset 25): rising from midnight, held to midnight.
        {"polar day", 100.0, 1500.0, 200.0, 0.0, 25.0, 1, 200.0},
        {"polar day", 100.0, 1500.0, 200.0, 0.0, 25.0, 7, 800.0},
        {"polar day", 100.0, 1500.0, 200.0, 0.0, 25.0, 24, 1500.0},
        // The sun does not rise (sunrise and sunset at noon): the morning value all day.
        {"polar night", 100.0, 1500.0, 200.0, 12.0, 12.0, 13, 100.0},
        {"polar night", 100.0, 1500.0, 200.0, 12.0, 12.0, 24, 100.0},
        {"sun not up at 14:00", 100.0, 1500.0, 200.0, 12.5, 13.9, 13, 100.0},
        {"sunrise after 14:00", 100.0, 1500.0, 200.0, 14.0, 15.0, 15, 100.0},
        // Sunrise between hours: the hour at 7.5 h into the morning.
        {"sunrise at 5.5", 100.0, 950.0, 100.0, 5.5, 18.0, 9, 450.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(
            hour_mixing_height(c.morning, c.afternoon, c.next, c.sunrise, c.sunset, c.hour),
            c.height)
            << c.what << " hour " << c.hour;
    }
}

}  // namespace
}  // namespace obs2met
