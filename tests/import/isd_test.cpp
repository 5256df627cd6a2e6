// Decoding of ISD records, full format and global-hourly CSV: the six published records of
// isd-examples.txt with every field worked out by hand from the format document (heights
// m / 30.48 rounded to hundreds of feet, tenths of m/s and of a degree), and hand-made
// records for each rule of wind, temperature, sky, quality codes and report types.
#include "import/isd.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/calendar.hpp"
#include "import/isd_csv.hpp"
#include "import/line_text.hpp"
#include "import/records.hpp"
#include "import_support.hpp"

namespace obs2met::import {
namespace {

using testing::fields_of;
using testing::lines_of;

// The weather fields as the record writes them: sky temperature speed direction.
std::string weather_of(const Fields& fields) {
    const std::string all = fields_of(record_line({{2001, 1, 1}, 1}, &fields));
    return all.substr(std::string_view("2001 1 1 1 ").size());
}

// Everything a record says, on one line.
std::string summary_of(const IsdRecord& record) {
    std::string text(record.station_id());
    text += ' ';
    text += record.call_letters().empty() ? "-" : record.call_letters();
    text += ' ';
    text += record.report_type();
    text += ' ';
    // The UTC time as YYYYMMDDHHMM.
    constexpr std::int64_t kMinutesPerDay = 1440;
    const std::int64_t minute_of_day =
        (record.utc_minutes % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    const Date date = civil_from_days((record.utc_minutes - minute_of_day) / kMinutesPerDay);
    char time[16];
    std::snprintf(time, sizeof time, "%04d%02d%02d%02d%02d ", date.year, date.month, date.day,
                  static_cast<int>(minute_of_day / 60), static_cast<int>(minute_of_day % 60));
    text += time;
    text += record.has_position ? std::to_string(record.position.latitude) + "," +
                                      std::to_string(record.position.longitude)
                                : "nowhere";
    text += " | " + weather_of(record.fields);
    return text;
}

// The six published records, decoded: station, call letters, report type, UTC time,
// position in thousandths of a degree, weather. Calms by type C and speed 0 (KMIA, KLOM,
// KFWB); GD before GA (KMIA: GD1 FEW at 762 m, GA1 FEW; KFWB: GD1 and
// GA1 OVC at 732 m); the 1901 record's GF1 with a missing base height; SYNOP records
// without additional data (one cut short after its mandatory section).
const std::vector<std::string_view> kExamplesDecoded{
    "722020-12839 KMIA FM-15 202001010053 25788,-80317 | FEW025 22.8 0.0 000",
    "720534-00161 - FM-15 202401010015 40017,-105050 | SCT120 1.2 1.5 020",
    "720304-64752 - FM-15 201601010015 40138,-75265 | - 6.0 0.0 000",
    "A51256-00451 KFWB FM-15 202401010615 36699,-93402 | OVC024 0.0 0.0 000",
    "011990-99999 - FM-12 195005151800 68750,23550 | - -1.1 2.6 320",
    "029070-99999 - FM-12 190101010600 64333,23450 | - -7.8 15.9 270",
};

TEST(IsdExamples, FullFormat) {
    const std::vector<std::string> lines = lines_of(testing::read_test_file("isd-examples.txt"));
    ASSERT_EQ(lines.size(), kExamplesDecoded.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        IsdRecord record;
        std::string reason;
        ASSERT_EQ(decode_isd_record(lines[i], false, record, reason), IsdDecoded::ok)
            << "record " << i + 1 << ": " << reason;
        EXPECT_EQ(summary_of(record), kExamplesDecoded[i]) << "record " << i + 1;
        EXPECT_TRUE(looks_like_isd_record(lines[i]));
        EXPECT_FALSE(looks_like_isd_lite(lines[i]));
    }
}

TEST(IsdExamples, CsvGivesTheSameRecords) {
    const std::vector<std::string> fixed = lines_of(testing::read_test_file("isd-examples.txt"));
    const std::vector<std::string> rows = lines_of(testing::read_test_file("isd-examples.csv"));
    ASSERT_EQ(rows.size(), fixed.size() + 1);
    IsdCsvReader reader;
    ASSERT_TRUE(reader.read_header(rows[0]));
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        IsdRecord from_row;
        IsdRecord from_line;
        std::string reason;
        ASSERT_EQ(reader.decode(rows[i + 1], false, from_row, reason), IsdDecoded::ok)
            << "row " << i + 1 << ": " << reason;
        ASSERT_EQ(decode_isd_record(fixed[i], false, from_line, reason), IsdDecoded::ok);
        EXPECT_EQ(summary_of(from_row), summary_of(from_line)) << "row " << i + 1;
        EXPECT_EQ(from_row.fields, from_line.fields);
    }
}

// A record of the full format: the mandatory section of 720534-00161 at 2024-01-01 00:15
// with the wind (columns 61-70) and the temperature (88-93) given, then the additional
// data `add` ("" for none).
std::string record_with(std::string_view wind, std::string_view temperature,
                        std::string_view add = "", std::string_view type = "FM-15") {
    std::string line =
        "0184720534001612024010100154+40017-105050FM-15+156499999V0200201N001512200059N016093199"
        "+00121-00641999999";
    line.replace(41, 5, std::string(type) + std::string(5 - type.size(), ' '));
    line.replace(60, 10, wind);
    line.replace(87, 6, temperature);
    if (!add.empty()) line += "ADD" + std::string(add);
    return line;
}

struct Case {
    std::string_view wind;  // columns 61-70
    std::string_view temperature;
    std::string_view add;
    std::string_view weather;  // kept suspect values
    std::string_view dropped;  // with suspect values dropped ("" the same)
};

std::string decoded_weather(const Case& c, bool drop_suspect, IsdQualityCounts* counts = nullptr) {
    IsdRecord record;
    std::string reason;
    const IsdDecoded decoded =
        decode_isd_record(record_with(c.wind, c.temperature, c.add), drop_suspect, record, reason);
    if (decoded != IsdDecoded::ok) return "not ok: " + reason;
    if (counts != nullptr) *counts = record.quality;
    return weather_of(record.fields);
}

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(decoded_weather(c, false), c.weather)
            << c.wind << ' ' << c.temperature << ' ' << c.add;
        EXPECT_EQ(decoded_weather(c, true), c.dropped.empty() ? c.weather : c.dropped)
            << "dropping suspect: " << c.wind << ' ' << c.temperature << ' ' << c.add;
    }
}

