// From archive to converter without carrying facts by hand: the heading's settings as the
// importer writes them and the converter reads them; the importer's time zones, years,
// station list, one file per station, gzip archives; its outputs on special files; the
// temporaries of killed imports; its memory on many reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <support/temp_dir.hpp>

#include "import/import_output.hpp"
#include "import/time_zone.hpp"
#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::lines_of;
using testing::run_command;
using testing::write_gzip;

// Both paths come from macros set at build time. The tests run these programs as child processes
// and judge them by exit status, output, messages and the files left in the working directory.
const std::string kImport = OBS2MET_IMPORT_EXE;
const std::string kConvert = OBS2MET_EXE;

// Pads with zeros on the left: digits(40, 3) gives "040". The width is a minimum, so a longer
// number keeps its digits up to the 15 characters the buffer holds beside its end mark.
std::string digits(int n, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, n);
    return text;
}
// Two digits is the width of month, day, hour, knots and temperature in the reports made below.
std::string two(int n) {
    return digits(n, 2);
}

// Hourly reports of `station` at minute 50 of every UTC hour of the days given.
std::string hourly_reports(const std::string& station, int year, int month, int first_day,
                           int last_day) {
    // The weather varies with hour and day so that a record put at the wrong hour shows up, yet
    // stays plain to decode: temperatures run from 5 to 19, so no M sign is needed, directions
    // from 010 to 360, so 000 does not occur, and speeds from 3 to 11 kt. Day 1, hour 0 gives 5 +
    // 1 % 15 = 6 degrees, direction 10 x (1 + 3) = 040, 03 kt and, as 0 is divisible by 3, two sky
    // layers.
    std::string text;
    for (int day = first_day; day <= last_day; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            const int temperature = 5 + (hour * 7 + day) % 15;
            const int direction = 10 * (1 + (hour * 5 + day * 3) % 36);
            text += std::to_string(year) + two(month) + two(day) + two(hour) + "50 " + station +
                    " " + two(day) + two(hour) + "50Z " + digits(direction, 3) + two(3 + hour % 9) +
                    "KT 9999 " + (hour % 3 == 0 ? "FEW020 SCT040" : "BKN012") + " " +
                    two(temperature) + "/02 Q1015\n";
        }
    }
    return text;
}

// Directory iteration has no defined order, so the names are sorted to be compared with a literal
// list. Names that begin with a dot are included, which is how a temporary file left behind makes
// a comparison fail.
std::vector<std::string> files_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- The heading's settings, written and read ----

TEST(HeadingSettingsAcross, ARunFromTheHeadingEqualsOneWithTheOptionsSpelledOut) {
    // The test imports once, then gives the same records to the converter in two directories,
    // since the converter is run without a file name and its input and results share the directory
    // it runs in.
    const TempDir dir;
    dir.write("eddf.txt",
              hourly_reports("EDDF", 2000, 1, 1, 6) + hourly_reports("EDDF", 2000, 7, 1, 6));
    const auto imported =
        run_command(dir.path(), kImport,
                    "--utc-offset +1 --latitude 50.033N --longitude 8.571E -o eddf.obs eddf.txt");
    ASSERT_EQ(imported.exit_status, 0) << imported.err;
    // The first line is the heading and the records follow it, so the loop that builds the second
    // input starts at index 1.
    const std::vector<std::string> observations = lines_of(dir.read("eddf.obs"));
    ASSERT_FALSE(observations.empty());
    EXPECT_EQ(observations[0],
              "Station EDDF, local standard time UTC+1: year month day hour(1-24) sky temp_C "
              "ws_m/s wd Settings: station=EDDF latitude=50.033N longitude=8.571E "
              "utc-offset=+1");

    // The same records once with the heading, once with free text and the options.
    std::filesystem::create_directory(dir / "heading");
    std::filesystem::create_directory(dir / "options");
    // This heading has no "Settings:" part, so position and offset can reach the converter through
    // its options alone.
    std::string legacy = "Station EDDF: year month day hour sky temp ws wd\n";
    for (std::size_t i = 1; i < observations.size(); ++i) legacy += observations[i] + "\n";
    dir.write("heading/Dovudivadav_QUIL_9903.out", dir.read("eddf.obs"));
    dir.write("options/Dovudivadav_QUIL_9903.out", legacy);
    const auto from_heading = run_command(dir / "heading", kConvert, "");
    const auto from_options = run_command(dir / "options", kConvert,
                                          "--latitude 50.033N --longitude 8.571E --utc-offset +1");
    ASSERT_EQ(from_heading.exit_status, 0) << from_heading.err;
    ASSERT_EQ(from_options.exit_status, 0) << from_options.err;
    // Output and messages must agree as well as the files; a warning given in just one of the runs
    // would fail here.
    EXPECT_EQ(from_heading.out, from_options.out);
    EXPECT_EQ(from_heading.err, from_options.err);
    // The two directories must hold the same names before the contents are compared, because the
    // loop walks the names of the first one.
    const std::vector<std::string> names = files_in(dir / "heading");
    EXPECT_EQ(names, files_in(dir / "options"));
    for (const std::string& name : names) {
        const std::string a = testing::run_command(dir.path(), "cat", "heading/" + name).out;
        const std::string b = testing::run_command(dir.path(), "cat", "options/" + name).out;
        // The input is left out of the comparison because its heading was made different on
        // purpose.
        if (name == "Dovudivadav_QUIL_9903.out") continue;
        if (name == "Dovudivadav_subs.out") {
            // Only the log's station item differs.
            std::vector<std::string> la = lines_of(a);
            std::vector<std::string> lb = lines_of(b);
            // Line index 1 is read and erased below, so both logs need at least two lines. ASSERT
            // ends the test here instead of letting it index past the end.
            ASSERT_GE(la.size(), 2u);
            ASSERT_GE(lb.size(), 2u);
            EXPECT_EQ(la[1],
                      " Settings: station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1 "
                      "mixing-heights=300,300 check-year=2000");
            EXPECT_EQ(lb[1],
                      " Settings: latitude=50.033N longitude=8.571E utc-offset=+1 "
                      "mixing-heights=300,300 check-year=2000");
            // Once both settings lines have been checked word for word they are taken out, and the
            // rest of the two logs must be identical.
            la.erase(la.begin() + 1);
            lb.erase(lb.begin() + 1);
            EXPECT_EQ(la, lb);
        } else {
            EXPECT_EQ(a, b) << name;
            // Two empty files would also compare equal, so each result must have content.
            EXPECT_FALSE(a.empty()) << name;
        }
    }

    // An option that differs wins, with one line naming both values.
    const auto differing = run_command(dir / "heading", kConvert, "--utc-offset 0");
    // This run wrote over the results in heading/. An empty file would differ from the one in
    // options/ too, so the inequality below means something only once the file is known to have
    // content.
    ASSERT_FALSE(dir.read("heading/REZ99.dat").empty());
    // A contradiction between option and heading is reported but is no error, so the exit status
    // stays 0.
    EXPECT_EQ(differing.exit_status, 0);
    EXPECT_EQ(differing.err,
              "obs2met: Dovudivadav_QUIL_9903.out:1: --utc-offset +0 differs from the heading's "
              "utc-offset=+1; the option is used\n");
    EXPECT_NE(dir.read("heading/REZ99.dat"), dir.read("options/REZ99.dat"))
        << "the sun follows the option's offset";

    // A bad value: exit 1 naming the key, nothing written.
    std::filesystem::create_directory(dir / "bad");
    std::string bad = dir.read("eddf.obs");
    // The 16 characters replaced are exactly "latitude=50.033N", so the other settings stay as
    // they were. Should the heading lack that text, find would give npos and replace would throw,
    // so the test cannot go on with an unchanged file.
    bad.replace(bad.find("latitude=50.033N"), 16, "latitude=95N");
    dir.write("bad/Dovudivadav_QUIL_9903.out", bad);
    const auto refused = run_command(dir / "bad", kConvert, "");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err,
              "obs2met: Dovudivadav_QUIL_9903.out:1: heading setting latitude: '95N' lies beyond "
              "90 degrees\n");
    // The input alone remains: the bad setting has to be found before the first result file is
    // created.
    EXPECT_EQ(files_in(dir / "bad"), std::vector<std::string>{"Dovudivadav_QUIL_9903.out"});
}

