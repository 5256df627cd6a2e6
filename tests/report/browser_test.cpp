// The page in a real browser (see browser_check.hpp): a hand-made run whose drawings are
// counted element by element, the whole product on the bundled sample, and any
// directory of obs2met outputs named by OBS2MET_REPORT_RUN_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "browser_check.hpp"
#include "fixtures.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::TempDir;
using testing::check_page_in_browser;
using testing::count;
using testing::element;

TEST(Browser, RendersEveryYearsDrawings) {
    // Two years: 1999 all from W at 4.0 m/s, class D (one wedge in the rose, in each
    // season's, in the neutral rose and in those of day and night), with a day of fills in
    // the log; and the
    // hand-made day of 2003 (eight wedges: see fixtures.hpp).
    TempDir dir;
    dir.write("REZ99.dat", testing::whole_year(1999, "99", {"0101", "0303", "0304", "1231"}));
    dir.write("REZ00.dat", testing::july_fourth_2003());
    dir.write("Dovudivadav_subs.out", testing::kLogHeading +
                                          " WS     replaced at 1999   6  1  5    3.10 HOUR \n"
                                          " WS     replaced at 1999   6  2  5    3.10 HOUR \n"
                                          " COVER  replaced at 1999   6  3  5    0.45 DAY  \n"
                                          " HEIGHT replaced at 1999   6  3  5   12 DAY  \n");
    testing::PageInBrowser page;
    check_page_in_browser(dir.path(), "", "report", page);
    if (page.dom.empty()) return;  // skipped or failed
    EXPECT_EQ(page.ids, (std::vector<std::string>{"rez99", "rez00"}));
    const std::string& dom = page.dom;
    const std::string y1999 = element(dom, "<section class=\"year\" id=\"rez99\"", "</section>");
    const std::string y2003 = element(dom, "<section class=\"year\" id=\"rez00\"", "</section>");
    EXPECT_EQ(count(element(y1999, "<svg class=\"rose\"", "</svg>"), "<path class=\"wedge\""), 1u);
    EXPECT_EQ(count(element(y2003, "<svg class=\"rose\"", "</svg>"), "<path class=\"wedge\""), 8u);
    EXPECT_EQ(count(y1999, "<path class=\"wedge\""), 1u + 4u + 1u + 2u);
    EXPECT_EQ(count(element(y2003, "id=\"rose-rez00-jja\"", "</svg>"), "<path class=\"wedge\""),
              8u);
    EXPECT_EQ(count(element(y2003, "id=\"rose-rez00-son\"", "</svg>"), "<path class=\"wedge\""),
              0u);
    // Hour charts: 24 hours of class D in 1999; 18 hours with a letter class in 2003.
    EXPECT_EQ(count(element(y1999, "<svg class=\"hours\"", "</svg>"), "<rect class=\"hour-bar\""),
              24u);
    EXPECT_EQ(count(element(y2003, "<svg class=\"hours\"", "</svg>"), "<rect class=\"hour-bar\""),
              18u);
    // A log without a settings line: obs2met's default site, for which the strip of
    // sun-up hours is computed; one cell per hour of the day.
    EXPECT_EQ(count(y1999, "<rect class=\"sun-share\""), 24u);
    // Profiles: 1999 has hours at every hour and month but January's first day and
    // December's last: 24 points of speed and of temperature by hour, 12 by month;
    // 2003 has one day, so one point per line by month, and lines of 24 by hour.
    const std::string diurnal1999 =
        element(y1999, "<svg class=\"profile\" id=\"diurnal-", "</svg>");
    EXPECT_EQ(count(diurnal1999, "<circle class=\"speed-point\""), 24u);
    EXPECT_EQ(count(diurnal1999, "<rect class=\"temperature-point\""), 24u);
    EXPECT_EQ(count(diurnal1999, "<polyline class=\"speed-line\""), 1u);
    const std::string monthly2003 =
        element(y2003, "<svg class=\"profile\" id=\"monthly-", "</svg>");
    EXPECT_EQ(count(monthly2003, "<circle class=\"speed-point\""), 1u);
    EXPECT_EQ(count(monthly2003, "<rect class=\"temperature-point\""), 1u);
    EXPECT_EQ(count(monthly2003, "<polyline"), 0u) << "a line needs two points";
    // Calendars: 1999 has three runs of days left out (1 January, 3-4 March, 31 December)
    // and at hour 5 of 1-3 June a run of one fill and one of two; 2003 two runs.
    const std::string calendar1999 = element(y1999, "<svg class=\"calendar\"", "</svg>");
    EXPECT_EQ(count(calendar1999, "<rect class=\"cal-out\""), 3u);
    EXPECT_EQ(count(calendar1999, "<rect class=\"cal-cell\""), 2u);
    EXPECT_NE(calendar1999.find("<title>1999-06-01 to 1999-06-02, hour 5: written after the log "
                                "filled WS</title>"),
              std::string::npos);
    EXPECT_NE(calendar1999.find("<title>1999-06-03, hour 5: written after the log filled COVER, "
                                "HEIGHT</title>"),
              std::string::npos);
    EXPECT_EQ(count(element(y2003, "<svg class=\"calendar\"", "</svg>"), "<rect class=\"cal-out\""),
              2u);
}

