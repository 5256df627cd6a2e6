// Whole imports of ISD archives given as strings: the record kept for each hour by report
// class, distance to the hour and time; report types skipped; the station chosen by each
// form of --station, and two stations without it; a chain of yearly files in any order;
// the position from the records; the quality counts; what cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <input/reader.hpp>

#include "import/importer.hpp"
#include "import/records.hpp"
#include "import_support.hpp"

namespace obs2met::import {
namespace {

using testing::fields_of;
using testing::import_archive;
using testing::import_archives;
using testing::lines_of;
using testing::options_for;

struct Isd {
    std::string station = "720534-00161";  // USAF-WBAN
    std::string time;                      // YYYYMMDDHHMM, UTC
    std::string type = "FM-15";
    std::string call = "KEIK";
    std::string position = "+40017-105050";
    std::string wind = "2701N00511";
    std::string temperature = "+00121";
    std::string add;  // the additional data after ADD, "" for none
};

// A record of the full format with these fields, the others as a real record writes them.
std::string line_of(const Isd& r) {
    std::string line = "0000";
    line += r.station.substr(0, 6) + r.station.substr(7, 5);
    line += r.time + "4" + r.position;
    line += r.type + std::string(5 - r.type.size(), ' ');
    line += "+1564";
    line += r.call + std::string(5 - r.call.size(), ' ');
    line += "V020" + r.wind + "2200059N016093199" + r.temperature + "-00641999999";
    if (!r.add.empty()) line += "ADD" + r.add;
    return line + "\n";
}

// A temperature of tenths, to tell records apart.
std::string tenths(int value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    return (value < 0 ? "-" : "+") + std::string(4 - digits.size(), '0') + digits + "1";
}

// The record lines of an output without the heading, fields joined by one blank.
std::vector<std::string> records_of(const std::string& output) {
    std::vector<std::string> records;
    const std::vector<std::string> lines = lines_of(output);
    for (std::size_t i = 1; i < lines.size(); ++i) records.push_back(fields_of(lines[i]));
    return records;
}

// The records of an observation file the converter's reader reads, with no line reported.
std::size_t converter_reads(const std::string& file) {
    std::istringstream in(file);
    ObservationReader reader;
    std::ostringstream console;
    if (skip_heading(reader, in) == HeadingStatus::missing) return 0;
    Observation record;
    std::size_t records = 0;
    while (read_observation(reader, in, record, console) == ReadStatus::record) ++records;
    return console.str().empty() ? records : 0;
}

TEST(IsdImport, OneRecordPerHourByClassThenNearestThenLater) {
    // At UTC+0, each hour of 1 July 2024 with records of several kinds; the temperature
    // names the record: the one expected to be kept has the hour's number.
    std::string archive;
    const auto add = [&](std::string time, std::string type, int temperature) {
        Isd r;
        r.time = "20240701" + time;
        r.type = std::move(type);
        r.temperature = tenths(temperature);
        archive += line_of(r);
    };
    // hour 1: routine before SYNOP before special, whatever the distance
    add("0100", "FM-16", -1);
    add("0100", "FM-12", -2);
    add("0051", "FM-15", 10);
    // hour 2: SYNOP before special; summaries are skipped
    add("0200", "FM-16", -1);
    add("0200", "FM-12", 20);
    add("0159", "SOD", -2);
    // hour 3: routine types of other names; the nearest
    add("0235", "SAO", -1);
    add("0255", "SY-MT", 30);
    add("0310", "AUTO", -2);
    // hour 4: a tie of distance: the later
    add("0350", "FM-15", -1);
    add("0410", "FM-15", 40);
    // hour 5: the same time and class: the one read later
    add("0500", "FM-15", -1);
    add("0500", "FM-15", 50);
    // hour 6: only a special
    add("0553", "SAOSP", 60);
    // hour 7: only types not used
    add("0700", "SOM", -1);
    add("0700", "FM-13", -2);
    add("0700", "CRN05", -3);
    const auto result = import_archive(archive, options_for("", 0));
    ASSERT_TRUE(result.ready) << result.problem;
    EXPECT_EQ(records_of(result.output),
              (std::vector<std::string>{"2024 7 1 1 - 1.0 5.1 270", "2024 7 1 2 - 2.0 5.1 270",
                                        "2024 7 1 3 - 3.0 5.1 270", "2024 7 1 4 - 4.0 5.1 270",
                                        "2024 7 1 5 - 5.0 5.1 270", "2024 7 1 6 - 6.0 5.1 270"}));
    EXPECT_EQ(result.diagnostics, "");
    EXPECT_EQ(result.summary,
              "obs2met-import: station 720534-00161 (KEIK), UTC+0: 17 records read, 6 used; 6 "
              "hours written, 0 without a record; skipped: 3 replaced by a report of the same "
              "time, 4 not chosen for their hour, 4 of report types not used (1 CRN05, 1 FM-13, "
              "1 SOD, 1 SOM); values made missing by their quality code: 0 erroneous; suspect "
              "values kept: 0\n");
    EXPECT_EQ(lines_of(result.output)[0],
              "Station 720534-00161, local standard time UTC+0: year month day hour(1-24) sky "
              "temp_C ws_m/s wd Settings: station=720534-00161 latitude=40.017N "
              "longitude=105.05W utc-offset=+0");

    // In any order the same records are kept (but for hour 5, which goes to the one read
    // later).
    std::vector<std::string> lines = lines_of(archive);
    std::mt19937 generator(19);
    for (int round = 0; round < 10; ++round) {
        std::shuffle(lines.begin(), lines.end(), generator);
        std::string shuffled;
        for (const std::string& line : lines) shuffled += line + "\n";
        const auto again = import_archive(shuffled, options_for("", 0));
        ASSERT_TRUE(again.ready);
        std::vector<std::string> records = records_of(again.output);
        ASSERT_EQ(records.size(), 6u);
        EXPECT_TRUE(records[4] == "2024 7 1 5 - 5.0 5.1 270" ||
                    records[4] == "2024 7 1 5 - -0.1 5.1 270");
        records.erase(records.begin() + 4);
        std::vector<std::string> expected = records_of(result.output);
        expected.erase(expected.begin() + 4);
        EXPECT_EQ(records, expected) << "round " << round;
    }
}

// Three days of a station, one yearly file each: 31 December 2022 to 1 January 2024.
std::vector<std::pair<std::string, std::string>> yearly_files() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string year : {"2022", "2023", "2024"}) {
        std::string content;
        for (const std::string day : {"0101", "1231"}) {
            for (const std::string hour : {"0000", "0600", "1200", "1800"}) {
                Isd r;
                r.time = year + day + hour;
                content += line_of(r);
            }
        }
        files.emplace_back("720534-00161-" + year, content);
    }
    return files;
}

