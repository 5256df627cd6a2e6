// The screening of the observations: hand-made observation files, read as obs2met reads
// them, and the rows of obs2met-screening.csv that each must give.
#include "report/screening.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <common/calendar.hpp>

#include "report/observations.hpp"

namespace obs2met::report {
namespace {

// One hour's temperature, speed and direction fields as the file holds them.
struct Values {
    // Kept as text and written out unchanged, so that a case can hold what a number could not:
    // "--" or "-" for a missing value, "VRB" for a variable wind, or "000" as against "0".
    std::string temperature;
    std::string speed;
    std::string direction;
};

// Consecutive hours from (year, month, day, hour), each with its values, as record lines.
std::string hours_from(int year, int month, int day, int hour, const std::vector<Values>& values) {
    std::string text;
    // Counting in serial days leaves the ends of months and years and leap days to
    // civil_from_days. Thirteen values from 2004-02-29 13 fill hours 13 to 24 of that day, and the
    // last one lands on 2004-03-01 01.
    long long days = days_from_civil({year, month, day});
    for (const Values& v : values) {
        const Date date = civil_from_days(days);
        // The fields follow the order of the header line that rows_of puts in front: year, month,
        // day, hour, sky, temperature, speed, direction. No case depends on the sky, so it is the
        // same in each record.
        text += std::to_string(date.year) + " " + std::to_string(date.month) + " " +
                std::to_string(date.day) + " " + std::to_string(hour) + " CLR " + v.temperature +
                " " + v.speed + " " + v.direction + "\n";
        // The hours of a day run from 1 to 24, so hour 24 still carries the date of the day it
        // ends and the next record is hour 1 of the following day. From 1999-12-31 19, the sixth
        // value is hour 24 and the seventh is 2000-01-01 01.
        if (++hour > 24) {
            hour = 1;
            ++days;
        }
    }
    // Each record ends in a newline, so the texts of several calls can be joined with +. That is
    // how the cases make a gap of years, or give one hour twice: hour 2 first with 9, then with 2,
    // where keeping the 9 would show as a temperature step from 1.
    return text;
}

// `n` hours of the same values.
std::vector<Values> same(int n, const Values& values) {
    // `n` must not be negative: the cast would turn it into a huge size.
    return std::vector<Values>(static_cast<std::size_t>(n), values);
}

// The left side is taken by value and extended, so a chain of + lists the hours in the order they
// are written. 11 hours, 1 hour and 12 hours from hour 1 put the last group at hours 13 to 24,
// which is what the expected rows count on.
std::vector<Values> operator+(std::vector<Values> a, const std::vector<Values>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Speeds that change too much for a speed stretch, at a direction that changes too.
std::vector<Values> speeds(const std::vector<std::string>& list, const std::string& temperature,
                           const std::string& direction) {
    // One hour for each speed, with the same temperature and direction throughout. Speed changes
    // must therefore come from the list itself, and a long list with a real direction can make a
    // direction stretch.
    std::vector<Values> values;
    for (const std::string& speed : list) values.push_back({temperature, speed, direction});
    return values;
}

// The rows (without the header) that a file gives.
std::string rows_of(const std::string& records, const ScreeningOptions& options = {}) {
    std::istringstream in("year month day hour sky temp ws wd\n" + records);
    ObservationFile file;
    // Set by hand, because the records come from a string and no file is looked up.
    file.found = true;
    read_observations(in, file);
    std::ostringstream csv;
    write_screening(csv, screen(file, options));
    const std::string text = csv.str();
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns a string. If the text had no newline, npos + 1 would wrap to 0: the
    // check would then fail on an empty header, and the whole text would be returned as rows.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "check,first,last,hours,low,high,detail\n");
    return text.substr(text.find('\n') + 1);
}

// A wind that varies from hour to hour in speed and direction, and no temperature: only
// what a case sets is flagged.
const Values kQuiet{"--", "-", "-"};

std::vector<Values> varied(int n, const std::string& temperature = "--") {
    std::vector<Values> values;
    // Neighbouring hours differ by 2.0 in speed and 90 degrees in direction, far more than a
    // stretch allows, so even 48 of them give no row.
    for (int i = 0; i < n; ++i)
        values.push_back({temperature, i % 2 ? "2.0" : "4.0", i % 2 ? "090" : "180"});
    return values;
}

// The wind is missing in every hour, so the rows of such a case can come from the temperature
// checks alone.
std::vector<Values> temperatures(const std::vector<std::string>& list) {
    std::vector<Values> values;
    for (const std::string& t : list) values.push_back({t, "-", "-"});
    return values;
}

// The rows are compared as one string, so a missing row, an extra row or a different order fails
// the case. An empty string means that nothing may be flagged.
TEST(Screening, EachCheckAndItsEdges) {
    ScreeningOptions strict;
    strict.strict = true;
    ScreeningOptions limits;
    // Wider than the default below and narrower above: -61 and -66 would be flagged by default but
    // pass here, while 40.5 would pass by default but is flagged here. 40 itself lies on the limit
    // and passes.
    limits.low_limit = -70.0f;
    limits.high_limit = 40.0f;
    struct Case {
        const char* name;
        std::string records;
        ScreeningOptions options;
        std::string rows;
    };
    // A stretch is made of windows that each keep within the tolerance, not of one tolerance for
    // the whole. Twelve hours at 3.0 followed by twelve at 4.0 give one row of 24 hours with low 3
    // and high 4, although these differ by 1.0. A 3.6 after twelve hours of 3.0 and 3.5 stays out,
    // because the window ending there still holds a 3.0.
    const Case cases[] = {
        {"nothing to flag", hours_from(2001, 3, 1, 1, varied(48)), {}, ""},
        {"ranges at their edges are not flagged",
         hours_from(2001, 3, 1, 1,
                    {{"50", "25", "360"},
                     kQuiet,
                     {"-60", "0", "000"},
                     kQuiet,
                     {"--", "25.1", "361"},
                     {"-60.1", "3", "VRB"},
                     kQuiet,
                     {"50.1", "3", "999"}}),
         {},
         "speed-range,2001-03-01 05,2001-03-01 05,1,25.1,25.1,\n"
         "direction-range,2001-03-01 05,2001-03-01 05,1,361,361,\n"
         "temperature-range,2001-03-01 06,2001-03-01 06,1,-60.1,-60.1,\n"
         "temperature-range,2001-03-01 08,2001-03-01 08,1,50.1,50.1,\n"},
        {"temperature limits given",
         hours_from(2001, 3, 1, 1,
                    temperatures({"-61", "-66", "-70.5", "-66", "-61", "--", "40", "40.5"})),
         limits,
         "temperature-range,2001-03-01 03,2001-03-01 03,1,-70.5,-70.5,\n"
         "temperature-range,2001-03-01 08,2001-03-01 08,1,40.5,40.5,\n"},
        {"a step of exactly 5.0 is not flagged, 5.1 is; a missing hour between is no step",
         hours_from(2001, 3, 1, 1,
                    temperatures({"5.1", "10.1", "5.1", "10.2", "--", "-2", "2.9", "-2.2"})),
         {},
         "temperature-step,2001-03-01 04,2001-03-01 04,1,5.1,10.2,\n"
         "temperature-step,2001-03-01 08,2001-03-01 08,1,2.9,-2.2,\n"},
        {"11 hours of one speed are no stretch, 12 are",
         hours_from(2001, 3, 1, 1,
                    same(11, {"--", "3.0", "-"}) + same(1, kQuiet) + same(12, {"--", "3.0", "-"})),
         {},
         "speed-persistence,2001-03-01 13,2001-03-01 24,12,3,3,\n"},
        {"3.0 and 3.5 lie within 0.5; 3.0 and 3.6 do not",
         hours_from(2001, 3, 1, 1,
                    speeds({"3.0", "3.5", "3.0", "3.5", "3.0", "3.5", "3.0", "3.5", "3.0", "3.5",
                            "3.0", "3.5", "3.6"},
                           "--", "-")),
         {},
         "speed-persistence,2001-03-01 01,2001-03-01 12,12,3,3.5,\n"},
        {"two windows that touch are one stretch",
         hours_from(2001, 3, 1, 1, same(12, {"--", "3.0", "-"}) + same(12, {"--", "4.0", "-"})),
         {},
         "speed-persistence,2001-03-01 01,2001-03-01 24,24,3,4,\n"},
        {"a missing hour ends a stretch",
         hours_from(2001, 3, 1, 1,
                    same(11, {"--", "3.0", "-"}) + same(1, {"--", "-", "-"}) +
                        same(12, {"--", "3.0", "-"})),
         {},
         "speed-persistence,2001-03-01 13,2001-03-01 24,12,3,3,\n"},
        {"a run of calms is a speed stretch, marked calm",
         hours_from(
             2001, 3, 1, 1,
             speeds({"0", "0.4", "0", "0.3", "0", "0", "0", "0", "0.2", "0", "0", "0", "2.0"}, "--",
                    "000")),
         {},
         "speed-persistence,2001-03-01 01,2001-03-01 12,12,0,0.4,calm\n"},
        {"directions across north, 18 hours",
         hours_from(2001, 3, 1, 1,
                    [] {
                        // The directions span 10 degrees across north, so the row gives 355 as low
                        // and 5 as high: the range is read clockwise, and low can be the larger
                        // number. The speeds alternate between 4.0 and 2.0 to keep a speed stretch
                        // out of the result.
                        std::vector<Values> v;
                        const char* d[] = {"355", "000", "005"};
                        for (int i = 0; i < 18; ++i)
                            v.push_back({"--", i % 2 ? "2.0" : "4.0", d[i % 3]});
                        return v;
                    }()),
         {},
         "direction-persistence,2001-03-01 01,2001-03-01 18,18,355,5,\n"},
        {"17 hours of one direction are no stretch; a calm and a variable wind end one",
         hours_from(2001, 3, 1, 1,
                    speeds({"2", "4", "2", "4", "2", "4", "2", "4", "2", "4", "2", "4", "2", "4",
                            "2", "4", "2"},
                           "--", "270") +
                        same(1, {"--", "0.4", "270"}) +
                        speeds({"2", "4", "2", "4", "2", "4", "2", "4", "2", "4", "2", "4", "2",
                                "4", "2", "4", "2", "4"},
                               "--", "270") +
                        same(1, {"--", "3", "VRB"}) +
                        speeds({"2", "4", "2", "4", "2", "4", "2", "4", "2", "4"}, "--", "270")),
         {},
         "direction-persistence,2001-03-01 19,2001-03-02 12,18,270,270,\n"},
        {"12 hours of temperatures within 0.5, across a year end",
         hours_from(1999, 12, 31, 19,
                    temperatures({"2.0", "2.5", "2.1", "2.0", "2.2", "2.4", "2.5", "2.0", "2.3",
                                  "2.1", "2.0", "2.5", "3.1"})),
         {},
         "temperature-persistence,1999-12-31 19,2000-01-01 06,12,2,2.5,\n"},
        {"a year that is not the next one is no continuation",
         hours_from(1999, 12, 31, 19, temperatures({"2", "2", "2", "2", "2", "2"})) +
             hours_from(2001, 1, 1, 1, temperatures({"2", "2", "2", "2", "2", "2"})),
         {},
         ""},
        {"after a gap of years, the hours are dated in their own year",
         hours_from(1999, 12, 31, 19, temperatures({"2", "2", "2", "2", "2", "2"})) +
             hours_from(
                 2004, 2, 29, 13,
                 temperatures({"2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "9"})),
         {},
         "temperature-persistence,2004-02-29 13,2004-02-29 24,12,2,2,\n"
         "temperature-step,2004-03-01 01,2004-03-01 01,1,2,9,\n"},
        {"the 3-hour checks only with the strict set",
         hours_from(2001, 3, 1, 1,
                    speeds({"2.0", "2.05", "2.1", "4"}, "--", "090") +
                        speeds({"3", "5", "3", "5"}, "--", "120") + same(1, {"--", "3", "121"}) +
                        same(1, {"--", "0.3", "120"})),
         {},
         ""},
        {"the 3-hour checks with the strict set",
         hours_from(2001, 3, 1, 1,
                    speeds({"2.0", "2.05", "2.1", "4"}, "--", "090") +
                        speeds({"3", "5", "3", "5"}, "--", "120") + same(1, {"--", "3", "121"}) +
                        same(1, {"--", "0.3", "120"})),
         strict,
         "speed-persistence-3h,2001-03-01 01,2001-03-01 03,3,2,2.1,\n"
         "direction-persistence-3h,2001-03-01 01,2001-03-01 09,9,90,121,\n"},
        {"a direction stretch of the strict set starts after a change of 2 degrees",
         hours_from(2001, 3, 1, 1,
                    speeds({"2.0", "2.05", "2.1"}, "--", "088") +
                        speeds({"4", "3", "5", "3", "5"}, "--", "090") +
                        same(1, {"--", "3", "091"}) + same(1, {"--", "0.3", "090"})),
         strict,
         "speed-persistence-3h,2001-03-01 01,2001-03-01 03,3,2,2.1,\n"
         "direction-persistence-3h,2001-03-01 04,2001-03-01 09,6,90,91,\n"},
        {"the rows by first hour, then by check",
         hours_from(2001, 3, 1, 1, same(12, {"1.0", "3.0", "-"}) + same(1, {"7.0", "30", "-"})),
         {},
         "speed-persistence,2001-03-01 01,2001-03-01 12,12,3,3,\n"
         "temperature-persistence,2001-03-01 01,2001-03-01 12,12,1,1,\n"
         "speed-range,2001-03-01 13,2001-03-01 13,1,30,30,\n"
         "temperature-step,2001-03-01 13,2001-03-01 13,1,1,7,\n"},
        {"the last record of an hour is the one kept",
         hours_from(2001, 3, 1, 1, temperatures({"1", "9"})) +
             hours_from(2001, 3, 1, 2, temperatures({"2"})),
         {},
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rows_of(c.records, c.options), c.rows) << c.name;
}

// The floats are judged as the decimals they stand for. 10.1f - 5.1f comes out as about 5.0000005,
// so a plain subtraction would flag a step of exactly 5.0. Doubles do not settle it either: 0.5 -
// (-1e-30) rounds to 0.5 and would pass as within 5 tenths, though it is just over.
TEST(Screening, DecimalsAreComparedExactly) {
    struct Case {
        // In every case low is not above high.
        float low, high;
        // The limit as a whole number of tenths, 50 for 5.0 and 1 for 0.1, because 0.1 has no
        // exact binary form.
        long long tenths;
        // The limit itself counts as within: 0.0 and 0.5 are within 5 tenths.
        bool within;
    };
    const Case cases[] = {
        {5.1f, 10.1f, 50, true},      {5.1f, 10.2f, 50, false},
        {3.0f, 3.5f, 5, true},        {3.0f, 3.6f, 5, false},
        {2.0f, 2.1f, 1, true},        {0.1f, 0.2f, 1, true},
        {-2.5f, 2.5f, 50, true},      {-2.5f, 2.6f, 50, false},
        {0.0f, 5.00001f, 50, false},  {1e-30f, 0.5f, 5, true},
        {-1e-30f, 0.5f, 5, false},    {0.0f, 0.5f, 5, true},
        {1e30f, 1e30f, 1, true},      {-3.4028235e38f, 3.4028235e38f, 1, false},
        {1e-45f, 2e-45f, 1, true},    {0.49999997f, 1.0f, 5, false},
        {0.50000006f, 1.0f, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(within_tenths(c.low, c.high, c.tenths), c.within)
            << c.low << " " << c.high << " " << c.tenths;
}

// The hour of a row as "%04d-%02d-%02d %02d" writes it, at the edges of the usual dates and
// past them.
TEST(Screening, TheHourOfARow) {
    // Impossible dates are included on purpose, because the widths in the format are minimums and
    // not limits: year 10000 keeps its five digits, month 100 its three, year -1 becomes "-001"
    // with the sign counted in the width, and day -5 stays "-5".
    const SeriesHour hours[] = {
        {1999, 7, 4, 14}, {0, 1, 1, 1},      {9999, 12, 31, 24}, {10000, 1, 1, 1}, {-1, 1, 1, 1},
        {2001, 0, 0, 0},  {2001, 99, 9, 99}, {2001, 100, 1, 1},  {2001, 1, -5, 1}, {123, 4, 5, 6},
    };
    for (const SeriesHour& hour : hours) {
        // Room for the longest result: four ints of up to 11 characters, three separators and the
        // closing null make 48.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d", hour.year, hour.month,
                      hour.day, hour.hour);
        EXPECT_EQ(hour_text(hour), expected) << expected;
    }
}

}  // namespace
}  // namespace obs2met::report
