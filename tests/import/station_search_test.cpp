// The station search of obs2met-import over NOAA's station history file, through the
// executable, on the small history file isd-history.csv of this folder (rows in the
// file's published form: quoted names with commas, apostrophes, '#', '/' and '&', unknown
// positions, -0999.0 elevations, stations that ended, two ids at one position, stations on
// both sides of the antimeridian and at the poles). Distances were worked out apart from
// the code, by the haversine formula on a sphere of 6371.0 km.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <common/great_circle.hpp>
#include <support/temp_dir.hpp>

#include "import/station_table.hpp"
#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::lines_of;
using testing::run_command;

const std::string kExe = OBS2MET_IMPORT_EXE;
const std::string kHistory = std::string(OBS2MET_IMPORT_TEST_DATA) + "/isd-history.csv";

// The table's lines: the first two columns (distance and id, or id and ICAO for a search
// by name) and the name, which starts under the header's "name".
std::vector<std::string> stations_of(const std::string& out) {
    std::vector<std::string> stations;
    const std::vector<std::string> lines = lines_of(out);
    if (lines.empty()) return stations;
    const std::size_t name = lines[0].rfind("name");
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string first;
        std::string second;
        words >> first >> second;
        stations.push_back(first + ' ' + second + ' ' + lines[i].substr(name));
    }
    return stations;
}