TEST(IsdImport, ChainOfYearlyFilesInAnyOrder) {
    auto files = yearly_files();
    const auto in_order = import_archives(files, options_for("", 0));
    ASSERT_TRUE(in_order.ready);
    // From 2022-01-01 00:00 UTC (hour 24 of 31 December 2021) to 2024-12-31 18:00.
    EXPECT_EQ(in_order.counts.used, 24);
    EXPECT_EQ(in_order.counts.hours_written, (365 + 365 + 366) * 24 - 5);
    EXPECT_EQ(lines_of(in_order.output)[1],
              "2021 12 31 24 -                        1.2   5.1  270");
    std::reverse(files.begin(), files.end());
    EXPECT_EQ(import_archives(files, options_for("", 0)).output, in_order.output);
    std::swap(files[0], files[1]);
    EXPECT_EQ(import_archives(files, options_for("", 0)).output, in_order.output);
}

TEST(IsdImport, StationChoice) {
    Isd a;
    a.time = "202407011200";
    Isd b = a;
    b.station = "A51256-00451";
    b.call = "KFWB";
    Isd synop = a;  // a SYNOP of station a without call letters
    synop.time = "202407011800";
    synop.type = "FM-12";
    synop.call = "99999";
    const std::string archive = line_of(a) + line_of(b) + line_of(synop);

    auto result = import_archive(archive);
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem,
              "the archives hold reports of several stations (720534-00161 (KEIK), "
              "A51256-00451 (KFWB)); choose one with --station");

    // USAF-WBAN, its 11 characters (as the option reader gives them) and the call letters:
    // the station's records, with or without call letters.
    for (const std::string option : {"720534-00161", "KEIK"}) {
        result = import_archive(archive, options_for(option, 0));
        ASSERT_TRUE(result.ready) << option;
        EXPECT_EQ(result.counts.used, 2) << option;
        EXPECT_EQ(result.counts.skipped[static_cast<std::size_t>(Skip::other_station)], 1);
        EXPECT_TRUE(result.output.starts_with("Station 720534-00161,")) << option;
    }
    result = import_archive(archive, options_for("A51256-00451", 0));
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(result.counts.used, 1);

    result = import_archive(archive, options_for("KORD", 0));
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem,
              "no report of station KORD in the archives (they hold 720534-00161 (KEIK), "
              "A51256-00451 (KFWB))");
    result = import_archive(archive, options_for("725300-94846", 0));
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem,
              "no report of station 725300-94846 in the archives (they hold 720534-00161 "
              "(KEIK), A51256-00451 (KFWB))");

    // A station whose id changed keeps its call letters: --station with them joins both
    // ids (of their two records at 12:00 on 1 July the one read later stays), written
    // under the id of more records.
    Isd renamed = b;
    renamed.call = "KEIK";
    renamed.time = "202407021200";
    Isd renamed_later = renamed;
    renamed_later.time = "202407021300";
    result =
        import_archive(archive + line_of(renamed) + line_of(renamed_later), options_for("KEIK", 0));
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(result.counts.used, 4);
    EXPECT_EQ(result.counts.skipped[static_cast<std::size_t>(Skip::not_chosen)], 1);
    EXPECT_TRUE(result.output.starts_with("Station A51256-00451,")) << result.output;

    // Only records of types not used: nothing to write.
    Isd summary = a;
    summary.type = "SOD";
    result = import_archive(line_of(summary));
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.problem, "no report of station 720534-00161 to write: every one was skipped");
}

