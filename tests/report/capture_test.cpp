// Data capture: the state of every hour from a hand-made yearly file and log, and the
// capture of each quarter with its 90 % mark.
#include "report/capture.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "readings.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::kLogHeading;
using testing::stats_of;

LogYear log_of(const std::string& lines) {
    std::istringstream in(kLogHeading + lines);
    auto reading = testing::log_read(in);
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.years.size(), 1u);
    return reading.years.empty() ? LogYear{} : reading.years.front();
}

TEST(Capture, TheStateOfEveryHourFromTheFileAndTheLog) {
    // 2001 without 3 March and 10-11 November. The log fills, on 2 January: hour 5 WS;
    // hour 6 COVER and HEIGHT; hour 7 COVER, HEIGHT and WD; hour 8 all four; and on
    // 3 March (left out) hour 1 WS, which stays not written.
    const YearStats stats = stats_of(testing::whole_year(2001, "01", {"0303", "1110", "1111"}));
    const LogYear log = log_of(
        " WS     replaced at 2001   1  2  5    7.00 HOUR \n"
        " COVER  replaced at 2001   1  2  6    0.45 DAY  \n"
        " HEIGHT replaced at 2001   1  2  6   15 DAY  \n"
        " COVER  replaced at 2001   1  2  7    0.45 DAY  \n"
        " HEIGHT replaced at 2001   1  2  7   15 DAY  \n"
        " WD     replaced at 2001   1  2  7   220 HOUR \n"
        " WS     replaced at 2001   1  2  8    7.00 HOUR \n"
        " COVER  replaced at 2001   1  2  8    0.45 DAY  \n"
        " HEIGHT replaced at 2001   1  2  8   15 DAY  \n"
        " WD     replaced at 2001   1  2  8   220 HOUR \n"
        " WS     replaced at 2001   3  3  1    7.00 HOUR \n"
        " *** Missing data for : 2001  3  3\n");
    const CaptureCalendar calendar = capture_calendar(2001, stats, &log);
    ASSERT_EQ(calendar.cells.size(), 365u);
    EXPECT_EQ(calendar.state(2, 4), HourState::observed);
    EXPECT_EQ(calendar.state(2, 5), HourState::filled_one);
    EXPECT_EQ(calendar.state(2, 6), HourState::filled_two);
    EXPECT_EQ(calendar.state(2, 7), HourState::filled_more);
    EXPECT_EQ(calendar.state(2, 8), HourState::filled_more);
    EXPECT_EQ(calendar.state(2, 9), HourState::observed);
    EXPECT_EQ(calendar.state(62, 1), HourState::not_written);  // 3 March, day 62
    EXPECT_EQ(calendar.state(62, 24), HourState::not_written);
    EXPECT_EQ(calendar.state(61, 24), HourState::observed);
    EXPECT_EQ(calendar.state(314, 12), HourState::not_written);  // 10 November
    EXPECT_EQ(calendar.state(365, 24), HourState::observed);
    // Legend counts: 362 days written, 4 hours filled, 3 days left out.
    const std::array<int, kHourStates> hours{362 * 24 - 4, 1, 1, 2, 3 * 24};
    EXPECT_EQ(calendar.hours, hours);
    EXPECT_EQ(calendar.days_left_out, 3);
    EXPECT_EQ(calendar.fills_not_written, 1);

    // Without a log every written hour counts as observed.
    const CaptureCalendar no_log = capture_calendar(2001, stats, nullptr);
    EXPECT_EQ(no_log.hours[static_cast<std::size_t>(HourState::observed)], 362 * 24);
    EXPECT_EQ(no_log.state(2, 8), HourState::observed);

    // The quarters: Q1 has 90 days (2160 hours), 3 March left out; the fills of
    // 2 January are WS at hours 5 and 8, COVER and HEIGHT at 6, 7, 8, WD at 7, 8.
    const auto quarters = quarterly_capture(calendar);
    EXPECT_EQ(quarters[0].hours, 2160);
    EXPECT_EQ(quarters[0].written, 2136);
    EXPECT_EQ(quarters[0].filled, (std::array<int, kQuantityCount>{2, 3, 3, 2}));
    EXPECT_EQ(quarters[1].hours, 2184);
    EXPECT_EQ(quarters[1].written, 2184);
    EXPECT_EQ(quarters[3].hours, 2208);
    EXPECT_EQ(quarters[3].written, 2208 - 48);
    EXPECT_EQ(quarters[3].filled, (std::array<int, kQuantityCount>{}));
    for (const QuarterCapture& quarter : quarters) EXPECT_FALSE(quarter_flagged(quarter, true));
}

