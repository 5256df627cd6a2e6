// Whole years through the year passes of the run driver (run_year_passes: calendar,
// substitution, derivation, yearly file writer, reset), with one set of totals and one
// stability memory for the run, as the driver carries them from year to year.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <support/fortran_record.hpp>
#include <support/hour_values.hpp>

#include "run/year_passes.hpp"

namespace obs2met {
namespace {

using testing::Hour;
using testing::put_hour;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The run's state that the driver owns, and the outputs collected per year.
struct RunState {
    YearTotals totals;
    std::ostringstream check, log;
    std::unique_ptr<Grid> grid = std::make_unique<Grid>();

    RunState() { reset(*grid); }

    // Finishes one year with the driver's passes and the default settings (check year
    // 2000). Returns the yearly file and the console text of the year.
    std::pair<std::string, std::string> finish(int year) {
        std::ostringstream yearly, console;
        run_year_passes(*grid, year, Settings{}, totals, {yearly, log, check, console}, nullptr,
                        nullptr);
        return {yearly.str(), console.str()};
    }
};

// The incomplete-day lines of every day of a year after the days that were written.
void expect_missing_days(const std::vector<std::string>& got, std::size_t from, int year,
                         const std::vector<std::pair<int, int>>& written, bool log_form) {
    const std::array<int, 12> days{31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                   31};
    std::size_t i = from;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days[static_cast<std::size_t>(m - 1)]; ++d) {
            bool complete = false;
            for (const auto& [wm, wday] : written) complete = complete || (wm == m && wday == d);
            if (complete) continue;
            char want[64];
            if (log_form) {
                std::snprintf(want, sizeof want, " *** Missing data for : %4d%3d%3d", year, m, d);
            } else {
                std::snprintf(want, sizeof want, " Missing data for : %d %d %d", year, m, d);
            }
            ASSERT_LT(i, got.size());
            ASSERT_EQ(got[i], want);
            ++i;
        }
    }
    EXPECT_EQ(i, got.size());
}

