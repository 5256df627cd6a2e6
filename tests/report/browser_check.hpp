// The report page in a real browser: headless chromium loads the page that
// obs2met-report makes of a directory of obs2met's outputs, the rendered document must
// hold every year's drawings, and screenshots of them are kept as test artefacts.
//
// chromium is taken from OBS2MET_CHROMIUM, else from PATH. Without it a test skips and
// says why, unless OBS2MET_REQUIRE_BROWSER=1 (as in CI), which makes it a failure.
//
// check_page_in_browser() is the one entry: give it any directory that obs2met wrote
// (a run on the sample, on an imported archive, ...).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <support/run_program.hpp>

#include "fixtures.hpp"

namespace obs2met::report::testing {

inline std::string find_chromium() {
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

inline bool browser_required() {
    const char* required = std::getenv("OBS2MET_REQUIRE_BROWSER");
    return required != nullptr && std::string(required) == "1";
}

// Why a test without chromium skips (or fails, when the browser is required).
inline std::string no_browser_reason() {
    return "chromium not found on PATH nor in OBS2MET_CHROMIUM, so the page is not opened in a "
           "browser (install Debian's chromium, or set OBS2MET_REQUIRE_BROWSER=1 to make this "
           "a failure)";
}

// Runs chromium headless on `page` with a fresh, empty profile under `work`, adding
// `action` (--dump-dom, --screenshot=...); standard output and error go to files
// `name`.out and `name`.err in `work`.
inline int run_chromium(const std::string& chromium, const std::filesystem::path& work,
                        const std::string& name, const std::filesystem::path& page,
                        const std::string& action) {
    const std::filesystem::path profile = work / (name + "-profile");
    std::filesystem::create_directories(profile);
    std::string command = "timeout 120 '" + chromium + "' --headless --disable-gpu";
    if (::geteuid() == 0) command += " --no-sandbox";  // chromium refuses root otherwise
    command +=
        " --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --enable-logging=stderr --v=0"
        " --hide-scrollbars --user-data-dir='" +
        profile.string() + "' " + action + " 'file://" + page.string() + "' >'" +
        (work / (name + ".out")).string() + "' 2>'" + (work / (name + ".err")).string() +
        "' </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The element from `start` to the end of its first `end`; empty when `start` is absent.
inline std::string element(const std::string& text, const std::string& start,
                           const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find(end, from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to + end.size() - from);
}

// The ids of the year sections of a page, in order.
inline std::vector<std::string> year_ids(const std::string& page) {
    std::vector<std::string> ids;
    const std::string mark = "<section class=\"year\" id=\"";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
        const std::size_t start = at + mark.size();
        ids.push_back(page.substr(start, page.find('"', start) - start));
    }
    return ids;
}

// The big-endian width and height of a PNG from its IHDR chunk.
inline std::pair<unsigned, unsigned> png_size(const std::string& png) {
    if (png.size() < 24 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n") return {0, 0};
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

// Draws `svgs` (inline SVG elements cut out of the page) side by side at width x height
// and keeps the picture as `artefact`; checks that it is a picture of that size and
// not a blank one (a blank picture compresses to a few kilobytes).
inline void expect_drawing(const std::string& chromium, const std::filesystem::path& work,
                           const std::string& svgs, unsigned width, unsigned height,
                           const std::filesystem::path& artefact) {
    const std::string name = artefact.stem().string();
    const std::filesystem::path html = work / (name + ".html");
    {
        std::ofstream out(html, std::ios::binary);
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>body{margin:0;"
               "background:#fff;display:flex}</style></head><body>\n"
            << svgs << "</body></html>\n";
    }
    std::filesystem::remove(artefact);
    ASSERT_EQ(run_chromium(chromium, work, name, html,
                           "--window-size=" + std::to_string(width) + "," + std::to_string(height) +
                               " --screenshot='" + artefact.string() + "'"),
              0)
        << obs2met::testing::slurp(work / (name + ".err"));
    const std::string png = obs2met::testing::slurp(artefact);
    EXPECT_EQ(png_size(png), (std::pair{width, height})) << artefact;
    EXPECT_GT(png.size(), 8000u) << artefact << " looks blank";
}

// The drawings of one year's section as the browser rendered it.
inline void check_year_section(const std::string& section, const std::string& id) {
    const std::string rose = element(section, "<svg class=\"rose\" id=\"rose-" + id, "</svg>");
    EXPECT_EQ(count(rose, "<rect class=\"key\""), 6u) << id << ": the rose's legend";
    EXPECT_EQ(count(rose, "<circle class=\"calm\""), 1u) << id;
    const std::string bars =
        element(section, "<svg class=\"stability\" id=\"stability-" + id, "</svg>");
    EXPECT_EQ(count(bars, "<rect class=\"bar\""), 7u) << id;
    const std::string hours = element(section, "<svg class=\"hours\" id=\"hours-" + id, "</svg>");
    EXPECT_NE(hours, "") << id << ": the hour chart";
    EXPECT_EQ(count(hours, "<rect class=\"key\""), 7u) << id << ": the hour chart's legend";
    const std::string calendar =
        element(section, "<svg class=\"calendar\" id=\"calendar-" + id, "</svg>");
    EXPECT_EQ(count(calendar, "<rect class=\"cal-grid\""), 1u) << id;
    EXPECT_EQ(count(calendar, "<rect class=\"cal-key\""), 5u) << id;
    // The diurnal spread and seasons, and the year day by day.
    EXPECT_EQ(count(section, "<svg class=\"profile-spread\" id=\"spread-" + id), 1u) << id;
    EXPECT_EQ(count(section, "<svg class=\"profile-seasons\" id=\"seasons-" + id), 1u) << id;
    EXPECT_EQ(count(section, "<svg class=\"daily\" id=\"daily-" + id), 1u) << id;
    // Seven small roses, and the two of day and night when the sun is known.
    const bool sun_known = section.find("there is no rose of the day") == std::string::npos;
    EXPECT_EQ(count(section, "<svg class=\"small-rose\""), sun_known ? 9u : 7u) << id;
    for (const char* part : {"day", "night"}) {
        const std::string small = element(section, "id=\"rose-" + id + "-" + part + "\"", "</svg>");
        EXPECT_EQ(count(small, "<circle class=\"calm\""), sun_known ? 1u : 0u) << id << " " << part;
    }
    // The profiles: a count under each hour and month, a point per hour or month with
    // hours behind its mean.
    const std::string diurnal =
        element(section, "<svg class=\"profile\" id=\"diurnal-" + id, "</svg>");
    const std::string monthly =
        element(section, "<svg class=\"profile\" id=\"monthly-" + id, "</svg>");
    EXPECT_EQ(count(diurnal, "<text class=\"count\""), 24u) << id;
    EXPECT_EQ(count(monthly, "<text class=\"count\""), 12u) << id;
    EXPECT_LE(count(diurnal, "<circle class=\"speed-point\""), 24u) << id;
    EXPECT_LE(count(monthly, "<rect class=\"temperature-point\""), 12u) << id;
    for (const char* part : {"djf", "mam", "jja", "son", "unstable", "neutral", "stable"}) {
        const std::string small = element(section, "id=\"rose-" + id + "-" + part + "\"", "</svg>");
        EXPECT_EQ(count(small, "<circle class=\"calm\""), 1u) << id << " " << part;
    }
}

// The pages of years that a page links to (href="obs2met-report-1999.html#..."), in the
// order of their first link.
inline std::vector<std::string> year_page_links(const std::string& page) {
    std::vector<std::string> names;
    const std::string mark = "href=\"obs2met-report-";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
        const std::size_t start = at + 6;
        const std::string name = page.substr(start, page.find_first_of("#\"", start) - start);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// What the page of a directory must show in the browser.
struct PageInBrowser {
    std::size_t years = 0;         // year sections rendered
    std::size_t page_bytes = 0;    // size of the page
    std::string dom;               // the rendered document
    std::vector<std::string> ids;  // of the year sections
};

// Runs obs2met-report (with `arguments`) in `directory`, loads the page in chromium and
// checks every year's drawings: the rose with its legend, the stability chart with 7
// bars, the hour chart, the calendar with its 5 keys, and 7 small roses (4 seasons and 3
// stability groups) inside the year's section. Screenshots of the first year's new
// charts go to the artefacts directory as `prefix`-calendar.png, -hours.png,
// -season-roses.png, -stability-roses.png, -diurnal.png, -monthly.png and
// -all-years-rose.png, the whole page as `prefix`-page.png.
// Skips (or fails, see above) without chromium.
// `result` keeps the rendered document (empty when the test skipped) for further checks.
inline void check_page_in_browser(const std::filesystem::path& directory,
                                  const std::string& arguments, const std::string& prefix,
                                  PageInBrowser& result) {
    const std::string chromium = find_chromium();
    if (chromium.empty()) {
        if (browser_required()) FAIL() << no_browser_reason();
        GTEST_SKIP() << no_browser_reason();
    }
    const auto report = run_report_program(directory, arguments);
    EXPECT_EQ(report.exit_status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    const std::filesystem::path page = directory / "obs2met-report.html";
    const std::string source = obs2met::testing::slurp(page);
    result.page_bytes = source.size();
    result.ids = year_ids(source);

    const obs2met::testing::TempDir work;
    EXPECT_EQ(run_chromium(chromium, work.path(), "dom", page, "--dump-dom"), 0)
        << obs2met::testing::slurp(work / "dom.err");
    result.dom = obs2met::testing::slurp(work / "dom.out");
    const std::string& dom = result.dom;
    const std::string messages = obs2met::testing::slurp(work / "dom.err");
    EXPECT_EQ(messages.find("CONSOLE"), std::string::npos) << messages;
    EXPECT_NE(dom.find("</html>"), std::string::npos) << "the whole document was loaded";

    for (const std::string& id : result.ids) {
        const std::string section =
            element(dom, "<section class=\"year\" id=\"" + id + "\"", "</section>");
        if (section.empty()) continue;
        ++result.years;
        check_year_section(section, id);
    }
    // With more than five years, each year on its page: every page the overview links to
    // is loaded, holds its year's section and links back.
    std::string first_source = source;
    for (const std::string& name : year_page_links(source)) {
        const std::filesystem::path year_page = directory / name;
        const std::string year_source = obs2met::testing::slurp(year_page);
        const std::vector<std::string> ids = year_ids(year_source);
        EXPECT_EQ(ids.size(), 1u) << name << ", which the overview links to";
        if (ids.size() != 1) continue;
        const std::string& id = ids.front();
        if (result.ids.empty()) first_source = year_source;
        result.ids.push_back(id);
        EXPECT_EQ(run_chromium(chromium, work.path(), "year", year_page, "--dump-dom"), 0) << name;
        const std::string year_dom = obs2met::testing::slurp(work / "year.out");
        EXPECT_NE(year_dom.find("<a href=\"obs2met-report.html\">"), std::string::npos)
            << name << " links back to the overview";
        const std::string section =
            element(year_dom, "<section class=\"year\" id=\"" + id + "\"", "</section>");
        if (section.empty()) continue;
        ++result.years;
        check_year_section(section, id);
    }
    EXPECT_EQ(result.years, result.ids.size()) << "every year's section rendered";
    EXPECT_EQ(count(element(dom, "<section id=\"all-years\"", "</section>"),
                    "<svg class=\"rose\" id=\"rose-all\""),
              1u)
        << "the rose of all years";
    if (result.ids.empty()) return;

    // Screenshots of the first year's drawings, cut out of the page as it was written.
    const std::filesystem::path artefacts(OBS2MET_REPORT_ARTEFACTS);
    const std::string& first = result.ids.front();
    const std::string& source_of_first = first_source;
    std::string seasons, stability;
    for (const char* part : {"djf", "mam", "jja", "son"})
        seasons += element(source_of_first,
                           "<svg class=\"small-rose\" id=\"rose-" + first + "-" + part, "</svg>");
    for (const char* part : {"unstable", "neutral", "stable"})
        stability += element(source_of_first,
                             "<svg class=\"small-rose\" id=\"rose-" + first + "-" + part, "</svg>");
    expect_drawing(chromium, work.path(), seasons, 880, 250,
                   artefacts / (prefix + "-season-roses.png"));
    expect_drawing(chromium, work.path(), stability, 660, 250,
                   artefacts / (prefix + "-stability-roses.png"));
    expect_drawing(
        chromium, work.path(),
        element(source_of_first, "<svg class=\"calendar\" id=\"calendar-" + first, "</svg>"), 788,
        286, artefacts / (prefix + "-calendar.png"));
    expect_drawing(chromium, work.path(),
                   element(source_of_first, "<svg class=\"hours\" id=\"hours-" + first, "</svg>"),
                   640, 344, artefacts / (prefix + "-hours.png"));
    expect_drawing(
        chromium, work.path(),
        element(source_of_first, "<svg class=\"profile\" id=\"diurnal-" + first, "</svg>"), 630,
        300, artefacts / (prefix + "-diurnal.png"));
    expect_drawing(
        chromium, work.path(),
        element(source_of_first, "<svg class=\"profile\" id=\"monthly-" + first, "</svg>"), 420,
        300, artefacts / (prefix + "-monthly.png"));
    expect_drawing(chromium, work.path(),
                   element(source, "<svg class=\"rose\" id=\"rose-all\"", "</svg>"), 660, 490,
                   artefacts / (prefix + "-all-years-rose.png"));
    const std::filesystem::path shot = artefacts / (prefix + "-page.png");
    std::filesystem::remove(shot);
    EXPECT_EQ(run_chromium(chromium, work.path(), "page", page,
                           "--window-size=1200,3200 --screenshot='" + shot.string() + "'"),
              0);
    EXPECT_EQ(png_size(obs2met::testing::slurp(shot)), (std::pair{1200u, 3200u}));
}

}  // namespace obs2met::report::testing
