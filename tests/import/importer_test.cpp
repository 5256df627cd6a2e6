// A whole import on archives given as strings: the file written (heading, records, hours
// without a report), the summary, the choice of the station, and what the converter's
// reader makes of the file.
#include "import/importer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "grid/grid.hpp"
#include "import_support.hpp"
#include "input/reader.hpp"
#include "input/sky.hpp"

namespace obs2met::import {
namespace {

using testing::import_archive;
using testing::import_archives;
using testing::lines_of;
using testing::options_for;

// Six hours of KBFL at -8 (16:00 to 21:00 local on 31 December 2000), reports at 23:53 to
// 04:53 UTC: a SPECI that gives way, a NIL, a COR, an hour without a report.
const std::string kArchive =
    "200101010003 SPECI KBFL 010003Z 30005KT 10SM FEW040 09/M01 A3010\n"
    "200101010453 KBFL 010453Z AUTO 32012G20KT 10SM CLR M01/M06 A3012 RMK AO2 T10111056\n"
    "200012312353 METAR KBFL 312353Z 00000KT 10SM FEW040 SCT100 11/M01 A3010=\n"
    "200101010153 KBFL 010153Z VRB03KT 3SM BR BKN008 OVC015 SCT020 OVC030 07/05 A3011\n"
    "200101010153 KBFL 010153Z COR VRB03KT 3SM BR BKN008 OVC015 OVC030 07/05 A3011\n"
    "200101010253 KBFL 010253Z NIL=\n"
    "200101010353 KBFL 010353Z 31008KT 1/4SM FG VV002 M00/M01 A3012\n";

TEST(Importer, WritesEveryHourFromFirstToLast) {
    // No options are given: the only station in the archive is taken, and the heading shows the
    // offset UTC-8.
    const auto result = import_archive(kArchive);
    ASSERT_TRUE(result.ready) << result.problem;
    // 23:53 UTC is 15:53 local, hour 16. The SPECI of 16:03 falls in the same hour and gives way,
    // which leaves hour 17 empty. Hour 18 has no SCT020, so it comes from the COR. The last
    // temperature is -1.1, from the group T1011 in the remarks, and not the -1 of M01.
    EXPECT_EQ(result.output,
              "Station KBFL, local standard time UTC-8: year month day hour(1-24) sky temp_C "
              "ws_m/s wd Settings: station=KBFL utc-offset=-8\n"
              "2000 12 31 16 'FEW040 SCT100'         11.0   0.0  000\n"
              "2000 12 31 17 -                         --     -    -\n"
              "2000 12 31 18 'BKN008 OVC015 OVC030'   7.0   1.5  VRB\n"
              "2000 12 31 19 -                         --     -    -\n"
              "2000 12 31 20 VV002                    0.0   4.1  310\n"
              "2000 12 31 21 CLR                     -1.1   6.2  320\n");
    EXPECT_EQ(result.diagnostics, "archive:6: NIL\n");
    // The numbers must add up: 4 used, 1 NIL, 1 replaced and 1 not chosen make the 7 read. The 2
    // hours without a report are 17 and 19.
    EXPECT_EQ(result.summary,
              "obs2met-import: station KBFL, UTC-8: 7 reports read, 4 used; 6 hours written, 2 "
              "without a report; skipped: 1 NIL, 1 replaced by a report of the same time, 1 not "
              "chosen for their hour\n");
}

TEST(Importer, ReportsInAnyOrderAndSeveralArchives) {
    // The same reports shuffled, and split between a text and a CSV archive. (The only two
    // reports of one time are a report and its COR, which stands in either order.)
    std::vector<std::string> lines = lines_of(kArchive);
    // Taken before the first shuffle, from the archive in its given order.
    const std::string expected = import_archive(kArchive).output;
    // A fixed seed, so that a round that fails comes back with the same order in the next run.
    std::mt19937 generator(12);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(lines.begin(), lines.end(), generator);
        std::string text;
        std::string csv = "station,valid,metar\n";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Of the seven lines four go to the text archive and three to the CSV one. Which
            // reports these are changes with each shuffle, so a report and its COR can land in
            // different archives.
            if (i % 2 == 0) {
                text += lines[i] + "\n";
            } else {
                const std::string& l = lines[i];
                // Rewrites the time for the CSV column: 200012312353 becomes 2000-12-31 23:53. The
                // report starts at index 13, after the twelve digits and a blank, and is quoted.
                // The station column holds BFL, while the output must still say KBFL, as the
                // report does.
                csv += "BFL," + l.substr(0, 4) + "-" + l.substr(4, 2) + "-" + l.substr(6, 2) + " " +
                       l.substr(8, 2) + ":" + l.substr(10, 2) + ",\"" + l.substr(13) + "\"\n";
            }
        }
        const auto result = import_archives({{"a.txt", text}, {"b.csv", csv}});
        ASSERT_TRUE(result.ready);
        EXPECT_EQ(result.output, expected) << "round " << round;
    }
}

