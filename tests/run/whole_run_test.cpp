// A whole run of the obs2met executable on a small hand-made observation file of three
// years, comparing every file it writes and its console byte for byte.
//
// Every stored hour has the sky OVC005: cover 10 tenths under a ceiling of 5 (below 70),
// so the net radiation index is 0 and the class table gives class 4 at every speed, by day
// and by night; with every classified hour at 4 the one-class change limit never acts.
// Flow vectors: a direction d above 180 gives d - 180, otherwise d + 180, then plus the
// hour's random digit minus 4 (a result above 360 loses 360); the digits are rows 1, 2 and
// 4 to 6 of the digit table in src/meteorology/irand_table.cpp (days 1 and 2 are its fixed
// rows). Temperatures are halves, so kelvin = deg C + 273.0 is exact. Each expected value
// below says where it comes from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::append;
using testing::console_days_left_out;
using testing::joined;
using testing::log_days_left_out;
using testing::observation;
using testing::run_program;
using testing::TempDir;

// A yearly record, laid out as the consumer reads it (4I2,2F9.4,F6.1,I2,2F7.1) with the two
// fixed mixing heights.
std::string met(int yy, int m, int d, int h, double vector, double ws, double kelvin, int kst) {
    char line[64];
    std::snprintf(line, sizeof line, "%02d%02d%02d%02d%9.4f%9.4f%6.1f%2d  300.0  300.0", yy, m, d,
                  h, vector, ws, kelvin, kst);
    return line;
}

// A check-file line: year, month, day, hour, speed, direction, ceiling, cover in tenths,
// deg C, solar elevation, sunrise, sunset, class.
std::string check(int m, int d, int h, double ws, int wd, int height, double temp, double elevation,
                  double sunrise, double sunset) {
    char line[96];
    std::snprintf(line, sizeof line,
                  " 2000 %4d %4d %4d %7.2f %4d %4d %2d %7.2f %7.2f %7.2f %7.2f %2d", m, d, h, ws,
                  wd, height, 10, temp, elevation, sunrise, sunset, 4);
    return line;
}

// The observation file, line by line:
//
// 1999, 1 January, every hour: 12.5 C, 3.5 m/s from 270; hour 1 calm (direction 000) with
//   a missing speed; hour 2 from 090, hour 7 from 180, hour 12 from 181 at -3.5 C; hour 6
//   has a single dash for its temperature (0.0 C, not a missing marker).
// 1999, 31 December, hours 1 to 12 only: the file changes year at noon.
// 2000, 1 January, hours 13 to 24: the first record of 2000 has a direction "2x0" and a sky
//   "OVC00X", each with one character that is not a digit (read as 0: 200 and ceiling 0).
// 2000, 2 January, every hour, 3.5 m/s from 090; hour 5 at 1.0 m/s (calm by its speed),
//   hour 8 with a missing temperature, hour 20 a variable wind (VRB).
// 2001, 4 and 6 January, every hour, 12.5 C, 3.5 m/s from 270; 5 January absent. The last
//   line has no line end.
std::string observation_file() {
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int h = 1; h <= 24; ++h) {
        const char* temp = h == 6 ? "-" : h == 12 ? "-3.5" : "12.5";
        const char* ws = h == 1 ? "-" : "3.5";
        const char* wd = h == 1 ? "000" : h == 2 ? "090" : h == 7 ? "180" : h == 12 ? "181" : "270";
        file += observation(1999, 1, 1, h, "OVC005", temp, ws, wd);
    }
    for (int h = 1; h <= 12; ++h)
        file += observation(1999, 12, 31, h, "OVC005", "12.5", "3.5", "270");
    file += observation(2000, 1, 1, 13, "OVC00X", "12.5", "3.5", "2x0");
    for (int h = 14; h <= 24; ++h)
        file += observation(2000, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    for (int h = 1; h <= 24; ++h) {
        const char* temp = h == 8 ? "--" : "12.5";
        const char* ws = h == 5 ? "1.0" : "3.5";
        const char* wd = h == 20 ? "VRB" : "090";
        file += observation(2000, 1, 2, h, "OVC005", temp, ws, wd);
    }
    for (int d : {4, 6}) {
        for (int h = 1; h <= 24; ++h) {
            const bool last = d == 6 && h == 24;
            file += observation(2001, 1, d, h, "OVC005", "12.5", "3.5", "270", last ? "" : "\r\n");
        }
    }
    return file;
}

