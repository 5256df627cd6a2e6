// The observation file behind a run, through obs2met and the report: what the station
// sent (a station that reports by day only, one that reports every three hours), the
// measured 25.0 C told from the stand-in, and observation files that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "fixtures.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::run_program;
using obs2met::testing::slurp;
using obs2met::testing::TempDir;
using testing::run_report_program;

// A record line for every day of `year` and each of `hours`, the temperature of each hour
// from `temperature(day number, hour)`.
template <typename Temperature>
std::string year_of_reports(int year, const std::vector<int>& hours, Temperature temperature) {
    std::string text = "year month day hour sky temp ws wd\n";
    const long long first = days_from_civil({year, 1, 1});
    for (long long day = first; day < days_from_civil({year + 1, 1, 1}); ++day) {
        const Date date = civil_from_days(day);
        for (const int hour : hours)
            text += std::to_string(date.year) + " " + std::to_string(date.month) + " " +
                    std::to_string(date.day) + " " + std::to_string(hour) + " CLR " +
                    temperature(day - first, hour) + " " + (hour % 2 ? "3.0" : "4.5") + " " +
                    (hour % 2 ? "270" : "250") + "\n";
    }
    return text;
}

std::vector<int> hours_between(int first, int last, int step = 1) {
    std::vector<int> hours;
    for (int hour = first; hour <= last; hour += step) hours.push_back(hour);
    return hours;
}

struct Converted {
    obs2met::testing::ProgramResult report;
    std::string page;
};

// obs2met on `observations` (as obs.txt), then the report with `arguments`.
Converted convert_and_report(const TempDir& dir, const std::string& observations,
                             const std::string& arguments = "") {
    dir.write("obs.txt", observations);
    const auto run = run_program(dir.path(), "--input obs.txt --yearly-names y%Y.dat");
    EXPECT_LE(run.exit_status, 0) << run.err;
    const auto report = run_report_program(dir.path(), arguments);
    EXPECT_EQ(report.exit_status, 0) << report.err;
    return {report, slurp(dir.path() / "obs2met-report.html")};
}

bool has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

TEST(Observations, AStationThatReportsByDayOrEveryThreeHours) {
    struct Case {
        std::vector<int> hours;
        std::string sentence;
    };
    const Case cases[] = {
        {hours_between(7, 16),
         "no day of 2013 has all its hours: the station reports between hours 7 and 16 only; "
         "obs2met left out every day."},
        {hours_between(3, 24, 3),
         "no day of 2013 has all its hours: the station reports at hours 3, 6, 9, 12, 15, 18, "
         "21 and 24 only; obs2met left out every day."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Converted run = convert_and_report(
            dir, year_of_reports(2013, c.hours, [](long long, int) { return "5.0"; }));
        EXPECT_TRUE(has(run.page, c.sentence)) << c.sentence;
        // The chart of what the station sent, and none of the charts of hours written.
        EXPECT_TRUE(has(run.page, "<svg class=\"observed\" id=\"observed-y2013\""));
        for (const char* chart : {"id=\"y2013-monthly\"", "id=\"calendar-y2013\"",
                                  "id=\"hours-y2013\"", "id=\"rose-y2013\"", "id=\"y2013-rose\""})
            EXPECT_FALSE(has(run.page, chart)) << chart;
        EXPECT_TRUE(has(run.page, "id=\"y2013-log\""));
        // Every hour that reports has 365 records, the others none.
        const std::string csv = slurp(dir.path() / "obs2met-observed.csv");
        EXPECT_TRUE(has(csv, "file,year,month,hour,records,speed,direction,temperature,sky\n"));
        for (int hour = 1; hour <= 24; ++hour) {
            const bool reports = std::find(c.hours.begin(), c.hours.end(), hour) != c.hours.end();
            const std::string row = "y2013.dat,2013,7," + std::to_string(hour) + "," +
                                    (reports ? "31,31,31,31,31\n" : "0,0,0,0,0\n");
            EXPECT_TRUE(has(csv, row)) << row;
        }
        const std::string month = "y2013.dat,2013,2,," + std::to_string(28 * c.hours.size());
        EXPECT_TRUE(has(csv, month)) << month;
    }
}

TEST(Observations, AMeasured25CIsNoStandIn) {
    // Every hour of 2014 at 25.0 C but for every 10th day, whose hour 12 has no
    // temperature: obs2met writes 25.0 C for those too.
    const std::string observations = year_of_reports(
        2014, hours_between(1, 24),
        [](long long day, int hour) { return day % 10 == 0 && hour == 12 ? "--" : "25.0"; });
    TempDir dir;
    const Converted with_file = convert_and_report(dir, observations);
    // 37 days of 365 hold the missing hour; the other 8723 hours are measured.
    EXPECT_TRUE(has(with_file.page,
                    "standing in for a missing temperature (the observation "
                    "file gives none for them)</th><td class=\"l\">37</td>"));
    EXPECT_TRUE(has(with_file.page, "in the figures)</th><td class=\"l\">8723</td>"));
    const std::string monthly = slurp(dir.path() / "obs2met-monthly.csv");
    // January: days 0, 10, 20 and 30 of the year miss an hour.
    EXPECT_TRUE(has(monthly, "y2014.dat,2014,1,744,744,100.0,0.0,3.75,4.50,25.0,25.0,25.0,4\n"))
        << monthly;
    // The capture of the temperature counts the measured hours: in January to March, days 0
    // to 89 of the year, 9 days miss hour 12 (2151 of 2160 hours, 99.6 %).
    EXPECT_TRUE(has(slurp(dir.path() / "obs2met-capture.csv"),
                    "2014,y2014.dat,Q1,TEMP,2160,2160,0,99.6,99.6,no\n"));

    // Without the file every hour at 25.0 C is taken for the stand-in, as the page says.
    std::filesystem::remove(dir.path() / "obs.txt");
    run_report_program(dir.path());
    const std::string page = slurp(dir.path() / "obs2met-report.html");
    EXPECT_TRUE(has(page, "measured: the file cannot tell)</th><td class=\"l\">8760</td>"));
    EXPECT_TRUE(has(slurp(dir.path() / "obs2met-monthly.csv"),
                    "y2014.dat,2014,1,744,744,100.0,0.0,3.75,4.50,,,,744\n"));
    EXPECT_TRUE(has(slurp(dir.path() / "obs2met-capture.csv"),
                    "2014,y2014.dat,Q1,TEMP,2160,2160,0,0.0,0.0,yes\n"));
}

// The page without the one sentence that tells about the observation file, and without
// its line in the list of files read (with its size and checksum) when it was read.
std::string without_sentence(const std::string& page) {
    std::string rest;
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t end = std::min(page.find('\n', at), page.size() - 1) + 1;
        const std::string_view line(page.data() + at, end - at);
        if (!line.starts_with("<p class=\"not-screened\">") &&
            !line.starts_with("<tr><td class=\"l\">obs.txt</td>"))
            rest.append(line);
        at = end;
    }
    return rest;
}

