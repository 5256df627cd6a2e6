// Reading the substitution log: substitutions by quantity and method, each fill, the
// incomplete days, grouped by year; the settings line; and the lines that are neither.
#include "report/log.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "readings.hpp"
#include "report/number_text.hpp"

namespace obs2met::report {
namespace {

using testing::kLogHeading;

// The whole log is handed over as one string, so a case controls every byte, line ends included.
// The stream is gone once this returns, so whatever the tests look at afterwards has to stand in
// the returned LogRead by itself. A refused log shows as text in error, and an accepted one leaves
// error empty.
testing::LogRead read(const std::string& text) {
    std::istringstream in(text);
    return testing::log_read(in);
}

TEST(Log, CountsSubstitutionsAndIncompleteDaysByYear) {
    // The layouts of the obs2met log, one line of each kind; the second HEIGHT line has
    // lost its trailing blank on the way, which the count does not mind.
    const std::string text = kLogHeading +
                             " WS     replaced at 2000   3 10  4    7.00 HOUR \n"
                             " COVER  replaced at 2000   3 10  4    0.45 DAY  \n"
                             " HEIGHT replaced at 2001  12 31 24   15 HOUR \n"
                             " HEIGHT replaced at 2001  12 31 23   15 HOUR\n"
                             " WD     replaced at 1999  10 30 10   220 HOUR \n"
                             " WD     replaced at 2000   1  1  1   220 DAY  \n"
                             " *** Missing data for : 2001  3  3\n"
                             " *** Missing data for : 2000  2 29\n"
                             " *** Missing data for : 2000  3  1\n";
    const testing::LogRead reading = read(text);
    // The checks on error and on the number of years stop the test when they fail, because the
    // lines below index years and would otherwise reach past its end.
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.years.size(), 3u);
    // The heading used here brings no settings line, and its absence is no error: settings just
    // stays empty.
    EXPECT_FALSE(reading.settings);

    // Years in the order of their first line: 2000, 2001, 1999.
    const LogYear& y2000 = reading.years[0];
    EXPECT_EQ(y2000.year, 2000);
    // Rows are quantities in the order WS, COVER, HEIGHT, WD and columns are the methods HOUR,
    // DAY. The log has two WD lines, but the HOUR one belongs to 1999, so row 3 for 2000 holds
    // only the DAY one.
    const std::array<std::array<int, kMethodCount>, kQuantityCount> subs2000{
        {{1, 0}, {0, 1}, {0, 0}, {0, 1}}};  // WS HOUR, COVER DAY, WD DAY
    EXPECT_EQ(y2000.substitutions, subs2000);
    EXPECT_EQ(substitution_total(y2000), 3);
    // The two days are logged on separate lines and come out as one range, because 2000 is a leap
    // year and 29 February is directly followed by 1 March. Joining them needs calendar
    // arithmetic, not a comparison of day numbers.
    EXPECT_EQ(date_ranges_text(y2000.incomplete_days), "2000-02-29 to 2000-03-01");
    // Each fill with its hour, quantity (WS 0, COVER 1, HEIGHT 2, WD 3), method (HOUR 0,
    // DAY 1) and value scaled by its decimals.
    ASSERT_EQ(y2000.fills.size(), 3u);
    // Flattening a fill into a vector lets a single comparison cover all its fields, and a failure
    // then prints the whole fill. The element type is long long so that the scaled value fits
    // beside the smaller fields.
    const auto fill = [](const Fill& f) {
        return std::vector<long long>{f.month, f.day, f.hour, f.quantity, f.method, f.value};
    };
    // WS and COVER carry two decimals, so 7.00 is held as 700 and 0.45 as 45. WD has none, so 220
    // stays 220. Keeping integers makes these comparisons exact.
    EXPECT_EQ(fill(y2000.fills[0]), (std::vector<long long>{3, 10, 4, 0, 0, 700}));
    EXPECT_EQ(fill(y2000.fills[1]), (std::vector<long long>{3, 10, 4, 1, 1, 45}));
    // This line stands after those of 2001 and 1999 in the text, yet it joins the entry already
    // made for 2000. A year that turns up again must not open a second entry.
    EXPECT_EQ(fill(y2000.fills[2]), (std::vector<long long>{1, 1, 1, 3, 1, 220}));