TEST(WholeRun, ThreeYearsByHand) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", observation_file());
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");

    // REZ99.dat, 1999, 1 January (day 1, digits 5 2 8 7 7 6 9 7 1 5 8 0 7 3 6 8 5 1 8 1 4 6 4
    // 4). From 270: 90 + digit - 4. Hour 1 is calm: speed 0.0 and the flow vector of the
    // hour before it, 0.0 at the first hour of the year; its speed was missing, so it has no
    // class (-9), yet its day is complete. Hour 2 from 090: 270 + 2 - 4 = 268. Hour 7 from 180:
    // 360 + 9 - 4 = 365, less 360 = 5. Hour 12 from 181: 1 + 0 - 4 = -3, kept with its sign,
    // 269.5 K. Hour 6: 0.0 C = 273.0 K. Hour 2 is the run's first classified hour and keeps
    // its table class 4.
    const std::vector<double> vectors99{0,  268, 94, 93, 93, 92, 5,  93, 87, 91, 94, -3,
                                        93, 89,  92, 94, 91, 87, 94, 87, 90, 92, 90, 90};
    std::vector<std::string> rez99;
    for (int h = 1; h <= 24; ++h) {
        const double kelvin = h == 6 ? 273.0 : h == 12 ? 269.5 : 285.5;
        rez99.push_back(met(99, 1, 1, h, vectors99[static_cast<std::size_t>(h - 1)],
                            h == 1 ? 0.0 : 3.5, kelvin, h == 1 ? -9 : 4));
    }
    EXPECT_EQ(dir.read("REZ99.dat"), joined(rez99));

    // REZ00.dat, 2000, 2 January (day 2, digits 0 6 6 4 0 1 3 0 4 5 9 5 3 1 4 8 2 5 6 9 8 9 1
    // 2). From 090: 270 + digit - 4. Hour 5 (1.0 m/s = 1.94 knots, below 2.5) is calm: speed
    // 0.0, the flow vector of hour 4 (270), class 4 from its measured speed (speed class 2).
    // Hour 8: the missing temperature defaults to 25.0 C, 298.0 K. Hour 20: the run's first
    // variable wind takes the first draw of the generator, 3499211612 / 2^32 = 0.81472,
    // times 360 = 293.3, so 294; 294 - 180 + 9 - 4 = 119.
    const std::vector<double> vectors00{266, 272, 272, 270, 270, 267, 269, 266, 270, 271, 275, 271,
                                        269, 267, 270, 274, 268, 271, 272, 119, 274, 275, 267, 268};
    std::vector<std::string> rez00;
    for (int h = 1; h <= 24; ++h) {
        rez00.push_back(met(0, 1, 2, h, vectors00[static_cast<std::size_t>(h - 1)],
                            h == 5 ? 0.0 : 3.5, h == 8 ? 298.0 : 285.5, 4));
    }
    EXPECT_EQ(dir.read("REZ00.dat"), joined(rez00));

    // REZ01.dat, 2001, 4 to 6 January, from 270: 90 + digit - 4. The digits are rows 4, 5
    // and 6 of the digit table. 5 January is filled (below) with 3.5 m/s, cover 1.0,
    // ceiling 5 and direction 270, so it is written like its neighbours, but its
    // temperatures stay missing and default to 25.0 C, 298.0 K.
    const int digits[3][24] = {
        {4, 9, 1, 5, 4, 4, 0, 0, 2, 1, 7, 5, 0, 2, 1, 3, 1, 5, 3, 8, 4, 8, 7, 8},  // day 4
        {9, 3, 0, 5, 5, 0, 1, 2, 8, 8, 6, 4, 5, 4, 7, 6, 8, 5, 0, 8, 0, 0, 6, 7},  // day 5
        {3, 6, 3, 7, 1, 4, 9, 8, 3, 6, 2, 4, 1, 5, 4, 0, 9, 1, 8, 3, 0, 0, 2, 8},  // day 6
    };
    std::vector<std::string> rez01;
    for (int d = 4; d <= 6; ++d) {
        for (int h = 1; h <= 24; ++h) {
            rez01.push_back(
                met(1, 1, d, h, 86 + digits[d - 4][h - 1], 3.5, d == 5 ? 298.0 : 285.5, 4));
        }
    }
    EXPECT_EQ(dir.read("REZ01.dat"), joined(rez01));
    EXPECT_FALSE(dir.exists("REZ02.dat"));
    EXPECT_FALSE(dir.exists("REZ03.dat"));

    // checkfile.out: every classified hour of 2000, days left out included, with the speed
    // before the calm rule and the temperature before its default. Solar elevation, sunrise
    // and sunset from an evaluation of the solar formulas in single precision apart from
    // this program (day 1: sunrise 7.1696, sunset 16.8168; day 2: 7.1723, 16.8288; no value
    // within 0.0003 of a rounding boundary); hours up to 7 and from 17 on are night (0.00).
    std::vector<std::string> checks;
    const double day1[24] = {0,     0,     0,     0,    0, 0, 0, 8.55, 17.68, 25.00, 29.81, 31.49,
                             29.77, 24.92, 17.57, 8.42, 0, 0, 0, 0,    0,     0,     0,     0};
    const double day2[24] = {0,     0,     0,     0,    0, 0, 0, 8.54, 17.69, 25.03, 29.87, 31.57,
                             29.87, 25.03, 17.69, 8.55, 0, 0, 0, 0,    0,     0,     0,     0};
    for (int h = 13; h <= 24; ++h) {
        checks.push_back(check(1, 1, h, 3.5, h == 13 ? 200 : 270, h == 13 ? 0 : 5, 12.5,
                               day1[h - 1], 7.17, 16.82));
    }
    for (int h = 1; h <= 24; ++h) {
        checks.push_back(check(1, 2, h, h == 5 ? 1.0 : 3.5, h == 20 ? 294 : 90, 5,
                               h == 8 ? 999.0 : 12.5, day2[h - 1], 7.17, 16.83));
    }
    EXPECT_EQ(dir.read("checkfile.out"), joined(checks));

    // The substitution log. 1999 and 2000 fill nothing: every missing hour lacks a neighbour
    // hour and a neighbour day (1 January has no day before it within its year, and a
    // present day's neighbours are absent). 2001, 5 January: hours 1 to 23 have a missing
    // hour after them, so the day method fills them from 4 and 6 January ((3.5 + 3.5) / 2,
    // (1.0 + 1.0) / 2, (5 + 5) / 2, and two directions of 270, which average to 270); hour 24
    // then has hours 22 and 23 (just filled) and 6 January hours 1 and 2, so the hour method
    // fills it. Each hour logs WS, COVER, HEIGHT, WD in that order. The days left out follow
    // each year's fills.
    std::vector<std::string> log{" Missing Data Substitutions by EPA methods,", "", ""};
    append(log, log_days_left_out(1999, {{1, 1}}));
    append(log, log_days_left_out(2000, {{1, 2}}));
    for (int h = 1; h <= 24; ++h) {
        const char* method = h == 24 ? "HOUR " : "DAY  ";
        char line[64];
        std::snprintf(line, sizeof line, " WS     replaced at 2001   1  5 %2d    3.50 %s", h,
                      method);
        log.emplace_back(line);
        std::snprintf(line, sizeof line, " COVER  replaced at 2001   1  5 %2d    1.00 %s", h,
                      method);
        log.emplace_back(line);
        std::snprintf(line, sizeof line, " HEIGHT replaced at 2001   1  5 %2d    5 %s", h, method);
        log.emplace_back(line);
        std::snprintf(line, sizeof line, " WD     replaced at 2001   1  5 %2d   270 %s", h, method);
        log.emplace_back(line);
    }
    append(log, log_days_left_out(2001, {{1, 4}, {1, 5}, {1, 6}}));
    EXPECT_EQ(dir.read("Dovudivadav_subs.out"), joined(log));

    // The console. The first record of 2000 is converted before 1999 is finished, so its
    // direction problem line comes first; its sky is decoded after it is stored, so its
    // ceiling problem line comes after "Finished with  1999". 1999's output pass reports
    // the unclassified calm hour (speed 0.0 after the calm rule, 10 tenths, ceiling 5),
    // then every day left out.
    //
    // Summary: calm hours: 1999-01-01 hour 1 and 2000-01-02 hour 5. Days left out: 364 +
    // 365 + 362 = 1091. Missing hours met by the substitution pass, per year the hours of
    // the year less the hours stored: sky cover, ceiling and direction 8760 - 36, 8784 - 36
    // and 8760 - 48 (5 January's hours count, filled or not), 26184 in all; wind speed one
    // more, the calm hour of 1999 whose speed was missing: 26185.
    std::vector<std::string> console{
        "  Problem with case construct 2x0x 2000 1 1 13",
        " Missing stability: 1999 1 1 1",
        " 0.00000000E+00",
        " 10",
        " 5",
    };
    append(console, console_days_left_out(1999, {{1, 1}}));
    console.push_back(" Finished with  1999");
    console.push_back("  Problem with case construct 00XX 2000 1 1 13");
    append(console, console_days_left_out(2000, {{1, 2}}));
    console.push_back(" Finished with  2000");
    append(console, console_days_left_out(2001, {{1, 4}, {1, 5}, {1, 6}}));
    console.push_back(" Finished with  2001");
    append(console, {" icalm =  2", " imiss =  1091", " wd comp  26184", " cover comp  26184",
                     " height comp  26184", " ws comp  26185"});
    EXPECT_EQ(result.out, joined(console));
}