TEST(Observations, AFileThatCannotBeUsedIsOneSentence) {
    const std::string year = year_of_reports(
        2003, hours_between(1, 24), [](long long, int h) { return std::to_string(h % 7) + ".5"; });
    TempDir base;
    const Converted plain = convert_and_report(base, year);
    std::filesystem::remove(base.path() / "obs.txt");
    // The page of the run without any observation file to read.
    std::filesystem::rename(base.path() / "Dovudivadav_subs.out", base.path() / "log");
    const auto without = run_report_program(base.path(), "--yearly-names y%Y.dat");
    ASSERT_EQ(without.exit_status, 0);
    EXPECT_EQ(without.err, "");
    std::filesystem::rename(base.path() / "log", base.path() / "Dovudivadav_subs.out");
    EXPECT_TRUE(has(slurp(base.path() / "obs2met-report.html"),
                    "<p class=\"not-screened\"><strong>The observations were not screened: no "
                    "observation file (there is no substitution log, and "
                    "Dovudivadav_QUIL_9903.out is not in the directory).</strong></p>"));
    // The log's file gone: one line on standard error too.
    const auto gone = run_report_program(base.path());
    ASSERT_EQ(gone.exit_status, 0);
    EXPECT_EQ(gone.err, "obs2met-report: cannot open obs.txt: No such file or directory\n");
    const std::string reference = slurp(base.path() / "obs2met-report.html");

    std::string nul_lines = "year month day hour sky temp ws wd\n";
    nul_lines += std::string("2003 1 1 1 CLR 5.") + '\0' + " 3.0 270\n";
    nul_lines += std::string(100000, '7') + "\n";
    struct Case {
        const char* name;
        std::string file;  // written as the log's obs.txt; empty: a directory there
        std::string sentence;
    };
    const Case cases[] = {
        {"not there", "-", "cannot open obs.txt: No such file or directory"},
        {"a directory", "", "cannot read obs.txt: Is a directory"},
        {"NUL bytes and a line of 100,000 characters", nul_lines,
         "obs.txt holds no observation record"},
        {"a heading alone", "year month day hour\n", "obs.txt holds no observation record"},
    };
    for (const Case& c : cases) {
        if (c.file == "-") {
        } else if (c.file.empty()) {
            std::filesystem::create_directory(base.path() / "obs.txt");
        } else {
            base.write("obs.txt", c.file);
        }
        const auto result = run_report_program(base.path());
        EXPECT_EQ(result.exit_status, 0) << c.name;
        EXPECT_EQ(result.err, "obs2met-report: " + c.sentence + "\n") << c.name;
        const std::string page = slurp(base.path() / "obs2met-report.html");
        EXPECT_TRUE(has(page,
                        "<p class=\"not-screened\"><strong>The observations were not "
                        "screened: " +
                            c.sentence + ".</strong></p>"))
            << c.name;
        EXPECT_EQ(without_sentence(page), without_sentence(reference)) << c.name;
        std::filesystem::remove_all(base.path() / "obs.txt");
    }
    EXPECT_TRUE(has(plain.page, "Screened: <code>obs.txt</code> (the file the log records"));
}