TEST(IsdImport, PositionFromTheRecordsUsed) {
    // Four hours at the airport, two SYNOP hours of a neighbouring site 0.150 degree away
    // (kept: no routine record in their hours), one at 0.005 degree.
    std::string archive;
    for (const std::string hour : {"00", "01", "02", "03"}) {
        Isd r;
        r.time = "20240701" + hour + "00";
        archive += line_of(r);
    }
    for (const std::string hour : {"04", "05"}) {
        Isd r;
        r.time = "20240701" + hour + "00";
        r.type = "FM-12";
        r.position = "+40167-105050";
        archive += line_of(r);
    }
    Isd near;
    near.time = "202407010600";
    near.position = "+40017-105055";
    archive += line_of(near);
    auto result = import_archive(archive, options_for("", 0));
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(lines_of(result.summary)[0],
              "obs2met-import: station 720534-00161: 2 records used lie more than 0.01 degree "
              "from the position most of them carry, 40.017N 105.05W (the farthest 0.150 "
              "degree away), as when a neighbouring site's reports are merged in");

    // Within 0.01 degree: no line. A tie of positions: the one of the latest record.
    Isd first;
    first.time = "202407010000";
    first.position = "-33946+151177";
    Isd second = first;
    second.time = "202407010100";
    second.position = "-33950+151180";
    result = import_archive(line_of(second) + line_of(first), options_for("", 0));
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(lines_of(result.summary).size(), 1u);
    EXPECT_NE(lines_of(result.output)[0].find(" latitude=33.95S longitude=151.18E "),
              std::string::npos)
        << result.output;
}

TEST(IsdImport, QualityCountsAndSuspectValues) {
    Isd r;
    r.time = "202407011200";
    r.wind = "2702N00513";  // suspect direction, erroneous speed
    r.temperature = "+02506";
    const std::string archive = line_of(r);
    auto result = import_archive(archive, options_for("", 0));
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(records_of(result.output)[0], "2024 7 1 12 - 25.0 - 270");
    EXPECT_NE(result.summary.find("values made missing by their quality code: 1 erroneous; "
                                  "suspect values kept: 2\n"),
              std::string::npos)
        << result.summary;
    ImportOptions drop = options_for("", 0);
    drop.drop_suspect = true;
    result = import_archive(archive, drop);
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(records_of(result.output)[0], "2024 7 1 12 - -- - -");
    EXPECT_NE(result.summary.find("values made missing by their quality code: 1 erroneous, 2 "
                                  "suspect\n"),
              std::string::npos)
        << result.summary;
}