    const LogYear& y2001 = reading.years[1];
    EXPECT_EQ(y2001.year, 2001);
    EXPECT_EQ(y2001.substitutions[2][0], 2);  // HEIGHT HOUR twice
    EXPECT_EQ(substitution_total(y2001), 2);
    // The second HEIGHT line is the one that lost its trailing blank. Checking its fields shows
    // that it is read in full and not merely counted. Its neighbour at hour 24 is accepted too, as
    // hours run from 1 to 24.
    EXPECT_EQ(fill(y2001.fills[1]), (std::vector<long long>{12, 31, 23, 2, 0, 15}));
    EXPECT_EQ(date_ranges_text(y2001.incomplete_days), "2001-03-03");

    const LogYear& y1999 = reading.years[2];
    EXPECT_EQ(y1999.year, 1999);
    EXPECT_EQ(y1999.substitutions[3][0], 1);  // WD HOUR
    // A substitution line alone is enough to create a year; the list of incomplete days may stay
    // empty.
    EXPECT_TRUE(y1999.incomplete_days.empty());
}

// The values run from one digit to the full width of the field, so a reader that cut at the wrong
// column would lose a digit or pick up a neighbouring character. A value of 0.00 still counts as a
// fill, with value 0.
TEST(Log, ValuesOfEveryWidth) {
    // Each quantity's value fills its own field after one blank: WS and COVER F7.2,
    // HEIGHT I4 (a one-, three- or four-digit ceiling), WD I5.
    struct Case {
        std::string line;
        int quantity;
        long long value;
    };
    const Case cases[] = {
        {" WS     replaced at 2000   3 10  4   12.25 HOUR \n", 0, 1225},
        {" WS     replaced at 2000   3 10  4    0.00 HOUR \n", 0, 0},
        {" COVER  replaced at 2000   3 10  4    1.00 DAY  \n", 1, 100},
        {" HEIGHT replaced at 2000   3 10  4    5 HOUR \n", 2, 5},
        {" HEIGHT replaced at 2000   3 10  4  150 HOUR \n", 2, 150},
        {" HEIGHT replaced at 2000   3 10  4 1500 DAY  \n", 2, 1500},
        {" WD     replaced at 2000   3 10  4   360 HOUR \n", 3, 360},
        {" WD     replaced at 2000   3 10  4     5 HOUR \n", 3, 5},
    };
    for (const Case& c : cases) {
        // Each case is a log of its own, so the fill at index 0 can only come from the line under
        // test.
        const testing::LogRead reading = read(kLogHeading + c.line);
        ASSERT_EQ(reading.error, "") << c.line;
        ASSERT_EQ(reading.years.size(), 1u);
        ASSERT_EQ(reading.years[0].fills.size(), 1u);
        EXPECT_EQ(reading.years[0].fills[0].quantity, c.quantity) << c.line;
        EXPECT_EQ(reading.years[0].fills[0].value, c.value) << c.line;
    }
}

TEST(Log, TheSettingsLineInTheSecondLine) {
    const std::string line =
        " Settings: latitude=51.48N longitude=0.45W utc-offset=+0 mixing-heights=500,250.5 "
        "check-year=2001 yearly-names=met%Y.dat\n";
    const testing::LogRead reading = read(" Missing Data Substitutions by EPA methods,\n" + line +
                                          "\n" + " *** Missing data for : 2001  3  3\n");
    ASSERT_EQ(reading.error, "");
    ASSERT_TRUE(reading.settings);
    const RecordedSettings& s = *reading.settings;
    // The expected value is a float literal on purpose: 51.48 has no exact binary form, so the
    // float and the double nearest to it differ, and an exact comparison with the double would
    // fail.
    EXPECT_EQ(s.xlat, 51.48f);
    // West is the positive direction for longitude, so 0.45W gives +0.45. For latitude north is
    // positive, which is why 10S further down gives -10.
    EXPECT_EQ(s.xlon, 0.45f);  // degrees west
    EXPECT_EQ(s.utc_offset_minutes, 0);
    EXPECT_EQ(s.mixing_heights, (MixingHeights{500.0f, 250.5f}));
    EXPECT_EQ(s.check_year, 2001);
    ASSERT_TRUE(s.yearly_names);
    EXPECT_EQ(s.yearly_names->pattern(), "met%Y.dat");
    EXPECT_TRUE(s.unknown.empty());
    // The only line after the settings is a missing-data line, so such a line creates its year
    // just as a substitution does.
    ASSERT_EQ(reading.years.size(), 1u);

    // A key the report does not know is kept for the caption; without yearly-names the
    // run used the fixed names.
    // The observation file that obs2met was given is the last item.
    const testing::LogRead other = read(
        " Missing Data Substitutions by EPA methods,\n Settings: latitude=10S sensor=cup "
        "input=obs.txt\n");
    // This log ends right after its settings line, without the blank third line or any entry, and
    // is still accepted.
    ASSERT_EQ(other.error, "");
    EXPECT_EQ(other.settings->xlat, -10.0f);
    EXPECT_FALSE(other.settings->yearly_names);
    EXPECT_EQ(other.settings->input, "obs.txt");
    // Only sensor lands here. The keys latitude and input are recognised and go to their own
    // members, so they must not show up a second time among the unknown ones.
    EXPECT_EQ(other.settings->unknown,
              (std::vector<std::pair<std::string, std::string>>{{"sensor", "cup"}}));
}

// A log with its heading and nothing else is valid and describes a run with nothing to report. A
// text without even the heading is an error, as the table of malformed lines shows.
TEST(Log, HeadingOnlyHasNoYear) {
    const testing::LogRead reading = read(kLogHeading);
    EXPECT_EQ(reading.error, "");
    EXPECT_TRUE(reading.years.empty());
    EXPECT_FALSE(reading.settings);
}

TEST(Log, TheDailyMixingHeightsAreNeitherFillsNorDaysLeftOut) {
    // A run with soundings: a line per day between the year's fills and its days left out.
    const std::string text =
        kLogHeading +
        " WS     replaced at 2015   6  3  4    7.00 HOUR \n"
        " Mixing heights for : 2015  6  3   own 2015060300   19.0   29.6    50   141  2592\n"
        " Mixing heights for : 2015  4 13  fill 2015041200   14.2   17.0    50  1277   272\n"
        " Mixing heights for : 2015 12 31 const             999.0  999.0   300   300     0\n"
        " *** Missing data for : 2015 12 31\n";
    const testing::LogRead reading = read(text);
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.years.size(), 1u);
    const LogYear& year = reading.years[0];
    // The three mixing-height lines must leave this total at 1, the single WS line, even though
    // one of them has the source fill.
    EXPECT_EQ(substitution_total(year), 1);
    EXPECT_EQ(year.fills.size(), 1u);
    EXPECT_EQ(date_ranges_text(year.incomplete_days), "2015-12-31");
    ASSERT_EQ(year.mixing_days.size(), 3u);
    // The source is cast to int so that it can sit in the same vector as the numbers: own is 0,
    // fill is 1 and const is 2. The vector ends with the last three columns of the line, in their
    // order there.
    const auto day = [](const MixingDayLine& d) {
        return std::vector<int>{d.date.month,    d.date.day,      static_cast<int>(d.source),
                                d.rural_morning, d.urban_morning, d.afternoon};
    };
    EXPECT_EQ(day(year.mixing_days[0]), (std::vector<int>{6, 3, 0, 50, 141, 2592}));
    // April follows June in the log and keeps that place here, so the days stand in the order of
    // their lines, not of the calendar.
    EXPECT_EQ(day(year.mixing_days[1]), (std::vector<int>{4, 13, 1, 50, 1277, 272}));
    // A const line has blanks where the others name a sounding, and it is accepted that way.
    EXPECT_EQ(day(year.mixing_days[2]), (std::vector<int>{12, 31, 2, 300, 300, 0}));
}

