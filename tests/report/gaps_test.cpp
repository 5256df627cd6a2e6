// Gaps: the runs of hours not written and of hours filled for one quantity, by length, in
// obs2met-gaps.csv and on the page, for a hand-made year with a run of each length class,
// a quarter under 75 % and fills of one quantity only.
#include "report/gaps.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "readings.hpp"
#include "report/csv_tables.hpp"
#include "report/page.hpp"
#include "report/report.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::kLogHeading;
using testing::stats_of;
using testing::two;

// 2001, every hour from the west at 4.0 m/s, but for (not written):
//   2001-01-10 05                        1 hour
//   2001-01-20 03 .. 04                  2 hours
//   2001-02-01 10 .. 15                  6 hours
//   2001-03-05 (a whole day)            24 hours
//   2001-04-01 .. 2001-05-31 (61 days) 1464 hours: Q2 written for 720 of its 2184 hours
std::string the_year() {
    std::vector<std::string> left_out{"0305"};
    for (int day = 1; day <= 30; ++day) left_out.push_back("04" + two(day));
    for (int day = 1; day <= 31; ++day) left_out.push_back("05" + two(day));
    const std::string whole = testing::whole_year(2001, "01", left_out);
    const std::vector<std::string> hours_out{"01011005", "01012003", "01012004",
                                             "01020110", "01020111", "01020112",
                                             "01020113", "01020114", "01020115"};
    std::string text;
    std::istringstream lines(whole);
    for (std::string line; std::getline(lines, line);) {
        bool out = false;
        for (const std::string& hour : hours_out) out = out || line.compare(0, 8, hour) == 0;
        if (!out) text += line + "\n";
    }
    return text;
}

// COVER filled alone: 2001-07-01 01 (1 hour), 07-02 01..03 (3), 07-03 01..04 (4),
// 07-04 12 .. 07-05 12 (25, across midnight); and 2001-03-05 06, an hour not written,
// which is no run of written hours.
std::string the_log() {
    std::string text = kLogHeading;
    const auto fill = [&](int month, int day, int hour) {
        char line[64];
        std::snprintf(line, sizeof line, " COVER  replaced at 2001 %3d%3d%3d    0.45 DAY  \n",
                      month, day, hour);
        text += line;
    };
    fill(7, 1, 1);
    for (int hour = 1; hour <= 3; ++hour) fill(7, 2, hour);
    for (int hour = 1; hour <= 4; ++hour) fill(7, 3, hour);
    for (int hour = 12; hour <= 24; ++hour) fill(7, 4, hour);
    for (int hour = 1; hour <= 12; ++hour) fill(7, 5, hour);
    fill(3, 5, 6);
    return text;
}

Report the_report(bool with_log) {
    std::istringstream in(the_log());
    const auto log = testing::log_read(in);
    EXPECT_EQ(log.error, "");
    return assemble({{"REZ01.dat", stats_of(the_year())}}, with_log ? &log : nullptr, {}, "/x");
}

TEST(Gaps, RunLengthClasses) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1},  {3, 1},  {4, 2},   {6, 2},
                                         {7, 3}, {24, 3}, {25, 4}, {8784, 4}};
    for (const auto& [hours, length_class] : cases)
        EXPECT_EQ(run_length_class(hours), length_class) << hours;
}

TEST(Gaps, TheTableOfRuns) {
    std::ostringstream csv;
    write_gaps(csv, the_report(true));
    EXPECT_EQ(csv.str(),
              "file,year,quantity,first,last,hours\n"
              "REZ01.dat,2001,not-written,2001-01-10 05,2001-01-10 05,1\n"
              "REZ01.dat,2001,not-written,2001-01-20 03,2001-01-20 04,2\n"
              "REZ01.dat,2001,not-written,2001-02-01 10,2001-02-01 15,6\n"
              "REZ01.dat,2001,not-written,2001-03-05 01,2001-03-05 24,24\n"
              "REZ01.dat,2001,not-written,2001-04-01 01,2001-05-31 24,1464\n"
              "REZ01.dat,2001,COVER,2001-07-01 01,2001-07-01 01,1\n"
              "REZ01.dat,2001,COVER,2001-07-02 01,2001-07-02 03,3\n"
              "REZ01.dat,2001,COVER,2001-07-03 01,2001-07-03 04,4\n"
              "REZ01.dat,2001,COVER,2001-07-04 12,2001-07-05 12,25\n");

    // Without a log the fills are not known: the hours not written alone.
    std::ostringstream no_log;
    write_gaps(no_log, the_report(false));
    EXPECT_EQ(no_log.str().find("COVER"), std::string::npos);
    EXPECT_NE(no_log.str().find("2001-04-01 01,2001-05-31 24,1464\n"), std::string::npos);
}