TEST(WholeRun, SixthYearStopsWithFiveFilesAndTheSummary) {
    // 1 January of 1999 to 2004, every hour from 270 at 12.5 C and 3.5 m/s. The first record
    // of 2004 (direction "x70", read as 070) finishes 2003, then stops the run: it is not
    // stored, and the lines after it are not read (the unreadable one prints nothing).
    TempDir dir;
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int year = 1999; year <= 2003; ++year) {
        for (int h = 1; h <= 24; ++h)
            file += observation(year, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    }
    file += observation(2004, 1, 1, 1, "OVC005", "12.5", "3.5", "x70");
    file += observation(2004, 1, 1, 2, "OVC005", "M", "3.5", "270");
    dir.write("Dovudivadav_QUIL_9903.out", file);
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.err, "");

    // Each year's file holds 1 January: 90 + digit - 4 with the day 1 digits, class 4.
    const int day1[24] = {5, 2, 8, 7, 7, 6, 9, 7, 1, 5, 8, 0, 7, 3, 6, 8, 5, 1, 8, 1, 4, 6, 4, 4};
    const char* names[5] = {"REZ99.dat", "REZ00.dat", "REZ01.dat", "REZ02.dat", "REZ03.dat"};
    for (int year = 1999; year <= 2003; ++year) {
        std::vector<std::string> records;
        for (int h = 1; h <= 24; ++h) {
            records.push_back(met(year % 100, 1, 1, h, 86 + day1[h - 1], 3.5, 285.5, 4));
        }
        EXPECT_EQ(dir.read(names[year - 1999]), joined(records)) << year;
    }
    // The check file: 2000, 1 January (solar values as in the test above).
    const double elevations[24] = {0,     0,     0,     0,     0,     0,     0,     8.55,
                                   17.68, 25.00, 29.81, 31.49, 29.77, 24.92, 17.57, 8.42,
                                   0,     0,     0,     0,     0,     0,     0,     0};
    std::vector<std::string> checks;
    for (int h = 1; h <= 24; ++h) {
        checks.push_back(check(1, 1, h, 3.5, 270, 5, 12.5, elevations[h - 1], 7.17, 16.82));
    }
    EXPECT_EQ(dir.read("checkfile.out"), joined(checks));

    std::vector<std::string> log{" Missing Data Substitutions by EPA methods,", "", ""};
    std::vector<std::string> console;
    for (int year = 1999; year <= 2003; ++year) {
        append(log, log_days_left_out(year, {{1, 1}}));
        if (year == 2003) console.push_back("  Problem with case construct x70x 2004 1 1 1");
        append(console, console_days_left_out(year, {{1, 1}}));
        console.push_back(" Finished with  " + std::to_string(year));
    }
    EXPECT_EQ(dir.read("Dovudivadav_subs.out"), joined(log));
    // Days left out: 364 in each common year, 365 in 2000: 1821. Missing hours met, for
    // each quantity: the year's hours less 24, 8736 x 4 + 8760 = 43704.
    console.push_back(" No yearly file for year  2004");
    append(console, {" icalm =  0", " imiss =  1821", " wd comp  43704", " cover comp  43704",
                     " height comp  43704", " ws comp  43704"});
    EXPECT_EQ(result.out, joined(console));
}