TEST(Browser, TheWholeProductOnTheSample) {
    // obs2met on a copy of the bundled sample, then the report on its outputs.
    TempDir dir;
    std::filesystem::copy_file(
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out",
        dir / "Dovudivadav_QUIL_9903.out");
    const auto run = obs2met::testing::run_program(dir.path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    testing::PageInBrowser page;
    check_page_in_browser(dir.path(), "", "sample", page);
    if (page.dom.empty()) return;  // skipped or failed
    EXPECT_EQ(page.ids, (std::vector<std::string>{"rez99", "rez00", "rez01", "rez02", "rez03"}));
    // The sun-up strip under every year's hour chart: 2000 from the check file, the
    // others computed for obs2met's default site.
    for (const std::string& id : page.ids) {
        const std::string hours =
            element(page.dom, "<svg class=\"hours\" id=\"hours-" + id, "</svg>");
        EXPECT_EQ(count(hours, "<rect class=\"sun-share\""), 24u) << id;
    }
    EXPECT_NE(element(page.dom, "<section class=\"year\" id=\"rez00\"", "</section>")
                  .find("sunrise and sunset of checkfile.out"),
              std::string::npos);
    // The screening of the sample's observations: a row per check of the default set, and
    // every row of obs2met-screening.csv in the list that opens.
    const std::string screening = element(page.dom, "<section id=\"screening\">", "</section>");
    EXPECT_EQ(count(element(screening, "<table class=\"screening\">", "</table>"), "<tr>"),
              1u + 7u);
    const std::string rows = obs2met::testing::slurp(dir / "obs2met-screening.csv");
    EXPECT_EQ(count(element(screening, "<ol class=\"flags\">", "</ol>"), "<li>") + 1,
              static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')));
    EXPECT_GT(count(screening, "<li>"), 0u);
    EXPECT_LT(page.page_bytes, 2u << 20) << "five years in under 2 MB";
    RecordProperty("sample_page_bytes", static_cast<int>(page.page_bytes));
}

TEST(Browser, TheMixingHeightsOfARunWithSoundings) {
    // The sample with two soundings of January 1999 (made up, at 12 UTC: 04:00 at UTC-8):
    // every hour of 1999 written has its heights, so the year's charts have a point at each
    // hour of the day and in each month, rural and urban.
    TempDir dir;
    std::filesystem::copy_file(
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out",
        dir / "Dovudivadav_QUIL_9903.out");
    const auto level = [](const char* line) { return std::string(line) + "\n"; };
    dir.write("soundings.txt",
              level("#XXM00000001 1999 01 02 12 9999    3 made-up            354000 -1191000") +
                  level("21 -9999  99800 -9999    62 -9999 -9999 -9999 -9999") +
                  level("10 -9999  85000 -9999    -4 -9999 -9999 -9999 -9999") +
                  level("10 -9999  70000 -9999  -101 -9999 -9999 -9999 -9999"));
    const auto run = obs2met::testing::run_program(dir.path(), "--soundings soundings.txt");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    testing::PageInBrowser page;
    check_page_in_browser(dir.path(), "", "soundings", page);
    if (page.dom.empty()) return;  // skipped or failed
    const std::string y1999 =
        element(page.dom, "<section class=\"year\" id=\"rez99\"", "</section>");
    const std::string by_hour =
        element(y1999, "<svg class=\"mixing\" id=\"mixing-diurnal-rez99\"", "</svg>");
    EXPECT_EQ(count(by_hour, "<circle"), 24u);
    EXPECT_EQ(count(by_hour, "<rect x="), 24u);
    EXPECT_EQ(count(by_hour, "<polygon class=\"rural-band\""), 1u);
    EXPECT_EQ(count(by_hour, "<polyline class=\"urban-line\""), 1u);
    const std::string by_month =
        element(y1999, "<svg class=\"mixing\" id=\"mixing-monthly-rez99\"", "</svg>");
    EXPECT_EQ(count(by_month, "<circle"), 12u);
    // One day of its own (2 January), the 1st, 3rd and 4th filled from it, the rest
    // constant.
    EXPECT_NE(y1999.find("<tr><td class=\"l\">January</td><td>1</td><td>3</td><td>27</td></tr>"),
              std::string::npos);
    const std::string source = obs2met::testing::slurp(dir / "obs2met-report.html");
    const std::string charts =
        element(source, "<svg class=\"mixing\" id=\"mixing-diurnal-rez99\"", "</svg>") +
        element(source, "<svg class=\"mixing\" id=\"mixing-monthly-rez99\"", "</svg>");
    const TempDir work;
    testing::expect_drawing(
        testing::find_chromium(), work.path(), charts, 1050, 290,
        std::filesystem::path(OBS2MET_REPORT_ARTEFACTS) / "soundings-mixing.png");
}

// The pages of a printed PDF: counted by its page objects (chromium writes them plain).
std::size_t pdf_pages(const std::string& pdf) {
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    }
    return pages;
}

bool have_program(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Browser, OneYearPrintsWithItsSmallRosesOnOnePage) {
    const std::string chromium = testing::find_chromium();
    if (chromium.empty()) {
        if (testing::browser_required()) FAIL() << testing::no_browser_reason();
        GTEST_SKIP() << testing::no_browser_reason();
    }
    // 1999 of the sample, with its log.
    TempDir run, dir;
    std::filesystem::copy_file(
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out",
        run / "Dovudivadav_QUIL_9903.out");
    ASSERT_EQ(obs2met::testing::run_program(run.path()).exit_status, 0);
    for (const char* name : {"REZ99.dat", "Dovudivadav_subs.out"})
        std::filesystem::copy_file(run / name, dir / name);
    ASSERT_EQ(testing::run_report_program(dir.path()).exit_status, 0);

    const std::filesystem::path pdf =
        std::filesystem::path(OBS2MET_REPORT_ARTEFACTS) / "one-year.pdf";
    std::filesystem::remove(pdf);
    ASSERT_EQ(testing::run_chromium(chromium, dir.path(), "print", dir / "obs2met-report.html",
                                    "--no-pdf-header-footer --print-to-pdf='" + pdf.string() + "'"),
              0)
        << obs2met::testing::slurp(dir / "print.err");
    const std::size_t pages = pdf_pages(obs2met::testing::slurp(pdf));
    RecordProperty("one_year_pdf_pages", static_cast<int>(pages));
    // The run's summary and overview and the year's sections, printed at their size (no
    // text under 8 pt): over a dozen pages, not dozens.
    EXPECT_GE(pages, 5u);
    EXPECT_LE(pages, 18u);

    // Page by page, with poppler's pdftotext when it is installed.
    if (!have_program("pdftotext")) {
        std::cerr << "pdftotext not found (Debian's poppler-utils): the pages of " << pdf
                  << " are counted, not read\n";
        return;
    }
    const std::vector<std::string> headings{"Contents",
                                            "The run",
                                            "Settings of the run",
                                            "All years together",
                                            "Completeness",
                                            "Monthly summary",
                                            "Data capture",
                                            "Diurnal profiles",
                                            "Stability classes",
                                            "Wind rose",
                                            "Wind roses by season and by stability",
                                            "Substitutions and incomplete days",
                                            "How the figures are counted"};
    int roses_page = 0;
    for (std::size_t page = 1; page <= pages; ++page) {
        const std::filesystem::path text = dir / ("page" + std::to_string(page) + ".txt");
        const std::string command = "pdftotext -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + pdf.string() + "' '" +
                                    text.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string content = obs2met::testing::slurp(text);
        // Seven small roses: four seasons (each with the share of its season's hours) and
        // three stability groups, on one page.
        if (content.find("Stability: unstable") != std::string::npos) {
            EXPECT_EQ(roses_page, 0) << "the small roses on two pages";
            roses_page = static_cast<int>(page);
            EXPECT_EQ(testing::count(content, "Stability: "), 3u) << "page " << page;
            EXPECT_EQ(testing::count(content, "% of its "), 4u) << "page " << page;
        }
        // No heading alone at the foot of a page.
        std::istringstream lines(content);
        std::string last;
        for (std::string line; std::getline(lines, line);) {
            if (line.find_first_not_of(" \f") != std::string::npos) last = line;
        }
        for (const std::string& heading : headings)
            EXPECT_NE(last, heading) << "page " << page << " ends with a heading";
    }
    EXPECT_GT(roses_page, 0) << "the small roses are on no page";
}

// Thirty-one years, 1993 to 2023, from the sample's run: each year takes the sample's year
// of its length (2000 for a leap year, else 1999, 2001, 2002 and 2003 in turn) with the
// year of its records rewritten, as met1993.dat .. met2023.dat, and the lines of the log
// of that year with its year rewritten, under a settings line naming the pattern.
void write_thirty_one_years(const std::filesystem::path& run, const TempDir& dir) {
    std::vector<std::string> log_lines;
    {
        std::istringstream log(obs2met::testing::slurp(run / "Dovudivadav_subs.out"));
        for (std::string line; std::getline(log, line);) log_lines.push_back(line);
    }
    // The column of the year of a log line: 24 after the missing-day label, else 20.
    const auto year_column = [](const std::string& line) -> std::size_t {
        return line.rfind(" ***", 0) == 0 ? 24 : 20;
    };
    std::string log =
        log_lines.front() +
        "\n Settings: latitude=35.43N longitude=119.05W utc-offset=-8 mixing-heights=300,300 "
        "check-year=2000 yearly-names=met%Y.dat\n\n";
    const int common[] = {1999, 2001, 2002, 2003};
    int next = 0;
    for (int year = 1993; year <= 2023; ++year) {
        const int source = is_leap_year(year) ? 2000 : common[next++ % 4];
        const std::string yy = testing::two(year % 100);
        std::string text =
            obs2met::testing::slurp(run / ("REZ" + testing::two(source % 100) + ".dat"));
        for (std::size_t at = 0; at + 2 <= text.size(); at = text.find('\n', at) + 1) {
            text.replace(at, 2, yy);
            if (text.find('\n', at) == std::string::npos) break;
        }
        dir.write("met" + std::to_string(year) + ".dat", text);
        for (std::size_t i = 3; i < log_lines.size(); ++i) {
            std::string line = log_lines[i];
            const std::size_t column = year_column(line);
            if (line.compare(column, 4, std::to_string(source)) != 0) continue;
            line.replace(column, 4, std::to_string(year));
            log += line + "\n";
        }
    }
    dir.write("Dovudivadav_subs.out", log);
}

// The smallest text of the drawings as the browser lays the page out at `width` pixels:
// a copy of the page with a script that measures every text of every SVG (its font size
// times the scale the SVG is drawn at) and writes the least into the document.
double least_chart_text(const std::string& chromium, const std::filesystem::path& work,
                        const std::filesystem::path& page, int width, std::string& which) {
    std::string html = obs2met::testing::slurp(page);
    const std::string script =
        "<script>{let least=1e9,what='';"
        "for(const t of document.querySelectorAll('svg text')){"
        "const m=t.getScreenCTM();if(!m)continue;"
        "const size=parseFloat(getComputedStyle(t).fontSize)*Math.hypot(m.a,m.b);"
        "if(size<least){least=size;what=t.textContent;}}"
        "const p=document.createElement('pre');p.id='least-text';"
        "p.textContent=least.toFixed(2)+' '+what;document.body.appendChild(p);}</script>\n";
    html.insert(html.rfind("</body>"), script);
    const std::filesystem::path copy = work / ("measure-" + page.filename().string());
    std::ofstream(copy, std::ios::binary) << html;
    EXPECT_EQ(testing::run_chromium(chromium, work, "measure", copy,
                                    "--window-size=" + std::to_string(width) + ",900 --dump-dom"),
              0);
    const std::string dom = obs2met::testing::slurp(work / "measure.out");
    const std::string mark = "<pre id=\"least-text\">";
    const std::size_t at = dom.find(mark);
    if (at == std::string::npos) return 0;
    const std::string found =
        dom.substr(at + mark.size(), dom.find("</pre>", at) - at - mark.size());
    which = found.substr(found.find(' ') + 1);
    return std::stod(found);
}

// The smallest text of a page printed to PDF, in points, by poppler's word boxes (DejaVu's
// boxes are 1.164 times the size of its type, ascent and descent). Words of one or two
// characters are left out: a rotated label's box is its length.
double least_printed_text(const std::string& chromium, const std::filesystem::path& work,
                          const std::filesystem::path& page, std::string& which) {
    const std::filesystem::path pdf = work / "least.pdf";
    const std::filesystem::path boxes = work / "least.html";
    EXPECT_EQ(testing::run_chromium(chromium, work, "least", page,
                                    "--no-pdf-header-footer --print-to-pdf='" + pdf.string() + "'"),
              0);
    const std::string command = "pdftotext -bbox '" + pdf.string() + "' '" + boxes.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = obs2met::testing::slurp(boxes);
    double least = 1e9;
    const std::string mark = "<word xMin=\"";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const auto attribute = [&](const std::string& name) {
            const std::size_t from = text.find(name + "=\"", at) + name.size() + 2;
            return std::stod(text.substr(from, text.find('"', from) - from));
        };
        const std::size_t start = text.find('>', at) + 1;
        const std::string word = text.substr(start, text.find('<', start) - start);
        if (word.size() < 3) continue;
        const double points = (attribute("yMax") - attribute("yMin")) / 1.164;
        if (points < least) {
            least = points;
            which = word;
        }
    }
    return least;
}

