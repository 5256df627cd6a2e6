// The page in a real browser: headless chromium loads it, the rendered document holds
// every year's rose and chart, and a screenshot is kept in the build tree.
//
// chromium is taken from OBS2MET_CHROMIUM, else from PATH. Without it the test is
// skipped, unless OBS2MET_REQUIRE_BROWSER=1 (as in CI), which makes it a failure.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "fixtures.hpp"
#include "support/temp_dir.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::slurp;
using obs2met::testing::TempDir;

std::string find_chromium() {
    if (const char* set = std::getenv("OBS2MET_CHROMIUM"); set != nullptr && *set != '\0')
        return set;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        for (const char* name : {"chromium", "chromium-browser"}) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    }
    return {};
}

bool browser_required() {
    const char* required = std::getenv("OBS2MET_REQUIRE_BROWSER");
    return required != nullptr && std::string(required) == "1";
}

// Runs chromium headless on `page` with a fresh, empty profile under `work`, adding
// `action` (--dump-dom, --screenshot=...); standard output and error go to files.
int run_chromium(const std::string& chromium, const std::filesystem::path& work,
                 const std::string& name, const std::filesystem::path& page,
                 const std::string& action) {
    const std::filesystem::path profile = work / (name + "-profile");
    std::filesystem::create_directories(profile);
    std::string command = "timeout 120 '" + chromium + "' --headless --disable-gpu";
    if (::geteuid() == 0) command += " --no-sandbox";  // chromium refuses root otherwise
    command +=
        " --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --enable-logging=stderr --v=0"
        " --user-data-dir='" +
        profile.string() + "' " + action + " 'file://" + page.string() + "' >'" +
        (work / (name + ".out")).string() + "' 2>'" + (work / (name + ".err")).string() +
        "' </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The rendered element from `start` to its closing tag `end`.
std::string element(const std::string& dom, const std::string& start, const std::string& end) {
    const std::size_t from = dom.find(start);
    if (from == std::string::npos) return {};
    return dom.substr(from, dom.find(end, from) - from);
}

TEST(Browser, RendersEveryYearsRoseAndChart) {
    const std::string chromium = find_chromium();
    if (chromium.empty()) {
        if (browser_required())
            FAIL() << "chromium not found (PATH, OBS2MET_CHROMIUM) and OBS2MET_REQUIRE_BROWSER=1";
        GTEST_SKIP() << "chromium not found on PATH nor in OBS2MET_CHROMIUM: browser test "
                        "skipped (set OBS2MET_REQUIRE_BROWSER=1 to make this a failure)";
    }

    // Two years: 1999 all from W at 4.0 m/s (one wedge) and the hand-made day of 2003
    // (eight wedges: see fixtures.hpp).
    TempDir dir;
    dir.write("REZ99.dat", testing::whole_year(1999, "99", {"0101", "0303", "0304", "1231"}));
    dir.write("REZ00.dat", testing::july_fourth_2003());
    dir.write("Dovudivadav_subs.out", " Missing Data Substitutions by EPA methods,\n\n\n");
    const auto report = testing::run_report_program(dir.path());
    ASSERT_EQ(report.exit_status, 0) << report.err;
    const std::filesystem::path page = dir / "obs2met-report.html";

    ASSERT_EQ(run_chromium(chromium, dir.path(), "dom", page, "--dump-dom"), 0)
        << slurp(dir / "dom.err");
    const std::string dom = slurp(dir / "dom.out");
    const std::string messages = slurp(dir / "dom.err");
    EXPECT_EQ(messages.find("CONSOLE"), std::string::npos) << messages;
    EXPECT_NE(dom.find("</html>"), std::string::npos) << "the whole document was loaded";
    EXPECT_EQ(dom.find("parsererror"), std::string::npos);

    // The browser's document: two roses and two charts, each inside its year's section,
    // with their wedges and bars.
    EXPECT_EQ(count(dom, "<svg class=\"rose\""), 2u);
    EXPECT_EQ(count(dom, "<svg class=\"stability\""), 2u);
    const std::string rose1999 = element(dom, "<svg class=\"rose\" id=\"rose-rez99\"", "</svg>");
    const std::string rose2003 = element(dom, "<svg class=\"rose\" id=\"rose-rez00\"", "</svg>");
    const std::string chart1999 =
        element(dom, "<svg class=\"stability\" id=\"stability-rez99\"", "</svg>");
    const std::string chart2003 =
        element(dom, "<svg class=\"stability\" id=\"stability-rez00\"", "</svg>");
    EXPECT_EQ(count(rose1999, "<path class=\"wedge\""), 1u);
    EXPECT_EQ(count(rose2003, "<path class=\"wedge\""), 8u);
    EXPECT_EQ(count(rose2003, "<circle class=\"calm\""), 1u);
    EXPECT_EQ(count(rose2003, "<rect class=\"key\""), 6u) << "the legend's six classes";
    EXPECT_EQ(count(chart1999, "<rect class=\"bar\""), 7u);
    EXPECT_EQ(count(chart2003, "<rect class=\"bar\""), 7u);
    EXPECT_GT(dom.find("id=\"rose-rez00\""), dom.find("<section class=\"year\" id=\"rez00\""));

    // The screenshot, kept as a test artefact in the build tree.
    const std::filesystem::path shot =
        std::filesystem::path(OBS2MET_REPORT_ARTEFACTS) / "report-screenshot.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(run_chromium(chromium, dir.path(), "shot", page,
                           "--window-size=1200,3200 --screenshot='" + shot.string() + "'"),
              0)
        << slurp(dir / "shot.err");
    const std::string png = slurp(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: the width and height, big-endian, at bytes 16..23.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1200u);
    EXPECT_EQ(be32(20), 3200u);
    // A blank page compresses to a few kilobytes; the drawn one does not.
    EXPECT_GT(png.size(), 50000u) << "screenshot " << shot << " looks empty";
}

}  // namespace
}  // namespace obs2met::report