TEST(GreatCircle, DistancesOnTheSphere) {
    // 6371.0 km x the central angle: a degree of the equator 111.195, a quarter circle
    // 10007.543, antipodes 20015.087; a degree of longitude at 60N half of one at the
    // equator (55.597 across the meridian there, 2 x asin(cos 60 x sin 0.5 degree)).
    const struct {
        double lat1, lon1, lat2, lon2, km;
    } cases[] = {
        {0, 0, 0, 1, 111.195},          {0, 0, 0, 90, 10007.543},
        {0, 0, 0, 180, 20015.087},      {90, 0, -90, 0, 20015.087},
        {0, 179.5, 0, -179.5, 111.195}, {60, -0.5, 60, 0.5, 55.597},
        {-90, 0, -90, 123, 0.0},        {41.995, -87.934, 41.995, -87.934, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(great_circle_km(c.lat1, c.lon1, c.lat2, c.lon2), c.km, 0.0005)
            << c.lat1 << ',' << c.lon1 << " to " << c.lat2 << ',' << c.lon2;
    }
}

TEST(StationSearch, TheNearestFirstWithTheFilesToDownload) {
    const TempDir dir;
    const auto result =
        run_command(dir.path(), kExe, "--near 41.98N,87.9W --count 3 '" + kHistory + "'");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(
        result.out,
        "  km  USAF-WBAN     ICAO  latitude  longitude  period                  years      "
        "elev_m  CTRY  name\n"
        " 3.3  725300-94846  KORD  41.995N   87.934W    1946-10-01..2025-08-23  1947-2024   "
        "201.8  US    CHICAGO O'HARE INTERNATIONAL AIRPORT\n"
        " 3.3  725300-99999  -     41.995N   87.934W    1973-01-01..1997-12-31  1973-1997       "
        "-  US    CHICAGO O'HARE (SYNOP)\n"
        "24.8  725340-14819  KMDW  41.786N   87.752W    1973-01-01..2025-08-23  1973-2024   "
        "186.8  US    CHICAGO MIDWAY INTL ARPT\n"
        "yearly files of 725300-94846 for 1947-2024, from "
        "https://www.ncei.noaa.gov/pub/data/noaa/YEAR/: 725300-94846-1947.gz .. "
        "725300-94846-2024.gz (78 files)\n");
}

TEST(StationSearch, PointsYearsAndNames) {
    const TempDir dir;
    struct Case {
        std::string arguments;
        std::vector<std::string> stations;  // distance, id, name
        std::string download;               // the last line
    };
    const Case cases[] = {
        // ten by default; a tie (one site, two ids) in file order; unknown positions
        // (empty, and +00.000 with +000.000) left out
        {"--near 41.98N,87.9W",
         {"3.3 725300-94846 CHICAGO O'HARE INTERNATIONAL AIRPORT",
          "3.3 725300-99999 CHICAGO O'HARE (SYNOP)", "24.8 725340-14819 CHICAGO MIDWAY INTL ARPT",
          "27.1 998499-99999 CHICAGO HARBOR & LOCK #1",
          "29.5 725305-94892 WEST CHICAGO/DU PAGE, IL", "58.2 725346-94866 CHICAGO/LANSING MUNI",
          "1929.7 722020-12839 MIAMI INTERNATIONAL AIRPORT", "4600.1 710820-99999 ALERT",
          "5264.9 010010-99999 JAN MAYEN(NOR-NAVY)", "6970.7 106370-99999 FRANKFURT/MAIN"},
         "725300-94846-1947.gz .. 725300-94846-2024.gz (78 files)"},
        // --years: only periods that hold those whole years (not the SYNOP id that ended
        // in 1997, Lansing that ended in 2010, the harbour that ended in 2015)
        {"--near=41.98,-87.9 --count 3 --years 2014-2016",
         {"3.3 725300-94846 CHICAGO O'HARE INTERNATIONAL AIRPORT",
          "24.8 725340-14819 CHICAGO MIDWAY INTL ARPT",
          "29.5 725305-94892 WEST CHICAGO/DU PAGE, IL"},
         "725300-94846-2014.gz 725300-94846-2015.gz 725300-94846-2016.gz"},
        // across the antimeridian
        {"--near=16.5S,180E --count 2",
         {"40.8 919230-99999 UDU POINT (VANUA LEVU)", "305.4 916800-99999 NADI INTL"},
         "919230-99999-1986.gz .. 919230-99999-2024.gz (39 files)"},
        // the poles
        {"--near 90S,0 --count 1",
         {"0.0 890090-99999 AMUNDSEN-SCOTT"},
         "890090-99999-1957.gz .. 890090-99999-2024.gz (68 files)"},
        {"--near 89.5S,45E --count 1",
         {"55.6 890090-99999 AMUNDSEN-SCOTT"},
         "890090-99999-1957.gz .. 890090-99999-2024.gz (68 files)"},
        {"--near 90N,0 --count 2",
         {"832.0 710820-99999 ALERT", "2120.2 010010-99999 JAN MAYEN(NOR-NAVY)"},
         "710820-99999-1950.gz .. 710820-99999-2024.gz (75 files)"},
    };
    for (const Case& c : cases) {
        const auto result = run_command(dir.path(), kExe, c.arguments + " '" + kHistory + "'");
        EXPECT_EQ(result.exit_status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(stations_of(result.out), c.stations) << c.arguments;
        EXPECT_TRUE(result.out.ends_with(c.download + "\n")) << c.arguments << ": " << result.out;
    }
}

TEST(StationSearch, ByNameIcaoOrIdInFileOrder) {
    const TempDir dir;
    struct Case {
        std::string arguments;
        std::vector<std::string> lines;  // whole table lines after the header, the download line
    };
    const Case cases[] = {
        // case-insensitive, in file order, the stations without a position kept
        {"--find waukegan",
         {"744665-04838  KUGN  -         -          1989-01-01..2025-08-23  1989-2024       -  "
          "US    WAUKEGAN NATL ARPT",
          "yearly files of 744665-04838 for 1989-2024, from "
          "https://www.ncei.noaa.gov/pub/data/noaa/YEAR/: 744665-04838-1989.gz .. "
          "744665-04838-2024.gz (36 files)"}},
        {"--find kmdw",
         {"725340-14819  KMDW  41.786N   87.752W    1973-01-01..2025-08-23  1973-2024   186.8  US  "
          "  CHICAGO MIDWAY INTL ARPT",
          "yearly files of 725340-14819 for 1973-2024, from "
          "https://www.ncei.noaa.gov/pub/data/noaa/YEAR/: 725340-14819-1973.gz .. "
          "725340-14819-2024.gz (52 files)"}},
        // an elevation of -0999.0 is unknown; '&' and '#' in the name
        {"--find 'harbor &'",
         {"998499-99999  -     41.883N   87.600W    2005-01-01..2015-12-31  2005-2015       -  "
          "US    CHICAGO HARBOR & LOCK #1",
          "yearly files of 998499-99999 for 2005-2015, from "
          "https://www.ncei.noaa.gov/pub/data/noaa/YEAR/: 998499-99999-2005.gz .. "
          "998499-99999-2015.gz (11 files)"}},
        // a position of +00.000 with +000.000 is unknown; a period without a whole year
        // names the files of its years
        {"--find=WXPOD",
         {"007018-99999  -     -         -          2011-03-09..2013-07-30  2012   7018.0  -     "
          "WXPOD 7018",
          "yearly files of 007018-99999 for 2012, from https://www.ncei.noaa.gov/pub/data/noaa/"
          "YEAR/: 007018-99999-2012.gz"}},
    };
    for (const Case& c : cases) {
        const auto result = run_command(dir.path(), kExe, c.arguments + " '" + kHistory + "'");
        EXPECT_EQ(result.exit_status, 0) << c.arguments << ": " << result.err;
        std::vector<std::string> lines = lines_of(result.out);
        ASSERT_FALSE(lines.empty()) << c.arguments;
        EXPECT_TRUE(lines[0].starts_with("USAF-WBAN     ICAO  latitude")) << lines[0];
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << c.arguments;
    }
    // The id, in file order, and --years with a name.
    const auto by_id = run_command(dir.path(), kExe, "--find 725300 '" + kHistory + "'");
    EXPECT_EQ(lines_of(by_id.out).size(), 4u) << by_id.out;
    EXPECT_NE(by_id.out.find("725300-94846"), std::string::npos);
    EXPECT_LT(by_id.out.find("725300-94846"), by_id.out.find("725300-99999"));
    const auto chicago =
        run_command(dir.path(), kExe, "--find Chicago --years 2011 '" + kHistory + "'");
    EXPECT_EQ(stations_of(chicago.out),
              (std::vector<std::string>{"725300-94846 KORD CHICAGO O'HARE INTERNATIONAL AIRPORT",
                                        "725340-14819 KMDW CHICAGO MIDWAY INTL ARPT",
                                        "725305-94892 KDPA WEST CHICAGO/DU PAGE, IL",
                                        "998499-99999 - CHICAGO HARBOR & LOCK #1"}));
    // --count with a name: the first ones in file order.
    const auto first_two =
        run_command(dir.path(), kExe, "--find chicago --count 2 '" + kHistory + "'");
    EXPECT_EQ(stations_of(first_two.out),
              (std::vector<std::string>{"725300-94846 KORD CHICAGO O'HARE INTERNATIONAL AIRPORT",
                                        "725340-14819 KMDW CHICAGO MIDWAY INTL ARPT"}));
    // Nothing found: one line, exit 0, no table.
    const auto none = run_command(dir.path(), kExe, "--find 'NO SUCH PLACE' '" + kHistory + "'");
    EXPECT_EQ(none.exit_status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "obs2met-import: " + kHistory +
                            ": no station whose name, ICAO or id holds 'NO SUCH PLACE'\n");
}

TEST(StationSearch, GzipMalformedRowsAndFilesThatAreNoHistory) {
    const TempDir dir;
    const std::string history = testing::read_test_file("isd-history.csv");
    // gzip: the same table.
    gzFile gz = gzopen((dir / "isd-history.csv.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, history.data(), static_cast<unsigned>(history.size())),
              static_cast<int>(history.size()));
    ASSERT_EQ(gzclose(gz), Z_OK);
    const auto plain = run_command(dir.path(), kExe, "--near 41.98N,87.9W '" + kHistory + "'");
    const auto zipped = run_command(dir.path(), kExe, "--near 41.98N,87.9W isd-history.csv.gz");
    EXPECT_EQ(zipped.exit_status, 0) << zipped.err;
    EXPECT_EQ(zipped.out, plain.out);

    // Malformed rows: a line each for the first ten, then a count; the good rows listed.
    std::string bad = history;
    const std::string rows[] = {
        "\"725300\",\"94846\",\"TOO FEW\"",
        "\"72530\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"\",\"19461001\","
        "\"20250823\"",
        "\"725301\",\"9484A\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"\",\"19461001\","
        "\"20250823\"",
        "\"725302\",\"94846\",\"X\",\"US\",\"\",\"\",\"+91.000\",\"-087.934\",\"\",\"19461001\","
        "\"20250823\"",
        "\"725303\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-187.934\",\"\",\"19461001\","
        "\"20250823\"",
        "\"725304\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"\",\"\",\"19461001\","
        "\"20250823\"",
        "\"725306\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"high\","
        "\"19461001\",\"20250823\"",
        "\"725307\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"\",\"19460231\","
        "\"20250823\"",
        "\"725308\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"\",\"20250823\","
        "\"19461001\"",
        "\"725309\",\"94846\",\"UNCLOSED,\"US\"",
        "\"725310\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"\",\"19461001\","
        "\"\"",
        "\"725311\",\"94846\",\"X\",\"US\",\"\",\"\",\"+41.995\",\"-087.934\",\"\",\"\","
        "\"20250823\"",
    };
    for (const std::string& row : rows) bad += row + "\n";
    dir.write("bad.csv", bad);
    const auto result = run_command(dir.path(), kExe, "--near 41.98N,87.9W bad.csv");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err,
              "bad.csv:19: 3 fields where the header has 11\n"
              "bad.csv:20: USAF '72530' and WBAN '94846' are not a station id (6 letters or "
              "digits, 5 digits)\n"
              "bad.csv:21: USAF '725301' and WBAN '9484A' are not a station id (6 letters or "
              "digits, 5 digits)\n"
              "bad.csv:22: LAT '+91.000' is not a latitude in degrees (-90..90)\n"
              "bad.csv:23: LON '-187.934' is not a longitude in degrees (-180..180)\n"
              "bad.csv:24: LON '' is not a longitude in degrees (-180..180)\n"
              "bad.csv:25: ELEV(M) 'high' is not a height in metres\n"
              "bad.csv:26: BEGIN '19460231' and END '20250823' are not a period of days "
              "YYYYMMDD\n"
              "bad.csv:27: BEGIN '20250823' and END '19461001' are not a period of days "
              "YYYYMMDD\n"
              "bad.csv:28: field 3: text after its closing quotation mark\n"
              "obs2met-import: bad.csv: 2 more malformed rows skipped\n");

    // No usable row, and a file that is no station history: exit 1, nothing on stdout.
    dir.write("header-only.csv", lines_of(history)[0] + "\n" + rows[0] + "\n");
    dir.write("eddf.csv", "valid,metar\n2019-07-01 11:50,EDDF 011150Z 24005KT 9999 FEW020\n");
    dir.write("empty.csv", "");
    const struct {
        std::string file;
        std::string err;
    } refused[] = {
        {"header-only.csv",
         "header-only.csv:2: 3 fields where the header has 11\n"
         "obs2met-import: header-only.csv: no station row that reads\n"},
        {"eddf.csv",
         "obs2met-import: eddf.csv:1: not NOAA's station history: its first row is not the "
         "header \"USAF\",\"WBAN\",\"STATION NAME\",...,\"BEGIN\",\"END\"\n"},
        {"empty.csv", "obs2met-import: empty.csv: no station row that reads (the file is empty)\n"},
        {"missing.csv", "obs2met-import: cannot open missing.csv: No such file or directory\n"},
    };
    for (const auto& c : refused) {
        const auto run = run_command(dir.path(), kExe, "--find CHICAGO " + c.file);
        EXPECT_EQ(run.exit_status, 1) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_EQ(run.err, c.err) << c.file;
    }
}

TEST(StationSearch, UsageErrors) {
    const TempDir dir;
    const struct {
        std::string arguments;
        std::string problem;
    } cases[] = {
        {"--near 41.98N h.csv", "--near: '41.98N' is not LAT,LON (for example 41.98N,87.9W)"},
        {"--near 91N,87.9W h.csv", "--near: '91N' lies beyond 90 degrees"},
        {"--near 41N,181W h.csv", "--near: '181W' lies beyond 180 degrees"},
        {"--near 41N,87W --find X h.csv", "--near and --find are both given: give one"},
        {"--count 3 h.csv", "--count goes with --near"},
        {"--near 41N,87W --count 0 h.csv",
         "--count: '0' is not a number of stations from 1 to 100000"},
        {"--near 41N,87W --count x h.csv",
         "--count: 'x' is not a number of stations from 1 to 100000"},
        {"--find '' h.csv", "--find: names no text"},
        {"--near 41N,87W a.csv b.csv",
         "--near and --find read one station history file (isd-history.csv)"},
        {"--near 41N,87W -", "--near and --find read one station history file (isd-history.csv)"},
        {"--find X -o out.txt h.csv",
         "--near and --find list the stations on standard output only"},
    };
    for (const auto& c : cases) {
        const auto result = run_command(dir.path(), kExe, c.arguments);
        EXPECT_EQ(result.exit_status, 2) << c.arguments;
        EXPECT_EQ(result.err, "obs2met-import: " + c.problem +
                                  "\nTry 'obs2met-import --help' for more information.\n")
            << c.arguments;
    }
}

TEST(StationTable, ColumnsAlignedTheNameLastAndTitlesLeftOut) {
    // The writer other lists reuse: another id's title, no code column.
    const StationRow rows[] = {
        {"USM00072530", "", "LINCOLN-LOGAN COUNTY AP", "US", GeoPoint{40.15, -89.3333}, 178.0, "",
         "1950-2024", 12.25},
        {"ASM00094120", "", "DARWIN AIRPORT", "AS", GeoPoint{-12.4239, 130.8926}, std::nullopt, "",
         "", std::nullopt},
    };
    EXPECT_EQ(
        station_table(rows, {"ID", "", "CTRY"}),
        "  km  ID           latitude  longitude  period  years      elev_m  CTRY  name\n"
        "12.2  USM00072530  40.150N   89.333W    -       1950-2024   178.0  US    LINCOLN-LOGAN "
        "COUNTY AP\n"
        "   -  ASM00094120  12.424S   130.893E   -       -               -  AS    DARWIN "
        "AIRPORT\n");
}

}  // namespace
}  // namespace obs2met::import