TEST(Gaps, ThePageCountsTheRunsByLength) {
    std::ostringstream out;
    write_page(out, the_report(true));
    const std::string page = out.str();
    const std::size_t table = page.find("<table class=\"gaps\">");
    ASSERT_NE(table, std::string::npos);
    const std::string rows = page.substr(table, page.find("</table>", table) - table);
    // Runs, hours, then the runs of 1, 2-3, 4-6, 7-24 and over 24 hours, and the longest.
    EXPECT_NE(rows.find("<tr><td class=\"l\">not written</td><td>5</td><td>1497</td><td>1</td>"
                        "<td>1</td><td>1</td><td>1</td><td>1</td><td class=\"l\">1464 hours, "
                        "<span class=\"date\">2001-04-01 01</span> to <span "
                        "class=\"date\">2001-05-31 24</span></td></tr>"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("<tr><td class=\"l\">COVER filled</td><td>4</td><td>33</td><td>1</td>"
                        "<td>1</td><td>1</td><td>0</td><td>1</td><td class=\"l\">25 hours, "
                        "<span class=\"date\">2001-07-04 12</span> to <span "
                        "class=\"date\">2001-07-05 12</span></td></tr>"),
              std::string::npos)
        << rows;
    for (const char* quantity : {"WS", "HEIGHT", "WD"}) {
        EXPECT_NE(rows.find(std::string("<tr><td class=\"l\">") + quantity +
                            " filled</td><td>0</td><td>0</td><td>0</td><td>0</td><td>0</td>"
                            "<td>0</td><td>0</td><td class=\"l\">-</td></tr>"),
                  std::string::npos)
            << quantity;
    }
    // The quarter of April to June: 720 of 2184 hours written, 33.0 %, under 75 %.
    EXPECT_NE(page.find("<td class=\"l\">Q2 April&#8211;June</td><td>2184</td><td "
                        "class=\"under\">33.0&#160;%<br><strong class=\"partial-mark\">under "
                        "75&#160;%</strong></td>"),
              std::string::npos);

    std::ostringstream no_log;
    write_page(no_log, the_report(false));
    EXPECT_NE(no_log.str().find("<tr><td class=\"l\">COVER filled</td><td colspan=\"8\" "
                                "class=\"l\">not known without a log</td></tr>"),
              std::string::npos);
}

TEST(Gaps, TheQuarterUnderThreeQuartersInTheCaptureTable) {
    std::ostringstream csv;
    write_capture(csv, the_report(true));
    const std::string text = csv.str();
    // Q2: 720 of 2184 written; COVER filled in Q3 only (33 hours of 2208 written).
    EXPECT_NE(text.find("2001,REZ01.dat,Q2,WS,2184,720,0,33.0,33.0,yes\n"), std::string::npos);
    EXPECT_NE(text.find("2001,REZ01.dat,Q2,TEMP,2184,720,0,33.0,33.0,yes\n"), std::string::npos);
    EXPECT_NE(text.find("2001,REZ01.dat,Q3,COVER,2208,2208,33,98.5,100.0,no\n"), std::string::npos);
    // Q1: 2160 hours less 9 single hours and 24 of 5 March.
    EXPECT_NE(text.find("2001,REZ01.dat,Q1,WS,2160,2127,0,98.5,98.5,no\n"), std::string::npos);
}

TEST(Gaps, TheOverviewMarksTheQuartersAtNinetyAndSeventyFivePercent) {
    // The log of the year, and WS filled in January 1-10 besides (240 hours): Q1 has WS in
    // 2127 - 240 = 1887 of 2160 hours (87.4 %, under 90 %), Q2 every quantity in 720 of 2184
    // (33.0 %, under 75 %), Q3 COVER in 2175 of 2208 (98.5 %).
    std::string log_text = the_log();
    for (int day = 1; day <= 10; ++day) {
        for (int hour = 1; hour <= 24; ++hour) {
            char line[64];
            std::snprintf(line, sizeof line, " WS     replaced at 2001   1%3d%3d    7.00 HOUR \n",
                          day, hour);
            log_text += line;
        }
    }
    std::istringstream in(log_text);
    const auto log = testing::log_read(in);
    ASSERT_EQ(log.error, "");
    std::ostringstream out;
    write_page(out, assemble({{"REZ01.dat", stats_of(the_year())}}, &log, {}, "/x"));
    const std::string page = out.str();
    const std::string q2 = "<td class=\"q low\">33.0</td>" +
                           std::string("<td class=\"low\">33.0</td>") +
                           "<td class=\"low\">33.0</td><td class=\"low\">33.0</td>"
                           "<td class=\"low\">33.0</td>";
    // WS, WD, TEMP, COVER, HEIGHT in each quarter; Q1 and Q2 in one table, Q3 and Q4 in
    // the next.
    const std::string year = "<tr><td class=\"l\"><a href=\"#rez01-capture\">2001</a></td>";
    EXPECT_NE(page.find(year +
                        "<td class=\"q under\">87.4</td><td>98.5</td><td>98.5</td><td>98.5</td>"
                        "<td>98.5</td>" +
                        q2 + "</tr>"),
              std::string::npos);
    EXPECT_NE(
        page.find(year + "<td class=\"q\">100.0</td><td>100.0</td><td>100.0</td><td>98.5</td>"
                         "<td>100.0</td><td class=\"q\">100.0</td><td>100.0</td><td>100.0</td>"
                         "<td>100.0</td><td>100.0</td></tr>"),
        std::string::npos);
    // The run table marks the year: 7263 of 8760 hours written, 82.9 %.
    EXPECT_NE(page.find("<td>7263</td><td class=\"under\">82.9&#160;%</td>"), std::string::npos);
}

}  // namespace
}  // namespace obs2met::report