TEST(IsdFields, Wind) {
    // columns 61-70: direction 3, quality, type, speed 4 (tenths of m/s), quality
    check({
        // calms: an accepted speed of 0, whatever the type and the direction
        {"9999C00005", "+00121", "", "- 1.2 0.0 000", ""},
        {"0901N00001", "+00121", "", "- 1.2 0.0 000", ""},
        {"9999900009", "+00121", "", "- 1.2 0.0 000", ""},
        // type C without a speed is no calm: both missing, even with a direction
        {"9999C99999", "+00121", "", "- 1.2 - -", ""},
        {"1801C99999", "+00121", "", "- 1.2 - -", ""},
        // type V: 999 is VRB; with a direction it keeps the direction
        {"9999V00151", "+00121", "", "- 1.2 1.5 VRB", ""},
        {"9999V99999", "+00121", "", "- 1.2 - VRB", ""},
        {"1801V00301", "+00121", "", "- 1.2 3.0 180", ""},
        {"9992V00151", "+00121", "", "- 1.2 1.5 VRB", "- 1.2 1.5 -"},
        // 360 stays 360; 000 with a wind blowing and 999 otherwise name no direction
        {"3601N00511", "+00121", "", "- 1.2 5.1 360", ""},
        {"0001N00511", "+00121", "", "- 1.2 5.1 -", ""},
        {"9999N00511", "+00121", "", "- 1.2 5.1 -", ""},
        {"9999N09001", "+00121", "", "- 1.2 90.0 -", ""},
        // a speed the converter would take for its missing code
        {"2701N99981", "+00121", "", "- 1.2 - 270", ""},
        {"2701N99999", "+00121", "", "- 1.2 - 270", ""},
        // quality: erroneous direction, erroneous speed (also a speed of 0), suspect
        {"2703N00511", "+00121", "", "- 1.2 5.1 -", ""},
        {"2707N00511", "+00121", "", "- 1.2 5.1 -", ""},
        {"2701N00517", "+00121", "", "- 1.2 - 270", ""},
        {"2701N00003", "+00121", "", "- 1.2 - 270", ""},
        {"2702N00516", "+00121", "", "- 1.2 5.1 270", "- 1.2 - -"},
        {"2706N0051A", "+00121", "", "- 1.2 5.1 270", "- 1.2 5.1 -"},
        {"2709N0051M", "+00121", "", "- 1.2 5.1 270", ""},
        // the other types (abridged Beaufort, Beaufort, 5-, 60- and 180-minute averages,
        // squall) as a normal wind
        {"2701A00511", "+00121", "", "- 1.2 5.1 270", ""},
        {"2701B00511", "+00121", "", "- 1.2 5.1 270", ""},
        {"2701H00511", "+00121", "", "- 1.2 5.1 270", ""},
        {"2701R00511", "+00121", "", "- 1.2 5.1 270", ""},
        {"2701T00511", "+00121", "", "- 1.2 5.1 270", ""},
        {"2701Q00511", "+00121", "", "- 1.2 5.1 270", ""},
        // not digits
        {"2x01N00511", "+00121", "", "- 1.2 5.1 -", ""},
        {"2701N00x11", "+00121", "", "- 1.2 - 270", ""},
    });
}

