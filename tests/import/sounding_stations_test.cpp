// The search of the upper-air stations, obs2met-import --near-soundings, through the
// executable, on the small hand-made list igra2-station-list.txt of this folder (lines in
// the fixed columns of NOAA's IGRA station list: a station that ended, one without a
// position, a US station with its state, a line cut short). Distances were worked out apart
// from the code, by the haversine formula on a sphere of 6371.0 km.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <support/temp_dir.hpp>

#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::lines_of;
using testing::run_command;

const std::string kExe = OBS2MET_IMPORT_EXE;
const std::string kList = std::string(OBS2MET_IMPORT_TEST_DATA) + "/igra2-station-list.txt";

const std::string kHeader =
    "   km  IGRA id      ST  latitude  longitude  period  years      elev_m  CTRY  name";
const std::string kVienna =
    "  4.4  AUM00011035  -   48.249N   16.356E    -       1952-2025   198.0  AU    "
    "VIENNA/HOHE WARTE";
const std::string kDownload =
    "soundings of AUM00011035, from "
    "https://www.ncei.noaa.gov/data/integrated-global-radiosonde-archive/access/data-por/: "
    "AUM00011035-data.txt.zip (unzip it for obs2met --soundings AUM00011035-data.txt)";

TEST(SoundingStations, TheNearestInTheTableOfTheStationSearch) {
    const TempDir dir;
    const auto result =
        run_command(dir.path(), kExe, "--near-soundings 48.21N,16.37E --count 4 '" + kList + "'");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> expected{
        kHeader,
        kVienna,
        " 12.6  AUM00011010  -   48.200N   16.200E    -       1950-1990   220.0  AU    A STATION "
        "THAT ENDED IN 1990",
        "227.1  HUM00012843  -   47.430N   19.182E    -       1948-2025   139.0  HU    "
        "BUDAPEST/LORINC",
        "244.0  EZM00011520  -   50.008N   14.447E    -       1949-2025   304.0  EZ    "
        "PRAHA-LIBUS",
        kDownload,
    };
    EXPECT_EQ(lines_of(result.out), expected);
    // The line cut short is said, and skipped.
    EXPECT_EQ(result.err, kList + ":4: a line shorter than the 88 columns of a station\n");
}

TEST(SoundingStations, EveryStationWithAPositionAndTheYearsAskedFor) {
    const TempDir dir;
    // Without --count: up to ten; the station without a position is left out, Pittsburgh
    // with its state comes last.
    const auto all = run_command(dir.path(), kExe, "--near-soundings 48.21,16.37 '" + kList + "'");
    ASSERT_EQ(all.exit_status, 0) << all.err;
    const std::vector<std::string> lines = lines_of(all.out);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6],
              "7200.8  USM00072520  PA  40.532N   80.217W    -       1948-2025   360.0  US    "
              "PITTSBURGH/MOON TOWNSHIP");
    // --years: only stations whose years hold them; the one that ended is left out.
    const auto recent =
        run_command(dir.path(), kExe,
                    "--near-soundings 48.21N,16.37E --count 2 --years 2000-2010 '" + kList + "'");
    ASSERT_EQ(recent.exit_status, 0) << recent.err;
    const std::vector<std::string> two = lines_of(recent.out);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[1], kVienna);
    EXPECT_TRUE(two[2].starts_with("227.1  HUM00012843")) << two[2];
    // The list gzip-compressed reads the same.
    ASSERT_EQ(run_command(dir.path(), "sh", "-c 'gzip -c \"" + kList + "\" > list.gz'").exit_status,
              0);
    const auto gzipped = run_command(dir.path(), kExe, "--near-soundings 48.21,16.37 list.gz");
    EXPECT_EQ(gzipped.out, all.out);
}

TEST(SoundingStations, WrongUse) {
    const TempDir dir;
    dir.write("other.txt", "USAF,WBAN\n");
    struct Case {
        std::string arguments;
        int status;
        std::string line;  // of standard error
    };
    const std::vector<Case> cases{
        {"--near-soundings 48.21N,16.37E --near 1N,1E '" + kList + "'", 2,
         "obs2met-import: --near: cannot go with --near-soundings: give one"},
        {"--near 1N,1E --near-soundings 48.21N,16.37E '" + kList + "'", 2,
         "obs2met-import: --near-soundings: cannot go with --near: give one"},
        {"--near-soundings 48.21N,16.37E --find VIENNA '" + kList + "'", 2,
         "obs2met-import: --near-soundings and --find are both given: give one"},
        {"--near-soundings 48.21N,16.37E '" + kList + "' '" + kList + "'", 2,
         "obs2met-import: --near-soundings reads one station list (igra2-station-list.txt)"},
        {"--near-soundings 48.21N,16.37E -o out.txt '" + kList + "'", 2,
         "obs2met-import: --near-soundings lists the stations on standard output only"},
        {"--near-soundings 48.21N '" + kList + "'", 2,
         "obs2met-import: --near-soundings: '48.21N' is not LAT,LON (for example 41.98N,87.9W)"},
        {"--near-soundings 48.21N,16.37E other.txt", 1,
         "obs2met-import: other.txt: not NOAA's list of upper-air stations: no line of a station "
         "that reads"},
    };
    for (const Case& c : cases) {
        const auto result = run_command(dir.path(), kExe, c.arguments);
        EXPECT_EQ(result.exit_status, c.status) << c.arguments;
        EXPECT_NE(result.err.find(c.line + "\n"), std::string::npos) << c.arguments << "\n"
                                                                     << result.err;
    }
    EXPECT_FALSE(dir.exists("out.txt"));
}

}  // namespace
}  // namespace obs2met::import
