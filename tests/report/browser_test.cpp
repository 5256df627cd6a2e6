// The page in a real browser (see browser_check.hpp): a hand-made run whose drawings are
// counted element by element, the whole product on the bundled sample, and any
// directory of obs2met outputs named by OBS2MET_REPORT_RUN_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "browser_check.hpp"
#include "fixtures.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::TempDir;
using testing::check_page_in_browser;
using testing::count;
using testing::element;

TEST(Browser, RendersEveryYearsDrawings) {
    // Two years: 1999 all from W at 4.0 m/s, class D (one wedge in the rose, in each
    // season's and in the neutral rose), with a day of fills in the log; and the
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
    EXPECT_EQ(count(y1999, "<path class=\"wedge\""), 1u + 4u + 1u);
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
    EXPECT_LT(page.page_bytes, 2u << 20) << "five years in under 2 MB";
    RecordProperty("sample_page_bytes", static_cast<int>(page.page_bytes));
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