TEST(IsdFields, Temperature) {
    // columns 88-93: signed tenths of a degree, quality
    check({
        {"2701N00511", "+00001", "", "- 0.0 5.1 270", ""},
        {"2701N00511", "-00001", "", "- 0.0 5.1 270", ""},
        {"2701N00511", "-00011", "", "- -0.1 5.1 270", ""},
        {"2701N00511", "-09321", "", "- -93.2 5.1 270", ""},
        {"2701N00511", "+99999", "", "- -- 5.1 270", ""},
        {"2701N00511", "+02503", "", "- -- 5.1 270", ""},
        {"2701N00511", "+02507", "", "- -- 5.1 270", ""},
        {"2701N00511", "+02502", "", "- 25.0 5.1 270", "- -- 5.1 270"},
        {"2701N00511", "+02506", "", "- 25.0 5.1 270", "- -- 5.1 270"},
        {"2701N00511", "+0250C", "", "- 25.0 5.1 270", ""},
        {"2701N00511", "+0250U", "", "- 25.0 5.1 270", ""},
        {"2701N00511", "+0x501", "", "- -- 5.1 270", ""},
        {"2701N00511", "002501", "", "- -- 5.1 270", ""},
    });
}

// GA: coverage 2, quality, height 6, quality, cloud type 2, quality (13)
// GD: coverage 1, coverage #2 2, quality, height 6, quality, characteristic (12)
// GF1: total 2, opaque 2, quality, lowest cover 2, quality, genus 2, quality, base height
// 5 (unsigned), quality, mid genus 2, quality, high genus 2, quality (23)
TEST(IsdFields, Sky) {
    constexpr std::string_view w = "2701N00511";
    constexpr std::string_view t = "+00121";
    check({
        // GD coverage codes 0..6, 9; 762 m = 25.0 hundreds of feet
        {w, t, "GD10991+9999999", "CLR 1.2 5.1 270", ""},
        {w, t, "GD11991+0076259", "FEW025 1.2 5.1 270", ""},
        {w, t, "GD12991+0076259", "SCT025 1.2 5.1 270", ""},
        {w, t, "GD13991+0076259", "BKN025 1.2 5.1 270", ""},
        {w, t, "GD14991+0076259", "OVC025 1.2 5.1 270", ""},
        {w, t, "GD15991+0003019", "VV001 1.2 5.1 270", ""},
        {w, t, "GD15991+9999999", "- 1.2 5.1 270", ""},
        {w, t, "GD16991+0030019", "FEW010 1.2 5.1 270", ""},
        {w, t, "GD19991+0076259", "- 1.2 5.1 270", ""},
        {w, t, "GD11991+9999999", "- 1.2 5.1 270", ""},
        // quality of the coverage and of the height
        {w, t, "GD11993+0076259", "- 1.2 5.1 270", ""},
        {w, t, "GD11991+0076279", "- 1.2 5.1 270", ""},
        {w, t, "GD11992+0076259", "FEW025 1.2 5.1 270", "- 1.2 5.1 270"},
        {w, t, "GD11991+0076269", "FEW025 1.2 5.1 270", "- 1.2 5.1 270"},
        // GA coverage in oktas; 1524 m = 50.0
        {w, t, "GA1001+999999999", "CLR 1.2 5.1 270", ""},
        // GD before GA before GF1
        {w, t, "GA1085+007325999GD12991+0100019", "SCT033 1.2 5.1 270", ""},
        {w, t, "GA1011+003001999GF107991999999009001999999", "FEW010 1.2 5.1 270", ""},
        // GF1 alone: total coverage in oktas or tenths, at the lowest base height (900 m)
        {w, t, "GF107991999999009001999999", "BKN030 1.2 5.1 270", ""},
        {w, t, "GF100991999999999999999999", "CLR 1.2 5.1 270", ""},
        {w, t, "GF112991999999009001999999", "SCT030 1.2 5.1 270", ""},
        {w, t, "GF115991999999009001999999", "BKN030 1.2 5.1 270", ""},
        {w, t, "GF118991999999009001999999", "OVC030 1.2 5.1 270", ""},
        {w, t, "GF109991999999000301999999", "VV001 1.2 5.1 270", ""},
        {w, t, "GF108991999999999999999999", "- 1.2 5.1 270", ""},
        {w, t, "GF199991999999009001999999", "- 1.2 5.1 270", ""},
        {w, t, "GF107993999999009001999999", "- 1.2 5.1 270", ""},
        {w, t, "GF107991999999009003999999", "- 1.2 5.1 270", ""},
        // no sky group
        {w, t, "MA1102031999999", "- 1.2 5.1 270", ""},
    });
}

