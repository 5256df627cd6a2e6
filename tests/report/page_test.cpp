// Putting files and log together, and what the page holds: each year's rose, charts and
// calendar with the hand-counted wedges, bars and cells; the notes that appear only
// when they should; the caption; escaped text, nothing external.
#include "report/page.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "readings.hpp"
#include "report/number_text.hpp"
#include "report/page_parts.hpp"
#include "report/report.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::kLogHeading;
using testing::rec;
using testing::stats_of;

LogReading log_of(const std::string& text) {
    std::istringstream in(text);
    auto reading = testing::log_read(in);
    EXPECT_EQ(reading.error, "");
    return reading;
}

std::string missing_days(int year, int count) {
    std::string text;
    Date date{year, 1, 1};
    for (int i = 0; i < count; ++i, date = next_day(date)) {
        char line[64];
        std::snprintf(line, sizeof line, " *** Missing data for : %4d%3d%3d\n", date.year,
                      date.month, date.day);
        text += line;
    }
    return text;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The part of the page from `start` to the next `end`.
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    return text.substr(from, text.find(end, from) - from);
}

// The page of the files with the log (none when `log_text` is empty) and the settings
// in effect that they give.
std::string page_of(std::vector<YearlyFile> files, const std::string& log_text,
                    const RecordedSettings& given = {}) {
    const std::optional<LogReading> log =
        log_text.empty() ? std::nullopt : std::optional(log_of(log_text));
    const SettingsInEffect settings =
        settings_in_effect(given, log ? log->settings : std::nullopt, log.has_value());
    std::ostringstream out;
    write_page(out, assemble(std::move(files), log ? &*log : nullptr, settings, "/some/where"));
    return out.str();
}