// ---- The site: never a silent default ----

// A METAR CSV of the columns station, valid, lon, lat, metar, as the common downloads
// give them: one report at minute 50 of each UTC hour of 1 July 2019 from `first` to
// `last`, each row of the position `lon`,`lat`.
std::string csv_of(const std::string& station, const std::string& lon, const std::string& lat,
                   int first = 0, int last = 23) {
    std::string csv = "station,valid,lon,lat,metar\n";
    for (int hour = first; hour <= last; ++hour) {
        csv += station + ",2019-07-01 " + two(hour) + ":50," + lon + "," + lat + ",\"" + station +
               " 01" + two(hour) + "50Z 27010KT 9999 FEW030 20/10 Q1015\"\n";
    }
    return csv;
}

TEST(ImportSite, TheCsvColumnsLatAndLonGiveThePosition) {
    const TempDir dir;
    struct Case {
        std::string what;
        std::string csv;
        std::string options;
        std::string settings;  // the heading's, after "Settings:"
        std::string err;       // before the summary
    };
    const std::string none =
        "obs2met-import: station EDDF: no latitude and longitude in the archives or the "
        "options, so none in the heading: give --latitude and --longitude (here or to "
        "obs2met)\n";
    const Case cases[] = {
        {"both columns", csv_of("EDDF", "8.5706", "50.0333"), "--utc-offset +1",
         " station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1", ""},
        {"quoted, signed, west and south", csv_of("SCEL", "\"-70.7858\"", "-33.3928"),
         "--utc-offset -4", " station=SCEL latitude=33.393S longitude=70.786W utc-offset=-4", ""},
        {"the options win", csv_of("EDDF", "8.5706", "50.0333"),
         "--utc-offset +1 --latitude 50.1N --longitude 8.6E",
         " station=EDDF latitude=50.1N longitude=8.6E utc-offset=+1", ""},
        {"missing (M) or out of range: no position", csv_of("EDDF", "M", "50.0333"),
         "--utc-offset +1", " station=EDDF utc-offset=+1", none},
        {"beyond 90 degrees", csv_of("EDDF", "8.5706", "95.0"), "--utc-offset +1",
         " station=EDDF utc-offset=+1", none},
        {"no columns lat and lon",
         "valid,metar\n2019-07-01 11:50,EDDF 011150Z 27010KT 9999 FEW030 20/10 Q1015\n",
         "--utc-offset +1", " station=EDDF utc-offset=+1", none},
        {"one of them from the options",
         "valid,metar\n2019-07-01 11:50,EDDF 011150Z 27010KT 9999 FEW030 20/10 Q1015\n",
         "--utc-offset +1 --latitude 50.033N", " station=EDDF latitude=50.033N utc-offset=+1",
         "obs2met-import: station EDDF: no longitude in the archives or the options, so none in "
         "the heading: give --latitude and --longitude (here or to obs2met)\n"},
        {"the position most reports carry; one 0.02 degree off is said",
         csv_of("EDDF", "8.5706", "50.0333", 0, 20) +
             csv_of("EDDF", "8.5906", "50.0333", 21, 21).substr(28),
         "--utc-offset +1", " station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1",
         "obs2met-import: station EDDF: 1 record used lies more than 0.01 degree from the "
         "position most of them carry, 50.033N 8.571E (the farthest 0.020 degree away), as when "
         "a neighbouring site's reports are merged in\n"},
    };
    for (const Case& c : cases) {
        dir.write("in.csv", c.csv);
        const auto run = run_command(dir.path(), kImport, c.options + " in.csv");
        EXPECT_EQ(run.exit_status, 0) << c.what << ": " << run.err;
        const std::vector<std::string> lines = lines_of(run.out);
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines[0].substr(lines[0].find(" Settings:") + 10), c.settings) << c.what;
        EXPECT_EQ(run.err.substr(0, run.err.rfind("obs2met-import: station ")), c.err) << c.what;
    }
}

TEST(ImportSite, AnOffsetFarFromTheLongitudesSolarTimeIsNoted) {
    // Chicago at the default UTC-8 (solar time UTC-5.9), Urumqi at UTC+8 (UTC+5.8):
    // a line each; Frankfurt at UTC+1: none.
    const TempDir dir;
    struct Case {
        std::string csv;
        std::string options;
        std::string err;  // before the summary
    };
    const Case cases[] = {
        {csv_of("KORD", "-87.9342", "41.9950"), "",
         "obs2met-import: no --utc-offset or --time-zone given: local standard time is taken as "
         "UTC-8 (the longitude 87.934W suggests UTC-6)\n"
         "obs2met-import: station KORD: UTC-8 lies more than 2 hours from the solar time of "
         "longitude 87.934W (UTC-5.9)\n"},
        {csv_of("KORD", "-87.9342", "41.9950"), "--utc-offset -6", ""},
        {csv_of("ZWWW", "87.6", "43.9"), "--utc-offset +8",
         "obs2met-import: station ZWWW: UTC+8 lies more than 2 hours from the solar time of "
         "longitude 87.6E (UTC+5.8)\n"},
        {csv_of("EDDF", "8.5706", "50.0333"), "--utc-offset +1", ""},
        {csv_of("EDDF", "8.5706", "50.0333"), "",
         "obs2met-import: no --utc-offset or --time-zone given: local standard time is taken as "
         "UTC-8 (the longitude 8.571E suggests UTC+1)\n"
         "obs2met-import: station EDDF: UTC-8 lies more than 2 hours from the solar time of "
         "longitude 8.571E (UTC+0.6)\n"},
    };
    for (const Case& c : cases) {
        dir.write("in.csv", c.csv);
        const auto run = run_command(dir.path(), kImport, c.options + " in.csv");
        EXPECT_EQ(run.exit_status, 0) << c.options << run.err;
        const std::size_t summary = run.err.rfind("obs2met-import: station ");
        EXPECT_EQ(run.err.substr(0, summary), c.err) << c.csv.substr(28, 4) << " " << c.options;
    }
    // The position of ISD records likewise: Miami's published record at the default UTC-8.
    dir.write("kmia", lines_of(testing::read_test_file("isd-examples.txt"))[0] + "\n");
    const auto isd = run_command(dir.path(), kImport, "kmia");
    EXPECT_TRUE(isd.err.starts_with(
        "obs2met-import: no --utc-offset or --time-zone given: local standard time is taken as "
        "UTC-8 (the longitude 80.317W suggests UTC-5)\n"
        "obs2met-import: station 722020-12839: UTC-8 lies more than 2 hours from the solar "
        "time of longitude 80.317W (UTC-5.4)\n"))
        << isd.err;
}

