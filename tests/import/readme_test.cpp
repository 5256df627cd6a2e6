// The walkthroughs of the README and the pages of docs/, run as written: the commands are
// read from the documents themselves (the indented block after each "run as written" note)
// and run by the shell in a scratch directory, with the three programs of this build on
// the PATH.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <support/temp_dir.hpp>

#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::lines_of;
using testing::run_command;

// Compared with a whole README line, so the two texts must stay identical: one trailing space in
// the README hides that walkthrough, and the count of two in the tests fails.
constexpr std::string_view kNote =
    "<!-- The commands below are run as written by "
    "tests/import/readme_test.cpp. -->";

// The command blocks that follow the note in one document, in its order.
void add_walkthroughs(const std::filesystem::path& document, std::vector<std::string>& blocks) {
    std::ifstream in(document);
    std::string line;
    while (std::getline(in, line)) {
        if (line != kNote) continue;
        std::string block;
        // The block's own mark and the blank line come between.
        while (std::getline(in, line) && !line.starts_with("    ")) {
        }
        do {
            if (!line.starts_with("    ")) break;
            block += line.substr(4) + "\n";
        } while (std::getline(in, line));
        blocks.push_back(block);
    }
}

// The walkthroughs of the README, then of the pages of docs/ in the order of their names.
std::vector<std::string> walkthroughs() {
    const std::filesystem::path source = OBS2MET_SOURCE_DIR;
    std::vector<std::string> blocks;
    add_walkthroughs(source / "README.md", blocks);
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(source / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    for (const auto& page : pages) add_walkthroughs(page, blocks);
    return blocks;
}

std::string two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Hourly reports of `station` at minute 50 of every UTC hour from `first` to `last`, as a
// CSV archive.
std::string hourly_csv(const std::string& station, int first, int last) {
    std::string csv = "station,valid,metar\n";
    // The end day is excluded: 2019 to 2019 runs from 1 January 2019 up to, but not including, 1
    // January 2020, which is 365 days of 24 rows. Leap days come from the calendar functions.
    for (long long day = days_from_civil({first, 1, 1}); day < days_from_civil({last + 1, 1, 1});
         ++day) {
        const Date date = civil_from_days(day);
        for (int hour = 0; hour < 24; ++hour) {
            // The weather is a fixed function of date and hour, so each run sees the same archive.
            // EDDF at hour 0 of 1 January 2019 gives "DDF,2019-01-01 00:50,EDDF 010050Z 18003KT
            // 9999 FEW030 BKN080 04/02 Q1013". Temperatures stay within 3 to 22, above the dew
            // point of 2.
            csv += station.substr(1) + "," + std::to_string(date.year) + "-" + two(date.month) +
                   "-" + two(date.day) + " " + two(hour) + ":50," + station + " " + two(date.day) +
                   two(hour) + "50Z " + two(18 + hour % 18) + "0" +
                   two(2 + (hour + date.day) % 12) + "KT 9999 " +
                   (hour % 4 == 0 ? "FEW030 BKN080" : "SCT045") + " " +
                   two(3 + (hour * 3 + date.month) % 20) + "/02 Q1013\n";
        }
    }
    return csv;
}

// The directories go in front, so this build's programs win over installed ones. They are in
// single quotes, while "$PATH" is in double quotes for the shell to expand.
std::string on_path() {
    return "PATH='" + std::filesystem::path(OBS2MET_EXE).parent_path().string() + ":" +
           std::filesystem::path(OBS2MET_IMPORT_EXE).parent_path().string() + ":" +
           std::filesystem::path(OBS2MET_REPORT_EXE).parent_path().string() + ":'\"$PATH\"";
}

TEST(Readme, FromADownloadedArchiveToThePage) {
    const std::vector<std::string> blocks = walkthroughs();
    ASSERT_EQ(blocks.size(), 5u) << "the five walkthroughs of the README and docs/";
    ASSERT_TRUE(blocks[0].starts_with("obs2met-import ")) << blocks[0];
    const TempDir dir;
    // The last hour of 2018 and the first of 2020 in UTC fall outside the local year.
    dir.write("eddf.csv",
              hourly_csv("EDDF", 2019, 2019) +
                  "DDF,2018-12-31 23:50,EDDF 312350Z 24005KT 9999 FEW030 04/02 Q1013\n");
    dir.write("walkthrough.sh", "set -e\n" + on_path() + "\n" + blocks[0]);
    const auto result = run_command(dir.path(), "sh", "walkthrough.sh");
    ASSERT_EQ(result.exit_status, 0) << blocks[0] << result.err;

    EXPECT_TRUE(lines_of(dir.read("eddf.obs"))[0].ends_with(
        " Settings: station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1"));
    EXPECT_EQ(lines_of(dir.read("eddf2019.dat")).size(), 8760u);
    EXPECT_FALSE(dir.exists("eddf2018.dat"));
    EXPECT_FALSE(dir.exists("eddf2020.dat"));
    EXPECT_EQ(lines_of(dir.read("Dovudivadav_subs.out"))[1],
              " Settings: station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1 "
              "mixing-heights=300,300 check-year=2019 yearly-names=eddf%Y.dat input=eddf.obs");
    const std::string page = dir.read("obs2met-report.html");
    EXPECT_NE(page.find("<title>obs2met report: EDDF, data completeness, 2019</title>"),
              std::string::npos);
    EXPECT_NE(page.find("Station EDDF. Site: 50.033N, 8.571E, UTC+1."), std::string::npos);
    EXPECT_EQ(page.find(dir.path().string()), std::string::npos) << "no absolute path";
    // The check file holds the year of the data; nothing is said but the summary.
    EXPECT_FALSE(dir.read("checkfile.out").empty());
    EXPECT_EQ(result.err.find("obs2met:"), std::string::npos) << result.err;
}

// Hourly ISD records of the full format of `station` (USAF-WBAN) at minute 51 of every UTC
// hour of `year`, as NOAA's yearly file holds them: a routine METAR with its wind, its
// temperature and a sky cover layer.
std::string isd_year(const std::string& station, int year) {
    std::string file;
    for (long long day = days_from_civil({year, 1, 1}); day < days_from_civil({year + 1, 1, 1});
         ++day) {
        const Date date = civil_from_days(day);
        for (int hour = 0; hour < 24; ++hour) {
            file += "0000" + station.substr(0, 6) + station.substr(7, 5) +
                    std::to_string(date.year) + two(date.month) + two(date.day) + two(hour) +
                    "514+41995-087934FM-15+0201KORD V020" + two(18 + hour % 18) + "01N00" +
                    two(20 + (hour + date.day) % 60) + "12200059N016093199+0" +
                    two(10 + (hour * 3 + date.month) % 20) + "51-00641999999ADDGA10" +
                    (hour % 4 == 0 ? "2" : "5") + "1+009141999\n";
        }
    }
    return file;
}

TEST(Readme, FromThePlantsPositionWithIsd) {
    const std::vector<std::string> blocks = walkthroughs();
    ASSERT_EQ(blocks.size(), 5u);
    ASSERT_TRUE(blocks[1].starts_with("obs2met-import --near ")) << blocks[1];
    const TempDir dir;
    // The station list of the tests and the yearly file the list names, as downloaded.
    dir.write("isd-history.csv", testing::read_test_file("isd-history.csv"));
    dir.write("725300-94846-2015", isd_year("725300-94846", 2015));
    ASSERT_EQ(run_command(dir.path(), "gzip", "725300-94846-2015").exit_status, 0);
    dir.write("walkthrough.sh", "set -e\n" + on_path() + "\n" + blocks[1]);
    const auto result = run_command(dir.path(), "sh", "walkthrough.sh");
    ASSERT_EQ(result.exit_status, 0) << blocks[1] << result.err;

    // The table: O'Hare first, and the file the walkthrough then imports.
    const std::vector<std::string> table = lines_of(result.out);
    ASSERT_GE(table.size(), 5u) << result.out;
    EXPECT_NE(table[1].find("725300-94846  KORD"), std::string::npos) << table[1];
    EXPECT_NE(table[4].find(": 725300-94846-2015.gz"), std::string::npos) << table[4];
    // The site from the records, the zone's standard offset, a whole local year.
    EXPECT_TRUE(lines_of(dir.read("kord.obs"))[0].ends_with(
        " Settings: station=725300-94846 latitude=41.995N longitude=87.934W utc-offset=-6"));
    EXPECT_EQ(lines_of(dir.read("kord.obs")).size(), 1u + 8760u);
    EXPECT_FALSE(dir.read("kord2015.dat").empty());
    EXPECT_FALSE(dir.read("checkfile.out").empty());
    EXPECT_NE(dir.read("obs2met-report.html").find("Station 725300-94846."), std::string::npos);
    // No stray year, no offset far from the longitude, no missing position: the summary
    // line alone.
    for (const char* note : {"holds only", "solar time", "no latitude", "obs2met:"})
        EXPECT_EQ(result.err.find(note), std::string::npos) << note << ": " << result.err;
}

TEST(Readme, TheHeathrowWalkthrough) {
    const std::vector<std::string> blocks = walkthroughs();
    ASSERT_EQ(blocks.size(), 5u);
    ASSERT_TRUE(blocks[2].starts_with("mkdir -p ~/heathrow/run")) << blocks[2];
    const TempDir home;
    std::filesystem::create_directory(home / "heathrow");
    home.write("egll.csv", hourly_csv("EGLL", 2015, 2021));
    const auto imported = run_command(home.path(), OBS2MET_IMPORT_EXE,
                                      "--utc-offset 0 --years 2015-2021 -o "
                                      "heathrow/obs-2015-2021.txt egll.csv");
    ASSERT_EQ(imported.exit_status, 0) << imported.err;
    home.write("walkthrough.sh",
               "set -e\nHOME='" + home.path().string() + "'\n" + on_path() + "\n" + blocks[2]);
    const auto result = run_command(home.path(), "sh", "walkthrough.sh");
    ASSERT_EQ(result.exit_status, 0) << blocks[2] << result.err;
    for (int year = 2015; year <= 2021; ++year) {
        EXPECT_FALSE(home.read("heathrow/run/heathrow" + std::to_string(year) + ".dat").empty())
            << year;
    }
    EXPECT_FALSE(home.read("heathrow/run/checkfile.out").empty());
    EXPECT_TRUE(home.exists("heathrow/run/obs2met-report.html"));
    EXPECT_EQ(result.err, "");
}

// One directory per station, run four at a time; a name with a blank and a quote too.
TEST(Readme, ANetworkOfStationsOneDirectoryEach) {
    const std::vector<std::string> blocks = walkthroughs();
    ASSERT_EQ(blocks.size(), 5u);
    ASSERT_TRUE(blocks[3].starts_with("find stations ")) << blocks[3];
    const TempDir dir;
    const std::vector<std::pair<std::string, std::string>> stations{
        {"kord", "station=KORD latitude=41.98N longitude=87.90W utc-offset=-6"},
        {"klmo", "station=KLMO latitude=40.16N longitude=105.16W utc-offset=-7"},
        {"it's one", "station=EGLL latitude=51.48N longitude=0.45W utc-offset=+0"}};
    for (const auto& [name, settings] : stations) {
        std::string file = "year month day hour sky temp ws wd Settings: " + settings + "\n";
        for (int day = 1; day <= 2; ++day) {
            for (int hour = 1; hour <= 24; ++hour)
                file += "2000 1 " + std::to_string(day) + " " + std::to_string(hour) +
                        " CLR 1.5 3.5 270\n";
        }
        std::filesystem::create_directories(dir / "stations" / name);
        dir.write("stations/" + name + "/obs.txt", file);
    }
    dir.write("network.sh", "set -e\n" + on_path() + "\n" + blocks[3]);
    const auto result = run_command(dir.path(), "sh", "network.sh");
    ASSERT_EQ(result.exit_status, 0) << blocks[3] << result.err;
    EXPECT_EQ(result.err, "");
    for (const auto& [name, settings] : stations) {
        const std::string station = settings.substr(8, 4);
        const std::string page = dir.read("stations/" + name + "/obs2met-report.html");
        EXPECT_NE(page.find("Station " + station + "."), std::string::npos) << name;
        EXPECT_NE(dir.read("stations/" + name + "/Dovudivadav_subs.out").find(" input=obs.txt\n"),
                  std::string::npos)
            << name;
        EXPECT_EQ(lines_of(dir.read("stations/" + name + "/REZ99.dat")).size(), 48u) << name;
    }
}

// A week at Vienna in January 2015 around the real soundings of the examples file: each
// day's lowest temperature of hours 2-6 at 04:00, its highest of hours 12-16 at 15:00.
std::string vienna_week() {
    std::string file =
        "year month day hour sky temp ws wd Settings: station=LOWW latitude=48.2486N "
        "longitude=16.3564E utc-offset=+1\n";
    const std::pair<double, double> temperatures[] = {
        {-4.0, 2.0}, {-2.5, 4.5}, {-6.2, 1.3}, {0.4, 8.8}, {-1.0, 6.0}, {2.0, 9.5}, {-3.0, 3.0}};
    int day = 22;
    for (const auto& [tmin, tmax] : temperatures) {
        for (int hour = 1; hour <= 24; ++hour) {
            double t = (tmin + tmax) / 2.0;
            if (hour >= 2 && hour <= 6) t = hour == 4 ? tmin : tmin + 1.0;
            if (hour >= 12 && hour <= 16) t = hour == 15 ? tmax : tmax - 1.0;
            char line[64];
            std::snprintf(line, sizeof line, "2015 1 %d %d CLR %.1f 3.0 270\n", day, hour, t);
            file += line;
        }
        ++day;
    }
    return file;
}

TEST(Readme, FromASoundingFileToThePage) {
    const std::vector<std::string> blocks = walkthroughs();
    ASSERT_EQ(blocks.size(), 5u);
    ASSERT_TRUE(blocks[4].starts_with("obs2met --input vienna.obs --soundings ")) << blocks[4];
    const TempDir dir;
    dir.write("vienna.obs", vienna_week());
    std::filesystem::copy_file(
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "tests/soundings/igra-examples.txt",
        dir / "AUM00011035-data.txt");
    dir.write("walkthrough.sh", "set -e\n" + on_path() + "\n" + blocks[4]);
    const auto result = run_command(dir.path(), "sh", "walkthrough.sh");
    ASSERT_EQ(result.exit_status, 0) << blocks[4] << result.err;
    const std::string log = dir.read("Dovudivadav_subs.out");
    EXPECT_NE(log.find(" soundings=AUM00011035-data.txt sounding-station=AUM00011035 "
                       "sounding-hour=00 "),
              std::string::npos);
    EXPECT_NE(log.find(" Mixing heights for : 2015  1 25   own 2015012500    0.4    8.8   103  "
                       "1451  1789\n"),
              std::string::npos);
    const std::string page = dir.read("obs2met-report.html");
    EXPECT_NE(page.find("<h3 id=\"vienna2015-mixing\">Mixing heights</h3>"), std::string::npos);
    EXPECT_NE(page.find("Mixing heights from the morning soundings of AUM00011035"),
              std::string::npos);
    EXPECT_NE(result.err.find("obs2met: AUM00011035-data.txt: sounding station AUM00011035 at "
                              "48.2333N 16.3500E, 1.8 km from the site"),
              std::string::npos)
        << result.err;
}

}  // namespace
}  // namespace obs2met::import