TEST(Log, ADailyConstantHeightFillsItsWholeField) {
    // --mixing-heights 99999.9,99999.5 rounds to 100000 m: six digits in a field of six,
    // with no blank before them.
    const testing::LogRead reading =
        read(kLogHeading +
             " Mixing heights for : 2015 12 31 const             999.0  999.0100000100000     0\n");
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.years.size(), 1u);
    ASSERT_EQ(reading.years[0].mixing_days.size(), 1u);
    const MixingDayLine& day = reading.years[0].mixing_days[0];
    // The text runs on as 999.0100000100000, so splitting at blanks would give one unusable word.
    // Only cutting by column position yields 999.0, 100000 and 100000.
    EXPECT_EQ(day.rural_morning, 100000);
    EXPECT_EQ(day.urban_morning, 100000);
    EXPECT_EQ(day.afternoon, 0);
}

TEST(Log, MalformedDailyMixingLines) {
    // This line is exactly 81 characters long without its line end. The first two cases are one
    // character short and one too long, and both are refused: unlike a substitution line, this
    // kind may not gain or lose a trailing blank.
    const std::string good =
        " Mixing heights for : 2015  6  3   own 2015060300   19.0   29.6    50   141  2592";
    // The message carries the date, so it can be shared only by cases dated 2015-06-03 whose date
    // columns are intact. A new case for another day needs its own text.
    const std::string why =
        "line 4: mixing-height line for 2015-06-03 without its source (own, fill, const), "
        "sounding, temperatures and three heights in their columns";
    struct Case {
        std::string line;
        std::string error;
    };
    // The cases follow the order of the checks: length and date columns, then the calendar, then
    // the remaining columns. Among the last group, a const line that names a sounding is refused
    // although each of its columns is readable by itself.
    const Case cases[] = {
        {good.substr(0, 80),
         "line 4: mixing-height line without year, month and day in "
         "columns 23-32, or not 81 characters long"},
        {good + " ",
         "line 4: mixing-height line without year, month and day in columns 23-32, "
         "or not 81 characters long"},
        {" Mixing heights for : 2015  2 30   own 2015023000   19.0   29.6    50   141  2592",
         "line 4: mixing-height line for 2015-02-30, not a day of the calendar"},
        {" Mixing heights for : 2015  6  3  mine 2015060300   19.0   29.6    50   141  2592", why},
        {" Mixing heights for : 2015  6  3   own 20150603x0   19.0   29.6    50   141  2592", why},
        {" Mixing heights for : 2015  6  3 const 2015060300  999.0  999.0   300   300     0", why},
        {" Mixing heights for : 2015  6  3   own 2015060300   19.x   29.6    50   141  2592", why},
        {" Mixing heights for : 2015  6  3   own 2015060300   19.0   29.6    5x   141  2592", why},
    };
    // The line end is added here and is not part of the 81 characters.
    for (const Case& c : cases)
        EXPECT_EQ(read(kLogHeading + c.line + "\n").error, c.error) << c.line;
}