// Two years by hand: days of 2000 and 2001, every other day missing.
TEST(YearPass, HandDerivedDaysOf2000And2001) {
    RunState run;
    Grid& g = *run.grid;

    // 2000, 1 January: hour 1 calm with a missing speed and temperature; hour 3 calm by
    // its speed (1.0 m/s, 1.94 kn); the other hours 3.0 m/s from 270 under a clear sky.
    for (int h = 1; h <= 24; ++h) put_hour(g, 1, 1, h, {3.0f, 270, 0.0f, 0, 10.0f});
    put_hour(g, 1, 1, 1, {999.0f, 0, 0.0f, 0, 999.0f});
    put_hour(g, 1, 1, 3, {1.0f, 90, 0.0f, 0, 10.0f});
    // 2 January: the same, but hours 11 and 12 lack their direction and hours 14 and 15
    // their height. The substitution pass cannot fill them (each gap's neighbour is
    // missing too, and 3 January is not there), so the day is left out; hours 14 and 15
    // are not classified, and hour 16 follows hour 13.
    for (int h = 1; h <= 24; ++h) put_hour(g, 1, 2, h, {3.0f, 270, 0.0f, 0, 10.0f});
    g.wd(1, 2, 11) = 999;
    g.wd(1, 2, 12) = 999;
    g.height(1, 2, 14) = 999;
    g.height(1, 2, 15) = 999;
    const auto [yearly2000, console2000] = run.finish(2000);

    // 2001, 1 January: 2.0 m/s (3.88 kn) from 180, overcast at 5000 ft: table class 4 at
    // every hour; hour 12 from 181 gives -3.
    for (int h = 1; h <= 24; ++h) put_hour(g, 1, 1, h, {2.0f, 180, 1.0f, 50, -5.0f});
    g.wd(1, 1, 12) = 181;
    g.temp(1, 1, 12) = 31.1f;
    g.temp(1, 1, 13) = 0.05f;
    // 2 January: from 270, hour 24 without a direction (vector 999.0).
    for (int h = 1; h <= 24; ++h) put_hour(g, 1, 2, h, {2.0f, 270, 1.0f, 50, -5.0f});
    g.wd(1, 2, 24) = 999;
    // 3 January: calm all day by direction 0: every hour repeats 999.0.
    for (int h = 1; h <= 24; ++h) put_hour(g, 1, 3, h, {2.0f, 0, 1.0f, 50, -5.0f});
    const int lst_after_2000 = run.totals.stability.LST;
    const std::string check_after_2000 = run.check.str();
    const auto [yearly2001, console2001] = run.finish(2001);

    // Classes of 2000, 1 January, derived by hand. Night, clear, speed class 6: table 6.
    // Day (sunrise 7.17, sunset 16.82): elevation 15 or less at hours 8 and 16 gives
    // insolation class 1 and table 4; hours 9 to 15 (17.7 to 31.5 degrees) give class 2
    // and table 3. Hour 1 is not classified, so hour 2 is the run's first class and keeps
    // 6; hour 3 (speed class 2) has table 7; then one class of change an hour.
    EXPECT_EQ(lines_of(yearly2000), (std::vector<std::string>{
                                        "00010101   0.0000   0.0000 298.0-9  300.0  300.0",
                                        "00010102  88.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010103  88.0000   0.0000 283.0 7  300.0  300.0",
                                        "00010104  93.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010105  93.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010106  92.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010107  95.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010108  93.0000   3.0000 283.0 5  300.0  300.0",
                                        "00010109  87.0000   3.0000 283.0 4  300.0  300.0",
                                        "00010110  91.0000   3.0000 283.0 3  300.0  300.0",
                                        "00010111  94.0000   3.0000 283.0 3  300.0  300.0",
                                        "00010112  86.0000   3.0000 283.0 3  300.0  300.0",
                                        "00010113  93.0000   3.0000 283.0 3  300.0  300.0",
                                        "00010114  89.0000   3.0000 283.0 3  300.0  300.0",
                                        "00010115  92.0000   3.0000 283.0 3  300.0  300.0",
                                        "00010116  94.0000   3.0000 283.0 4  300.0  300.0",
                                        "00010117  91.0000   3.0000 283.0 5  300.0  300.0",
                                        "00010118  87.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010119  94.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010120  87.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010121  90.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010122  92.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010123  90.0000   3.0000 283.0 6  300.0  300.0",
                                        "00010124  90.0000   3.0000 283.0 6  300.0  300.0",
                                    }));

    // Check lines: every classified hour of 2000, with the speed before the calm rule.
    // Elevations from an independent evaluation of the solar formulas (Python, double
    // precision; none lies within 0.0003 of a rounding boundary). 2 January: sunrise
    // 7.1723, sunset 16.8288.
    EXPECT_EQ(lines_of(check_after_2000),
              (std::vector<std::string>{
                  " 2000    1    1    2    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1    3    1.00   90    0  0   10.00    0.00    7.17   16.82  7",
                  " 2000    1    1    4    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1    5    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1    6    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1    7    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1    8    3.00  270    0  0   10.00    8.55    7.17   16.82  5",
                  " 2000    1    1    9    3.00  270    0  0   10.00   17.68    7.17   16.82  4",
                  " 2000    1    1   10    3.00  270    0  0   10.00   25.00    7.17   16.82  3",
                  " 2000    1    1   11    3.00  270    0  0   10.00   29.81    7.17   16.82  3",
                  " 2000    1    1   12    3.00  270    0  0   10.00   31.49    7.17   16.82  3",
                  " 2000    1    1   13    3.00  270    0  0   10.00   29.77    7.17   16.82  3",
                  " 2000    1    1   14    3.00  270    0  0   10.00   24.92    7.17   16.82  3",
                  " 2000    1    1   15    3.00  270    0  0   10.00   17.57    7.17   16.82  3",
                  " 2000    1    1   16    3.00  270    0  0   10.00    8.42    7.17   16.82  4",
                  " 2000    1    1   17    3.00  270    0  0   10.00    0.00    7.17   16.82  5",
                  " 2000    1    1   18    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1   19    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1   20    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1   21    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1   22    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1   23    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    1   24    3.00  270    0  0   10.00    0.00    7.17   16.82  6",
                  " 2000    1    2    1    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    2    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    3    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    4    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    5    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    6    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    7    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2    8    3.00  270    0  0   10.00    8.54    7.17   16.83  5",
                  " 2000    1    2    9    3.00  270    0  0   10.00   17.69    7.17   16.83  4",
                  " 2000    1    2   10    3.00  270    0  0   10.00   25.03    7.17   16.83  3",
                  " 2000    1    2   11    3.00  999    0  0   10.00   29.87    7.17   16.83  3",
                  " 2000    1    2   12    3.00  999    0  0   10.00   31.57    7.17   16.83  3",
                  " 2000    1    2   13    3.00  270    0  0   10.00   29.87    7.17   16.83  3",
                  " 2000    1    2   16    3.00  270    0  0   10.00    8.55    7.17   16.83  4",
                  " 2000    1    2   17    3.00  270    0  0   10.00    0.00    7.17   16.83  5",
                  " 2000    1    2   18    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2   19    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2   20    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2   21    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2   22    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2   23    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
                  " 2000    1    2   24    3.00  270    0  0   10.00    0.00    7.17   16.83  6",
              }));
    EXPECT_EQ(lst_after_2000, 6);

    // Console of 2000: the unclassified hour's four lines, then every day left out.
    const std::vector<std::string> console_lines = lines_of(console2000);
    ASSERT_GE(console_lines.size(), 4u);
    EXPECT_EQ(console_lines[0], " Missing stability: 2000 1 1 1");
    EXPECT_EQ(console_lines[1], " 0.00000000E+00");
    EXPECT_EQ(console_lines[2], " 0");
    EXPECT_EQ(console_lines[3], " 0");
    expect_missing_days(console_lines, 4, 2000, {{1, 1}}, false);

    // 2001: hour 1 of 1 January is classified and seeds the class (4, where the 6 carried
    // from 2000 would have allowed only 5). 2 January is left out; 3 January is calm all
    // day and repeats the missing vector of 2 January, hour 24.
    std::vector<std::string> want2001;
    const char* vectors[24] = {"   1.0000", " 358.0000", "   4.0000", "   3.0000", "   3.0000",
                               "   2.0000", "   5.0000", "   3.0000", " 357.0000", "   1.0000",
                               "   4.0000", "  -3.0000", "   3.0000", " 359.0000", "   2.0000",
                               "   4.0000", "   1.0000", " 357.0000", "   4.0000", " 357.0000",
                               " 360.0000", "   2.0000", " 360.0000", " 360.0000"};
    for (int h = 1; h <= 24; ++h) {
        const char* temp = h == 12 ? "304.1" : h == 13 ? "273.0" : "268.0";  // 273.0499878
        char line[64];
        std::snprintf(line, sizeof line, "010101%02d%s   2.0000 %s 4  300.0  300.0", h,
                      vectors[h - 1], temp);
        want2001.push_back(line);
    }
    for (int h = 1; h <= 24; ++h) {
        char line[64];
        std::snprintf(line, sizeof line, "010103%02d 999.0000   0.0000 268.0 4  300.0  300.0", h);
        want2001.push_back(line);
    }
    EXPECT_EQ(lines_of(yearly2001), want2001);
    expect_missing_days(lines_of(console2001), 0, 2001, {{1, 1}, {1, 3}}, false);

    // The check file holds 2000 only; the log holds both years' days left out.
    EXPECT_EQ(run.check.str(), check_after_2000);
    const std::vector<std::string> log_lines = lines_of(run.log.str());
    ASSERT_EQ(log_lines.size(), 365u + 363u);
    expect_missing_days({log_lines.begin(), log_lines.begin() + 365}, 0, 2000, {{1, 1}}, true);
    expect_missing_days({log_lines.begin() + 365, log_lines.end()}, 0, 2001, {{1, 1}, {1, 3}},
                        true);
    EXPECT_EQ(run.totals.calm_hours, 2 + 24);
    EXPECT_EQ(run.totals.days_left_out, 365 + 363);
}