// Checks the output with the reader that the converter uses, so a change to the format on one side
// alone shows here.
TEST(Importer, TheConverterReadsEveryRecord) {
    const auto result = import_archive(kArchive);
    std::istringstream in(result.output);
    ObservationReader reader;
    std::ostringstream console;
    // The heading has to be taken off first, since the reads below expect the stream to stand at
    // the first record.
    ASSERT_EQ(skip_heading(reader, in), HeadingStatus::skipped);
    auto grid = std::make_unique<Grid>();
    // The grid is reset before the first decode_sky, which puts the cover and height that are
    // compared below into it.
    reset(*grid);
    struct Want {
        int day, hour;
        float temp, ws;
        int wd;  // -1: a variable wind's drawn direction
        float cover;
        int height;
    };
    // The height is that of the lowest layer in hundreds of feet: 40 from FEW040, 8 from BKN008, 2
    // from VV002. An hour without a report must come back as missing in every field, not as zeros,
    // which would read as a calm wind or a clear sky.
    const Want want[] = {
        {31, 16, 11.0f, 0.0f, 0, 0.3f, 40},
        {31, 17, kMissingReal, kMissingReal, kMissingInt, kMissingReal, kMissingInt},
        {31, 18, 7.0f, 1.5f, -1, 1.0f, 8},
        {31, 19, kMissingReal, kMissingReal, kMissingInt, kMissingReal, kMissingInt},
        {31, 20, 0.0f, 4.1f, 310, 0.1f, 2},
        {31, 21, -1.1f, 6.2f, 320, 0.0f, 0},
    };
    Observation record;
    for (const Want& w : want) {
        // Each read takes the next line, so the rows of want must stay in the order of the hours.
        // The same record is reused from row to row and has to be filled anew each time.
        ASSERT_EQ(read_observation(reader, in, record, console), ReadStatus::record);
        decode_sky(*grid, record, console);
        EXPECT_EQ(record.iyr, 2000);
        EXPECT_EQ(record.imon, 12);
        EXPECT_EQ(record.iday, w.day);
        EXPECT_EQ(record.ihr, w.hour);
        EXPECT_EQ(record.temp_tmp, w.temp) << w.hour;
        EXPECT_EQ(record.ws_tmp, w.ws) << w.hour;
        // For VRB the reader draws a direction, so no single value can be expected, only one
        // within 1 to 360.
        if (w.wd >= 0) {
            EXPECT_EQ(record.wd_tmp, w.wd) << w.hour;
        } else {
            EXPECT_TRUE(record.wd_tmp >= 1 && record.wd_tmp <= 360) << w.hour;
        }
        EXPECT_EQ(grid->cover(12, w.day, w.hour), w.cover) << w.hour;
        EXPECT_EQ(grid->height(12, w.day, w.hour), w.height) << w.hour;
    }
    // The six records must be the whole file: an additional line at the end would be read as a
    // record or reported.
    EXPECT_EQ(read_observation(reader, in, record, console), ReadStatus::end_of_file);
    EXPECT_EQ(console.str(), "") << "no line the reader reports";
}

TEST(Importer, TheHeadingIsNeverARecord) {
    // Whatever the station, even one of digits, the heading starts with a word: the
    // converter skips it without the warning it gives a heading that reads as a record.
    for (const std::string station : {"KBFL", "1234", "0000"}) {
        // An offset west of UTC, UTC itself and one of 5:30 east, given in minutes, so that the
        // heading is tried with either sign and with a half hour.
        for (const int offset : {-8 * 60, 0, 5 * 60 + 30}) {
            const auto result = import_archive(
                "200101010453 " + station + " 010453Z 32012KT 10SM CLR M01/M06 A3012\n",
                options_for(station, offset));
            ASSERT_TRUE(result.ready);
            // The station must be in the heading, or the check below would say nothing about
            // stations made of digits.
            EXPECT_NE(lines_of(result.output)[0].find(station), std::string::npos);
            std::istringstream in(result.output);
            ObservationReader reader;
            EXPECT_EQ(skip_heading(reader, in), HeadingStatus::skipped) << result.output;
        }
    }
}

