// Putting files and log together, and what the page holds: one rose and one chart per
// file with the hand-counted wedges and bars, escaped text, nothing external.
#include "report/page.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "report/report.hpp"
#include "report/text.hpp"

namespace obs2met::report {
namespace {

YearStats stats_of(const std::string& text) {
    std::istringstream in(text);
    YearlyReading reading = read_yearly(in);
    EXPECT_EQ(reading.error, "");
    return reading.stats;
}

LogReading log_of(const std::string& text) {
    std::istringstream in(text);
    LogReading reading = read_log(in);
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

TEST(Assemble, AFileWithoutRecordsTakesTheLogsYearLeftOutWhole) {
    // REZ99.dat holds 1999; REZ00.dat is empty. The log reports every day of 2000 and a
    // single day of 2005 missing: 2000 is the only year left out whole and not claimed.
    const std::string log_text =
        " Missing Data Substitutions by EPA methods,\n\n\n"
        " WS     replaced at 1999   1  1  1    7.00 HOUR \n" +
        missing_days(2000, 366) + missing_days(2005, 1);
    const LogReading log = log_of(log_text);
    std::vector<YearlyFile> files{{"REZ99.dat", stats_of(testing::whole_year(1999, "99", {}))},
                                  {"REZ00.dat", stats_of("")}};
    const Report report = assemble(files, &log, "/some/where");
    ASSERT_EQ(report.years.size(), 2u);
    EXPECT_EQ(report.years[0].stats.year, 1999);
    EXPECT_FALSE(report.years[0].year_from_log);
    ASSERT_TRUE(report.years[0].log);
    EXPECT_EQ(substitution_total(*report.years[0].log), 1);
    EXPECT_EQ(report.years[1].stats.year, 2000);
    EXPECT_TRUE(report.years[1].year_from_log);
    EXPECT_EQ(report.years[1].stats.days_left_out.size(), 366u);
    EXPECT_EQ(report.years[1].log->incomplete_days.size(), 366u);
    EXPECT_EQ(report.log_years_without_file, std::vector<int>{2005});

    // Without a log the empty file's year stays unknown, and the page still says so.
    const Report no_log = assemble(files, nullptr, "/some/where");
    EXPECT_FALSE(no_log.years[1].stats.year);
    std::ostringstream html;
    write_page(html, no_log);
    EXPECT_NE(html.str().find("year unknown &#8212; REZ00.dat"), std::string::npos);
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
        const LogReading log =
            log_of(" Missing Data Substitutions by EPA methods,\n\n\n" + missing_days(1999, 1));
        std::ostringstream out;
        write_page(out, assemble(files, &log, "/tmp/a&b<c>"));
        html = out.str();
    }
    std::string html;
};

TEST_F(PageOfTwoYears, EachYearHasItsRoseAndChart) {
    const std::string y1999 = between(html, "<section class=\"year\" id=\"rez99\">", "</section>");
    const std::string y2003 = between(html, "<section class=\"year\" id=\"rez00\">", "</section>");
    ASSERT_FALSE(y1999.empty());
    ASSERT_FALSE(y2003.empty());
    EXPECT_EQ(count(html, "<svg class=\"rose\""), 2u);
    EXPECT_EQ(count(html, "<svg class=\"stability\""), 2u);
    EXPECT_EQ(count(y1999, "<svg class=\"rose\" id=\"rose-rez99\""), 1u);
    EXPECT_EQ(count(y2003, "<svg class=\"stability\" id=\"stability-rez00\""), 1u);
    EXPECT_EQ(count(y1999, "<path class=\"wedge\""), 1u);
    EXPECT_EQ(count(y2003, "<path class=\"wedge\""), 8u);
    EXPECT_EQ(count(y1999, "<rect class=\"bar\""), 7u);
    EXPECT_EQ(count(y2003, "<rect class=\"bar\""), 7u);

    // 2003: h11..h24 from W at 4.0 m/s, 14 of 24 hours = 58.33 %; calms 3 of 24 (two at
    // speed 0, one at 0.3 m/s) = 12.5 %; class A 4 of 24 = 16.67 %.
    EXPECT_NE(y2003.find("<title>W, 3.6 &#8211; 5.7 m/s: 14 hours, 58.3&#160;%</title>"),
              std::string::npos);
    EXPECT_NE(y2003.find("<title>NNE, 0.5 &#8211; 2.1 m/s: 1 hour, 4.2&#160;%</title>"),
              std::string::npos);
    const std::string calm = between(y2003, "class=\"calm-percent\"", "</text>");
    EXPECT_EQ(calm.substr(calm.rfind('>') + 1), "12.5&#160;%");
    EXPECT_NE(y2003.find("<title>class A (1): 4 hours, 16.7&#160;%</title>"), std::string::npos);
    // 1999: 8664 hours, all class D and W 3.6-5.7: 100 %.
    EXPECT_NE(y1999.find("<title>class D (4): 8664 hours, 100.0&#160;%</title>"),
              std::string::npos);
    EXPECT_NE(y1999.find("<title>W, 3.6 &#8211; 5.7 m/s: 8664 hours, 100.0&#160;%</title>"),
              std::string::npos);
}

TEST_F(PageOfTwoYears, StatisticsOfEachYear) {
    const std::string y1999 = between(html, "<section class=\"year\" id=\"rez99\">", "</section>");
    const std::string y2003 = between(html, "<section class=\"year\" id=\"rez00\">", "</section>");
    EXPECT_NE(y1999.find("<td class=\"l\">8664 (98.9&#160;% complete)</td>"), std::string::npos);
    EXPECT_NE(y1999.find("4: 1999-01-01, 1999-03-03 to 1999-03-04, 1999-12-31"), std::string::npos);
    // The log reports only 1 January of 1999: the page points at the difference.
    EXPECT_NE(y1999.find("Incomplete days reported in the log: 1: 1999-01-01."), std::string::npos);
    EXPECT_NE(y1999.find("These differ from the days missing in the yearly file"),
              std::string::npos);
    EXPECT_NE(y2003.find("<td class=\"l\">-9.6 / 7.4 / 31.1</td>"), std::string::npos);
    EXPECT_NE(y2003.find("<td class=\"l\">2 (8.3&#160;%)</td>"), std::string::npos);  // calm
    EXPECT_NE(y2003.find("<td class=\"l\">1 (4.2&#160;%)</td>"), std::string::npos);  // 0.3 m/s
    // Class 9: 3 of 24, -9: 3 of 24.
    EXPECT_NE(y2003.find("declined by the classification</td><td>3</td><td>12.5&#160;%"),
              std::string::npos);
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
}

}  // namespace
}  // namespace obs2met::report