// Five clean years, every hour present, through one run.
TEST(YearPass, FiveCleanYears) {
    RunState run;
    constexpr std::array<float, 6> kCovers{0.0f, 0.1f, 0.2f, 0.3f, 0.7f, 1.0f};
    const std::array<int, 5> years{1999, 2000, 2001, 2002, 2003};
    const std::array<std::size_t, 5> records{8760, 8784, 8760, 8760, 8760};
    for (std::size_t y = 0; y < years.size(); ++y) {
        const int year = years[y];
        Grid& g = *run.grid;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                for (int h = 1; h <= 24; ++h) {
                    const Hour v{0.5f + static_cast<float>((m * 31 + d + h) % 9),
                                 ((m * 7 + d * 13 + h * 17) % 37) * 10,
                                 kCovers[static_cast<std::size_t>((d + h) % 6)], (h * 37 + d) % 200,
                                 -10.0f + 0.3f * static_cast<float>(h)};
                    put_hour(g, m, d, h, v);
                }
            }
        }
        const std::size_t check_before = run.check.str().size();
        const auto [yearly, console] = run.finish(year);
        const std::size_t check_added = run.check.str().size() - check_before;
        EXPECT_EQ(console, "") << year;
        EXPECT_EQ(check_added, year == 2000 ? 8784u * 77u : 0u) << year;

        // Every record 48 columns, read back by the consumer's format, in calendar order.
        const std::vector<std::string> lines = lines_of(yearly);
        ASSERT_EQ(lines.size(), records[y]) << year;
        const std::array<int, 12> days{
            31, year == 2000 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        std::size_t i = 0;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= days[static_cast<std::size_t>(m - 1)]; ++d) {
                for (int h = 1; h <= 24; ++h, ++i) {
                    const auto r = testing::read_met_record(lines[i]);
                    ASSERT_TRUE(r) << lines[i];
                    ASSERT_EQ(r->year, year % 100);
                    ASSERT_EQ(r->month, m);
                    ASSERT_EQ(r->day, d);
                    ASSERT_EQ(r->hour, h);
                    ASSERT_GE(r->kst, 1) << lines[i];
                    ASSERT_LE(r->kst, 7) << lines[i];
                    ASSERT_GE(r->vector, -3.0) << lines[i];
                    ASSERT_LE(r->vector, 360.0) << lines[i];
                    ASSERT_NEAR(r->temp, 263.0 + 0.3 * h, 0.051) << lines[i];
                    ASSERT_EQ(r->rural, 300.0);
                    ASSERT_EQ(r->urban, 300.0);
                }
            }
        }
    }
    EXPECT_EQ(run.log.str(), "");
    EXPECT_EQ(run.totals.days_left_out, 0);
    EXPECT_GT(run.totals.calm_hours, 0);

    // The check file: 76-column lines of 2000 only, in calendar order.
    const std::vector<std::string> check = lines_of(run.check.str());
    ASSERT_EQ(check.size(), 8784u);
    for (std::size_t i = 0; i < check.size(); ++i) {
        ASSERT_EQ(check[i].size(), 76u) << check[i];
        ASSERT_EQ(check[i].substr(0, 5), " 2000");
    }
    EXPECT_EQ(check.front().substr(0, 20), " 2000    1    1    1");
    EXPECT_EQ(check[60 * 24 - 1].substr(0, 20), " 2000    2   29   24");
    EXPECT_EQ(check.back().substr(0, 20), " 2000   12   31   24");
}

}  // namespace
}  // namespace obs2met