TEST(ImportSite, WithoutAPositionObs2metRefusesUntilTheOptionsGiveIt) {
    const TempDir dir;
    std::string text;
    for (int day = 1; day <= 2; ++day) text += hourly_reports("EDDF", 2019, 7, day, day);
    dir.write("eddf.txt", text);
    const auto imported =
        run_command(dir.path(), kImport, "--utc-offset +1 -o Dovudivadav_QUIL_9903.out eddf.txt");
    ASSERT_EQ(imported.exit_status, 0) << imported.err;
    EXPECT_TRUE(
        imported.err.starts_with("obs2met-import: station EDDF: no latitude and "
                                 "longitude in the archives or the options"))
        << imported.err;
    const auto refused = run_command(dir.path(), kConvert, "--check-year 2019");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "obs2met: Dovudivadav_QUIL_9903.out:1: the heading's settings give no latitude and "
              "longitude of station EDDF: give --latitude and --longitude (the default site "
              "35.43N 119.05W is not taken for it)\n");
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<std::string>{"Dovudivadav_QUIL_9903.out", "eddf.txt"}));
    const auto given = run_command(dir.path(), kConvert,
                                   "--check-year 2019 --latitude 50.033N --longitude 8.571E");
    EXPECT_EQ(given.exit_status, 0) << given.err;
    EXPECT_EQ(given.err, "");
    EXPECT_TRUE(dir.exists("REZ99.dat"));
}

TEST(ImportSite, AStrayLocalYearOfLessThanADayIsSaid) {
    // Hourly reports at minute 50 of the UTC days given (two years of a few days each).
    const TempDir dir;
    const std::string years =
        hourly_reports("KORD", 2013, 1, 1, 2) + hourly_reports("KORD", 2014, 12, 30, 31);
    struct Case {
        std::string options;
        std::string err;  // the lines before the summary
    };
    const std::string line = "obs2met-import: station KORD: the local year ";
    const Case cases[] = {
        // UTC-6: 00:50 UTC of 1 January is 18:50 of 31 December, hours 19..24: 6 hours
        {"--utc-offset -6",
         line + "2012 holds only 6 hours, less than one whole day, so its yearly file would be "
                "empty: give --years 2013-2014 for whole local years\n"},
        // UTC+1: 23:50 UTC of 31 December is hour 1 of 1 January
        {"--utc-offset +1",
         line + "2015 holds only 1 hour, less than one whole day, so its yearly file would be "
                "empty: give --years 2013-2014 for whole local years\n"},
        // UTC+0: no stray hour; --years: whole years asked for
        {"--utc-offset 0", ""},
        {"--utc-offset -6 --years 2013-2014", ""},
    };
    dir.write("kord.txt", years);
    for (const Case& c : cases) {
        const auto run = run_command(
            dir.path(), kImport, c.options + " --latitude 41.995N --longitude 87.934W kord.txt");
        EXPECT_EQ(run.exit_status, 0) << c.options << run.err;
        const std::size_t summary = run.err.rfind("obs2met-import: station ");
        std::string before = run.err.substr(0, summary);
        // the offset's note of UTC+1 and UTC+0 at Chicago is not what is looked at here
        const std::size_t offset_note = before.find("obs2met-import: station KORD: UTC");
        if (offset_note != std::string::npos) before.erase(offset_note);
        EXPECT_EQ(before, c.err) << c.options;
    }
    // Both ends stray: one line each, and the years between them.
    dir.write("three.txt", hourly_reports("KORD", 2013, 1, 1, 1) +
                               hourly_reports("KORD", 2013, 6, 1, 1) +
                               hourly_reports("KORD", 2014, 1, 1, 1));
    const auto both = run_command(dir.path(), kImport,
                                  "--utc-offset -6 --latitude 41.995N --longitude 87.934W "
                                  "three.txt");
    EXPECT_TRUE(both.err.starts_with(
        line +
        "2012 holds only 6 hours, less than one whole day, so its yearly file would be "
        "empty: give --years 2013 for whole local years\n" +
        line +
        "2014 holds only 18 hours, less than one whole day, so its yearly file would be "
        "empty: give --years 2013 for whole local years\n"))
        << both.err;
    // Both ends stray with no year between them: no --years gives a whole day.
    dir.write("night.txt", hourly_reports("KORD", 2014, 1, 1, 1));
    const auto night = run_command(dir.path(), kImport,
                                   "--utc-offset -6 --latitude 41.995N --longitude 87.934W "
                                   "night.txt");
    EXPECT_TRUE(night.err.starts_with(
        line +
        "2013 holds only 6 hours, less than one whole day, so its yearly file would be "
        "empty: no local year of the archives holds a whole day\n" +
        line +
        "2014 holds only 18 hours, less than one whole day, so its yearly file would be "
        "empty: no local year of the archives holds a whole day\n"))
        << night.err;
}

TEST(ImportSite, AnIsdArchiveGivenToObs2metIsAFailureThatCommitsNothing) {
    // The six published records of isd-examples.txt as the observation file: its first
    // line taken as the heading, not one of the five after it a record.
    const TempDir dir;
    dir.write("726430-14920-2015", testing::read_test_file("isd-examples.txt"));
    dir.write("REZ99.dat", "an earlier run's\n");
    const auto run = run_command(dir.path(), kConvert, "--input 726430-14920-2015");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.out.find(" Unreadable record at line  6\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" icalm = "), std::string::npos) << "the console as ever";
    EXPECT_EQ(run.err,
              "obs2met: 726430-14920-2015: none of its 5 lines after the heading reads as an "
              "observation record\n");
    EXPECT_EQ(dir.read("REZ99.dat"), "an earlier run's\n");
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"726430-14920-2015", "REZ99.dat"}));
}

// ---- Time zones ----