TEST(Log, MalformedLinesNameTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string heading = " Missing Data Substitutions by EPA methods,\n";
    // Columns decide what a message quotes. In the HEIGHT line ending in 415000, the hour 4 ends
    // at column 34, the 1 falls on column 35 where the blank belongs, and the four-character field
    // holds 5000. The WS value 7.00 shifted one place left is refused too, as its field then ends
    // in a blank. Dates are tested against the calendar, so 29 February 2001 and hours 0 and 25
    // fail.
    const Case cases[] = {
        {"", "empty, without the heading of a substitution log"},
        {"Missing Data Substitutions\n", "line 1: not the heading of a substitution log"},
        {kLogHeading + "garbage\n", "line 4: neither a substitution line nor a missing-data line"},
        {kLogHeading + " WS     replaced at 2000   3 10  4    7.0x HOUR \n",
         "line 4: WS line with '   7.0x' in place of the new value"},
        {kLogHeading + " WS     replaced at 2000   3 10  4   7.00  HOUR \n",
         "line 4: WS line with '  7.00 ' in place of the new value"},
        {kLogHeading + " HEIGHT replaced at 2000   3 10  415000 HOUR \n",
         "line 4: HEIGHT line with '5000' in place of the new value"},
        {kLogHeading + " WD     replaced at 2000   3 10  4   220 WEEK \n",
         "line 4: WD line without the method HOUR or DAY after its value"},
        {kLogHeading + " WD     replaced at 2000   3 10  4   220HOUR \n",
         "line 4: WD line without the method HOUR or DAY after its value"},
        {kLogHeading + " WD     replaced at 2000   3 10  4   220xHOUR \n",
         "line 4: WD line without the method HOUR or DAY after its value"},
        {kLogHeading + " WD     replaced at 2000   3 10  4   220\n",
         "line 4: WD line without the method HOUR or DAY after its value"},
        {kLogHeading + " WD     replaced at 2000   3 10  4\n",
         "line 4: WD line with '' in place of the new value"},
        {kLogHeading + " WD     replaced at 2000\n",
         "line 4: WD line without year, month, day and hour in columns 21-34"},
        {kLogHeading + " WS     replaced at 2000  3 10  4    7.00 HOUR \n",
         "line 4: WS line without year, month, day and hour in columns 21-34"},
        {kLogHeading + " WS     replaced at 20001  3 10  4   7.00 HOUR \n",
         "line 4: WS line without year, month, day and hour in columns 21-34"},
        {kLogHeading + " COVER  replaced at 2001   2 29  4    0.45 DAY  \n",
         "line 4: COVER line for 2001-02-29 hour 4, not an hour of the calendar"},
        {kLogHeading + " HEIGHT replaced at 2001   2 28 25   15 HOUR \n",
         "line 4: HEIGHT line for 2001-02-28 hour 25, not an hour of the calendar"},
        {kLogHeading + " WS     replaced at 2001   2 28  0    7.00 HOUR \n",
         "line 4: WS line for 2001-02-28 hour 0, not an hour of the calendar"},
        {kLogHeading + " *** Missing data for : 2001 13  3\n",
         "line 4: missing-data line for 2001-13-03, not a day of the calendar"},
        {kLogHeading + " *** Missing data for : 2001  3\n",
         "line 4: missing-data line without year, month and day in columns 25-34"},
        {kLogHeading + " *** Missing data for : 2001  3  3 x\n",
         "line 4: missing-data line without year, month and day in columns 25-34"},
        // The settings line belongs to line 2 only, and holds readable settings.
        {kLogHeading + " Settings: latitude=10N\n",
         "line 4: neither a substitution line nor a missing-data line"},
        {heading + " Settings: latitude=95N\n",
         "line 2: setting latitude: '95N' lies beyond 90 degrees"},
        {heading + " Settings: mixing-heights=300\n",
         "line 2: setting mixing-heights: '300' is not two heights RURAL,URBAN in metres "
         "(for example 300,300)"},
        {heading + " Settings: yearly-names=REZ.dat\n",
         "line 2: setting yearly-names: 'REZ.dat' holds neither %y nor %Y"},
        {heading + " Settings:\n", "line 2: a settings line without key=value items"},
        {heading + " Settings: latitude\n", "line 2: a settings line without key=value items"},
        {kLogHeading + std::string(5000, ' ') + "\n",
         "line 4: longer than 4096 characters: not a line of the log"},
    };
    // Whole messages are compared, so any change to their wording, quoted field or line number
    // must be made in this table too. A mismatch does not end the loop, and the offending text is
    // printed with it.
    for (const Case& c : cases) EXPECT_EQ(read(c.text).error, c.error) << c.text;
}

}  // namespace
}  // namespace obs2met::report