TEST(IsdFields, SkyCoverLayers) {
    constexpr std::string_view w = "2701N00511";
    constexpr std::string_view t = "+00121";
    check({
        {w, t, "GA1011+003001999", "FEW010 1.2 5.1 270", ""},
        {w, t, "GA1021+003001999", "FEW010 1.2 5.1 270", ""},
        {w, t, "GA1031+015241999", "SCT050 1.2 5.1 270", ""},
        {w, t, "GA1041+015241999", "SCT050 1.2 5.1 270", ""},
        {w, t, "GA1051+015241999", "BKN050 1.2 5.1 270", ""},
        {w, t, "GA1071+015241999", "BKN050 1.2 5.1 270", ""},
        {w, t, "GA1081+015241999", "OVC050 1.2 5.1 270", ""},
        {w, t, "GA1091+000601999", "VV002 1.2 5.1 270", ""},
        {w, t, "GA1101+003001999", "FEW010 1.2 5.1 270", ""},
        {w, t, "GA1991+003001999", "- 1.2 5.1 270", ""},
        {w, t, "GA1111+003001999", "- 1.2 5.1 270", ""},
        {w, t, "GA1031+999999999", "- 1.2 5.1 270", ""},
        // heights: 381 m is 12.5 (up), 0 m, below the station, above 999 hundreds
        {w, t, "GA1031+003811999", "SCT013 1.2 5.1 270", ""},
        {w, t, "GA1031+000001999", "SCT000 1.2 5.1 270", ""},
        {w, t, "GA1031-000301999", "SCT000 1.2 5.1 270", ""},
        {w, t, "GA1031+304801999", "SCT999 1.2 5.1 270", ""},
        // two and three layers, quoted
        {w, t, "GA1011+003001999GA2031+015241999", "'FEW010 SCT050' 1.2 5.1 270", ""},
        {w, t, "GA1011+003001999GA2031+015241999GA3081+030481999",
         "'FEW010 SCT050 OVC100' 1.2 5.1 270", ""},
        // a layer of the sky missing makes the sky missing
        {w, t, "GA1011+003001999GA2991+015241999", "- 1.2 5.1 270", ""},
        {w, t, "GA1011+003001999GA2031+999999999", "- 1.2 5.1 270", ""},
        // the first layer decides: clear, or obscured, whatever follows; clear and
        // obscured layers after a cloud layer add nothing
        {w, t, "GA1001+999999999GA2021+003001999", "CLR 1.2 5.1 270", ""},
        {w, t, "GA1091+000601999GA2021+003001999", "VV002 1.2 5.1 270", ""},
        {w, t, "GA1011+003001999GA2091+000601999", "FEW010 1.2 5.1 270", ""},
        // more than three: the first, then the two of greatest amount, in record order
        // (FEW027 SCT050 BKN060 OVC140 at 823, 1524, 1829 and 4267 m)
        {w, t, "GD11991+0082319GD12991+0152419GD13991+0182919GD14991+0426719",
         "'FEW027 BKN060 OVC140' 1.2 5.1 270", ""},
        // a tie of amount: the lower (SCT at 600, 900 and 1200 m)
        {w, t, "GA1011+003001999GA2031+012001999GA3031+006001999GA4031+009001999",
         "'FEW010 SCT020 SCT030' 1.2 5.1 270", ""},
        // the two kept stay in record order (BKN at 1800 m before BKN at 900 m)
        {w, t,
         "GA1011+003001999GA2031+012001999GA3061+018001999GA4031+006001999"
         "GA5061+009001999",
         "'FEW010 BKN059 BKN030' 1.2 5.1 270", ""},
    });
}