TEST(ImportTimeZone, TheStandardOffsetOfTheZone) {
    // The expected offsets come from the system's zone files, so without them the test is skipped,
    // not failed.
    if (!std::filesystem::is_directory(kTimeZoneDatabase))
        GTEST_SKIP() << "no time-zone database at " << kTimeZoneDatabase << " (Debian: tzdata)";
    struct Case {
        // The text goes straight onto the command line after --time-zone, so it may carry further
        // options behind a blank, as the --years case does.
        std::string zone;
        std::string first;  // two reports: YYYYMMDDHHMM, UTC
        std::string last;
        std::string offset;      // the heading's utc-offset=, or empty for an error
        std::string first_hour;  // the first record's date and hour, or the error
    };
    // The expected hours follow from adding the offset and rounding to the nearest hour. Berlin:
    // 11:50 + 1:00 = 12:50, hour 13. Kolkata: 11:50 + 5:30 = 17:20, hour 17. Kathmandu: 11:50 +
    // 5:45 = 17:35, hour 18. Berlin, Adelaide and Dublin start in January and New York in July, so
    // a daylight offset taken by mistake would show in both hemispheres.
    const Case cases[] = {
        // east with daylight saving: summer is still +1
        {"Europe/Berlin", "201901011150", "201907011150", "+1", "2019  1  1 13"},
        // west with daylight saving, west without, east without
        {"America/New_York", "201907011150", "201912011150", "-5", "2019  7  1  7"},
        {"America/Phoenix", "201907011150", "201912011150", "-7", "2019  7  1  5"},
        {"Asia/Tokyo", "201907011150", "201912011150", "+9", "2019  7  1 21"},
        // :30 and :45, with and without daylight saving
        {"Asia/Kolkata", "201907011150", "201912011150", "+5:30", "2019  7  1 17"},
        {"Australia/Adelaide", "201901011150", "201907011150", "+9:30", "2019  1  1 21"},
        {"Asia/Kathmandu", "201907011150", "201912011150", "+5:45", "2019  7  1 18"},
        // daylight saving recorded as negative (winter the daylight type): still UTC+0
        {"Europe/Dublin", "201901011150", "201907011150", "+0", "2019  1  1 12"},
        // the standard offset changed within the period: a usage error naming the date
        {"Asia/Kathmandu", "198507011150", "198607011150", "",
         "--time-zone Asia/Kathmandu: the standard offset changes from UTC+5:30 to UTC+5:45 "
         "on 1985-12-31 18:30 UTC"},
        // an archive across the change, of which only the years after it are asked for
        {"Asia/Kathmandu --years 1987", "198507011150", "198707011150", "+5:45", "1987  1  1  1 -"},
        {"Europe/Moscow", "201407011150", "201507011150", "",
         "--time-zone Europe/Moscow: the standard offset changes from UTC+4 to UTC+3 on "
         "2014-10-25 22:00 UTC"},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        // Characters 6 to 11 of the time are ddhhmm, so "201901011150" gives the day-time group
        // "011150Z", which agrees with the time in front of it.
        const auto line = [](const std::string& t) {
            return t + " ABCD " + t.substr(6, 6) + "Z 27005KT 9999 FEW020 10/05 Q1015\n";
        };
        dir.write("a.txt", line(c.first) + line(c.last));
        const auto result = run_command(dir.path(), kImport, "--time-zone " + c.zone + " a.txt");
        // An empty offset marks a case that must be refused: exit status 2, a message containing
        // the expected text and nothing on standard output. The checks after this block need
        // records and do not apply.
        if (c.offset.empty()) {
            EXPECT_EQ(result.exit_status, 2) << c.zone;
            EXPECT_NE(result.err.find(c.first_hour), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "") << c.zone;
            continue;
        }
        EXPECT_EQ(result.exit_status, 0) << c.zone << result.err;
        const std::vector<std::string> lines = lines_of(result.out);
        ASSERT_GE(lines.size(), 2u) << c.zone;
        // Matching up to the end of the line tells "+5" from "+5:30", which a plain search would
        // not.
        EXPECT_TRUE(lines[0].ends_with(" utc-offset=" + c.offset)) << lines[0];
        // Cuts off options added behind the zone: "Asia/Kathmandu --years 1987" becomes
        // "Asia/Kathmandu". Without a blank, find gives npos and substr keeps the whole text.
        const std::string zone = c.zone.substr(0, c.zone.find(' '));
        EXPECT_NE(lines[0].find("(" + zone + ")"), std::string::npos) << lines[0];
        EXPECT_TRUE(lines[1].starts_with(c.first_hour)) << c.zone << ": " << lines[1];
        // A zone settles the offset, so the notice about the UTC-8 default must not appear.
        EXPECT_EQ(result.err.find("no --utc-offset"), std::string::npos) << result.err;
    }
}

// A TZif file as RFC 8536 lays it out: for version '2', an empty version-1 block (as zic
// writes slim files), then the 64-bit block of the transitions `times` to the local types
// `indices`, the types (UT offset in seconds, daylight or not), their abbreviation "ZZ",
// and the footer `\nTZ\n`; for version '\0' the 32-bit block alone.
struct TzifType {
    std::int32_t utoff;
    bool isdst;
};

void put32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFFU);
}

std::string tzif_header(char version, std::size_t times, std::size_t types, std::size_t chars) {
    std::string header = "TZif";
    header += version;
    header += std::string(15, '\0');
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{0}, std::size_t{0}, times, types, chars})
        put32(header, static_cast<std::uint32_t>(count));
    return header;
}

std::string tzif_file(char version, const std::vector<std::int64_t>& times,
                      const std::vector<std::uint8_t>& indices, const std::vector<TzifType>& types,
                      const std::string& footer) {
    const std::size_t time_size = version == '\0' ? 4 : 8;
    std::string block = tzif_header(version, times.size(), types.size(), 3);
    for (const std::int64_t time : times) {
        if (time_size == 8) put32(block, static_cast<std::uint32_t>(time >> 32));
        put32(block, static_cast<std::uint32_t>(time & 0xFFFFFFFF));
    }
    for (const std::uint8_t index : indices) block += static_cast<char>(index);
    for (const TzifType& type : types) {
        put32(block, static_cast<std::uint32_t>(type.utoff));
        block += static_cast<char>(type.isdst ? 1 : 0);
        block += '\0';  // the abbreviation's index
    }
    block += std::string("ZZ\0", 3);
    if (version == '\0') return block;
    return tzif_header(version, 0, 1, 0) + std::string(6, '\0') + block + "\n" + footer + "\n";
}