TEST(Importer, LocalHoursOfTheYears1900To2099Only) {
    // At -8: the first hour a record holds is hour 1 of 1 January 1900, the last hour 24
    // of 31 December 2099.
    struct Case {
        std::string time;
        std::string record;  // empty: skipped
    };
    // An hour takes the reports from 30 minutes before it to 29 after. At -8, 08:30 UTC is 00:30
    // local and belongs to hour 1, while 08:29 is 00:29 and belongs to hour 24 of the day before.
    // One minute thus decides between 1899 and 1900, and between 2099 and 2100.
    const Case cases[] = {
        {"190001010830", "1900  1  1  1 "},
        {"190001010829", ""},
        {"210001010829", "2099 12 31 24 "},
        {"210001010830", ""},
    };
    for (const Case& c : cases) {
        // The group 010000Z is the same in each case, so the time that counts is the one at the
        // start of the line.
        const auto result = import_archive(c.time + " KBFL 010000Z 32012KT 10SM CLR 01/M06\n");
        if (c.record.empty()) {
            // The only report is skipped, so there is nothing to write and the import does not
            // become ready.
            EXPECT_FALSE(result.ready) << c.time;
            EXPECT_EQ(result.diagnostics, "archive:1: local time outside the years 1900..2099\n");
        } else {
            ASSERT_TRUE(result.ready) << c.time;
            EXPECT_TRUE(lines_of(result.output)[1].starts_with(c.record)) << c.time;
        }
    }
}

TEST(Importer, StationChoice) {
    const std::string two_stations =
        "200101010453 KBFL 010453Z 32012KT 10SM CLR M01/M06 A3012\n"
        "200101010453 KFAT 010453Z 32012KT 10SM CLR M01/M06 A3012\n"
        "200101010553 KFAT 010553Z 32012KT 10SM CLR M01/M06 A3012\n"
        "200101010553 KBFL 010553Z 32012KT 10SM CLR M01/M06 A3012\n"
        "200101010553 KVIS 010553Z NIL\n";
    // KVIS has nothing but a NIL report and is still listed, so a station counts as present before
    // its reports are judged.
    auto result = import_archive(two_stations);
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem,
              "the archives hold reports of several stations (KBFL, KFAT, KVIS); choose one "
              "with --station");

    result = import_archive(two_stations, options_for("KFAT", 0));
    ASSERT_TRUE(result.ready);
    // The heading and the hours 5 and 6, from the reports of 04:53 and 05:53 at UTC+0.
    EXPECT_EQ(lines_of(result.output).size(), 3u);
    EXPECT_EQ(result.diagnostics, "") << "reports of other stations are only counted";
    // Two reports of KBFL and the one of KVIS. The latter is a NIL, but it is counted as of
    // another station, since the station is checked first.
    EXPECT_EQ(result.counts.skipped[static_cast<std::size_t>(Skip::other_station)], 3);

    result = import_archive(two_stations, options_for("KSFO", 0));
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem,
              "no report of station KSFO in the archives (they hold KBFL, KFAT, KVIS)");

    // The station is in the archives but has no usable report, which gives another message than a
    // station that is absent.
    result = import_archive(two_stations, options_for("KVIS", 0));
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem, "no report of station KVIS to write: every one was skipped");

    // Lines that are no reports do not end the import; it goes on to the end and then finds that
    // it has none.
    result = import_archive("\n\nnot an archive\n");
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem, "no report in the archives");

    // Many stations are listed up to ten.
    std::string many;
    // Fourteen stations, K100 to K113: ten are named, and the remaining four are given as a
    // number.
    for (int i = 0; i < 14; ++i) {
        many += "200101010453 K" + std::to_string(100 + i) + " 010453Z 32012KT\n";
    }
    result = import_archive(many);
    EXPECT_EQ(result.problem,
              "the archives hold reports of several stations (K100, K101, K102, K103, K104, "
              "K105, K106, K107, K108, K109 and 4 more); choose one with --station");
}

}  // namespace
}  // namespace obs2met::import