// The step of a chart's lines: the first of 1, 2, 5, 10, 20, 25, 50, 100 that reaches the
// largest value in at most `most` steps (100 beyond).
TEST(Page, ChartSteps) {
    struct Case {
        double largest;
        int most;
        double step;
    };
    const Case cases[] = {{0.5, 5, 1},  {5, 5, 1},    {5.1, 5, 2},   {10, 5, 2},    {11, 5, 5},
                          {25, 5, 5},   {26, 5, 10},  {50, 5, 10},   {51, 5, 20},   {100, 5, 20},
                          {101, 5, 25}, {126, 5, 50}, {251, 5, 100}, {900, 5, 100}, {11, 4, 5},
                          {21, 4, 10},  {100, 4, 25}, {30, 4, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(page::nice_step(c.largest, c.most), c.step) << c.largest << " in " << c.most;
}

// The stability chart of a year all of class D (100 %): lines every 20 %, five of them.
TEST(Page, TheStabilityChartsLines) {
    const std::string html =
        page_of({{"REZ99.dat", stats_of(testing::whole_year(1999, "99", {}))}}, kLogHeading);
    const std::string chart = between(html, "<svg class=\"stability\"", "</svg>");
    for (const char* label :
         {">0&#160;%<", ">20&#160;%<", ">40&#160;%<", ">60&#160;%<", ">80&#160;%<", ">100&#160;%<"})
        EXPECT_EQ(count(chart, label), 1u) << label;
    EXPECT_EQ(count(chart, ">25&#160;%<"), 0u);
    EXPECT_EQ(count(chart, "<line "), 6u);
}

// A quarter written for half its hours is named under 75 %, and only that quarter: 1999
// without 1 January to 14 February, 45 of the 90 days of January to March.
TEST(Page, AQuarterOfHalfItsHoursIsMarkedUnderThreeQuarters) {
    std::vector<std::string> left_out;
    for (int day = 1; day <= 45; ++day)
        left_out.push_back(day <= 31 ? "01" + testing::two(day) : "02" + testing::two(day - 31));
    const std::string html =
        page_of({{"REZ99.dat", stats_of(testing::whole_year(1999, "99", left_out))}}, kLogHeading);
    const std::string quarters = between(html, "<table class=\"quarters\">", "</table>");
    EXPECT_EQ(count(quarters, "class=\"partial-mark\""), 1u) << quarters;
    const std::string first = between(quarters, "<tr><td class=\"l\">Q1 ", "</tr>");
    EXPECT_NE(first.find("50.0&#160;%<br><strong class=\"partial-mark\">under 75&#160;%</strong>"),
              std::string::npos)
        << first;
}

TEST(Assemble, AFileWithoutRecordsTakesTheLogsYearLeftOutWhole) {
    // REZ99.dat holds 1999; REZ00.dat is empty. The log reports a single day of 2005 and
    // every day of 2000 missing: 2000 is the only year left out whole and not claimed.
    const std::string log_text = kLogHeading +
                                 " WS     replaced at 1999   1  1  1    7.00 HOUR \n" +
                                 missing_days(2005, 1) + missing_days(2000, 366);
    const LogReading log = log_of(log_text);
    std::vector<YearlyFile> files{{"REZ99.dat", stats_of(testing::whole_year(1999, "99", {}))},
                                  {"REZ00.dat", stats_of("")}};
    const Report report = assemble(files, &log, {}, "/some/where");
    ASSERT_EQ(report.years.size(), 2u);
    EXPECT_EQ(report.years[0].stats.year, 1999);
    EXPECT_EQ(report.years[0].stats.year_source, YearSource::century);
    ASSERT_TRUE(report.years[0].log);
    EXPECT_EQ(substitution_total(*report.years[0].log), 1);
    ASSERT_TRUE(report.years[0].capture);
    EXPECT_EQ(report.years[0].capture->state(1, 1), HourState::filled_one);
    EXPECT_EQ(report.years[1].stats.year, 2000);
    EXPECT_EQ(report.years[1].stats.year_source, YearSource::log_left_out);
    EXPECT_EQ(report.years[1].stats.days_left_out.size(), 366u);
    EXPECT_EQ(report.years[1].log->incomplete_days.size(), 366u);
    ASSERT_TRUE(report.years[1].capture);
    EXPECT_EQ(report.years[1].capture->days_left_out, 366);
    EXPECT_EQ(report.log_years_without_file, std::vector<int>{2005});

    // Without a log the empty file's year stays unknown: no calendar, and the page says so.
    const Report no_log = assemble(files, nullptr, {}, "/some/where");
    EXPECT_FALSE(no_log.years[1].stats.year);
    EXPECT_FALSE(no_log.years[1].capture);
    std::ostringstream html;
    write_page(html, no_log);
    EXPECT_NE(html.str().find("year unknown &#8212; REZ00.dat"), std::string::npos);
    EXPECT_NE(html.str().find("not known: the file holds no record and the log names no year"),
              std::string::npos);
    EXPECT_EQ(count(html.str(), "<svg class=\"calendar\""), 1u);
}

TEST(Page, EscapesText) {
    EXPECT_EQ(html_escape("a&b<c>\"d'e"), "a&amp;b&lt;c&gt;&quot;d&#39;e");
    EXPECT_EQ(html_escape("REZ99.dat"), "REZ99.dat");
}

class PageOfTwoYears : public ::testing::Test {
  protected:
    void SetUp() override {
        // REZ99.dat: 1999 without 4 days, all from W at 4.0 m/s (one wedge).
        // REZ00.dat: the hand-made day of 2003 (eight wedges, see fixtures.hpp).
        std::vector<YearlyFile> files{
            {"REZ99.dat",
             stats_of(testing::whole_year(1999, "99", {"0101", "0303", "0304", "1231"}))},
            {"REZ00.dat", stats_of(testing::july_fourth_2003())}};
        const LogReading log = log_of(kLogHeading + missing_days(1999, 1));
        std::ostringstream out;
        write_page(out, assemble(files, &log, {}, "/tmp/a&b<c>"));
        html = out.str();
        y1999 = between(html, "<section class=\"year\" id=\"rez99\">", "</section>");
        y2003 = between(html, "<section class=\"year\" id=\"rez00\">", "</section>");
    }
    std::string html, y1999, y2003;
};

TEST_F(PageOfTwoYears, EachYearHasItsRosesChartsAndCalendar) {
    ASSERT_FALSE(y1999.empty());
    ASSERT_FALSE(y2003.empty());
    for (const auto& [what, per_year] :
         std::vector<std::pair<std::string, std::size_t>>{{"<svg class=\"rose\"", 1},
                                                          {"<svg class=\"stability\"", 1},
                                                          {"<svg class=\"hours\"", 1},
                                                          {"<svg class=\"calendar\"", 1},
                                                          {"<svg class=\"small-rose\"", 7}}) {
        EXPECT_EQ(count(y1999, what), per_year) << what;
        EXPECT_EQ(count(y2003, what), per_year) << what;
    }
    EXPECT_EQ(count(y1999, "<svg class=\"rose\" id=\"rose-rez99\""), 1u);
    EXPECT_EQ(count(y2003, "<svg class=\"stability\" id=\"stability-rez00\""), 1u);
    EXPECT_EQ(count(y2003, "id=\"rose-rez00-jja\""), 1u);
    EXPECT_EQ(count(y2003, "id=\"rose-rez00-stable\""), 1u);

    // Wedges: 1999 one in its rose, one in the rose of each season and of neutral;
    // 2003 eight in its rose and in July's season, spread over the stability roses.
    const std::string rose1999 = between(y1999, "<svg class=\"rose\"", "</svg>");
    const std::string rose2003 = between(y2003, "<svg class=\"rose\"", "</svg>");
    EXPECT_EQ(count(rose1999, "<path class=\"wedge\""), 1u);
    EXPECT_EQ(count(rose2003, "<path class=\"wedge\""), 8u);
    EXPECT_EQ(count(y1999, "<path class=\"wedge\""), 1u + 4u + 1u);
    EXPECT_EQ(count(between(y2003, "id=\"rose-rez00-jja\"", "</svg>"), "<path class=\"wedge\""),
              8u);
    EXPECT_EQ(count(between(y2003, "id=\"rose-rez00-djf\"", "</svg>"), "<path class=\"wedge\""),
              0u);
    EXPECT_NE(
        between(y2003, "id=\"rose-rez00-djf\"", "</svg>").find(">0 hours, 0.0&#160;% of its 2160<"),
        std::string::npos);
    // Each season rose gives the share of the season's hours behind it, and is marked under
    // 75 %: 2003 holds one day, so all four; 1999 lacks 1 January and 31 December in
    // December-February (2112 of 2160 hours) and no season falls under 75 %.
    EXPECT_NE(between(y2003, "id=\"rose-rez00-jja\"", "</svg>")
                  .find(">24 hours, 1.1&#160;% of its 2208<"),
              std::string::npos);
    EXPECT_EQ(count(y2003, "<rect class=\"partial-frame\""), 4u);
    EXPECT_NE(between(y1999, "id=\"rose-rez99-djf\"", "</svg>")
                  .find(">2112 hours, 97.8&#160;% of its 2160<"),
              std::string::npos);
    EXPECT_EQ(count(y1999, "<rect class=\"partial-frame\""), 0u);
    // And so does each quarter: all four of 2003 are under 75 %.
    EXPECT_EQ(count(y2003, "<strong class=\"partial-mark\">under 75&#160;%</strong>"), 4u);
    EXPECT_EQ(count(y1999, "class=\"partial-mark\""), 0u);
    EXPECT_EQ(count(y1999, "<rect class=\"bar\""), 7u);
    EXPECT_EQ(count(y2003, "<rect class=\"bar\""), 7u);

    // 2003: h11..h24 from W at 4.0 m/s, 14 of 24 hours = 58.33 %; calms 3 of 24 (two at
    // speed 0, one at 0.3 m/s) = 12.5 %; class A 4 of 24 = 16.67 %.
    EXPECT_NE(rose2003.find("<title>W, 3.6 &#8211; 5.7 m/s: 14 hours, 58.3&#160;%</title>"),
              std::string::npos);
    EXPECT_NE(rose2003.find("<title>NNE, 0.5 &#8211; 2.1 m/s: 1 hour, 4.2&#160;%</title>"),
              std::string::npos);
    const std::string calm = between(rose2003, "class=\"calm-percent\"", "</text>");
    EXPECT_EQ(calm.substr(calm.rfind('>') + 1), "12.5&#160;%");
    EXPECT_NE(y2003.find("<title>class A (1): 4 hours, 16.7&#160;%</title>"), std::string::npos);
    // 1999: 8664 hours, all class D and W 3.6-5.7: 100 %.
    EXPECT_NE(y1999.find("<title>class D (4): 8664 hours, 100.0&#160;%</title>"),
              std::string::npos);
    EXPECT_NE(rose1999.find("<title>W, 3.6 &#8211; 5.7 m/s: 8664 hours, 100.0&#160;%</title>"),
              std::string::npos);

    // Hour chart of 2003: one bar piece per hour with a letter class (h19..h24 have
    // 9 and -9), hour 11 all class A of its one hour.
    const std::string hours2003 = between(y2003, "<svg class=\"hours\"", "</svg>");
    EXPECT_EQ(count(hours2003, "<rect class=\"hour-bar\""), 18u);
    EXPECT_NE(hours2003.find("<title>hour 11, class A: 1 hour, 100.0&#160;% of 1 hour</title>"),
              std::string::npos);
    // Calendar of 2003: the days left out are two runs (to 3 July, from 5 July).
    const std::string calendar2003 = between(y2003, "<svg class=\"calendar\"", "</svg>");
    EXPECT_EQ(count(calendar2003, "<rect class=\"cal-out\""), 2u);
    EXPECT_EQ(count(calendar2003, "<rect class=\"cal-cell\""), 0u);
    EXPECT_EQ(count(calendar2003, "<rect class=\"cal-key\""), 5u);
    EXPECT_NE(calendar2003.find("2003-01-01 to 2003-07-03: left out"), std::string::npos);
    EXPECT_NE(calendar2003.find("not written: 8736 hours (364 days left out)"), std::string::npos);
}

TEST_F(PageOfTwoYears, TheRoseOfAllYears) {
    // 8664 hours of 1999 and 14 of 2003 from W at 3.6-5.7 m/s, of 8688 hours in all; the
    // two years have 17520 hours.
    const std::string all = between(html, "<section id=\"all-years\">", "</section>");
    const std::string rose = between(all, "<svg class=\"rose\" id=\"rose-all\"", "</svg>");
    EXPECT_NE(rose.find("<title>W, 3.6 &#8211; 5.7 m/s: 8678 hours, 99.9&#160;%</title>"),
              std::string::npos);
    EXPECT_EQ(count(rose, "<path class=\"wedge\""), 8u);
    EXPECT_NE(all.find("8688 hours, 49.6&#160;% of the hours of their years"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"#all-years\">"), std::string::npos);
}

// A date as the page writes it, never broken across lines.
std::string date(const std::string& text) {
    return "<span class=\"date\">" + text + "</span>";
}

TEST_F(PageOfTwoYears, StatisticsOfEachYear) {
    EXPECT_NE(y1999.find("<td class=\"l\">8664 (98.9&#160;% complete)</td>"), std::string::npos);
    EXPECT_NE(y1999.find("4: " + date("1999-01-01") + ", " + date("1999-03-03") + " to " +
                         date("1999-03-04") + ", " + date("1999-12-31")),
              std::string::npos);
    // The log reports only 1 January of 1999: the page points at the difference.
    EXPECT_NE(y1999.find("Incomplete days reported in the log: 1: " + date("1999-01-01") + "."),
              std::string::npos);
    EXPECT_NE(y1999.find("These differ from the days missing in the yearly file"),
              std::string::npos);
    EXPECT_NE(
        y2003.find("-9.6 / 7.4 / 31.1 (of 24 hours, 0.3&#160;% of the year's hours; <strong>no "
                   "hour in January to June, August to December"),
        std::string::npos);
    EXPECT_NE(y2003.find("<td class=\"l\">2 (8.3&#160;%)</td>"), std::string::npos);  // calm
    EXPECT_NE(y2003.find("<td class=\"l\">1 (4.2&#160;%)</td>"), std::string::npos);  // 0.3 m/s
    // Class 9: 3 of 24, -9: 3 of 24.
    EXPECT_NE(y2003.find("declined by the classification</td><td>3</td><td>12.5&#160;%"),
              std::string::npos);
    // The rose table's All row of 2003: the six classes and all drawn, 21 of 24 hours.
    EXPECT_NE(y2003.find("<tr><th class=\"l\">All</th><th>8.3</th><th>4.2</th><th>62.5</th>"
                         "<th>4.2</th><th>4.2</th><th>4.2</th><th>87.5</th></tr>"),
              std::string::npos);
    // Quarters of 1999 without 4 days: Q1 2160 - 72 = 2088 (96.7 %), Q4 2208 - 24.
    EXPECT_NE(y1999.find("<td class=\"l\">Q1 January&#8211;March</td><td>2160</td><td>96.7&#160;%"
                         "</td><td>96.7&#160;%</td>"),
              std::string::npos);
    // 2003 holds one day: every quarter is under 90 %.
    EXPECT_EQ(count(y2003, "<strong>yes</strong>"), 4u);
    EXPECT_EQ(count(y1999, "<strong>yes</strong>"), 0u);
}

TEST_F(PageOfTwoYears, SelfContainedAndEscaped) {
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_EQ(count(html, "<script"), 0u);
    EXPECT_EQ(count(html, "src="), 0u);
    EXPECT_EQ(count(html, "url("), 0u);
    EXPECT_EQ(count(html, "<link"), 0u);
    EXPECT_EQ(count(html, "@import"), 0u);
    // The only address on the page is the SVG namespace name, which loads nothing.
    EXPECT_EQ(count(html, "http"), count(html, "xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_NE(html.find("<code>/tmp/a&amp;b&lt;c&gt;</code>"), std::string::npos);
    EXPECT_EQ(html.find("a&b<c>"), std::string::npos);
    // Every link of the contents leads to an anchor on the page.
    for (std::size_t at = html.find("href=\"#"); at != std::string::npos;
         at = html.find("href=\"#", at + 1)) {
        const std::size_t start = at + 7;
        const std::string id = html.substr(start, html.find('"', start) - start);
        EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << id;
    }
    // No chart text under 10 px.
    const std::string mark = "font-size=\"";
    for (std::size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1))
        EXPECT_GE(std::stod(html.substr(at + mark.size(), 4)), 10.0) << html.substr(at, 80);
}

TEST(Page, NotesAppearOnlyWhenTheyApply) {
    // Each note, and a year that needs it next to one that does not.
    const std::string plain = rec("99070112", "90.0000", "4.0000", "288.0", "4");
    struct Case {
        std::string name;
        std::string yearly;
        std::string log;  // empty: no log
        std::string note;
        bool shown;
    };
    const std::string log_99 =
        kLogHeading + missing_days(1999, 181) + " *** Missing data for : 1999  7  2\n" + [] {
            std::string rest;
            Date d{1999, 7, 3};
            for (; d.year == 1999; d = next_day(d)) {
                char line[64];
                std::snprintf(line, sizeof line, " *** Missing data for : %4d%3d%3d\n", d.year,
                              d.month, d.day);
                rest += line;
            }
            return rest;
        }();
    const Case cases[] = {
        {"partial day", plain, kLogHeading, "Days with only some hours", true},
        {"whole day", testing::whole_year(1999, "99", {}), kLogHeading, "Days with only some hours",
         false},
        {"light wind", rec("99070112", "90.0000", "0.3000", "288.0", "4"), kLogHeading,
         "Hours above 0 and below 0.5 m/s", true},
        {"no light wind", plain, kLogHeading, "Hours above 0 and below 0.5 m/s", false},
        {"speeds of part of the year", plain, kLogHeading, "<strong>no speed in", true},
        {"speeds of the whole year", testing::whole_year(1999, "99", {}), kLogHeading,
         "<strong>no speed in", false},
        {"a season of one month", plain, kLogHeading, "under 75&#160;%: Jul only", true},
        {"seasons of every month", testing::whole_year(1999, "99", {}), kLogHeading, "only</text>",
         false},
        {"the methods explained", plain, kLogHeading,
         "HOUR: filled with the mean of the neighbouring hours", true},
        {"no methods without a log", plain, "", "HOUR: filled with", false},
        {"missing wind", rec("99070112", "999.0000", "4.0000", "288.0", "4"), kLogHeading,
         "Hours whose wind speed or flow vector is missing", true},
        {"missing wind drawn", rec("99070112", "999.0000", "4.0000", "288.0", "4"), kLogHeading,
         "1 hour without wind not drawn", true},
        {"no missing wind", plain, kLogHeading, "without wind", false},
        {"a stand-in temperature", rec("99070112", "90.0000", "4.0000", "298.0", "4"), kLogHeading,
         "Hours at exactly 25.0", true},
        {"no stand-in temperature", plain, kLogHeading, "Hours at exactly 25.0", false},
        {"log differs", plain, kLogHeading, "These differ", true},
        {"log agrees", plain, log_99, "These differ", false},
        {"no log", plain, "", "No substitution log (", true},
        {"a log", plain, kLogHeading, "No substitution log", false},
        {"log names another year", plain, kLogHeading + missing_days(2005, 1),
         "The log also names years without a yearly file here: 2005.", true},
        {"log names only this year", plain, kLogHeading + missing_days(1999, 1),
         "The log also names years", false},
        {"fills of hours not written", plain,
         kLogHeading + " WS     replaced at 1999   1  1  1    7.00 HOUR \n",
         "1 fill lines of the log are for hours that were not written", true},
        {"fills of hours written", plain,
         kLogHeading + " WS     replaced at 1999   7  1 12    7.00 HOUR \n",
         "fill lines of the log are for hours", false},
        {"the fills are not known", plain, "", "Without a log the fills are not known", true},
        {"the fills are known", plain, kLogHeading, "Without a log the fills are not known", false},
    };
    for (const Case& c : cases) {
        const std::string html = page_of({{"REZ99.dat", stats_of(c.yearly)}}, c.log);
        EXPECT_EQ(html.find(c.note) != std::string::npos, c.shown) << c.name;
    }
}

TEST(Page, AOneHourYear) {
    // One calm hour: 100 % calm of 1 hour written, 0.0 % of the year's hours complete.
    const std::string html = page_of(
        {{"REZ99.dat", stats_of(rec("99010101", "0.0000", "0.0000", "288.0", "7"))}}, kLogHeading);
    EXPECT_NE(html.find("<td class=\"l\">1 (100.0&#160;%)</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"l\">1 (0.0&#160;% complete)</td>"), std::string::npos);
    const std::string calm = between(html, "class=\"calm-percent\"", "</text>");
    EXPECT_EQ(calm.substr(calm.rfind('>') + 1), "100.0&#160;%");
    EXPECT_EQ(count(html, "<path class=\"wedge\""), 0u);
}

TEST(Page, NamesTheWrittenHoursHoldingTheMissingCode) {
    const std::string text = rec("99070112", "999.0000", "4.0000", "288.0", "4") +
                             rec("99070113", "90.0000", "999.0000", "999.0", "4") +
                             rec("99070114", "90.0000", "4.0000", "288.0", "4");
    const std::string html = page_of({{"REZ99.dat", stats_of(text)}}, kLogHeading);
    EXPECT_NE(html.find("<td class=\"l\">2: <span class=\"date\">1999-07-01</span> hour 12 "
                        "(flow vector), <span class=\"date\">1999-07-01</span> hour 13 (wind "
                        "speed, temperature)</td>"),
              std::string::npos);
    // A file without them has no such row.
    const std::string clean = page_of(
        {{"REZ99.dat", stats_of(rec("99070112", "90.0000", "4.0000", "288.0", "4"))}}, kLogHeading);
    EXPECT_EQ(clean.find("Hours written holding the missing code"), std::string::npos);
}

TEST(Page, AFileOfOneRecord) {
    // One hour from the west at 4.0 m/s, class D: its bar fills the chart (the scale ends
    // at 100 %), its rose is one wedge of 100 %, and no hour is calm.
    const std::string html = page_of(
        {{"REZ99.dat", stats_of(rec("99070112", "90.0000", "4.0000", "288.0", "4"))}}, kLogHeading);
    const std::string chart = between(html, "<svg class=\"stability\"", "</svg>");
    EXPECT_NE(chart.find("<rect class=\"bar\" x=\"230.57\" y=\"50.00\" width=\"34.86\" "
                         "height=\"200.00\""),
              std::string::npos)
        << chart;
    EXPECT_NE(chart.find("class D (4): 1 hour, 100.0&#160;%"), std::string::npos);
    EXPECT_NE(chart.find(">100&#160;%</text>"), std::string::npos);
    const std::string rose = between(html, "<svg class=\"rose\"", "</svg>");
    EXPECT_EQ(count(rose, "<path class=\"wedge\""), 1u);
    EXPECT_NE(rose.find("<title>W, 3.6 &#8211; 5.7 m/s: 1 hour, 100.0&#160;%"), std::string::npos);
    const std::string calm = between(rose, "class=\"calm-percent\"", "</text>");
    EXPECT_EQ(calm.substr(calm.rfind('>') + 1), "0.0&#160;%");
}

TEST(Page, TheClassChartsScaleWhenEveryHourHasOneClass) {
    // Every hour declined (9): no bar of A..G, and the scale is one step of 1 %, never a
    // division by nothing; every hour in A: the bar of A fills the scale of 0 to 100 %.
    struct Case {
        const char* kst;
        std::vector<std::string> labels;  // the percent lines from the bottom
        std::string full_bar;             // the bar 200 pixels high, if any
    };
    const Case cases[] = {
        {"9", {"0", "1"}, ""},
        {"1", {"0", "20", "40", "60", "80", "100"}, "class A (1): 24 hours, 100.0&#160;%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kst);
        std::string day;
        for (int hour = 1; hour <= 24; ++hour)
            day += rec("990701" + testing::two(hour), "90.0000", "4.0000", "288.0", c.kst);
        const std::string html = page_of({{"REZ99.dat", stats_of(day)}}, kLogHeading);
        const std::string chart = between(html, "<svg class=\"stability\"", "</svg>");
        std::vector<std::string> labels;
        const std::string end = "&#160;%</text>";
        for (std::size_t at = chart.find(end); at != std::string::npos;
             at = chart.find(end, at + 1)) {
            const std::string label =
                chart.substr(chart.rfind('>', at) + 1, at - chart.rfind('>', at) - 1);
            if (label.find('.') == std::string::npos) labels.push_back(label);  // not a bar's
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(chart.find("nan"), std::string::npos);
        EXPECT_EQ(chart.find("inf"), std::string::npos);
        EXPECT_EQ(count(chart, "height=\"200.00\""), c.full_bar.empty() ? 0u : 1u);
        if (!c.full_bar.empty()) {
            EXPECT_NE(chart.find(c.full_bar), std::string::npos);
        }
    }
}

TEST(Page, TheStationOfTheLogNamesThePage) {
    const std::vector<YearlyFile> files{
        {"REZ99.dat", stats_of(rec("99070112", "90.0000", "4.0000", "288.0", "4"))}};
    const std::string log =
        " Missing Data Substitutions by EPA methods,\n"
        " Settings: station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1 "
        "mixing-heights=300,300 check-year=2000\n\n";
    const std::string html = page_of(files, log);
    EXPECT_NE(html.find("<title>obs2met report: EDDF, data completeness"), std::string::npos)
        << between(html, "<title>", "</title>");
    EXPECT_NE(html.find("<h1>Data completeness of the yearly meteorological files of EDDF</h1>"),
              std::string::npos);
    EXPECT_NE(html.find("<p class=\"caption\">Station EDDF. Site: 50.033N, 8.571E, UTC+1."),
              std::string::npos)
        << between(html, "<p class=\"caption\">", "</p>");
    EXPECT_EQ(html.find(">station<"), std::string::npos) << "not an unknown setting";
    // Without a station the page reads as it always did.
    const std::string plain = page_of(files, kLogHeading);
    EXPECT_NE(plain.find("<title>obs2met report: data completeness"), std::string::npos);
    EXPECT_EQ(plain.find("Station "), std::string::npos);
}

TEST(Page, TheCaptionNamesTheSiteAndSettings) {
    const std::vector<YearlyFile> files{
        {"REZ99.dat", stats_of(rec("99070112", "90.0000", "4.0000", "288.0", "4"))}};
    const std::string settings_log =
        " Missing Data Substitutions by EPA methods,\n"
        " Settings: latitude=51.48N longitude=0.45W utc-offset=+0 mixing-heights=300,300 "
        "check-year=2000\n\n";
    RecordedSettings given;
    given.xlat = -12.5f;
    struct Case {
        std::string name;
        std::string log;
        RecordedSettings given;
        std::string caption;
        std::string table;  // a row of the settings table
    };
    const Case cases[] = {
        {"the defaults",
         kLogHeading,
         {},
         "Site: 35.43N, 119.05W, UTC-8. Mixing heights 300,300 m; check year 2000; yearly files "
         "REZ99.dat .. REZ03.dat by position.",
         "<td class=\"l\">latitude</td><td class=\"l\">35.43N</td><td class=\"l\">obs2met's "
         "default: the log records no setting</td>"},
        {"the log's line",
         settings_log,
         {},
         "Site: 51.48N, 0.45W, UTC+0. Mixing heights 300,300 m; check year 2000; yearly files "
         "REZ99.dat .. REZ03.dat by position.",
         "<td class=\"l\">utc-offset</td><td class=\"l\">UTC+0</td><td class=\"l\">the log's "
         "settings line</td>"},
        {"given over the log", settings_log, given,
         "Site: 12.5S <mark>(given; the log records 51.48N)</mark>, 0.45W, UTC+0.",
         "<td class=\"l\">12.5S</td><td class=\"l\">given to obs2met-report; <strong>the log "
         "records 51.48N</strong></td>"},
        {"no log",
         "",
         {},
         "Site not known: no settings line in a log, none given. Yearly files REZ99.dat .. "
         "REZ03.dat by position.",
         "<td class=\"l\">longitude</td><td class=\"l\">-</td><td class=\"l\">not known: no "
         "log, none given</td>"},
        {"no log, a latitude given", "", given,
         "Site: 12.5S, longitude not known, UTC offset not known.",
         "<td class=\"l\">12.5S</td><td class=\"l\">given to obs2met-report</td>"},
    };
    for (const Case& c : cases) {
        const std::string html = page_of(files, c.log, c.given);
        EXPECT_NE(html.find("<p class=\"caption\">" + c.caption), std::string::npos)
            << c.name << "\n"
            << between(html, "<p class=\"caption\">", "</p>");
        EXPECT_NE(html.find(c.table), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace obs2met::report