TEST(WholeRun, RecordOnALineOf100MegabytesIsStoredLikeAnyOther) {
    // The same hour, once on a short line and once spread over 100 MB: blanks between its
    // fields, a long quoted sky text (the first 20 characters count) and text after the
    // eighth field.
    const std::string pad(25'000'000, ' ');
    std::string plain = std::string(testing::kHeading) + "\r\n";
    std::string long_line = plain;
    for (int h = 1; h <= 24; ++h) {
        plain += observation(1999, 1, 1, h, "'OVC005'", "12.5", "3.5", "270");
        if (h != 12) {
            long_line += observation(1999, 1, 1, h, "'OVC005'", "12.5", "3.5", "270");
            continue;
        }
        long_line +=
            "1999" + pad + "1 1 12 'OVC005" + pad + "' 12.5\t" + pad + "3.5 270 " + pad + "\r\n";
    }
    ASSERT_GT(long_line.size(), 100'000'000u);
    TempDir short_dir, long_dir;
    short_dir.write("Dovudivadav_QUIL_9903.out", plain);
    long_dir.write("Dovudivadav_QUIL_9903.out", long_line);
    const auto short_run = run_program(short_dir.path());
    const auto long_run = run_program(long_dir.path());
    EXPECT_EQ(long_run.exit_status, 0);
    EXPECT_EQ(long_run.out, short_run.out);
    for (const char* name : {"REZ99.dat", "Dovudivadav_subs.out", "checkfile.out"}) {
        EXPECT_EQ(long_dir.read(name), short_dir.read(name)) << name;
    }
    EXPECT_EQ(long_dir.read("REZ99.dat").size(), 24u * 49u);
}

