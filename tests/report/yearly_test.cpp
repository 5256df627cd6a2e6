// Reading yearly files: the fields, the wind sectors and speed classes, the counts of a
// hand-made day and of years with days left out, and the records that do not parse.
#include "report/yearly.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "report/fields.hpp"
#include "report/text.hpp"

namespace obs2met::report {
namespace {

using testing::rec;

YearlyReading read(const std::string& text) {
    std::istringstream in(text);
    return read_yearly(in);
}

TEST(Fields, RealsAreReadExactlyByTheirDecimals) {
    struct Case {
        const char* field;
        int decimals;
        std::optional<long long> want;
    };
    const Case cases[] = {
        {"  -3.0000", 4, -30000}, {" 191.2500", 4, 1912500}, {"   0.5000", 4, 5000},
        {"   0.0000", 4, 0},      {" 304.1", 1, 3041},       {"  -0.0", 1, 0},
        {"   1.500", 4, {}},      {"    .5000", 4, {}},      {"*********", 4, {}},
        {" 1 0.0000", 4, {}},     {"  3.6000 ", 4, {}},      {"         ", 4, {}},
        {"  3,6000", 4, {}},      {"  +3.6000", 4, {}},      {"", 4, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_real_field(c.field, c.decimals), c.want) << "'" << c.field << "'";
    }
}

TEST(Fields, IntegersAreRightAligned) {
    struct Case {
        const char* field;
        std::optional<long long> want;
    };
    const Case cases[] = {{" 9", 9},  {"-9", -9}, {"2000", 2000}, {"  ", {}},
                          {"9 ", {}}, {"**", {}}, {" -", {}},     {"1a", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_int_field(c.field), c.want) << c.field;
}

TEST(Wind, DirectionFromTheFlowVectorAndItsSector) {
    // The wind blows from the flow vector + 180, in [0, 360); sector k holds
    // [22.5k - 11.25, 22.5k + 11.25). Values in 1e-4 degrees.
    struct Case {
        long long vector;
        long long from;
        int sector;
    };
    const Case cases[] = {
        {1912500, 112500, 1},    // from 11.25: the lower edge of NNE belongs to NNE
        {1912499, 112499, 0},    // just below it: N
        {1687500, 3487500, 0},   // from 348.75: the lower edge of N
        {1687499, 3487499, 15},  // just below it: NNW
        {-30000, 1770000, 8},    // flow -3 (written unchanged by obs2met): from 177, S
        {3650000, 1850000, 8},   // flow 365: from 185, S
        {1800000, 0, 0},         // flow 180: from 0, N
        {3600000, 1800000, 8},   // flow 360: from 180, S
        {0, 1800000, 8},         // flow 0: from 180, S
        {-1800000, 0, 0},        // flow -180: from 0
        {2812500, 1012500, 5},   // from 101.25: lower edge of ESE
        {2812499, 1012499, 4},   // E
        {900000, 2700000, 12},   // flow 90: from 270, W
    };
    for (const Case& c : cases) {
        EXPECT_EQ(direction_from(c.vector), c.from) << c.vector;
        EXPECT_EQ(sector_of(c.from), c.sector) << c.from;
    }
}

TEST(Wind, SpeedClassesIncludeTheirLowerEdge) {
    // Classes 0.5-2.1, 2.1-3.6, 3.6-5.7, 5.7-8.8, 8.8-11.1, 11.1 and above (1e-4 m/s).
    const std::pair<long long, int> cases[] = {
        {0, -1},    {1, -1},    {4999, -1},  {5000, 0},   {20999, 0},
        {21000, 1}, {35999, 1}, {36000, 2},  {56999, 2},  {57000, 3},
        {87999, 3}, {88000, 4}, {110999, 4}, {111000, 5}, {9990000, 5},
    };
    for (const auto& [speed, want] : cases) EXPECT_EQ(speed_class_of(speed), want) << speed;
}

TEST(YearlyFile, CountsAHandMadeDay) {
    const YearlyReading reading = read(testing::july_fourth_2003());
    ASSERT_EQ(reading.error, "");
    const YearStats& stats = reading.stats;
    EXPECT_EQ(stats.year, 2003);
    EXPECT_EQ(stats.hours_written, 24);

    // Classes A..G, 9, -9 (see the fixture): 4, 1, 2, 3, 2, 2, 4, 3, 3.
    const std::array<int, kClassSlots> classes{4, 1, 2, 3, 2, 2, 4, 3, 3};
    EXPECT_EQ(stats.class_hours, classes);
    EXPECT_EQ(stats.calm_hours, 2);   // h7, h8
    EXPECT_EQ(stats.light_hours, 1);  // h9
    EXPECT_EQ(stats.missing_wind_hours, 0);

    std::array<std::array<int, kSpeedClasses>, kSectors> rose{};
    rose[1][0] = 1;    // h1 NNE
    rose[0][1] = 1;    // h2 N
    rose[0][2] = 1;    // h3 N
    rose[15][3] = 1;   // h4 NNW
    rose[8][4] = 1;    // h5 S
    rose[8][5] = 1;    // h6 S
    rose[12][0] = 1;   // h10 W
    rose[12][2] = 14;  // h11..h24 W
    EXPECT_EQ(stats.rose, rose);

    // Celsius tenths: 0, -96, 311, 170 and 20 x 70: sum 1785, mean 74.375 -> 7.4.
    EXPECT_EQ(stats.temp_min, -96);
    EXPECT_EQ(stats.temp_max, 311);
    EXPECT_EQ(stats.temp_sum, 1785);
    EXPECT_EQ(tenths_text(rounded_mean(stats.temp_sum, stats.hours_written)), "7.4");

    // Every other day of 2003 is left out: 365 - 1.
    EXPECT_EQ(stats.days_left_out.size(), 364u);
    EXPECT_EQ(date_ranges_text(stats.days_left_out),
              "2003-01-01 to 2003-07-03, 2003-07-05 to 2003-12-31");
    EXPECT_TRUE(stats.partial_days.empty());
}

TEST(YearlyFile, YearsWithDaysLeftOut) {
    struct Case {
        int year;
        std::string yy;
        std::vector<std::string> left_out;
        int hours_written;  // 24 x (days in the year - days left out)
        std::string days;
        std::string complete;  // hours written / hours in the year
    };
    const Case cases[] = {
        // 8760 - 4 x 24 = 8664; 8664 / 8760 = 98.904 %
        {1999,
         "99",
         {"0101", "0303", "0304", "1231"},
         8664,
         "1999-01-01, 1999-03-03 to 1999-03-04, 1999-12-31",
         "98.9"},
        // a leap year without its 29 February: 8760 of 8784 = 99.727 %
        {2000, "00", {"0229"}, 8760, "2000-02-29", "99.7"},
        // nothing left out: 8760 of 8760
        {2002, "02", {}, 8760, "none", "100.0"},
    };
    for (const Case& c : cases) {
        const YearlyReading reading = read(testing::whole_year(c.year, c.yy, c.left_out));
        ASSERT_EQ(reading.error, "") << c.year;
        EXPECT_EQ(reading.stats.year, c.year);
        EXPECT_EQ(reading.stats.hours_written, c.hours_written) << c.year;
        EXPECT_EQ(date_ranges_text(reading.stats.days_left_out), c.days) << c.year;
        EXPECT_EQ(percent_text(reading.stats.hours_written, hours_in_year(c.year)), c.complete);
        EXPECT_EQ(reading.stats.class_hours[3], c.hours_written) << "all class D";
        EXPECT_EQ(reading.stats.rose[12][2], c.hours_written) << "all W, 3.6-5.7 m/s";
    }
}

TEST(YearlyFile, YearOfTheCentury) {
    const std::pair<int, int> cases[] = {{99, 1999}, {0, 2000}, {3, 2003}, {98, 2098}};
    for (const auto& [yy, year] : cases) EXPECT_EQ(year_from_century(yy), year) << yy;
    EXPECT_EQ(hours_in_year(1900), 8760);  // Gregorian: no leap year
    EXPECT_EQ(hours_in_year(2000), 8784);
}

TEST(YearlyFile, PartialDaysAndCarriageReturns) {
    // Hours 1..12 of 1 January only, the second line ending in CR LF.
    std::string text;
    for (int hour = 1; hour <= 12; ++hour) {
        text += rec("990101" + testing::two(hour), "90.0000", "4.0000", "288.0", "4");
        if (hour == 2) {
            text.back() = '\r';
            text += '\n';
        }
    }
    const YearlyReading reading = read(text);
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(reading.stats.hours_written, 12);
    EXPECT_EQ(date_ranges_text(reading.stats.partial_days), "1999-01-01");
    EXPECT_EQ(reading.stats.days_left_out.size(), 364u);  // 1 January is not left out
}

TEST(YearlyFile, MissingFlowVectorOfAWindyHourStaysOutOfTheRose) {
    // A calm hour after a day without direction takes the flow vector 999 (a calm: in
    // the centre); a windy hour with 999 cannot be placed in a sector.
    const std::string text = rec("99010101", "999.0000", "0.0000", "288.0", "4") +
                             rec("99010102", "999.0000", "3.0000", "288.0", "4");
    const YearlyReading reading = read(text);
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(reading.stats.calm_hours, 1);
    EXPECT_EQ(reading.stats.missing_wind_hours, 1);
    int drawn = 0;
    for (const auto& sector : reading.stats.rose)
        for (const int hours : sector) drawn += hours;
    EXPECT_EQ(drawn, 0);
}

TEST(YearlyFile, MalformedRecordsNameTheLine) {
    const std::string good = rec("99010101", "90.0000", "4.0000", "288.0", "4");
    const std::string next = rec("99010102", "90.0000", "4.0000", "288.0", "4");
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {good + next.substr(0, 47) + "\n", "line 2: 47 columns, not the 48 of a yearly record"},
        {good + "\n", "line 2: 0 columns, not the 48 of a yearly record"},
        {"**" + good.substr(2), "line 1: columns 1-2 (year) hold '**', not two digits"},
        {good.substr(0, 6) + " 1" + good.substr(8),
         "line 1: columns 7-8 (hour) hold ' 1', not two digits"},
        {rec("99010101", "90.0000", "3.6x00", "288.0", "4"),
         "line 1: columns 18-26 (wind speed) hold '   3.6x00', not a number with 4 decimals"},
        {rec("99010101", "90.000", "4.0000", "288.0", "4"),
         "line 1: columns 9-17 (flow vector) hold '   90.000', not a number with 4 decimals"},
        {rec("99010101", "90.0000", "4.0000", "288.00", "4"),
         "line 1: columns 27-32 (temperature) hold '288.00', not a number with 1 decimal"},
        {rec("99010101", "90.0000", "-1.0000", "288.0", "4"),
         "line 1: columns 18-26 (wind speed) hold '  -1.0000', not a speed of 0 or more"},
        {rec("99010101", "90.0000", "4.0000", "288.0", "8"),
         "line 1: columns 33-34 (stability class) hold ' 8', not a class 1..7, 9 or -9"},
        {good.substr(0, 40) + "1" + good.substr(41),
         "line 1: columns 35-41 (rural mixing height) hold '  300.1', not '  300.0'"},
        {rec("99130101", "90.0000", "4.0000", "288.0", "4"),
         "line 1: day 1999-13-01 hour 1 is not an hour of the calendar"},
        {good + rec("99022901", "90.0000", "4.0000", "288.0", "4"),
         "line 2: day 1999-02-29 hour 1 is not an hour of the calendar"},
        {rec("99010100", "90.0000", "4.0000", "288.0", "4"),
         "line 1: day 1999-01-01 hour 0 is not an hour of the calendar"},
        {good + next + rec("00010103", "90.0000", "4.0000", "288.0", "4"),
         "line 3: the year 2000 differs from the year 1999 of line 1"},
        {good + next + good, "line 3: day 1999-01-01 hour 1 is already on line 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).error, c.error) << c.text;
}

}  // namespace
}  // namespace obs2met::report
