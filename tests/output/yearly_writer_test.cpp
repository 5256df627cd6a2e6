// The yearly meteorological file and the reports of its output pass, on grids whose
// derived values are set by hand.
#include "output/yearly_writer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/fortran_record.hpp"
#include "support/hour_values.hpp"

namespace obs2met {
namespace {

// A year whose every visited day is complete, with a plain hour everywhere.
std::unique_ptr<Grid> plain_year(int year) {
    auto grid = testing::empty_year(year);
    for (int m = 1; m <= 12; ++m) {
        // Every month gets 31 days, so cells such as 30 February are filled too. They must not
        // reach the file: the tests below count 365 days for 1999 and 2001.
        for (int d = 1; d <= 31; ++d) {
            for (int h = 1; h <= 24; ++h) {
                grid->vector(m, d, h) = 91.0f;
                grid->ws(m, d, h) = 3.6f;
                // The file holds this plus 273, so 31.1 is written as 304.1 in the expected
                // records.
                grid->temp(m, d, h) = 31.1f;
                grid->kst(m, d, h) = 2;
                // Cover and height have no column in the yearly record. They show up in the report
                // of an hour without a stability class.
                grid->cover_int(m, d, h) = 3;
                grid->height(m, d, h) = 50;
            }
        }
    }
    return grid;
}

struct Written {
    std::string yearly, log, console;
    int imiss = 0;
};

// The default MixingHeights gives the 300.0 in both last columns. The count starts from zero, so
// w.imiss is the number of days left out by this one call.
Written write(Grid& grid, int year) {
    std::ostringstream yearly, log, console;
    Written w;
    write_year(grid, year, MixingHeights{}, w.imiss, yearly, log, console);
    w.yearly = yearly.str();
    w.log = log.str();
    w.console = console.str();
    return w;
}

// Counts lines from zero. In text that ends with a newline, an index past the last line gives an
// empty string, so a comparison with a record fails.
std::string line_of(const std::string& text, std::size_t n) {
    std::istringstream in(text);
    std::string line;
    for (std::size_t i = 0; i <= n; ++i) std::getline(in, line);
    return line;
}

TEST(YearlyFile, RecordLayoutAndEdgeValues) {
    auto grid = plain_year(1999);
    grid->vector(7, 1, 14) = 91.0f;  // 1 July 1999, hour 14
    grid->vector(7, 1, 15) = -3.0f;  // kept with its sign
    grid->vector(7, 1, 16) = 999.0f;
    grid->ws(7, 1, 16) = 0.0f;     // a calm hour
    grid->temp(7, 1, 16) = 25.0f;  // the default temperature
    grid->kst(7, 1, 16) = 9;
    grid->kst(7, 1, 17) = 7;
    grid->temp(7, 1, 17) = 0.05f;   // 273.0499878 in single precision: 273.0
    grid->temp(7, 1, 18) = -0.04f;  // 272.96: 273.0
    grid->temp(7, 1, 19) = -40.0f;
    grid->ws(7, 1, 19) = 0.00004f;       // 0.0000
    grid->vector(7, 1, 19) = -0.00004f;  // no minus sign on 0.0000
    // With four decimals the number needs 11 characters and the field has 9, so the whole field is
    // filled with asterisks and the columns after it keep their place.
    grid->ws(7, 1, 20) = 123456.0f;      // too wide for F9.4: asterisks

    const auto before = std::make_unique<Grid>(*grid);
    const Written w = write(*grid, 1999);
    // 1 July is day 182 of 1999: records 181 * 24 + hour - 1.
    const std::size_t first = 181 * 24;
    // Hour h of the day is at first + h - 1, so hour 14 is at first + 13.
    EXPECT_EQ(line_of(w.yearly, first + 13), "99070114  91.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, first + 14), "99070115  -3.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, first + 15), "99070116 999.0000   0.0000 298.0 9  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, first + 16), "99070117  91.0000   3.6000 273.0 7  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, first + 17), "99070118  91.0000   3.6000 273.0 2  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, first + 18), "99070119   0.0000   0.0000 233.0 2  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, first + 19), "99070120  91.0000********* 304.1 2  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, 0), "99010101  91.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, 8759), "99123124  91.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(w.log, "");
    EXPECT_EQ(w.console, "");
    EXPECT_EQ(w.imiss, 0);

    // The kelvin are written, single precision; the grid is left as it was, in degrees
    // Celsius.
    EXPECT_EQ(grid->temp(7, 1, 14), 31.1f);
    EXPECT_EQ(grid->temp.cells, before->temp.cells);
    EXPECT_EQ(grid->kst.cells, before->kst.cells);
}