TEST(IsdFields, QualityCounted) {
    IsdQualityCounts counts;
    // suspect direction (2) and temperature (6), erroneous speed (3), a suspect layer
    // height (2): three suspect, one erroneous
    const Case c{"2702N00513", "+02506", "GA1011+003002999", "", ""};
    decoded_weather(c, false, &counts);
    EXPECT_EQ(counts.erroneous, 1);
    EXPECT_EQ(counts.suspect_kept, 3);
    EXPECT_EQ(counts.suspect_dropped, 0);
    decoded_weather(c, true, &counts);
    EXPECT_EQ(counts.erroneous, 1);
    EXPECT_EQ(counts.suspect_kept, 0);
    EXPECT_EQ(counts.suspect_dropped, 3);
}

TEST(IsdRecordDecoding, ReportTypeClasses) {
    const std::pair<std::string_view, IsdClass> cases[] = {
        {"FM-15", IsdClass::routine},  {"SAO  ", IsdClass::routine},  {"SY-MT", IsdClass::routine},
        {"SY-SA", IsdClass::routine},  {"SY-AU", IsdClass::routine},  {"SY-AE", IsdClass::routine},
        {"S-S-A", IsdClass::routine},  {"SA-AU", IsdClass::routine},  {"AUTO ", IsdClass::routine},
        {"FM-12", IsdClass::synoptic}, {"FM-14", IsdClass::synoptic}, {"FM-16", IsdClass::special},
        {"SAOSP", IsdClass::special},  {"SOD  ", IsdClass::other},    {"SOM  ", IsdClass::other},
        {"FM-13", IsdClass::other},    {"FM-18", IsdClass::other},    {"CRN05", IsdClass::other},
        {"MESOS", IsdClass::other},    {"PCP15", IsdClass::other},    {"SHEF ", IsdClass::other},
        {"99999", IsdClass::other},    {"fm-15", IsdClass::other},
    };
    for (const auto& [type, expected] : cases) EXPECT_EQ(isd_class(type), expected) << type;
}

TEST(IsdRecordDecoding, GroupLengthsFromTheFormatDocument) {
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"AA1", 8},  {"AA4", 8},  {"AA5", 0}, {"AW1", 3},  {"AW9", 3},  {"AT8", 9},    {"AU9", 8},
        {"GA1", 13}, {"GA6", 13}, {"GA7", 0}, {"GD1", 12}, {"GE1", 19}, {"GF1", 23},   {"GF2", 0},
        {"MA1", 12}, {"CO1", 5},  {"CO2", 8}, {"CO9", 8},  {"IA1", 3},  {"IA2", 9},    {"KA1", 10},
        {"MW7", 3},  {"OC1", 5},  {"WA1", 6}, {"REM", 0},  {"EQD", 0},  {"XX1", 0},    {"GA", 0},
        {"WJ1", 19}, {"CN4", 19}, {"AA0", 0}, {"ZZ9", 0},  {"aa1", 0},  {"Ga1", 0},    {"A@1", 0},
        {"[A1", 0},  {"A[1", 0},  {"AA:", 0}, {"AA/", 0},  {"GA1 ", 0}, {"\301A1", 0},
    };
    for (const auto& [identifier, length] : cases)
        EXPECT_EQ(isd_group_length(identifier), length) << identifier;
}

// ---- Every group length against the format document ----

// A group of the format document's additional data: its identifiers, first to last (the
// last character a digit), and the sum of its items' "FLD LEN:" lines.
struct DocumentGroup {
    std::string first;
    std::string last;
    std::size_t length = 0;
    std::size_t line = 0;  // of the excerpt, from 1
};

bool is_identifier(std::string_view text) {
    return text.size() >= 3 && text[0] >= 'A' && text[0] <= 'Z' &&
           ((text[1] >= 'A' && text[1] <= 'Z') || (text[1] >= '0' && text[1] <= '9')) &&
           text[2] >= '0' && text[2] <= '9';
}

// The identifiers a line of the document names at its start: "AA1 - AA4 An indicator",
// "CF1,CF2,CF3 An indicator", "AU1 – AU9 An indicator", "MV1 = first weather reported".
std::vector<std::string> identifiers_named(std::string_view line) {
    constexpr std::string_view kEnDash = "\u2013";
    std::vector<std::string> named;
    while (true) {
        if (line.starts_with(kEnDash)) {
            line.remove_prefix(kEnDash.size());
            continue;
        }
        if (!line.empty() && (line[0] == ' ' || line[0] == ',' || line[0] == '-')) {
            line.remove_prefix(1);
            continue;
        }
        const bool ends = line.size() == 3 ||
                          (line.size() > 3 &&
                           (line[3] == ' ' || line[3] == ',' || line[3] == '-' || line[3] == ':'));
        if (!is_identifier(line) || !ends) return named;
        named.emplace_back(line.substr(0, 3));
        line.remove_prefix(3);
        if (line.starts_with(':')) return named;
    }
}