// The offset in force comes from the footer after the last transition, and from it alone
// in a file without transitions; a version-1 file has none.
TEST(ImportTimeZone, HandMadeTzifFiles) {
    constexpr std::int64_t k2000 = 946684800;   // 2000-01-01 00:00 UTC, seconds since 1970
    constexpr std::int64_t k2019 = 1561939200;  // 2019-07-01 00:00 UTC
    struct Case {
        const char* what;
        std::string bytes;
        std::int64_t at;
        std::int64_t offset;  // seconds east of UTC
    };
    const Case cases[] = {
        {"a footer only, no transition", tzif_file('2', {}, {}, {{0, false}}, "<+03>-3"), k2019,
         10800},
        {"a footer of minutes only", tzif_file('2', {}, {}, {{0, false}}, "<+0545>-5:45"), k2019,
         20700},
        {"a footer west of Greenwich", tzif_file('2', {}, {}, {{0, false}}, "EST5"), k2019, -18000},
        {"a footer with summer time: its standard offset",
         tzif_file('2', {}, {}, {{0, false}}, "CET-1CEST,M3.5.0,M10.5.0/3"), k2019, 3600},
        {"before the last transition, the type in force",
         tzif_file('2', {k2000}, {1}, {{0, false}, {7200, false}}, "<+03>-3"), k2000 - 1, 0},
        {"after the last transition, the footer",
         tzif_file('2', {k2000}, {1}, {{0, false}, {7200, false}}, "<+03>-3"), k2019, 10800},
        {"version 1: the types alone",
         tzif_file('\0', {k2000}, {1}, {{0, false}, {19800, false}}, ""), k2019, 19800},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<TimeZone> zone = TimeZone::from_tzif("Test/Zone", c.bytes, error);
        ASSERT_TRUE(zone.has_value()) << c.what << ": " << error;
        EXPECT_EQ(zone->standard_offset_at(c.at), c.offset) << c.what;
    }
}

TEST(ImportTimeZone, WithoutAnOffsetMinusEightIsSaid) {
    const TempDir dir;
    dir.write("a.txt", "201907011150 EDDF 011150Z 27005KT 9999 FEW020 10/05 Q1015\n");
    const auto result = run_command(dir.path(), kImport, "a.txt");
    EXPECT_EQ(result.exit_status, 0);
    // Only the beginning is compared, as other messages of the import may follow the notice.
    EXPECT_TRUE(result.err.starts_with(
        "obs2met-import: no --utc-offset or --time-zone given: local standard time is taken as "
        "UTC-8\n"))
        << result.err;
    EXPECT_TRUE(lines_of(result.out)[0].ends_with(" utc-offset=-8"));
}

// ---- --years, --list-stations, one file per station, gzip ----

TEST(ImportYears, TheFileCoversTheYearsWhole) {
    const TempDir dir;
    // Three days of 24 reports: the last of 2018, one in mid-2019 and the first of 2020. They test
    // both edges of the year and the long gaps between.
    dir.write("a.txt", hourly_reports("EDDF", 2018, 12, 31, 31) +
                           hourly_reports("EDDF", 2019, 7, 1, 1) +
                           hourly_reports("EDDF", 2020, 1, 1, 1));
    const auto result = run_command(dir.path(), kImport, "--utc-offset +1 --years 2019 a.txt");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    // One heading line and 365 x 24 = 8760 hours, although reports exist for only 25 of them.
    ASSERT_EQ(lines.size(), 1u + 8760u);
    // 2018-12-31 23:50 UTC is hour 1 of 2019 at +1; 2020-01-01 from 00:50 UTC on are past
    // the end; the hours between are written with every field missing.
    EXPECT_TRUE(lines[1].starts_with("2019  1  1  1 BKN012 ")) << lines[1];
    EXPECT_EQ(lines[2], "2019  1  1  2 -                         --     -    -");
    // January to June 2019 have 181 days, and 181 x 24 = 4344 hours, so this index is hour 1 of 1
    // July. The first report of that day, 00:50 UTC, is 01:50 local and belongs to hour 2, the
    // next line.
    EXPECT_EQ(lines[1 + 4344], "2019  7  1  1 -                         --     -    -");
    EXPECT_TRUE(lines[1 + 4345].starts_with("2019  7  1  2 'FEW020 SCT040' ")) << lines[1 + 4345];
    EXPECT_EQ(lines.back(), "2019 12 31 24 -                         --     -    -");
    EXPECT_NE(result.err.find("8760 hours written, "), std::string::npos) << result.err;
    // Of the 24 reports of 2018-12-31 the last falls into 2019, which leaves 23 outside. With the
    // 24 of 2020-01-01 that makes 47.
    EXPECT_NE(result.err.find("47 outside --years"), std::string::npos) << result.err;

    const auto two_years =
        run_command(dir.path(), kImport, "--utc-offset +1 --years 2018-2020 a.txt");
    ASSERT_EQ(two_years.exit_status, 0) << two_years.err;
    // A range includes both its end years: 2018 and 2019 have 365 days each, 2020 is a leap year
    // with 366.
    EXPECT_EQ(lines_of(two_years.out).size(), 1u + 365u * 24u + 8760u + 366u * 24u);
}

TEST(ImportStations, ListAndOneFilePerStation) {
    const TempDir dir;
    // The stations have different numbers of reports, 24 and 48, so records sent to the wrong file
    // change the counts below.
    dir.write("a.txt",
              hourly_reports("KATL", 2024, 7, 19, 19) + hourly_reports("KBFL", 2024, 7, 20, 21));
    // An output name is given on purpose: listing must print to standard output and leave that
    // name unused.
    const auto listed = run_command(dir.path(), kImport, "--list-stations -o x.obs a.txt");
    EXPECT_EQ(listed.exit_status, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "KATL 24 reports 2024-07-19 00:50 to 2024-07-19 23:50 UTC\n"
              "KBFL 48 reports 2024-07-20 00:50 to 2024-07-21 23:50 UTC\n");
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"a.txt"}) << "nothing written";

    // The %s in the output name is replaced by each station's name, and this is what asks for one
    // file per station.
    const auto split = run_command(dir.path(), kImport, "--utc-offset 0 -o 'obs-%s.txt' a.txt");
    ASSERT_EQ(split.exit_status, 0) << split.err;
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<std::string>{"a.txt", "obs-KATL.txt", "obs-KBFL.txt"}));
    const std::vector<std::string> atl = lines_of(dir.read("obs-KATL.txt"));
    const std::vector<std::string> bfl = lines_of(dir.read("obs-KBFL.txt"));
    EXPECT_EQ(atl.size(), 1u + 24u);
    EXPECT_EQ(bfl.size(), 1u + 48u);
    // Neither latitude nor longitude was given, so the heading has no such settings, where an
    // empty one could mislead the converter.
    EXPECT_TRUE(atl[0].ends_with("Settings: station=KATL utc-offset=+0")) << atl[0];
    EXPECT_TRUE(bfl[0].ends_with("Settings: station=KBFL utc-offset=+0")) << bfl[0];
    // Each file holds what an import of its station alone writes.
    const auto alone = run_command(dir.path(), kImport, "--utc-offset 0 --station KBFL a.txt");
    // Standard output of the single-station import must equal the file byte for byte, heading
    // included.
    EXPECT_EQ(alone.out, dir.read("obs-KBFL.txt"));
    EXPECT_NE(split.err.find("station KATL, UTC+0: 24 reports read, 24 used"), std::string::npos)
        << split.err;
}