TEST(WholeRun, EdgesOfTheYearlyFilesCalendar) {
    // 1900 and 2099 are the first and last years a two-digit year field holds (00 and 99);
    // 29 February 1900 does not exist (a century not divisible by 400); a temperature of
    // -273.1 C is just above absolute zero and written as -0.1 K, -273.2 C below it is
    // missing and written as the 25.0 C stand-in, 298.0 K.
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int h = 1; h <= 24; ++h) {
        const char* temp = h == 1 ? "-273.1" : h == 2 ? "-273.2" : "12.5";
        file += observation(1900, 2, 28, h, "OVC005", temp, "3.5", "270");
    }
    file += observation(1900, 2, 29, 1, "OVC005", "12.5", "3.5", "270");
    for (int h = 1; h <= 24; ++h)
        file += observation(2099, 12, 31, h, "OVC005", "12.5", "3.5", "270");
    file += observation(2100, 1, 1, 1, "OVC005", "12.5", "3.5", "270");
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", file);
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(
        result.err,
        "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds no hour\n");
    const auto has = [&](const std::string& text) {
        return result.out.find(text) != std::string::npos;
    };
    EXPECT_TRUE(has(" Record outside the calendar at line  26\n")) << result.out;  // 1900-02-29
    EXPECT_TRUE(has(" Record outside the calendar at line  51\n")) << result.out;  // 2100
    EXPECT_TRUE(has(" Finished with  1900\n")) << result.out;
    EXPECT_TRUE(has(" Finished with  2099\n")) << result.out;
    const std::vector<std::string> y1900 = testing::lines_of(dir.read("REZ99.dat"));
    const std::vector<std::string> y2099 = testing::lines_of(dir.read("REZ00.dat"));
    ASSERT_EQ(y1900.size(), 24u);
    ASSERT_EQ(y2099.size(), 24u);
    EXPECT_EQ(y1900[0].substr(0, 8), "00022801");
    EXPECT_EQ(y1900[0].substr(26, 6), "  -0.1");
    EXPECT_EQ(y1900[1].substr(26, 6), " 298.0");
    EXPECT_EQ(y2099[23].substr(0, 8), "99123124");
}

TEST(WholeRun, HeadingThatReadsAsARecordIsWarnedAbout) {
    // A file whose heading line was dropped: its first record is skipped as the heading,
    // with a warning on standard error.
    std::string file;
    for (int h = 1; h <= 24; ++h)
        file += observation(1999, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", file);
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(
        result.err,
        "obs2met: Dovudivadav_QUIL_9903.out:1: warning: the heading line reads as an "
        "observation record; it is skipped as the heading (line 1 is always the "
        "heading)\n"
        "obs2met: REZ99.dat: no hour of 1999 was written: no day of the year is "
        "complete\n"
        "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds no hour\n");
    // Hour 1 is missing: the day is left out.
    EXPECT_EQ(dir.read("REZ99.dat"), "");
    // An ordinary heading gives no warning; the check year is still not reached.
    dir.write("Dovudivadav_QUIL_9903.out", std::string(testing::kHeading) + "\n" + file);
    EXPECT_EQ(
        run_program(dir.path()).err,
        "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds no hour\n");
}

}  // namespace
}  // namespace obs2met