TEST(IsdImport, WhatCannotBeRead) {
    Isd r;
    r.time = "202407011200";
    r.add = "GA1011+003001999XY1123";
    Isd later = r;
    later.time = "202407011300";
    Isd short_one = r;
    short_one.time = "202407011400";
    std::string too_short = line_of(short_one).substr(0, 90) + "\n";
    const auto result = import_archives(
        {{"a", line_of(r) + too_short + line_of(later)}, {"b", line_of(r)}}, options_for("", 0));
    ASSERT_TRUE(result.ready);
    EXPECT_EQ(result.diagnostics,
              "a:1: additional data: unknown identifier 'XY1'; the rest of the record's "
              "additional data is not read (later records of this archive read in part are "
              "only counted)\n"
              "a:2: a record of 90 characters, shorter than its mandatory section of 105\n"
              "b:1: additional data: unknown identifier 'XY1'; the rest of the record's "
              "additional data is not read (later records of this archive read in part are "
              "only counted)\n");
    EXPECT_EQ(records_of(result.output)[0], "2024 7 1 12 FEW010 1.2 5.1 270");
    EXPECT_NE(result.summary.find("; 3 records read in part\n"), std::string::npos)
        << result.summary;

    const auto lite = import_archives(
        {{"a", line_of(r)},
         {"lite", "1901 01 01 06   -78 -9999 10200   270   159     8 -9999 -9999\n"}});
    EXPECT_EQ(lite.refusal,
              "lite:1: an archive of ISD-Lite, which gives the total sky cover only, without "
              "cloud heights, so no ceiling; obs2met needs them: use the full ISD format (the "
              "USAF-WBAN-YEAR.gz files) or its global-hourly CSV");

    const auto mixed = import_archives(
        {{"a", line_of(r)}, {"b", "202407011253 KEIK 011253Z 27010KT 10SM CLR 01/M06\n"}});
    EXPECT_FALSE(mixed.ready);
    EXPECT_EQ(mixed.problem,
              "the archives mix METAR reports and ISD records; import them separately");
}