// The groups of the excerpt: an identifier's "FLD LEN: 3" (an item of three characters
// named "... identifier") starts a group, as does a line naming identifiers after a group's items
// (AU1 - AU9, which the document gives no identifier item); the lines naming identifiers give its
// first and last, the other "FLD LEN:" lines its length. HAIL, which the document lists without an
// identifier, is HL1, as records write it.
std::vector<DocumentGroup> document_groups(const std::vector<std::string>& lines) {
    std::vector<DocumentGroup> groups;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trim_blanks(lines[i]);
        if (line.starts_with('#') || line.empty()) continue;
        if (line.starts_with("FLD LEN:")) {
            const std::size_t length = std::stoul(std::string(line.substr(8)));
            const std::string_view item = i + 1 < lines.size() ? trim_blanks(lines[++i]) : "";
            if (length == 3 && item.find("identifier") != std::string_view::npos) {
                groups.push_back({"", "", 0, i});
                if (item == "HAIL identifier") groups.back().first = groups.back().last = "HL1";
            } else if (!groups.empty()) {
                groups.back().length += length;
            }
            continue;
        }
        const std::vector<std::string> named = identifiers_named(line);
        if (named.empty()) continue;
        if (groups.empty() || groups.back().length > 0) groups.push_back({"", "", 0, i + 1});
        if (groups.back().first.empty()) groups.back().first = named.front();
        groups.back().last = named.back();
    }
    return groups;
}

TEST(IsdRecordDecoding, EveryGroupLengthIsTheFormatDocuments) {
    const std::vector<std::string> lines =
        lines_of(testing::read_test_file("isd-group-lengths.txt"));
    const std::vector<DocumentGroup> groups = document_groups(lines);
    ASSERT_EQ(groups.size(), 91u) << "the groups of the document's additional data";
    std::vector<std::string> documented;
    for (const DocumentGroup& group : groups) {
        ASSERT_FALSE(group.first.empty()) << "excerpt line " << group.line << ": no identifier";
        ASSERT_EQ(group.first.substr(0, 2), group.last.substr(0, 2)) << group.first;
        ASSERT_LE(group.first[2], group.last[2]) << group.first;
        for (char digit = group.first[2]; digit <= group.last[2]; ++digit) {
            const std::string identifier = group.first.substr(0, 2) + digit;
            EXPECT_EQ(isd_group_length(identifier), group.length)
                << identifier << " (excerpt line " << group.line << ")";
            documented.push_back(identifier);
        }
    }
    // No group the document does not list, but AW5-AW9, which records hold as AW1-AW4.
    const std::string_view second = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (const char b : second) {
            for (char digit = '0'; digit <= '9'; ++digit) {
                const std::string identifier{a, b, digit};
                if (isd_group_length(identifier) == 0) continue;
                const bool listed =
                    std::find(documented.begin(), documented.end(), identifier) != documented.end();
                EXPECT_TRUE(listed || (a == 'A' && b == 'W' && digit >= '5')) << identifier;
            }
        }
    }
}

TEST(IsdRecordDecoding, AdditionalDataThatCannotBeRead) {
    IsdRecord record;
    std::string reason;
    // An unknown identifier: the groups before it count, those after it are not read.
    const std::string unknown =
        record_with("2701N00511", "+00121", "GA1011+003001999XY1123GA2031+015241999");
    ASSERT_EQ(decode_isd_record(unknown, false, record, reason), IsdDecoded::partial);
    EXPECT_EQ(reason,
              "additional data: unknown identifier 'XY1'; the rest of the record's additional "
              "data is not read");
    EXPECT_EQ(weather_of(record.fields), "FEW010 1.2 5.1 270");
    // A group cut short by the end of the record.
    const std::string cut = record_with("2701N00511", "+00121", "GA1011+003001999GA2031+01");
    ASSERT_EQ(decode_isd_record(cut, false, record, reason), IsdDecoded::partial);
    EXPECT_EQ(reason, "additional data: group GA2 cut short by the end of the record");
    EXPECT_EQ(weather_of(record.fields), "FEW010 1.2 5.1 270");
    // The remarks (REM), element quality (EQD) and original observation (QNN) sections
    // end the additional data; what follows them is not groups.
    for (const std::string_view section :
         {"REMMET010XY1 GA2 ZZEQDQ01", "EQDQ01+000042SCOTLCN01", "QNNA1234X5678000042000017"}) {
        SCOPED_TRACE(section);
        const std::string ended =
            record_with("2701N00511", "+00121", "GA1011+003001999" + std::string(section));
        EXPECT_EQ(decode_isd_record(ended, false, record, reason), IsdDecoded::ok) << reason;
        EXPECT_EQ(weather_of(record.fields), "FEW010 1.2 5.1 270");
    }
    // Additional data only after ADD.
    std::string no_add = record_with("2701N00511", "+00121");
    no_add += "GA1011+003001999";
    EXPECT_EQ(decode_isd_record(no_add, false, record, reason), IsdDecoded::ok);
    EXPECT_EQ(weather_of(record.fields), "- 1.2 5.1 270");
}