TEST(Browser, ThirtyOneYearsAnOverviewAndAPagePerYear) {
    TempDir run, dir;
    std::filesystem::copy_file(
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out",
        run / "Dovudivadav_QUIL_9903.out");
    ASSERT_EQ(obs2met::testing::run_program(run.path()).exit_status, 0);
    write_thirty_one_years(run.path(), dir);
    testing::PageInBrowser page;
    check_page_in_browser(dir.path(), "", "thirty-one", page);
    if (page.dom.empty()) return;  // skipped or failed
    ASSERT_EQ(page.ids.size(), 31u) << "a page per year, each loaded";
    EXPECT_EQ(page.ids.front(), "met1993");
    EXPECT_EQ(page.ids.back(), "met2023");
    EXPECT_LT(page.page_bytes, 2u << 20) << "the overview of 31 years in under 2 MiB";
    RecordProperty("thirty_one_years_overview_bytes", static_cast<int>(page.page_bytes));
    // The overview: every year in the grid of quarters, among the roses and the daily means.
    const std::string grid = element(page.dom, "<section id=\"quarters\">", "</section>");
    EXPECT_EQ(count(grid, "<table class=\"grid\">"), 2u) << "Q1 and Q2, Q3 and Q4";
    EXPECT_EQ(count(grid, "<tr>"), 2u * (2u + 31u));
    EXPECT_EQ(count(element(page.dom, "<section id=\"year-roses\">", "</section>"),
                    "<svg class=\"small-rose\""),
              31u);
    EXPECT_EQ(
        count(element(page.dom, "<section id=\"daily\">", "</section>"), "<svg class=\"daily\""),
        31u);
    // Each page of a year links to the years before and after it.
    for (int year = 1993; year <= 2023; ++year) {
        const std::string text =
            obs2met::testing::slurp(dir / ("obs2met-report-" + std::to_string(year) + ".html"));
        const auto links_to = [&](int other) {
            return text.find("href=\"obs2met-report-" + std::to_string(other) + ".html#met" +
                             std::to_string(other) + "\"") != std::string::npos;
        };
        EXPECT_EQ(links_to(year - 1), year > 1993) << year;
        EXPECT_EQ(links_to(year + 1), year < 2023) << year;
    }

    // No text of a drawing under 10 px on a screen that holds the page at its width.
    const std::string chromium = testing::find_chromium();
    for (const char* name : {"obs2met-report.html", "obs2met-report-2001.html"}) {
        std::string which;
        const double least = least_chart_text(chromium, dir.path(), dir / name, 1100, which);
        EXPECT_GE(least, 9.99) << name << ": '" << which << "'";
    }

    // Printed, the list of incomplete days stays on the page of its table, and no text is
    // under 8 pt.
    if (!have_program("pdftotext")) return;
    for (const char* name : {"obs2met-report.html", "obs2met-report-2001.html"}) {
        std::string which;
        const double least = least_printed_text(chromium, dir.path(), dir / name, which);
        EXPECT_GE(least, 8.0) << name << ": '" << which << "'";
    }
    const std::filesystem::path pdf =
        std::filesystem::path(OBS2MET_REPORT_ARTEFACTS) / "thirty-one-2001.pdf";
    std::filesystem::remove(pdf);
    ASSERT_EQ(testing::run_chromium(chromium, dir.path(), "print", dir / "obs2met-report-2001.html",
                                    "--no-pdf-header-footer --print-to-pdf='" + pdf.string() + "'"),
              0);
    const std::size_t pages = pdf_pages(obs2met::testing::slurp(pdf));
    bool found = false;
    for (std::size_t at = 1; at <= pages; ++at) {
        const std::filesystem::path text = dir / "page.txt";
        const std::string command = "pdftotext -f " + std::to_string(at) + " -l " +
                                    std::to_string(at) + " '" + pdf.string() + "' '" +
                                    text.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string content = obs2met::testing::slurp(text);
        if (content.find("Incomplete days reported in the log") == std::string::npos) continue;
        found = true;
        EXPECT_NE(content.find("Substitutions and incomplete days"), std::string::npos)
            << "page " << at << ": the list without its table";
    }
    EXPECT_TRUE(found) << "the list of incomplete days is on no page";
}

TEST(Browser, ADirectoryOfObs2metOutputs) {
    // The hook for runs made elsewhere, such as one on an imported archive:
    //   OBS2MET_REPORT_RUN_DIR=DIR [OBS2MET_REPORT_ARGUMENTS='--yearly-names met%Y.dat']
    //   ctest --test-dir build -R Browser.ADirectory
    const char* directory = std::getenv("OBS2MET_REPORT_RUN_DIR");
    if (directory == nullptr || *directory == '\0')
        GTEST_SKIP() << "OBS2MET_REPORT_RUN_DIR names no directory of obs2met outputs to check";
    const char* arguments = std::getenv("OBS2MET_REPORT_ARGUMENTS");
    testing::PageInBrowser page;
    check_page_in_browser(std::filesystem::absolute(directory),
                          arguments != nullptr ? arguments : "", "run", page);
    if (page.dom.empty()) return;  // skipped or failed
    EXPECT_FALSE(page.ids.empty()) << "no year on the page of " << directory;
}

}  // namespace
}  // namespace obs2met::report