TEST(Observations, LongLinesAndNulBytesAreSkippedAsObs2metSkipsThem) {
    std::string year = year_of_reports(
        2003, hours_between(1, 24), [](long long, int h) { return std::to_string(h % 7) + ".5"; });
    TempDir dir;
    convert_and_report(dir, year);
    // The same records with unreadable lines between: the same screening.
    const std::string expected = slurp(dir.path() / "obs2met-screening.csv");
    const std::string observed = slurp(dir.path() / "obs2met-observed.csv");
    year.insert(year.find('\n') + 1,
                std::string(100000, 'x') + "\n" + std::string("2003 1 1 1 CLR") + '\0' + "\n");
    dir.write("obs.txt", year);
    const auto result = run_report_program(dir.path());
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(slurp(dir.path() / "obs2met-screening.csv"), expected);
    EXPECT_EQ(slurp(dir.path() / "obs2met-observed.csv"), observed);
}

TEST(Observations, AFileOfOtherYearsIsScreenedAndNamedSo) {
    TempDir dir;
    convert_and_report(
        dir, year_of_reports(2003, hours_between(1, 24), [](long long, int) { return "5.0"; }));
    dir.write("other.txt",
              year_of_reports(1990, hours_between(1, 24), [](long long, int) { return "5.0"; }));
    const auto result = run_report_program(dir.path(), "--observations other.txt");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    const std::string page = slurp(dir.path() / "obs2met-report.html");
    EXPECT_TRUE(has(page,
                    "Screened: <code>other.txt</code> (given to obs2met-report "
                    "(--observations)), 8760 hours with a record, of 1990"));
    EXPECT_TRUE(has(page,
                    "Its years are not those of the yearly files (2003): it is not the "
                    "file this run read."));
    // Every hour at 5.0 C: one stretch of the whole year.
    EXPECT_TRUE(has(slurp(dir.path() / "obs2met-screening.csv"),
                    "temperature-persistence,1990-01-01 01,1990-12-31 24,8760,5,5,\n"));
    // Without the run's own file, the 25.0 C rule is the yearly file's alone.
    EXPECT_TRUE(has(page, "which the yearly file cannot tell from them"));
}

TEST(Observations, AnHourFlaggedByTwoChecksIsOneHourFlagged) {
    // The first day at 60.0 C: each of its hours above the range and the day one stretch of
    // persistence; the next hour steps down by 59.2 C. The other days change by 0.8 C an
    // hour (4.8 C back down after hour 6 of each seven), within every limit.
    const std::string observations =
        year_of_reports(2014, hours_between(1, 24), [](long long day, int hour) {
            if (day == 0) return std::string("60.0");
            const int tenths = hour % 7 * 8;
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        });
    TempDir dir;
    const Converted run = convert_and_report(dir, observations);
    const std::string csv = slurp(dir.path() / "obs2met-screening.csv");
    EXPECT_TRUE(has(csv, "temperature-persistence,2014-01-01 01,2014-01-01 24,24,60,60,\n"));
    EXPECT_TRUE(has(csv, "temperature-step,2014-01-02 01,2014-01-02 01,1,60,0.8,\n"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 24 + 1 + 1) << csv;
    // 24 + 1 + 1 hours in the rows, 25 hours of the file.
    EXPECT_TRUE(has(run.report.out,
                    "screening of obs.txt: 25 hours flagged of 8760 (obs2met-screening.csv)\n"))
        << run.report.out;
    EXPECT_TRUE(has(run.page, "8760 hours with a record, of 2014; 25 hours flagged in 26 rows"));
}

}  // namespace
}  // namespace obs2met::report
