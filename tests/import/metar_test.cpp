// Decoding of reports as archives hold them: each case is a report and the four weather
// fields of its record (sky, temperature in C, wind speed in m/s, direction), worked out by
// hand from the decoding rules (knots x 0.514444, km/h / 3.6, rounded to tenths half away
// from zero). The 21 published reports of metar-examples.txt come with their whole record.
#include "import/metar.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "import/records.hpp"
#include "import_support.hpp"

namespace obs2met::import {
namespace {

using testing::fields_of;
using testing::import_archive;
using testing::lines_of;

// The weather fields of the record of `report`, or what stopped the decoding.
std::string weather_of(std::string_view report) {
    std::string reason;
    const std::optional<Report> decoded = decode_report(report, reason);
    if (!decoded) return "not a report: " + reason;
    if (decoded->nil) return "NIL";
    const std::string all = fields_of(record_line({{2001, 1, 1}, 1}, &decoded->fields));
    return all.substr(std::string_view("2001 1 1 1 ").size());
}

struct Case {
    std::string_view report;
    std::string_view weather;  // sky temperature speed direction
};

TEST(DecodeReport, Wind) {
    const Case cases[] = {
        // knots, with and without gusts; 15 kt = 7.71666 m/s
        {"KDEN 011253Z 28015KT 10SM FEW080 10/M02 A3012", "FEW080 10.0 7.7 280"},
        {"KDEN 011253Z 28015G25KT 10SM FEW080 10/M02 A3012", "FEW080 10.0 7.7 280"},
        {"KDEN 011253Z 280105G120KT 10SM FEW080 10/M02 A3012", "FEW080 10.0 54.0 280"},
        // metres per second as they are, gusts too
        {"UUWW 011230Z 18005G10MPS 9999 BKN020 M03/M06 Q1012", "BKN020 -3.0 5.0 180"},
        // km/h: 18 / 3.6 = 5.0, 10 / 3.6 = 2.78
        {"UUEE 011200Z 27018KMH 9999 BKN020 M05/M08 Q1012", "BKN020 -5.0 5.0 270"},
        {"UUEE 011200Z 09010KMH 9999 BKN020 M05/M08 Q1012", "BKN020 -5.0 2.8 090"},
        // variable, calm, and a variability group that is ignored
        {"LOWK 031520Z AUTO VRB01KT CAVOK 05/02 Q1005", "CLR 5.0 0.5 VRB"},
        {"KTOR 081953Z AUTO 00000KT 10SM OVC048 04/M02 A3021", "OVC048 4.0 0.0 000"},
        {"SBSP 290400Z 19008KT 160V220 9999 FEW006 16/14 Q1025", "FEW006 16.0 4.1 190"},
        // north is 360; 000 with a wind blowing names no direction
        {"KBOS 011254Z 36012KT 10SM CLR 01/M08 A3002", "CLR 1.0 6.2 360"},
        {"KBOS 011254Z 00012KT 10SM CLR 01/M08 A3002", "CLR 1.0 6.2 -"},
        {"KBOS 011254Z 27000KT 10SM CLR 01/M08 A3002", "CLR 1.0 0.0 270"},
        // missing: the group absent, /////, /////KT, or one part of it; a direction
        // beyond 360
        {"KBFL 021954Z 10SM CLR 36/11 A2986", "CLR 36.0 - -"},
        {"EDDM 011220Z AUTO ///// 9999 NCD 08/03 Q1019", "CLR 8.0 - -"},
        {"EDDM 011220Z AUTO /////KT 9999 NCD 08/03 Q1019", "CLR 8.0 - -"},
        {"EDDM 011220Z AUTO ///05KT 9999 NCD 08/03 Q1019", "CLR 8.0 2.6 -"},
        {"EDDM 011220Z AUTO 250//KT 9999 NCD 08/03 Q1019", "CLR 8.0 - 250"},
        {"EDDM 011220Z AUTO 37005KT 9999 NCD 08/03 Q1019", "CLR 8.0 2.6 -"},
        // the first wind group counts; one in a trend never does
        {"EGLL 011220Z 24010KT 27015KT 9999 SCT030 12/08 Q1015", "SCT030 12.0 5.1 240"},
        {"EGLL 011220Z 9999 SCT030 12/08 Q1015 BECMG 27015KT", "SCT030 12.0 - -"},
    };
    for (const Case& c : cases) EXPECT_EQ(weather_of(c.report), c.weather) << c.report;
}

TEST(DecodeReport, Temperature) {
    const Case cases[] = {
        // the remark group wins over the main group
        {"KTOR 081953Z 00000KT 10SM OVC048 04/M02 A3021 RMK AO2 T00391017", "OVC048 3.9 0.0 000"},
        {"KAHN 120051Z 22003KT 10SM CLR 03/M03 A3015 RMK AO2 T00281028", "CLR 2.8 1.5 220"},
        {"KMSP 120053Z 22003KT 10SM CLR M12/M18 A3015 RMK AO2 T11221178", "CLR -12.2 1.5 220"},
        {"KMSP 120053Z 22003KT 10SM CLR M00/M03 A3015 RMK AO2 T10051028", "CLR -0.5 1.5 220"},
        // the remark's temperature half alone
        {"KMSP 120053Z 22003KT 10SM CLR M01/ A3015 RMK AO2 T1006", "CLR -0.6 1.5 220"},
        // a zero is 0.0 in both groups, whatever the sign
        {"KMSP 120053Z 22003KT 10SM CLR M00/M03 A3015", "CLR 0.0 1.5 220"},
        {"KMSP 120053Z 22003KT 10SM CLR 00/M03 A3015 RMK T10001028", "CLR 0.0 1.5 220"},
        // the main group: M is minus, the dew point may be missing
        {"UUEE 011200Z 27005MPS 9999 OVC010 M15/M17 Q1030", "OVC010 -15.0 5.0 270"},
        {"KHYR 221853Z 27005KT 10SM CLR 15/ A2957", "CLR 15.0 2.6 270"},
        {"KHYR 221853Z 27005KT 10SM CLR 15/// A2957", "CLR 15.0 2.6 270"},
        // no value: // or no group at all
        {"EDDM 011220Z AUTO 25005KT 9999 NCD ///// Q1019", "CLR -- 2.6 250"},
        {"EDDM 011220Z AUTO 25005KT 9999 NCD //// Q1019", "CLR -- 2.6 250"},
        {"EDDM 011220Z AUTO 25005KT 9999 NCD Q1019", "CLR -- 2.6 250"},
        // not a temperature group: a visibility fraction, a pressure remark
        {"KSEA 011253Z 18005KT 1/2SM FG VV002 A3002", "VV002 -- 2.6 180"},
        {"UACC 171130Z 31004MPS 9999 SCT026CB Q1025 RMK QFE737/0983", "SCT026 -- 4.0 310"},
        // TT is two digits: a group of one or three before the temperature is not it
        {"EGLL 011220Z 24010KT 9999 SCT030 5/10 24/10 Q1015", "SCT030 24.0 5.1 240"},
        {"EGLL 011220Z 24010KT 9999 SCT030 M5/10 24/10 Q1015", "SCT030 24.0 5.1 240"},
        {"EGLL 011220Z 24010KT 9999 SCT030 245/10 24/10 Q1015", "SCT030 24.0 5.1 240"},
        {"EGLL 011220Z 24010KT 9999 SCT030 24/1 Q1015", "SCT030 -- 5.1 240"},
        // the first one counts
        {"EGLL 011220Z 24010KT 9999 SCT030 12/08 14/09 Q1015", "SCT030 12.0 5.1 240"},
        {"KNYC 200051Z 05003KT 10SM CLR 12/07 RMK T01220067 T01500067", "CLR 12.2 1.5 050"},
    };
    for (const Case& c : cases) EXPECT_EQ(weather_of(c.report), c.weather) << c.report;
}

TEST(DecodeReport, Sky) {
    const Case cases[] = {
        // 0 to 5 layers: the first three count, quoted from two on
        {"KCVG 032352Z 21012KT 10SM 20/14 A2990", "- 20.0 6.2 210"},
        {"KDCA 050052Z 04008KT 10SM FEW250 28/17 A3003", "FEW250 28.0 4.1 040"},
        {"KDCA 050052Z 04008KT 10SM FEW050 BKN250 28/17 A3003", "'FEW050 BKN250' 28.0 4.1 040"},
        {"KDCA 050052Z 04008KT 10SM FEW050 SCT100 BKN250 28/17 A3003",
         "'FEW050 SCT100 BKN250' 28.0 4.1 040"},
        // more than three: the first, then the two of greatest amount among the rest (the
        // lower on a tie), in report order; a real report that lost its overcast before
        {"EDDF 121720Z 24008KT 9999 FEW027 SCT050 BKN060 OVC140 14/09 Q1012",
         "'FEW027 BKN060 OVC140' 14.0 4.1 240"},
        {"KDCA 050052Z 04008KT 5SM BR FEW010 SCT025 BKN040 OVC080 28/17 A3003",
         "'FEW010 BKN040 OVC080' 28.0 4.1 040"},
        {"KDCA 050052Z 04008KT 5SM BR FEW010 SCT025 BKN080 BKN040 OVC150 28/17 A3003",
         "'FEW010 BKN040 OVC150' 28.0 4.1 040"},
        {"KDCA 050052Z 04008KT 5SM BR OVC010 BKN050 BKN030 SCT080 28/17 A3003",
         "'OVC010 BKN050 BKN030' 28.0 4.1 040"},
        {"KDCA 050052Z 04008KT 5SM BR FEW010 FEW020 FEW030 FEW040 FEW050 28/17 A3003",
         "'FEW010 FEW020 FEW030' 28.0 4.1 040"},
        // CB, TCU and /// after the height are dropped
        {"KATL 191230Z 19007KT 5SM TSRA BKN030CB 25/22 A3000", "BKN030 25.0 3.6 190"},
        {"LIRF 201520Z 26010KT 9999 SCT030CB BKN050TCU 30/17 Q1015",
         "'SCT030 BKN050' 30.0 5.1 260"},
        {"EDDM 011220Z AUTO 25005KT 9999 BKN025/// 08/03 Q1019", "BKN025 8.0 2.6 250"},
        // vertical visibility
        {"KSEA 011253Z 00000KT 1/4SM FG VV002 08/08 A3002", "VV002 8.0 0.0 000"},
        {"KSEA 011253Z 00000KT 1/4SM FG VV/// 08/08 A3002", "- 8.0 0.0 000"},
        {"KSEA 011253Z 00000KT 1/4SM FG VV/// OVC010 08/08 A3002", "- 8.0 0.0 000"},
        // clear words
        {"KVTN 081952Z VRB04KT 10SM CLR 12/02 A3024", "CLR 12.0 2.1 VRB"},
        {"YSSY 011200Z 18010KT 9999 SKC 18/10 Q1020", "CLR 18.0 5.1 180"},
        {"EGLL 011220Z 24010KT 9999 NSC 12/08 Q1015", "CLR 12.0 5.1 240"},
        {"EDDM 011220Z AUTO 25005KT 9999 NCD 08/03 Q1019", "CLR 8.0 2.6 250"},
        {"LFBO 201530Z AUTO VRB05KT CAVOK 36/12 Q1018", "CLR 36.0 2.6 VRB"},
        // /// as amount or height in one of the first three layers
        {"EDDM 011220Z AUTO 25005KT 9999 BKN/// 08/03 Q1019", "- 8.0 2.6 250"},
        {"EDDM 011220Z AUTO 25005KT 9999 //////CB 08/03 Q1019", "- 8.0 2.6 250"},
        {"EDDM 011220Z AUTO 25005KT 9999 FEW020 ///040 08/03 Q1019", "- 8.0 2.6 250"},
        {"LFLY 031200Z AUTO VRB03KT 9999 ///TCU 20/16 Q1028", "- 20.0 1.5 VRB"},
        {"LFLY 031200Z AUTO VRB03KT 9999 ///CB 20/16 Q1028", "- 20.0 1.5 VRB"},
        {"LFLY 031200Z AUTO VRB03KT 9999 FEW020 ///CB 20/16 Q1028", "- 20.0 1.5 VRB"},
        // ... but not in a fourth, which is not kept over an observed one
        {"EDDM 011220Z AUTO 25005KT 4000 FEW010 SCT020 BKN030 OVC/// 08/03 Q1019",
         "'FEW010 SCT020 BKN030' 8.0 2.6 250"},
        {"EDDM 011220Z AUTO 25005KT 4000 FEW010 SCT020 ///030 BKN040 08/03 Q1019", "- 8.0 2.6 250"},
        // the first sky group decides the kind of sky
        {"KSEA 011253Z 00000KT 1/4SM FG VV002 OVC010 08/08 A3002", "VV002 8.0 0.0 000"},
        {"KSEA 011253Z 00000KT 10SM FEW010 VV002 08/08 A3002", "FEW010 8.0 0.0 000"},
    };
    for (const Case& c : cases) EXPECT_EQ(weather_of(c.report), c.weather) << c.report;
}

TEST(DecodeReport, HeadingTrendAndRemarks) {
    const Case cases[] = {
        // METAR, SPECI, COR and AUTO before and after the day-time group
        {"METAR KNYC 270151Z AUTO VRB04KT 10SM CLR 18/07 A3018", "CLR 18.0 2.1 VRB"},
        {"SPECI KNYC 270151Z VRB04KT 10SM CLR 18/07 A3018", "CLR 18.0 2.1 VRB"},
        {"METAR COR KNYC 270151Z VRB04KT 10SM CLR 18/07 A3018", "CLR 18.0 2.1 VRB"},
        {"KNYC 270151Z COR AUTO VRB04KT 10SM CLR 18/07 A3018", "CLR 18.0 2.1 VRB"},
        // the trailing = is dropped, glued or apart; without it the report reads the same
        {"SBSP 290400Z 19008KT 9999 FEW006 16/14 Q1025=", "FEW006 16.0 4.1 190"},
        {"SBSP 290400Z 19008KT 9999 FEW006 16/14=", "FEW006 16.0 4.1 190"},
        {"SBSP 290400Z 19008KT 9999 FEW006 16/14 =", "FEW006 16.0 4.1 190"},
        {"SBSP 290400Z 19008KT 9999 FEW006 16/14", "FEW006 16.0 4.1 190"},
        // trend groups are ignored up to RMK, remarks after them are read
        {"EGLL 011220Z 24010KT 9999 SCT030 12/08 Q1015 NOSIG", "SCT030 12.0 5.1 240"},
        {"EGLL 011220Z 24010KT 9999 12/08 Q1015 TEMPO 4000 SHRA BKN008 RMK T01170078",
         "- 11.7 5.1 240"},
        {"EGLL 011220Z 24010KT CAVOK 12/08 Q1015 BECMG 27015G25KT BKN010 10/09",
         "CLR 12.0 5.1 240"},
        // a military colour state ends the body as a trend word does: its forecast's
        // BKN026 is no fourth layer, its wind no second wind; BLACK may come before it,
        // apart or joined; remarks after it are read
        {"EHVK 011225Z 24010KT 9999 FEW008 SCT015 BKN020 12/08 Q1016 BLU 27015KT 9999 BKN026",
         "'FEW008 SCT015 BKN020' 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 WHT BKN026", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 GRN OVC005", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 YLO OVC005", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 YLO1 OVC005", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 YLO2 OVC005", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 AMB 09030KT OVC005", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 9999 SCT030 12/08 Q1015 RED OVC002", "SCT030 12.0 5.1 240"},
        {"EGUN 011220Z 24010KT 0800 FG VV002 12/12 Q1015 BLACKRED RMK T01170078",
         "VV002 11.7 5.1 240"},
        {"EGUN 011220Z 24010KT 0800 FG VV002 12/12 Q1015 BLACK RED 3000 BKN010",
         "VV002 12.0 5.1 240"},
        // a word that only looks like one is no colour state
        {"EGUN 011220Z 24010KT 9999 BLUE SCT030 12/08 Q1015", "SCT030 12.0 5.1 240"},
        // remarks give nothing but the temperature
        {"KLVS 170553Z AUTO 10003KT 14/11 A3020 RMK AO2 SLP126 60004 T01390111 10194 $",
         "- 13.9 1.5 100"},
        {"KXXX 170553Z AUTO 10003KT 14/11 A3020 RMK BKN020 27015KT", "- 14.0 1.5 100"},
        // TSB05 (a thunderstorm began at minute 05) is no temperature group
        {"KXXX 170553Z AUTO 10003KT A3020 RMK AO2 TSB05", "- -- 1.5 100"},
        {"KXXX 170553Z AUTO 10003KT 14/11 A3020 RMK AO2 TSB05 T01390111", "- 13.9 1.5 100"},
        // a report without any group after its heading
        {"KXXX 170553Z AUTO", "- -- - -"},
        // NIL, and reports that cannot be read
        {"KXXX 170553Z NIL", "NIL"},
        {"METAR KXXX 170553Z NIL=", "NIL"},
        {"", "not a report: no station"},
        {"METAR", "not a report: no station"},
        {"KATLX 191152Z 19007KT", "not a report: 'KATLX' is not a station (4 letters or digits)"},
        {"katl 191152Z 19007KT", "not a report: 'katl' is not a station (4 letters or digits)"},
        {"KATL 19007KT 10SM", "not a report: no day-time group ddhhmmZ after the station"},
        {"KATL 1911Z 19007KT", "not a report: no day-time group ddhhmmZ after the station"},
    };
    for (const Case& c : cases) EXPECT_EQ(weather_of(c.report), c.weather) << c.report;
}

TEST(DecodeReport, KindOfReport) {
    std::string reason;
    const auto special = decode_report("SPECI KATL 191230Z 19007KT", reason);
    const auto corrected = decode_report("METAR COR KATL 191230Z 19007KT", reason);
    const auto corrected_after = decode_report("KATL 191230Z COR 19007KT", reason);
    const auto routine = decode_report("METAR KATL 191230Z AUTO 19007KT", reason);
    ASSERT_TRUE(special && corrected && corrected_after && routine);
    EXPECT_TRUE(special->special && !special->correction);
    EXPECT_TRUE(!corrected->special && corrected->correction);
    EXPECT_TRUE(corrected_after->correction);
    EXPECT_TRUE(!routine->special && !routine->correction);
    EXPECT_EQ(routine->station, "KATL");
}

TEST(DecodeReport, SpeedConversion) {
    // Whole knots x 0.514444 and km/h / 3.6, rounded to tenths, half away from zero.
    struct Speed {
        int speed;
        SpeedUnit unit;
        int tenths;
    };
    const Speed cases[] = {
        {0, SpeedUnit::knots, 0},
        {1, SpeedUnit::knots, 5},
        {3, SpeedUnit::knots, 15},
        {7, SpeedUnit::knots, 36},
        {29, SpeedUnit::knots, 149},
        {999, SpeedUnit::knots, 5139},
        {4, SpeedUnit::metres_per_second, 40},
        {1, SpeedUnit::kilometres_per_hour, 3},
        {9, SpeedUnit::kilometres_per_hour, 25},
        {999, SpeedUnit::kilometres_per_hour, 2775},
    };
    for (const Speed& c : cases) {
        EXPECT_EQ(speed_tenths(c.speed, c.unit), c.tenths) << c.speed;
    }
}

// The published reports, each imported alone with the default offset (local = UTC - 8).
TEST(DecodeReport, PublishedExamples) {
    // clang-format off
    const std::string_view expected[] = {
        "2026 11 8 12 CLR 12.2 2.1 VRB",
        "2026 11 8 12 OVC048 3.9 0.0 000",
        "2026 9 26 18 CLR 17.8 2.1 VRB",
        "2012 11 22 11 CLR 15.0 2.1 VRB",
        "2026 5 28 20 'FEW006 SCT008 BKN010' 16.0 4.1 190",
        "2026 1 3 7 CLR 5.0 0.5 VRB",
        "2026 7 20 7 FEW030 30.0 5.1 260",
        "2026 7 20 8 CLR 36.0 2.6 VRB",       // 07:30 local rounds up
        "2026 10 3 4 - 20.0 1.5 VRB",         // ///TCU: the layer is not observed
        "2026 4 16 18 CLR 17.0 6.2 140",
        "2026 4 16 19 BKN080 5.0 0.5 VRB",
        "2026 4 16 18 BKN023 20.0 1.5 090",
        "2026 11 3 16 - 20.0 6.2 210",        // no sky group
        "2024 7 19 4 CLR 27.0 3.6 190",
        "2024 7 19 5 BKN030 25.0 3.6 190",
        "2026 8 4 17 FEW250 28.0 4.1 040",
        "2026 10 19 17 CLR 12.2 1.5 050",
        "2026 10 17 4 SCT026 10.0 4.0 310",
        "2026 6 2 12 CLR 35.6 - -",           // no wind group
        "2026 3 16 22 - 13.9 1.5 100",
        "2026 1 11 17 CLR 2.8 1.5 220",
    };
    // clang-format on
    std::ifstream in(OBS2MET_IMPORT_TEST_DATA "/metar-examples.txt");
    ASSERT_TRUE(in) << "metar-examples.txt";
    std::size_t n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        ASSERT_LT(n, std::size(expected));
        // The station follows the time, or the word METAR after it.
        std::istringstream words(line);
        std::string time, station;
        words >> time >> station;
        if (station == "METAR") words >> station;
        ImportOptions options;
        options.station = station;
        const auto result = import_archive(line + "\n", options);
        ASSERT_TRUE(result.ready) << line << ": " << result.problem;
        EXPECT_EQ(result.diagnostics, "") << line;
        const auto records = lines_of(result.output);
        ASSERT_EQ(records.size(), 2u) << line;
        EXPECT_EQ(fields_of(records[1]), expected[n]) << line;
    }
    EXPECT_EQ(n, std::size(expected));
}

}  // namespace
}  // namespace obs2met::import
