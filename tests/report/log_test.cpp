// Reading the substitution log: substitutions by variable and method, incomplete days,
// grouped by year; and the lines that are neither.
#include "report/log.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "report/text.hpp"

namespace obs2met::report {
namespace {

LogReading read(const std::string& text) {
    std::istringstream in(text);
    return read_log(in);
}

const std::string kHeading = " Missing Data Substitutions by EPA methods,\n\n\n";

TEST(Log, CountsSubstitutionsAndIncompleteDaysByYear) {
    // The layouts of the obs2met log, one line of each kind; the second HEIGHT line has
    // lost its trailing blank on the way, which the count does not mind.
    const std::string text = kHeading +
                             " WS     replaced at 2000   3 10  4    7.00 HOUR \n"
                             " COVER  replaced at 2000   3 10  4    0.45 DAY  \n"
                             " HEIGHT replaced at 2001  12 31 24   15 HOUR \n"
                             " HEIGHT replaced at 2001  12 31 23   15 HOUR\n"
                             " WD     replaced at 1999  10 30 10   220 HOUR \n"
                             " WD     replaced at 2000   1  1  1   220 DAY  \n"
                             " *** Missing data for : 2001  3  3\n"
                             " *** Missing data for : 2000  2 29\n"
                             " *** Missing data for : 2000  3  1\n";
    const LogReading reading = read(text);
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.years.size(), 3u);

    // Years in the order of their first line: 2000, 2001, 1999.
    const LogYear& y2000 = reading.years[0];
    EXPECT_EQ(y2000.year, 2000);
    const std::array<std::array<int, kMethods>, kVariables> subs2000{
        {{1, 0}, {0, 1}, {0, 0}, {0, 1}}};  // WS HOUR, COVER DAY, WD DAY
    EXPECT_EQ(y2000.substitutions, subs2000);
    EXPECT_EQ(substitution_total(y2000), 3);
    EXPECT_EQ(date_ranges_text(y2000.incomplete_days), "2000-02-29 to 2000-03-01");

    const LogYear& y2001 = reading.years[1];
    EXPECT_EQ(y2001.year, 2001);
    EXPECT_EQ(y2001.substitutions[2][0], 2);  // HEIGHT HOUR twice
    EXPECT_EQ(substitution_total(y2001), 2);
    EXPECT_EQ(date_ranges_text(y2001.incomplete_days), "2001-03-03");

    const LogYear& y1999 = reading.years[2];
    EXPECT_EQ(y1999.year, 1999);
    EXPECT_EQ(y1999.substitutions[3][0], 1);  // WD HOUR
    EXPECT_TRUE(y1999.incomplete_days.empty());
}

TEST(Log, HeadingOnlyHasNoYear) {
    const LogReading reading = read(kHeading);
    EXPECT_EQ(reading.error, "");
    EXPECT_TRUE(reading.years.empty());
}

TEST(Log, MalformedLinesNameTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "empty, without the heading of a substitution log"},
        {"Missing Data Substitutions\n", "line 1: not the heading of a substitution log"},
        {kHeading + "garbage\n", "line 4: neither a substitution line nor a missing-data line"},
        {kHeading + " WS     replaced at 2000   3 10  4    7.0x HOUR \n",
         "line 4: WS line with '   7.0x' in place of the new value"},
        {kHeading + " WD     replaced at 2000   3 10  4   220 WEEK \n",
         "line 4: WD line without the method HOUR or DAY after its value"},
        {kHeading + " WD     replaced at 2000   3 10  4   220\n",
         "line 4: WD line without the method HOUR or DAY after its value"},
        {kHeading + " WD     replaced at 2000   3 10  4\n",
         "line 4: WD line with '' in place of the new value"},
        {kHeading + " WS     replaced at 2000  3 10  4    7.00 HOUR \n",
         "line 4: WS line without year, month, day and hour in columns 21-34"},
        {kHeading + " COVER  replaced at 2001   2 29  4    0.45 DAY  \n",
         "line 4: COVER line for 2001-02-29 hour 4, not an hour of the calendar"},
        {kHeading + " HEIGHT replaced at 2001   2 28 25   15 HOUR \n",
         "line 4: HEIGHT line for 2001-02-28 hour 25, not an hour of the calendar"},
        {kHeading + " *** Missing data for : 2001 13  3\n",
         "line 4: missing-data line for 2001-13-03, not a day of the calendar"},
        {kHeading + " *** Missing data for : 2001  3\n",
         "line 4: missing-data line without year, month and day in columns 25-34"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).error, c.error) << c.text;
}

}  // namespace
}  // namespace obs2met::report