TEST(IsdRecordDecoding, RecordsThatCannotBeRead) {
    const std::string good = record_with("2701N00511", "+00121");
    const struct {
        std::string line;
        std::string_view reason;
    } cases[] = {
        {good.substr(0, 104),
         "a record of 104 characters, shorter than its mandatory section of 105"},
        {good.substr(0, 10) + "0016X" + good.substr(15),
         "'7205340016X' in columns 5-15 is not a station USAF (6 letters or digits) and WBAN "
         "(5 digits)"},
        {good.substr(0, 15) + "20230229" + good.substr(23),
         "'202302290015' in columns 16-27 is not a UTC date and time YYYYMMDDHHMM"},
        {good.substr(0, 23) + "2400" + good.substr(27),
         "'202401012400' in columns 16-27 is not a UTC date and time YYYYMMDDHHMM"},
    };
    for (const auto& c : cases) {
        IsdRecord record;
        std::string reason;
        EXPECT_EQ(decode_isd_record(c.line, false, record, reason), IsdDecoded::bad_record);
        EXPECT_EQ(reason, c.reason);
    }
    // Missing coordinates: no position; a station id with a letter, in upper case.
    std::string nowhere = good;
    nowhere.replace(28, 13, "+99999+999999");
    nowhere.replace(4, 6, "a51256");
    IsdRecord record;
    std::string reason;
    ASSERT_EQ(decode_isd_record(nowhere, false, record, reason), IsdDecoded::ok);
    EXPECT_FALSE(record.has_position);
    EXPECT_EQ(record.station_id(), "A51256-00161");
}

TEST(IsdRecordDecoding, Forms) {
    EXPECT_TRUE(
        looks_like_isd_lite("1901 01 01 06   -78 -9999 10200   270   159     8 -9999 -9999"));
    EXPECT_TRUE(
        looks_like_isd_lite("2020 01 01 00   228   150 10178     0     0     2 -9999 -9999"));
    EXPECT_FALSE(looks_like_isd_lite("201907011253 KORD 011253Z 31008KT"));
    EXPECT_FALSE(looks_like_isd_record("201907011253 KORD 011253Z 31008KT"));
    EXPECT_FALSE(looks_like_isd_record("valid,metar"));
}

TEST(IsdStation, OptionForms) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"725300-94846", "725300-94846"},
        {"72530094846", "725300-94846"},
        {"a51256-00451", "A51256-00451"},
        {"A5125600451", "A51256-00451"},
        {"kmia", "KMIA"},
        {"KMIA", "KMIA"},
        {"CYY", "CYY"},
        {"KMIAX", "KMIAX"},
        {"KM", ""},
        {"KMIAXY", ""},
        {"725300_94846", ""},
        {"7253009484", ""},
        {"725300-9484X", ""},
        {"K-IA", ""},
    };
    for (const auto& [text, option] : cases) EXPECT_EQ(isd_station_option(text), option) << text;

    IsdRecord record;
    std::string reason;
    ASSERT_EQ(decode_isd_record(lines_of(testing::read_test_file("isd-examples.txt"))[0], false,
                                record, reason),
              IsdDecoded::ok);
    EXPECT_TRUE(isd_station_matches("722020-12839", record));
    EXPECT_TRUE(isd_station_matches("KMIA", record));
    EXPECT_FALSE(isd_station_matches("KMIB", record));
    EXPECT_FALSE(isd_station_matches("722020-12840", record));
}