TEST(ImportGzip, TheSameRecordsAsThePlainArchive) {
    const TempDir dir;
    const std::string first =
        "valid,metar\n2024-07-19 11:52,KATL 191152Z 19007KT 10SM CLR 27/22 A3000\n";
    const std::string rest = hourly_reports("KATL", 2024, 7, 20, 22);
    dir.write("plain.csv", first);
    dir.write("plain.txt", rest);
    write_gzip(dir / "archive.csv.gz", {first});
    // Byte 1000 lies inside a report: with lines of 65, 58 and 58 bytes in turn, sixteen reports
    // end at byte 970. The reader must therefore join a line across two members. The name has no
    // .gz ending, so the compression has to be recognised from the content.
    write_gzip(dir / "two-members.dat", {rest.substr(0, 1000), rest.substr(1000)});
    const auto plain = run_command(dir.path(), kImport, "--utc-offset 0 plain.csv plain.txt");
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    const auto packed =
        run_command(dir.path(), kImport, "--utc-offset 0 archive.csv.gz two-members.dat");
    EXPECT_EQ(packed.exit_status, 0) << packed.err;
    // Records and messages must both match, so nothing said about the import may depend on the
    // packing.
    EXPECT_EQ(packed.out, plain.out);
    EXPECT_EQ(packed.err, plain.err);
    // From standard input too.
    const auto piped =
        run_command(dir.path(), kImport, "--utc-offset 0 -", dir / "two-members.dat");
    // The name "-" stands for standard input, where there is no file name to go by.
    EXPECT_EQ(piped.out, run_command(dir.path(), kImport, "--utc-offset 0 plain.txt").out);

    // Cut short: a file error naming the archive.
    const std::string whole = dir.read("two-members.dat");
    // The last 30 bytes hold the 8-byte gzip trailer and the end of the second member's compressed
    // data. The first member is still whole, so an importer that stopped quietly at the damage
    // would look successful.
    dir.write("cut.gz", whole.substr(0, whole.size() - 30));
    const auto cut = run_command(dir.path(), kImport, "--utc-offset 0 -o out.obs cut.gz");
    EXPECT_EQ(cut.exit_status, 1);
    EXPECT_TRUE(
        cut.err.ends_with("obs2met-import: cannot read cut.gz: the gzip data is cut "
                          "short\n"))
        << cut.err;
    // Reports before the cut were readable, but a partial output must not appear under the
    // requested name.
    EXPECT_FALSE(dir.exists("out.obs"));
}

// ---- Outputs on special files; leftovers of killed imports; memory ----

TEST(ImportOutputs, NonRegularOutputsAreWrittenInPlace) {
    const TempDir dir;
    dir.write("a.txt", hourly_reports("KATL", 2024, 7, 19, 20));
    const std::string expected = run_command(dir.path(), kImport, "--utc-offset 0 a.txt").out;
    ASSERT_FALSE(expected.empty());

    // A FIFO with a reader: streamed to it, and still a FIFO.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const auto fifo = run_command(dir.path(), "sh",
                                  "-c \"timeout 20 cat fifo >got & timeout 20 '" + kImport +
                                      "' --utc-offset 0 -o fifo a.txt; s=\\$?; wait; exit \\$s\"");
    EXPECT_EQ(fifo.exit_status, 0) << fifo.err;
    EXPECT_EQ(dir.read("got"), expected);
    struct stat status {};
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    // A FIFO as the archive, its writer coming after the import has started.
    ASSERT_EQ(::mkfifo((dir / "in").c_str(), 0600), 0);
    const auto from_fifo = run_command(
        dir.path(), "sh",
        "-c \"(sleep 1; cat a.txt >in) & timeout 20 '" + kImport + "' --utc-offset 0 in\"");
    EXPECT_EQ(from_fifo.exit_status, 0) << from_fifo.err;
    EXPECT_EQ(from_fifo.out, expected);
    // ... and one whose writer has put everything in and left before the import reads.
    const auto left = run_command(dir.path(), "sh",
                                  "-c \"exec 3<>in; cat a.txt >&3; timeout 20 '" + kImport +
                                      "' --utc-offset 0 in 3>&- & sleep 1; exec 3>&-; wait\"");
    EXPECT_EQ(left.exit_status, 0) << left.err;
    EXPECT_EQ(left.out, expected);
    std::filesystem::remove(dir / "in");

    // /dev/stdout: standard output, whatever it is.
    const auto to_stdout = run_command(dir.path(), kImport, "--utc-offset 0 -o /dev/stdout a.txt");
    EXPECT_EQ(to_stdout.exit_status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected);
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"a.txt", "fifo", "got"}));

    // A symbolic link is replaced by the file, whatever it points to, its target left alone.
    const struct {
        const char* what;
        std::function<void()> make_target;
        std::function<bool()> target_untouched;
    } links[] = {
        {"a file", [&] { dir.write("target", "earlier\n"); },
         [&] { return dir.read("target") == "earlier\n"; }},
        {"a directory", [&] { std::filesystem::create_directory(dir / "target"); },
         [&] { return std::filesystem::is_empty(dir / "target"); }},
        {"a FIFO", [&] { ::mkfifo((dir / "target").c_str(), 0600); },
         [&] { return std::filesystem::is_fifo(dir / "target"); }},
        {"nothing", [] {}, [&] { return !std::filesystem::exists(dir / "target"); }},
    };
    for (const auto& link : links) {
        link.make_target();
        std::filesystem::create_symlink("target", dir / "link.obs");
        const auto through_link =
            run_command(dir.path(), kImport, "--utc-offset 0 -o link.obs a.txt");
        EXPECT_EQ(through_link.exit_status, 0) << link.what << ": " << through_link.err;
        EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.obs")) << link.what;
        EXPECT_EQ(dir.read("link.obs"), expected) << link.what;
        EXPECT_TRUE(link.target_untouched()) << link.what;
        std::filesystem::remove(dir / "link.obs");
        std::filesystem::remove(dir / "target");
    }

    // A character device (made as root only).
    if (::geteuid() != 0) GTEST_SKIP() << "making a character device needs root";
    ASSERT_EQ(::mknod((dir / "nul").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const auto device = run_command(dir.path(), kImport, "--utc-offset 0 -o nul a.txt");
    EXPECT_EQ(device.exit_status, 0) << device.err;
    ASSERT_EQ(::lstat((dir / "nul").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device is not replaced by a file";
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"a.txt", "fifo", "got", "nul"}));
}