TEST(IsdImport, RecordsByTheAmendedRules) {
    // One archive per case, each of records of 1 July 2024 at UTC+0; what the import writes
    // of the first record, what it says (the diagnostics), and the heading's position.
    struct Case {
        std::string what;
        std::vector<Isd> records;
        std::string record;       // the first record's fields joined by one blank
        std::string diagnostics;  // all of them
        std::string position;     // the heading's " latitude=.. longitude=.. ", or "" for none
    };
    const auto at = [](const std::string& hour, Isd r) {
        r.time = "20240701" + hour + "00";
        return r;
    };
    Isd cold;
    cold.temperature = "-99999";  // -9999: outside -0932..+0618
    Isd too_hot;
    too_hot.temperature = "+06191";
    Isd hottest;
    hottest.temperature = "+06181";
    Isd coldest;
    coldest.temperature = "-09321";
    Isd three_and_temperature;  // a three-layer sky, then the coldest temperature
    three_and_temperature.temperature = "-09321";
    three_and_temperature.add = "GA1011+003001999GA2031+015241999GA3081+030481999";
    Isd fourth_missing;  // a fourth layer without coverage, after three good ones
    fourth_missing.add = "GA1011+003001999GA2031+015241999GA3081+030481999GA4991+036001999";
    Isd fifth_without_height = fourth_missing;
    fifth_without_height.add =
        "GA1011+003001999GA2031+015241999GA3051+030481999GA4081+036001999GA5031+999999999";
    Isd third_missing;
    third_missing.add = "GA1011+003001999GA2031+015241999GA3991+030481999GA4081+036001999";
    Isd blanks;
    blanks.add = "GA1011+003001999    ";
    Isd unknown;
    unknown.add = "GA1011+003001999XY1123";
    Isd ship;  // a ship's report elsewhere, skipped: its position is no part of the heading
    ship.type = "FM-13";
    ship.position = "+45000-030000";
    Isd nowhere;
    nowhere.position = "+99999+999999";
    const std::string keik = " latitude=40.017N longitude=105.05W ";
    const std::string unknown_line =
        "a:2: additional data: unknown identifier 'XY1'; the rest of the record's additional "
        "data is not read (later records of this archive read in part are only counted)\n";
    const Case cases[] = {
        {"-9999 is missing", {at("12", cold)}, "2024 7 1 12 - -- 5.1 270", "", keik},
        {"+0619 is beyond the range", {at("12", too_hot)}, "2024 7 1 12 - -- 5.1 270", "", keik},
        {"+0618 and -0932 are the range's ends",
         {at("12", hottest), at("13", coldest)},
         "2024 7 1 12 - 61.8 5.1 270",
         "",
         keik},
        {"a blank between a three-layer sky and the temperature",
         {at("12", three_and_temperature)},
         "2024 7 1 12 'FEW010 SCT050 OVC100' -93.2 5.1 270",
         "",
         keik},
        {"a missing fourth layer is left out",
         {at("12", fourth_missing)},
         "2024 7 1 12 'FEW010 SCT050 OVC100' 1.2 5.1 270",
         "",
         keik},
        {"a fifth layer without its height is left out",
         {at("12", fifth_without_height)},
         "2024 7 1 12 'FEW010 BKN100 OVC118' 1.2 5.1 270",
         "",
         keik},
        {"a missing third layer makes the sky missing",
         {at("12", third_missing)},
         "2024 7 1 12 - 1.2 5.1 270",
         "",
         keik},
        {"blanks at the end are no identifier: the unknown one later is said",
         {at("12", blanks), at("13", unknown)},
         "2024 7 1 12 FEW010 1.2 5.1 270",
         unknown_line,
         keik},
        {"a ship's record gives no position to the heading",
         {at("12", nowhere), at("13", ship)},
         "2024 7 1 12 - 1.2 5.1 270",
         "",
         ""},
    };
    for (const Case& c : cases) {
        std::string archive;
        for (const Isd& r : c.records) archive += line_of(r);
        const auto result = import_archives({{"a", archive}}, options_for("", 0));
        ASSERT_TRUE(result.ready) << c.what << ": " << result.problem;
        EXPECT_EQ(records_of(result.output)[0], c.record) << c.what;
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.what;
        const std::string heading = lines_of(result.output)[0];
        if (c.position.empty()) {
            EXPECT_EQ(heading.find("latitude="), std::string::npos) << c.what << ": " << heading;
        } else {
            EXPECT_NE(heading.find(c.position), std::string::npos) << c.what << ": " << heading;
        }
        // Every record reads in the converter, none reported.
        EXPECT_EQ(converter_reads(result.output), records_of(result.output).size()) << c.what;
    }
}

TEST(IsdImport, TheWriterKeepsABlankBetweenFieldsWhateverTheirWidths) {
    // A three-layer sky fills its columns; a temperature of six characters after it.
    Fields fields;
    const std::string_view sky = "FEW010 SCT050 OVC100";
    std::copy(sky.begin(), sky.end(), fields.sky.begin());
    fields.sky_length = static_cast<std::uint8_t>(sky.size());
    fields.layers = 3;
    fields.temperature = -9999;
    fields.speed = 51;
    fields.direction = 270;
    const std::string line = record_line({{2024, 7, 1}, 12}, &fields);
    EXPECT_EQ(line, "2024  7  1 12 'FEW010 SCT050 OVC100' -999.9   5.1  270\n");
    EXPECT_EQ(converter_reads("heading\n" + line), 1u);
}

TEST(IsdImport, CsvAndFullFormatGiveTheSameFile) {
    const std::string fixed = testing::read_test_file("isd-examples.txt");
    const std::string csv = testing::read_test_file("isd-examples.csv");
    for (const std::string station : {"722020-12839", "720534-00161", "720304-64752",
                                      "A51256-00451", "011990-99999", "029070-99999"}) {
        const auto a = import_archive(fixed, options_for(station, -300));
        const auto b = import_archive(csv, options_for(station, -300));
        ASSERT_TRUE(a.ready) << station;
        EXPECT_EQ(a.output, b.output) << station;
        EXPECT_EQ(a.summary, b.summary) << station;
        EXPECT_EQ(lines_of(a.output).size(), 2u);
    }
}

}  // namespace
}  // namespace obs2met::import