// LATITUDE and LONGITUDE in decimal degrees, rounded to thousandths (half away from
// zero): the position only when both read and lie on the globe.
TEST(IsdCsv, Positions) {
    IsdCsvReader reader;
    ASSERT_TRUE(reader.read_header("STATION,DATE,REPORT_TYPE,WND,TMP,LATITUDE,LONGITUDE"));
    struct PositionCase {
        const char* latitude;
        const char* longitude;
        std::string position;  // thousandths "north,east", or "none"
    };
    const PositionCase cases[] = {
        {"25.78805", "-80.31694", "25788,-80317"},
        {"-12.5", "179.5", "-12500,179500"},
        {"-12.5", "-179.5", "-12500,-179500"},
        {"0.0005", "-0.0005", "1,-1"},
        {"90", "180", "90000,180000"},
        {"-90.0", "-180.0", "-90000,-180000"},
        {"89.9995", "179.9995", "90000,180000"},
        {"90.0005", "0", "none"},
        {"0", "180.0005", "none"},
        {"0", "-181", "none"},
        {"0", "1000", "none"},
        {"0", ".5", "none"},
        {"0", "12.5E", "none"},
        {"", "12.5", "none"},
    };
    for (const PositionCase& c : cases) {
        IsdRecord record;
        std::string reason;
        const std::string row = std::string(
                                    "72202012839,2020-01-01T00:53:00,FM-15,"
                                    "\"000,1,C,0000,1\",\"+0228,1\",") +
                                c.latitude + "," + c.longitude;
        ASSERT_NE(reader.decode(row, false, record, reason), IsdDecoded::bad_record) << reason;
        const std::string position = record.has_position
                                         ? std::to_string(record.position.latitude) + "," +
                                               std::to_string(record.position.longitude)
                                         : "none";
        EXPECT_EQ(position, c.position) << c.latitude << " " << c.longitude;
    }
}

TEST(IsdCsv, HeaderAndRows) {
    IsdCsvReader reader;
    EXPECT_FALSE(reader.read_header("\"STATION\",\"DATE\",\"REPORT_TYPE\",\"WND\""));
    EXPECT_FALSE(reader.read_header("valid,metar"));
    ASSERT_TRUE(reader.read_header("station,date,report_type,wnd,tmp,GA1"));
    IsdRecord record;
    std::string reason;
    // An element not in its form is missing; the rest of the row counts.
    EXPECT_EQ(reader.decode("72053400161,2024-01-01T00:15:00,FM-15,\"020,1,N,15,1\","
                            "\"+0012,1\",\"01,1,+00300,1,99,9\"",
                            false, record, reason),
              IsdDecoded::partial);
    EXPECT_EQ(reason,
              "column WND: '020,1,N,15,1': its subfield 4 '15' is 2 characters, not the 4 of "
              "the full format; the element is missing");
    EXPECT_EQ(weather_of(record.fields), "FEW010 1.2 - -");
    // The reason says what is wrong: the number of subfields, or which one is not of its
    // width (a blank inside the quotes is no part of the value).
    const struct {
        std::string_view temperature;  // the TMP field
        std::string_view reason;
    } elements[] = {
        {"\" 0050,1\"",
         "column TMP: '0050,1': its subfield 1 '0050' is 4 characters, not the 5 of the full "
         "format; the element is missing"},
        {"\"+0050\"",
         "column TMP: '+0050' is 1 subfield, not the 2 of the full format; the element is "
         "missing"},
        {"\"+0050,1,1\"",
         "column TMP: '+0050,1,1' is 3 subfields, not the 2 of the full format; the element is "
         "missing"},
        {"\"+0050,\"",
         "column TMP: '+0050,': its subfield 2 '' is 0 characters, not the 1 of the full "
         "format; the element is missing"},
    };
    for (const auto& element : elements) {
        EXPECT_EQ(reader.decode("72053400161,2024-01-01T00:15:00,FM-15,\"020,1,N,0015,1\"," +
                                    std::string(element.temperature) + ",",
                                false, record, reason),
                  IsdDecoded::partial)
            << element.temperature;
        EXPECT_EQ(reason, element.reason);
        EXPECT_EQ(weather_of(record.fields), "- -- 1.5 020") << element.temperature;
    }
    EXPECT_FALSE(record.has_position);
    EXPECT_EQ(record.call_letters(), "");
    // Rows that are no record.
    EXPECT_EQ(reader.decode("72053400161,2024-01-01 00:15,FM-15,,,", false, record, reason),
              IsdDecoded::bad_record);
    EXPECT_EQ(reason, "'2024-01-01 00:15' in column DATE is not a UTC time YYYY-MM-DDTHH:MM:SS");
    EXPECT_EQ(reader.decode("720534-00161,2024-01-01T00:15:00,FM-15,,,", false, record, reason),
              IsdDecoded::bad_record);
    EXPECT_EQ(reason,
              "'720534-00161' in column STATION is not a station (USAF and WBAN, 11 characters)");
    EXPECT_EQ(reader.decode("72053400161,2024-01-01T00:15:00", false, record, reason),
              IsdDecoded::bad_record);
    EXPECT_EQ(reason, "2 fields where the header has 6");
}

}  // namespace
}  // namespace obs2met::import