// A regular file is replaced whole whatever its directory, one in /dev/shm as one
// anywhere else; the names of the standard streams are written as those streams.
TEST(ImportOutputs, RegularFilesAreReplacedWholeWhateverTheirDirectory) {
    if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    std::string pattern = "/dev/shm/obs2met-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    struct Removed {
        std::filesystem::path path;
        ~Removed() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } const shm{pattern};
    const std::filesystem::path input = shm.path / "a.txt";
    {
        std::FILE* file = std::fopen(input.c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string reports = hourly_reports("KATL", 2024, 7, 19, 20);
        std::fwrite(reports.data(), 1, reports.size(), file);
        std::fclose(file);
    }
    const std::string expected = run_command(shm.path, kImport, "--utc-offset 0 a.txt").out;
    ASSERT_FALSE(expected.empty());

    struct Case {
        std::string name;
        std::string earlier;  // the file there before, absent when empty
    };
    for (const Case& c : {Case{"new.obs", ""}, Case{"longer.obs", expected + expected}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path output = shm.path / c.name;
        if (!c.earlier.empty()) {
            std::FILE* file = std::fopen(output.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fwrite(c.earlier.data(), 1, c.earlier.size(), file);
            std::fclose(file);
        }
        const auto run =
            run_command(shm.path, kImport, "--utc-offset 0 -o " + output.string() + " a.txt");
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(obs2met::testing::slurp(output), expected);
        std::filesystem::remove(output);
        EXPECT_EQ(files_in(shm.path), (std::vector<std::string>{"a.txt"}));
    }

    for (const std::string name : {"/dev/stderr", "/dev/fd/2", "/proc/self/fd/2"}) {
        SCOPED_TRACE(name);
        struct stat before {};
        const bool there = ::lstat(name.c_str(), &before) == 0;
        const auto run = run_command(shm.path, kImport, "--utc-offset 0 -o " + name + " a.txt");
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_TRUE(
            run.err.starts_with("obs2met-import: station KATL: no latitude and longitude "
                                "in the archives or the options, so none in the heading: "
                                "give --latitude and --longitude (here or to obs2met)\n" +
                                expected))
            << run.err;
        struct stat after {};
        EXPECT_EQ(::lstat(name.c_str(), &after) == 0, there);
        if (there) {
            EXPECT_EQ(after.st_mode, before.st_mode) << "the name is not replaced";
        }
    }
}

// A file whose close fails is never put in place, nor is any other of the run: the close
// of `failing`, under its temporary name or its own, fails (see close_fault.cpp), and every
// earlier file stays.
TEST(ImportOutputs, AFailedCloseCommitsNoFile) {
    const TempDir dir;
    dir.write("three.txt", hourly_reports("KAAA", 2024, 7, 19, 19) +
                               hourly_reports("KBBB", 2024, 7, 19, 19) +
                               hourly_reports("KCCC", 2024, 7, 19, 19));
    struct Case {
        std::string output;
        std::vector<std::string> files;  // there before, each "earlier\n"
        std::string failing;             // the file whose close fails
    };
    const Case cases[] = {
        {"-o obs.txt --station KBBB", {"obs.txt"}, "obs.txt"},
        {"-o obs-%s.txt", {"obs-KAAA.txt", "obs-KBBB.txt", "obs-KCCC.txt"}, "obs-KBBB.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        for (const std::string& file : c.files) dir.write(file, "earlier\n");
        const std::string environment =
            "LD_PRELOAD='" OBS2MET_CLOSE_FAULT "' OBS2MET_FAIL_CLOSE=" +
            ImportOutput::temporary_prefix(c.failing) + ":" + c.failing +
            " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 ";
        const auto run = run_command(dir.path(), "env",
                                     environment + "'" + kImport +
                                         "' --utc-offset 0 --latitude 51.5N --longitude 0.1W " +
                                         c.output + " three.txt");
        EXPECT_EQ(run.exit_status, 1) << run.err;
        EXPECT_EQ(run.err,
                  "obs2met-import: cannot write " + c.failing + ": " + std::strerror(EIO) + "\n");
        std::vector<std::string> expected_files = c.files;
        expected_files.push_back("three.txt");
        std::sort(expected_files.begin(), expected_files.end());
        EXPECT_EQ(files_in(dir.path()), expected_files);
        for (const std::string& file : c.files) EXPECT_EQ(dir.read(file), "earlier\n") << file;
        for (const std::string& file : c.files) std::filesystem::remove(dir / file);
    }
}

TEST(ImportOutputs, AKilledImportLeavesNothingAfterTheNext) {
    const TempDir dir;
    dir.write("a.txt", hourly_reports("KATL", 2024, 7, 19, 20));
    ASSERT_EQ(::mkfifo((dir / "slow").c_str(), 0600), 0);
    // The first import reads a pipe that stays open: it holds its temporary. A second
    // import of the same name meanwhile leaves that temporary alone; then the first is
    // killed, and a third removes what it left.
    const std::string script =
        "(cat a.txt; sleep 30) >slow & feeder=$!; "
        "'" +
        kImport +
        "' --utc-offset 0 -o obs.txt slow 2>/dev/null & first=$!; "
        "i=0; while [ $i -lt 200 ] && ! ls -a | grep -q '^\\.obs2met-import-'; do "
        "sleep 0.05; i=$((i + 1)); done; "
        "ls -a | grep -c '^\\.obs2met-import-' >held-before; "
        "'" +
        kImport +
        "' --utc-offset 0 -o obs.txt a.txt 2>second-err; "
        "ls -a | grep -c '^\\.obs2met-import-' >held-during; "
        "kill -9 $first; wait $first; kill $feeder; wait $feeder; "
        "ls -a | grep -c '^\\.obs2met-import-' >left-after-kill; "
        "'" +
        kImport +
        "' --utc-offset 0 -o obs.txt a.txt 2>third-err; "
        "ls -a | grep -c '^\\.obs2met-import-' >left-at-end; true";
    // The script becomes one single-quoted shell argument. A quote inside it must close the text,
    // add an escaped quote and open it again: a'b becomes a'\''b.
    std::string quoted;
    for (const char c : script) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    // The exit status is not used; each step leaves its finding in a file that is read below. The
    // limit of 60 seconds covers the wait of up to 200 x 0.05 = 10 seconds for the first temporary
    // to appear.
    run_command(dir.path(), "timeout", "60 sh -c '" + quoted + "'");
    // Exactly one temporary must exist before the second import starts, or the checks after it
    // would prove nothing.
    EXPECT_EQ(dir.read("held-before"), "1\n");
    EXPECT_EQ(dir.read("held-during"), "1\n") << "a running import's temporary is kept";
    EXPECT_EQ(dir.read("second-err").find("removed"), std::string::npos) << dir.read("second-err");
    // Signal 9 cannot be caught, so the killed import had no chance to clean up and its temporary
    // is still there.
    EXPECT_EQ(dir.read("left-after-kill"), "1\n");
    // The count is 0 only if the third import removed both the old temporary and its own.
    EXPECT_EQ(dir.read("left-at-end"), "0\n");
    EXPECT_NE(dir.read("third-err").find("the temporary file of an import that was stopped"),
              std::string::npos)
        << dir.read("third-err");
    EXPECT_EQ(dir.read("obs.txt"), run_command(dir.path(), kImport, "--utc-offset 0 a.txt").out);
}

// 2,000,000 reports of 30 years (1991-2020, one every 7.9 minutes, every 8th a SPECI) on
// standard input, made by awk.
const std::string kTwoMillionReports =
    "awk 'function date(n,  y, yd, m) { y = 1991; "
    "while (1) { yd = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365; "
    "if (n < yd) break; n -= yd; y++ } "
    "split(\"31 28 31 30 31 30 31 31 30 31 30 31\", ml, \" \"); if (yd == 366) ml[2] = 29; "
    "for (m = 1; n >= ml[m]; m++) n -= ml[m]; Y = y; M = m; D = n + 1 } "
    "BEGIN { last = -1; for (i = 0; i < 2000000; i++) { s = int(i * 7.884); d = int(s / 1440); "
    "r = s % 1440; if (d != last) { date(d); last = d } h = int(r / 60); mi = r % 60; "
    "printf \"%04d%02d%02d%02d%02d %sKBFL %02d%02d%02dZ 32005KT 10SM FEW040 25/10 A2998\\n\", "
    "Y, M, D, h, mi, (i % 8 == 7 ? \"SPECI \" : \"\"), D, h, mi } }'";

TEST(ImportMemory, TwoMillionReportsWithin64MiB) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#else
    const TempDir dir;
    // ulimit counts in KiB: 65536 is 64 MiB of address space. It is set in a subshell around the
    // importer, so awk runs without it. The pipeline's exit status is that of its last command,
    // the importer.
    const std::string script = kTwoMillionReports + " | (ulimit -v 65536 && '" + kImport +
                               "' --utc-offset -8 -o obs.txt -)";
    // The awk program contains both kinds of quotes, so the command is run from a file instead of
    // being quoted once more.
    dir.write("run.sh", script + "\n");
    const auto run = run_command(dir.path(), "sh", "run.sh");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The reports span 2000000 x 7.884 = 15768000 minutes, which is 262800 hours. The first falls
    // on a full hour and the last, 8 minutes before the end, rounds up to the closing one, so
    // 262801 hours are touched. Each has a report and one is used per hour, which makes both
    // numbers equal.
    EXPECT_NE(run.err.find("2000000 reports read, 262801 used; 262801 hours written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(lines_of(dir.read("obs.txt")).size(), 1u + 262801u);

    // Far less memory: either it still fits, or one line and exit 1, never an abort and
    // never a temporary left.
    dir.write("small.sh", kTwoMillionReports + " | (ulimit -v 12000 && '" + kImport +
                              "' --utc-offset -8 -o small.txt -)\n");
    const auto small = run_command(dir.path(), "sh", "small.sh");
    // Whether 12000 KiB are enough depends on the system, so both outcomes are accepted. The
    // message is compared whole: a crash or a second line would fail.
    if (small.exit_status != 0) {
        EXPECT_EQ(small.exit_status, 1);
        EXPECT_EQ(small.err, "obs2met-import: out of memory\n");
        EXPECT_FALSE(dir.exists("small.txt"));
    }
    // run.sh, obs.txt and small.sh make three files, and small.txt is the fourth if the import
    // succeeded. A leftover temporary would raise the count.
    EXPECT_EQ(files_in(dir.path()).size(), small.exit_status == 0 ? 4u : 3u);
#endif
}

// Two years of hourly reports into a file, at every limit in 4 KiB steps from where the
// importer barely loads to where it runs through: where the limit leaves the stack no room
// to grow once the reduction's blocks are taken, the unwinding of the out-of-memory
// exception once died of SIGSEGV. Each run either writes the file or says one line and
// exits 1, leaving nothing.
TEST(ImportMemory, EveryLimitNearTheLoadIsARunOrOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits";
#else
    const TempDir dir;
    dir.write("make.sh",
              "awk 'BEGIN { for (d = 0; d < 730; d++) for (h = 0; h < 24; h++) "
              "printf \"%04d%02d%02d%02d00 KORD %02d%02d00Z 27010KT 10SM FEW040 12/02 "
              "A3024\\n\", 2014 + int(d / 365), 1 + int((d % 365) / 31), 1 + (d % 365) % 28, h, "
              "1 + (d % 365) % 28, h }' > a.txt\n");
    ASSERT_EQ(run_command(dir.path(), "sh", "make.sh").exit_status, 0);
    int out_of_memory = 0, written = 0;
    for (int kib = 5900; kib <= 7800; kib += 4) {
        const std::string at = "within " + std::to_string(kib) + " KiB";
        dir.write("run.sh", "ulimit -v " + std::to_string(kib) + " && '" + kImport +
                                "' --utc-offset 0 --latitude 41.98N --longitude 87.90W "
                                "-o obs.txt a.txt\n");
        const auto run = run_command(dir.path(), "sh", "run.sh");
        // The dynamic loader that cannot map a library: the program never started.
        if (run.exit_status == 127) continue;
        ASSERT_TRUE(run.exit_status == 0 || run.exit_status == 1) << at << ": " << run.err;
        if (run.exit_status == 1) {
            ++out_of_memory;
            EXPECT_EQ(run.err, "obs2met-import: out of memory\n") << at;
            EXPECT_FALSE(dir.exists("obs.txt")) << at;
        } else {
            ++written;
            ASSERT_TRUE(dir.exists("obs.txt")) << at;
            std::filesystem::remove(dir.path() / "obs.txt");
        }
        EXPECT_EQ(files_in(dir.path()).size(), 3u) << at;
    }
    EXPECT_GT(out_of_memory, 0) << "the importer ran out of memory at no limit";
    EXPECT_GT(written, 0) << "the importer ran at no limit";
#endif
}

// Several archives within a limit of the address space, or of the data segment (which
// holds every thread's stack and the heap's mappings too), are read in turn, as one alone
// is: the threads that decode files ahead, each with its stack, would take the room the
// hours need (at 16-28 MiB two files once ran out of memory where one thread has room).
TEST(ImportMemory, SeveralArchivesWithinALimitAreReadInTurn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits";
#else
    const TempDir dir;
    dir.write("make.sh",
              "for y in 2014 2015; do awk -v y=$y 'BEGIN { for (d = 0; d < 365; d++) for (h = 0; "
              "h < 24; h++) printf \"%04d%02d%02d%02d00 KORD %02d%02d00Z 27010KT 10SM FEW040 "
              "12/02 A3024\\n\", y, 1 + int(d / 31), 1 + d % 28, h, 1 + d % 28, h }' > $y.txt; "
              "done\n");
    ASSERT_EQ(run_command(dir.path(), "sh", "make.sh").exit_status, 0);
    const std::string import = "'" + kImport + "' --utc-offset 0 -o obs.txt 2014.txt 2015.txt";
    dir.write("free.sh", import + "\n");
    ASSERT_EQ(run_command(dir.path(), "sh", "free.sh").exit_status, 0);
    const std::string written = dir.read("obs.txt");
    for (const std::string limit : {"-v", "-d"}) {
        for (int kib = 16000; kib <= 32000; kib += 2000) {
            const std::string at = "ulimit " + limit + " " + std::to_string(kib);
            std::filesystem::remove(dir / "obs.txt");
            dir.write("run.sh", at + " && " + import + "\n");
            const auto run = run_command(dir.path(), "sh", "run.sh");
            EXPECT_EQ(run.exit_status, 0) << at << ": " << run.err;
            EXPECT_EQ(dir.read("obs.txt"), written) << at;
        }
    }
#endif
}

}  // namespace
}  // namespace obs2met::import