TEST(YearlyFile, IncompleteDaysAreLeftOutAndReported) {
    auto grid = plain_year(2001);
    grid->complete(3, 3) = 0;
    grid->complete(12, 31) = 0;
    grid->temp(3, 3, 1) = 10.0f;
    // Starting above zero shows that write_year adds to the count and does not reset it: 5 and two
    // days left out make 7.
    int imiss = 5;  // the run's count so far
    std::ostringstream yearly, log, console;
    write_year(*grid, 2001, MixingHeights{}, imiss, yearly, log, console);

    EXPECT_EQ(imiss, 7);
    EXPECT_EQ(console.str(), " Missing data for : 2001 3 3\n Missing data for : 2001 12 31\n");
    EXPECT_EQ(log.str(),
              " *** Missing data for : 2001  3  3\n"
              " *** Missing data for : 2001 12 31\n");
    const std::string text = yearly.str();
    // A record is 48 characters and a newline, so any field that changed its width would change
    // this size.
    EXPECT_EQ(text.size(), (365u - 2u) * 24u * 49u);
    EXPECT_EQ(text.find("\n010303"), std::string::npos);  // no record of 3 March
    // January, February and the first two days of March make 31 + 28 + 2 = 61 days, so record 61 *
    // 24 - 1 is hour 24 of 2 March. The next one is already 4 March, with no gap for the day left
    // out.
    EXPECT_EQ(line_of(text, 61 * 24 - 1), "01030224  91.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(line_of(text, 61 * 24), "01030401  91.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(line_of(text, 363 * 24 - 1), "01123024  91.0000   3.6000 304.1 2  300.0  300.0");
    EXPECT_EQ(grid->temp(3, 3, 1), 10.0f);  // not written: still Celsius
}

TEST(YearlyFile, UnclassifiedHoursAreWrittenAndReported) {
    auto grid = plain_year(2000);
    grid->kst(1, 1, 1) = -9;
    // Zero speed, cover and height make the report print its zero forms. The hour of 29 February
    // keeps the plain values, so that its report shows 3.59999990, 3 and 50.
    grid->ws(1, 1, 1) = 0.0f;
    grid->cover_int(1, 1, 1) = 0;
    grid->height(1, 1, 1) = 0;
    grid->kst(2, 29, 24) = -9;
    grid->complete(3, 1) = 0;
    grid->kst(3, 1, 5) = -9;  // in a day left out: no report
    const Written w = write(*grid, 2000);
    // The class has two columns and -9 fills both, so it touches the temperature with no blank
    // between them.
    EXPECT_EQ(line_of(w.yearly, 0), "00010101  91.0000   0.0000 304.1-9  300.0  300.0");
    EXPECT_EQ(line_of(w.yearly, 60 * 24 - 1), "00022924  91.0000   3.6000 304.1-9  300.0  300.0");
    // Both kinds of report share the console in date order. The log gets the day left out but not
    // the unclassified hours, and these do not add to imiss either.
    EXPECT_EQ(w.console,
              " Missing stability: 2000 1 1 1\n 0.00000000E+00\n 0\n 0\n"
              " Missing stability: 2000 2 29 24\n 3.59999990\n 3\n 50\n"
              " Missing data for : 2000 3 1\n");
    EXPECT_EQ(w.log, " *** Missing data for : 2000  3  1\n");
    EXPECT_EQ(w.imiss, 1);
}

TEST(YearlyFile, YearOfTheCentury) {
    struct Case {
        int year;
        const char* prefix;
    };
    // 1900 and 2000 both give 00. The years 1899 and 2100, just outside the two centuries, give
    // asterisks in place of a wrong pair of digits.
    const Case cases[] = {
        {1999, "99"}, {2000, "00"}, {2003, "03"}, {1900, "00"},
        {2099, "99"}, {1899, "**"}, {2100, "**"},
    };
    for (const Case& c : cases) {
        auto grid = plain_year(c.year);
        const Written w = write(*grid, c.year);
        EXPECT_EQ(w.yearly.substr(0, 8), std::string(c.prefix) + "010101") << c.year;
    }
}

TEST(YearlyFile, RecordsReadBackByTheConsumerFormat) {
    auto grid = plain_year(2002);
    grid->vector(5, 5, 5) = -3.0f;
    grid->kst(5, 5, 5) = -9;
    // -49.96 + 273 is 223.04, which one decimal cuts to 223.0, the value expected on reading back.
    grid->temp(5, 5, 6) = -49.96f;
    const Written w = write(*grid, 2002);
    std::istringstream in(w.yearly);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        const auto r = testing::read_met_record(line);
        // Stops the test at the first unreadable record, because r is dereferenced below.
        ASSERT_TRUE(r) << line;
        ++count;
        EXPECT_EQ(r->year, 2);
        EXPECT_EQ(r->rural, 300.0);
        EXPECT_EQ(r->urban, 300.0);
        if (r->month == 5 && r->day == 5 && r->hour == 5) {
            EXPECT_EQ(r->vector, -3.0);
            EXPECT_EQ(r->kst, -9);
        }
        if (r->month == 5 && r->day == 5 && r->hour == 6) {
            EXPECT_NEAR(r->temp, 223.0, 1e-9);
        }
    }
    // 365 * 24 records. Without this count an empty file would pass, since the loop would check
    // nothing.
    EXPECT_EQ(count, 8760);
}

}  // namespace
}  // namespace obs2met