TEST(Capture, QuartersOfALeapYear) {
    const YearStats stats = stats_of(testing::whole_year(2000, "00", {}));
    const auto quarters = quarterly_capture(capture_calendar(2000, stats, nullptr));
    const int hours[] = {91 * 24, 91 * 24, 92 * 24, 92 * 24};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(quarters[static_cast<std::size_t>(q)].quarter, q + 1);
        EXPECT_EQ(quarters[static_cast<std::size_t>(q)].hours, hours[q]);
        EXPECT_EQ(quarters[static_cast<std::size_t>(q)].written, hours[q]);
    }
}

TEST(Capture, TheNinetyPercentMark) {
    // Exactly, before rounding: 1965 of 2184 is 89.97 %, shown as 90.0 but under 90.
    struct Case {
        long long part, whole;
        bool under;
    };
    const Case cases[] = {{1965, 2184, true},  {1966, 2184, false}, {9, 10, false},
                          {89, 100, true},     {0, 0, false},       {0, 1, true},
                          {1944, 2160, false}, {1943, 2160, true}};
    for (const Case& c : cases)
        EXPECT_EQ(under_ninety_percent(c.part, c.whole), c.under) << c.part << "/" << c.whole;

    // A quarter is flagged by its hours written, by its temperature, or by any one
    // quantity before filling when the fills are known.
    QuarterCapture quarter{1, 2160, 2160, {}, 0};
    EXPECT_FALSE(quarter_flagged(quarter, true));
    quarter.filled = {0, 0, 217, 0};  // HEIGHT present in 1943 of 2160 hours
    EXPECT_TRUE(quarter_flagged(quarter, true));
    EXPECT_FALSE(quarter_flagged(quarter, false)) << "without a log the fills are not known";
    quarter.filled = {0, 0, 216, 0};
    EXPECT_FALSE(quarter_flagged(quarter, true));
    quarter.no_temperature = 217;  // a temperature in 1943 of 2160 hours
    EXPECT_TRUE(quarter_flagged(quarter, false));
    quarter.no_temperature = 216;
    EXPECT_FALSE(quarter_flagged(quarter, false));
    quarter.written = 1943;
    quarter.filled = {};
    quarter.no_temperature = 0;
    EXPECT_TRUE(quarter_flagged(quarter, false));
}

// The 75 % mark of a quarter or a season, exactly, before rounding: 1638 of 2184 hours is
// 75.0 % and not under; 1637 is 74.95 %; half the hours is under.
TEST(Capture, TheThreeQuartersMark) {
    struct Case {
        long long part, whole;
        bool under;
    };
    const Case cases[] = {{1638, 2184, false}, {1637, 2184, true},  {1092, 2184, true},
                          {1080, 2160, true},  {1620, 2160, false}, {1619, 2160, true},
                          {2184, 2184, false}, {0, 2184, true},     {0, 0, false},
                          {3, 4, false},       {2, 3, true},        {1, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(under_three_quarters(c.part, c.whole), c.under) << c.part << "/" << c.whole;
}

TEST(Capture, TemperatureOfTheQuarters) {
    // 2001 whole at 15.0 C but for 3 hours at the 25.0 C stand-in in January and 2 holding
    // the missing code in May; a 25.1 C in August is a temperature.
    std::string text = testing::whole_year(2001, "01", {});
    const auto set_kelvin = [&](const std::string& date, const std::string& kelvin) {
        const std::size_t at = text.find(date + "  ");
        ASSERT_NE(at, std::string::npos) << date;
        text.replace(at + 26, 6, kelvin);
    };
    for (const char* date : {"01010101", "01011524", "01033112"}) set_kelvin(date, " 298.0");
    for (const char* date : {"01050101", "01050102"}) set_kelvin(date, " 999.0");
    set_kelvin("01081012", " 298.1");
    const YearStats stats = stats_of(text);
    const auto quarters = quarterly_capture(capture_calendar(2001, stats, nullptr));
    const int no_temperature[] = {3, 2, 0, 0};
    for (std::size_t q = 0; q < 4; ++q) {
        EXPECT_EQ(quarters[q].no_temperature, no_temperature[q]) << "Q" << q + 1;
        EXPECT_EQ(quarters[q].temperature_present(), quarters[q].hours - no_temperature[q]);
    }
}

}  // namespace
}  // namespace obs2met::report
