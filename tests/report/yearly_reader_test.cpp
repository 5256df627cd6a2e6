// Reading yearly files: the fields, the wind sectors and speed classes, the year of the
// records, the counts of a hand-made day and of years with days left out, the reader's
// edges and the records that do not parse.
#include "report/yearly_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.hpp"
#include "readings.hpp"
#include "report/fields.hpp"
#include "report/figures.hpp"
#include "report/line_reader.hpp"
#include "report/number_text.hpp"
#include "report/statistics.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::rec;

testing::YearlyRead read(const std::string& text, const YearlyContext& context = {}) {
    std::istringstream in(text);
    return testing::yearly_read(in, context);
}

TEST(Fields, RealsAreReadExactlyByTheirDecimals) {
    struct Case {
        const char* field;
        int decimals;
        std::optional<long long> want;
    };
    const Case cases[] = {
        {"  -3.0000", 4, -30000}, {" 191.2500", 4, 1912500}, {"   0.5000", 4, 5000},
        {"   0.0000", 4, 0},      {" 304.1", 1, 3041},       {"  -0.0", 1, 0},
        {"   1.500", 4, {}},      {"    .5000", 4, {}},      {"*********", 4, {}},
        {" 1 0.0000", 4, {}},     {"  3.6000 ", 4, {}},      {"         ", 4, {}},
        {"  3,6000", 4, {}},      {"  +3.6000", 4, {}},      {"", 4, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_real_field(c.field, c.decimals), c.want) << "'" << c.field << "'";
    }
}

TEST(Fields, IntegersAreRightAligned) {
    struct Case {
        const char* field;
        std::optional<long long> want;
    };
    const Case cases[] = {{" 9", 9},  {"-9", -9}, {"2000", 2000}, {"  ", {}},
                          {"9 ", {}}, {"**", {}}, {" -", {}},     {"1a", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_int_field(c.field), c.want) << c.field;
}

TEST(Wind, DirectionFromTheFlowVectorAndItsSector) {
    // The wind blows from the flow vector + 180, in [0, 360); sector k holds
    // [22.5k - 11.25, 22.5k + 11.25). Values in 1e-4 degrees.
    struct Case {
        long long vector;
        long long from;
        int sector;
    };
    const Case cases[] = {
        {1912500, 112500, 1},    // from 11.25: the lower edge of NNE belongs to NNE
        {1912499, 112499, 0},    // just below it: N
        {1687500, 3487500, 0},   // from 348.75: the lower edge of N
        {1687499, 3487499, 15},  // just below it: NNW
        {-30000, 1770000, 8},    // flow -3 (written unchanged by obs2met): from 177, S
        {3650000, 1850000, 8},   // flow 365: from 185, S
        {1800000, 0, 0},         // flow 180: from 0, N
        {3600000, 1800000, 8},   // flow 360: from 180, S
        {0, 1800000, 8},         // flow 0: from 180, S
        {-1800000, 0, 0},        // flow -180: from 0
        {2812500, 1012500, 5},   // from 101.25: lower edge of ESE
        {2812499, 1012499, 4},   // E
        {900000, 2700000, 12},   // flow 90: from 270, W
    };
    for (const Case& c : cases) {
        EXPECT_EQ(direction_from(c.vector), c.from) << c.vector;
        EXPECT_EQ(sector_of(c.from), c.sector) << c.from;
    }
}

TEST(Wind, SpeedClassesIncludeTheirLowerEdge) {
    // Classes 0.5-2.1, 2.1-3.6, 3.6-5.7, 5.7-8.8, 8.8-11.1, 11.1 and above (1e-4 m/s).
    const std::pair<long long, int> cases[] = {
        {0, -1},    {1, -1},    {4999, -1},  {5000, 0},   {20999, 0},
        {21000, 1}, {35999, 1}, {36000, 2},  {56999, 2},  {57000, 3},
        {87999, 3}, {88000, 4}, {110999, 4}, {111000, 5}, {9990000, 5},
    };
    for (const auto& [speed, want] : cases) EXPECT_EQ(speed_class_of(speed), want) << speed;
}

TEST(Wind, WhatAnHourAddsToTheRose) {
    // Calm is a speed of exactly 0, whatever the vector (999 after a missing hour);
    // a speed below 0.5 m/s is light; a windy hour with a missing code has no sector.
    struct Case {
        long long vector, speed;
        WindKind kind;
    };
    const Case cases[] = {
        {9990000, 0, WindKind::calm},         {900000, 1, WindKind::light},
        {900000, 4999, WindKind::light},      {9990000, 30000, WindKind::missing},
        {900000, 9990000, WindKind::missing}, {9980000, 30000, WindKind::drawn},
        {900000, 9980000, WindKind::drawn},   {900000, 5000, WindKind::drawn},
    };
    for (const Case& c : cases) EXPECT_EQ(wind_of(c.vector, c.speed).kind, c.kind) << c.speed;
}

TEST(YearlyFile, CountsAHandMadeDay) {
    const testing::YearlyRead reading = read(testing::july_fourth_2003());
    ASSERT_EQ(reading.error, "");
    const YearStats& stats = reading.stats;
    EXPECT_EQ(stats.year, 2003);
    EXPECT_EQ(stats.year_source, YearSource::century);
    EXPECT_EQ(stats.hours_written, 24);
    EXPECT_EQ(stats.written.size(), 24u);

    // Classes A..G, 9, -9 (see the fixture): 4, 1, 2, 3, 2, 2, 4, 3, 3.
    const std::array<int, kClassSlots> classes{4, 1, 2, 3, 2, 2, 4, 3, 3};
    EXPECT_EQ(stats.class_hours, classes);
    EXPECT_EQ(stats.rose.calm, 2);   // h7, h8
    EXPECT_EQ(stats.rose.light, 1);  // h9
    EXPECT_EQ(stats.rose.missing, 0);
    EXPECT_EQ(stats.rose.total, 24);

    std::array<std::array<int, kSpeedClasses>, kSectors> rose{};
    rose[1][0] = 1;    // h1 NNE
    rose[0][1] = 1;    // h2 N
    rose[0][2] = 1;    // h3 N
    rose[15][3] = 1;   // h4 NNW
    rose[8][4] = 1;    // h5 S
    rose[8][5] = 1;    // h6 S
    rose[12][0] = 1;   // h10 W
    rose[12][2] = 14;  // h11..h24 W
    EXPECT_EQ(stats.rose.hours, rose);

    // Celsius tenths: 0, -96, 311, 170 and 20 x 70: sum 1785, mean 74.375 -> 7.4.
    const HourSums sums = figures_of(stats).year;
    EXPECT_EQ(sums.temperature_min, -96);
    EXPECT_EQ(sums.temperature_max, 311);
    EXPECT_EQ(sums.temperature_sum, 1785);
    EXPECT_EQ(temperature_mean_text(sums), "7.4");
    EXPECT_EQ(sums.stand_in_hours, 0);
    EXPECT_EQ(stats.heights, (Heights{3000, 3000}));

    // Every other day of 2003 is left out: 365 - 1.
    EXPECT_EQ(stats.days_left_out.size(), 364u);
    EXPECT_EQ(date_ranges_text(stats.days_left_out),
              "2003-01-01 to 2003-07-03, 2003-07-05 to 2003-12-31");
    EXPECT_TRUE(stats.partial_days.empty());
}

TEST(YearlyFile, TemperaturesOfAYearBelowFreezing) {
    // Every hour below 0 C: the highest temperature is the least cold one, not 0.
    std::string text;
    for (int hour = 1; hour <= 24; ++hour)
        text += testing::rec("990101" + testing::two(hour), "90.0000", "4.0000",
                             hour == 13 ? "268.2" : "260.0", "4");
    const testing::YearlyRead reading = read(text);
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(figures_of(reading.stats).year.temperature_max, -48);   // 268.2 K
    EXPECT_EQ(figures_of(reading.stats).year.temperature_min, -130);  // 260.0 K
}

TEST(YearlyFile, YearsWithDaysLeftOut) {
    struct Case {
        int year;
        std::string yy;
        std::vector<std::string> left_out;
        int hours_written;  // 24 x (days in the year - days left out)
        std::string days;
        std::string complete;  // hours written / hours in the year
    };
    const Case cases[] = {
        // 8760 - 4 x 24 = 8664; 8664 / 8760 = 98.904 %
        {1999,
         "99",
         {"0101", "0303", "0304", "1231"},
         8664,
         "1999-01-01, 1999-03-03 to 1999-03-04, 1999-12-31",
         "98.9"},
        // a leap year without its 29 February: 8760 of 8784 = 99.727 %
        {2000, "00", {"0229"}, 8760, "2000-02-29", "99.7"},
        // nothing left out: 8760 of 8760
        {2002, "02", {}, 8760, "none", "100.0"},
    };
    for (const Case& c : cases) {
        const testing::YearlyRead reading = read(testing::whole_year(c.year, c.yy, c.left_out));
        ASSERT_EQ(reading.error, "") << c.year;
        EXPECT_EQ(reading.stats.year, c.year);
        EXPECT_EQ(reading.stats.hours_written, c.hours_written) << c.year;
        EXPECT_EQ(date_ranges_text(reading.stats.days_left_out), c.days) << c.year;
        EXPECT_EQ(percent_text(reading.stats.hours_written, hours_in_year(c.year)), c.complete);
        EXPECT_EQ(reading.stats.class_hours[3], c.hours_written) << "all class D";
        EXPECT_EQ(reading.stats.rose.hours[12][2], c.hours_written) << "all W, 3.6-5.7 m/s";
        EXPECT_EQ(figures_of(reading.stats).year.stand_in_hours, 0)
            << "288.0 K is 15.0 C, not 25.0";
    }
}

TEST(YearlyFile, YearOfTheRecords) {
    // The name decides when it holds the four-digit year; else a log year ending in the
    // same digits, when there is exactly one; else 50..99 are 19xx, 00..49 are 20xx.
    struct Case {
        int yy;
        std::vector<int> name;
        std::vector<int> log;
        std::optional<std::pair<int, YearSource>> want;
    };
    const Case cases[] = {
        {99, {}, {}, std::pair{1999, YearSource::century}},
        {98, {}, {}, std::pair{1998, YearSource::century}},  // not 2098
        {50, {}, {}, std::pair{1950, YearSource::century}},
        {49, {}, {}, std::pair{2049, YearSource::century}},
        {0, {}, {}, std::pair{2000, YearSource::century}},
        {5, {}, {1905, 1906}, std::pair{1905, YearSource::log}},
        {5, {}, {1905, 2005}, std::pair{2005, YearSource::century}},   // the log names both
        {5, {}, {1999, 2000}, std::pair{2005, YearSource::century}},   // nor either
        {60, {}, {2060, 2060}, std::pair{2060, YearSource::log}},      // one year, twice named
        {98, {2098}, {1998}, std::pair{2098, YearSource::name}},       // %Y: the name wins
        {98, {1998, 2098}, {2098}, std::pair{2098, YearSource::log}},  // %y alone: the log
        {98, {1998, 2098}, {}, std::pair{1998, YearSource::century}},
        {97, {1998}, {}, std::nullopt},            // records of another year
        {97, {1998, 2098}, {1997}, std::nullopt},  // a %y name of another year
    };
    for (const Case& c : cases) {
        YearlyContext context;
        context.years_of_name = c.name;
        context.log_years = c.log;
        EXPECT_EQ(year_of_records(c.yy, context), c.want) << c.yy;
    }
    // Read through a file, the year of 98 from a log naming 2098.
    YearlyContext context;
    context.log_years = {2098};
    EXPECT_EQ(read(rec("98010101", "90.0000", "4.0000", "288.0", "4"), context).stats.year, 2098);
    EXPECT_EQ(read(rec("98010101", "90.0000", "4.0000", "288.0", "4")).stats.year, 1998);
}

// A record reads field by field as the field readers read each of its columns: the
// record and each of it with a character replaced at every column, by blanks, signs,
// points, digits and other bytes. What parse_yearly_record gives is what the fields give, or it
// refuses the record when one of them does not read.
TEST(YearlyFile, RecordsReadAsTheirFields) {
    using namespace yearly_format;
    std::vector<std::string> records = {
        rec("99010101", "90.0000", "4.0000", "288.0", "4").substr(0, kRecordLength),
        rec("03123124", "-0.0001", "999.0000", "999.0", "-9", "0.0", "1234.5")
            .substr(0, kRecordLength),
        rec(" 0 1 1 1", "359.9999", "0.0000", "253.2", " 9").substr(0, kRecordLength),
    };
    const std::string replacements = " -+.09x\t";
    const std::size_t written = records.size();
    for (std::size_t r = 0; r < written; ++r) {
        for (std::size_t at = 0; at < kRecordLength; ++at) {
            for (const char c : replacements) {
                std::string changed = records[r];
                changed[at] = c;
                records.push_back(changed);
            }
        }
    }
    int read = 0;
    for (const std::string& line : records) {
        std::string reason;
        const std::optional<HourRecord> record = parse_yearly_record(line, reason);
        const auto real = [&](const Field& field) {
            return parse_real_field(cut(line, field), field.decimals);
        };
        const auto date = [&](const Field& field) -> std::optional<long long> {
            const std::string_view text = cut(line, field);
            if (!is_digit(text[1]) || !(is_digit(text[0]) || text[0] == ' ')) return std::nullopt;
            return (text[0] == ' ' ? 0 : (text[0] - '0') * 10) + (text[1] - '0');
        };
        const std::optional<long long> fields[] = {
            date(kYear),        date(kMonth),
            date(kDay),         date(kHour),
            real(kVector),      real(kSpeed),
            real(kTemperature), parse_int_field(cut(line, kClass)),
            real(kRuralHeight), real(kUrbanHeight)};
        if (!record) continue;
        ++read;
        for (const auto& value : fields) ASSERT_TRUE(value.has_value()) << line;
        EXPECT_EQ(record->year_of_century, *fields[0]) << line;
        EXPECT_EQ(record->month, *fields[1]) << line;
        EXPECT_EQ(record->day, *fields[2]) << line;
        EXPECT_EQ(record->hour, *fields[3]) << line;
        EXPECT_EQ(record->vector, *fields[4]) << line;
        EXPECT_EQ(record->speed, *fields[5]) << line;
        EXPECT_EQ(record->temp, *fields[6]) << line;
        EXPECT_EQ(record->kst, *fields[7]) << line;
        EXPECT_EQ(record->rural_height, *fields[8]) << line;
        EXPECT_EQ(record->urban_height, *fields[9]) << line;
    }
    EXPECT_GT(read, 300);
}

TEST(YearlyFile, ReaderEdges) {
    const auto day = [](const std::string& yymmdd, int hours) {
        std::string text;
        for (int hour = 1; hour <= hours; ++hour)
            text += rec(yymmdd + testing::two(hour), "90.0000", "4.0000", "298.0", "4");
        return text;
    };
    struct Case {
        std::string name;
        std::string text;
        int hours;
        std::size_t days_left_out;
        std::string partial_days;
    };
    const Case cases[] = {
        {"a one-hour file", day("990101", 1), 1, 364, "1999-01-01"},
        {"a 23-hour day", day("990101", 23), 23, 364, "1999-01-01"},
        {"a whole day", day("990101", 24), 24, 364, "none"},
        {"hour 24 alone", rec("99123124", "90.0000", "4.0000", "298.0", "4"), 1, 364, "1999-12-31"},
        {"29 February of a leap year", day("000229", 24), 24, 365, "none"},
    };
    for (const Case& c : cases) {
        const testing::YearlyRead reading = read(c.text);
        ASSERT_EQ(reading.error, "") << c.name;
        EXPECT_EQ(reading.stats.hours_written, c.hours) << c.name;
        EXPECT_EQ(reading.stats.days_left_out.size(), c.days_left_out) << c.name;
        EXPECT_EQ(date_ranges_text(reading.stats.partial_days), c.partial_days) << c.name;
        EXPECT_EQ(figures_of(reading.stats).year.stand_in_hours, c.hours)
            << c.name << ": 298.0 K is 25.0 C";
    }
}

TEST(YearlyFile, ALineLongerThanARecordStopsTheReadingAtOnce) {
    const std::string good = rec("99010101", "90.0000", "4.0000", "288.0", "4");
    std::string record = good;
    record.pop_back();  // without its LF
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {record + "\r\n", ""},
        {record + "\r", ""},  // the last line, without its LF
        {record + " \n", "line 1: 49 columns, not the 48 of a yearly record"},
        {record + "\r\r\n", "line 1: longer than the 48 columns of a yearly record"},
        {good + record + "  \n", "line 2: longer than the 48 columns of a yearly record"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).error, c.error) << c.text;

    // A line of a megabyte: the reader stops within the block that holds the record's
    // length, without reading the rest of the line.
    std::istringstream in(good + std::string(1 << 20, '9') + "\n" + good);
    EXPECT_EQ(testing::yearly_read(in, {}).error,
              "line 2: longer than the 48 columns of a yearly record");
    EXPECT_LE(static_cast<std::size_t>(in.tellg()), LineReader::kBlockSize);
}

TEST(YearlyFile, MixingHeightsAreTheSettingsOrTheSameOnEveryRecord) {
    const std::string h500 = rec("99010101", "90.0000", "4.0000", "288.0", "4", "500.0", "750.5");
    const std::string h300 = rec("99010102", "90.0000", "4.0000", "288.0", "4");
    YearlyContext settings;
    settings.heights = Heights{5000, 7505};
    EXPECT_EQ(read(h500).error, "");
    EXPECT_EQ(read(h500).stats.heights, (Heights{5000, 7505}));
    EXPECT_EQ(read(h500, settings).error, "");
    EXPECT_EQ(read(h500 + h300).error,
              "line 2: columns 35-41 (rural mixing height) hold 300.0, not the 500.0 of line 1");
    EXPECT_EQ(read(h300, settings).error,
              "line 1: columns 35-41 (rural mixing height) hold 300.0, not the 500.0 of the "
              "settings");
    settings.heights = Heights{5000, 3000};
    EXPECT_EQ(read(h500, settings).error,
              "line 1: columns 42-48 (urban mixing height) hold 750.5, not the 300.0 of the "
              "settings");

    // The settings' heights as the writer rounds them: the exact binary value, ties to
    // even. 0.25 is exact and a tie: 0.2; 123.45f is 123.4499969...: 123.4; 99999.9f is
    // 99999.8984375: 99999.9.
    EXPECT_EQ(heights_in_tenths({300.0f, 0.0f}), (Heights{3000, 0}));
    EXPECT_EQ(heights_in_tenths({0.25f, 123.45f}), (Heights{2, 1234}));
    EXPECT_EQ(heights_in_tenths({0.35f, 99999.9f}), (Heights{3, 999999}));  // 0.3499999...
}

TEST(YearlyFile, BlankPaddedDateFieldsReadAsTheFixedFormatReadsThem) {
    // "99 1 1 1" as other tools write the I2 fields, and " 0" for the year 2000: the same
    // hours as with leading zeros.
    const auto read = [](const std::string& text) {
        std::istringstream in(text);
        return testing::yearly_read(in, {});
    };
    const testing::YearlyRead padded = read(rec("99 1 1 1", "90.0000", "4.0000", "288.0", "4") +
                                            rec("9912 924", "90.0000", "4.0000", "288.0", "4"));
    ASSERT_EQ(padded.error, "");
    ASSERT_EQ(padded.stats.written.size(), 2u);
    EXPECT_EQ(padded.stats.year, 1999);
    EXPECT_EQ(padded.stats.written[0].month, 1);
    EXPECT_EQ(padded.stats.written[0].day, 1);
    EXPECT_EQ(padded.stats.written[0].hour, 1);
    EXPECT_EQ(padded.stats.written[1].month, 12);
    EXPECT_EQ(padded.stats.written[1].day, 9);
    EXPECT_EQ(padded.stats.written[1].hour, 24);
    const testing::YearlyRead year_2000 = read(rec(" 0 2 9 5", "90.0000", "4.0000", "288.0", "4"));
    ASSERT_EQ(year_2000.error, "");
    EXPECT_EQ(year_2000.stats.year, 2000);
    EXPECT_EQ(year_2000.stats.written[0].hour, 5);
}

TEST(YearlyFile, WrittenHoursHoldingTheMissingCode) {
    // Hours 2 to 4 hold 999.0 in one field or more; hour 5 holds 998.0, the limit, which
    // is no missing code (a value above it is).
    const std::string text = rec("99010101", "90.0000", "4.0000", "288.0", "4") +
                             rec("99010102", "999.0000", "4.0000", "288.0", "4") +
                             rec("99010103", "90.0000", "999.0000", "999.0", "4") +
                             rec("99010104", "999.0000", "999.0000", "999.0", "4") +
                             rec("99010105", "998.0000", "998.0000", "998.0", "4");
    const YearStats stats = testing::stats_of(text);
    struct Want {
        int hour;
        unsigned fields;
    };
    const Want wants[] = {
        {2, kMissingVectorBit},
        {3, kMissingSpeedBit | kMissingTemperatureBit},
        {4, kMissingVectorBit | kMissingSpeedBit | kMissingTemperatureBit},
    };
    ASSERT_EQ(stats.missing_codes.size(), std::size(wants));
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        EXPECT_EQ(stats.missing_codes[i].month, 1);
        EXPECT_EQ(stats.missing_codes[i].day, 1);
        EXPECT_EQ(stats.missing_codes[i].hour, wants[i].hour);
        EXPECT_EQ(stats.missing_codes[i].fields, wants[i].fields) << wants[i].hour;
    }
    // Every hour is written; the temperatures at 999.0 K are in no temperature figure, the
    // 998.0 K of hour 5 (725.0 C) is.
    EXPECT_EQ(stats.hours_written, 5);
    const HourSums sums = figures_of(stats).year;
    EXPECT_EQ(sums.temperature_hours, 3);
    EXPECT_EQ(temperature_max_text(sums), "725.0");
    EXPECT_EQ(sums.speed_hours, 3);
}

TEST(YearlyFile, MalformedRecordsNameTheLine) {
    const std::string good = rec("99010101", "90.0000", "4.0000", "288.0", "4");
    const std::string next = rec("99010102", "90.0000", "4.0000", "288.0", "4");
    const auto with = [&](std::size_t column, char c) {
        std::string line = good;
        line[column - 1] = c;
        return line;
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {good + next.substr(0, 47) + "\n", "line 2: 47 columns, not the 48 of a yearly record"},
        {good + "\n", "line 2: 0 columns, not the 48 of a yearly record"},
        {"**" + good.substr(2),
         "line 1: columns 1-2 (year) hold '**', not two digits (or a blank and a digit)"},
        // A bad second digit in each date field.
        {with(2, 'x'),
         "line 1: columns 1-2 (year) hold '9x', not two digits (or a blank and a digit)"},
        {with(4, ' '),
         "line 1: columns 3-4 (month) hold '0 ', not two digits (or a blank and a digit)"},
        {with(6, ':'),
         "line 1: columns 5-6 (day) hold '0:', not two digits (or a blank and a digit)"},
        {with(8, '/'),
         "line 1: columns 7-8 (hour) hold '0/', not two digits (or a blank and a digit)"},
        // A blank is read before a digit only, never alone.
        {good.substr(0, 6) + "  " + good.substr(8),
         "line 1: columns 7-8 (hour) hold '  ', not two digits (or a blank and a digit)"},
        {good.substr(0, 4) + "1 " + good.substr(6),
         "line 1: columns 5-6 (day) hold '1 ', not two digits (or a blank and a digit)"},
        {rec("99010101", "90.0000", "3.6x00", "288.0", "4"),
         "line 1: columns 18-26 (wind speed) hold '   3.6x00', not a number with 4 decimals"},
        {rec("99010101", "90.000", "4.0000", "288.0", "4"),
         "line 1: columns 9-17 (flow vector) hold '   90.000', not a number with 4 decimals"},
        {rec("99010101", "90.0000", "4.0000", "288.00", "4"),
         "line 1: columns 27-32 (temperature) hold '288.00', not a number with 1 decimal"},
        {rec("99010101", "90.0000", "-0.0001", "288.0", "4"),
         "line 1: columns 18-26 (wind speed) hold '  -0.0001', not a speed of 0 or more"},
        {rec("99010101", "90.0000", "4.0000", "288.0", "8"),
         "line 1: columns 33-34 (stability class) hold ' 8', not a class 1..7, 9 or -9"},
        {rec("99010101", "90.0000", "4.0000", "288.0", "4", "300.00"),
         "line 1: columns 35-41 (rural mixing height) hold ' 300.00', not a number with 1 "
         "decimal"},
        {rec("99010101", "90.0000", "4.0000", "288.0", "4", "300.0", "-1.0"),
         "line 1: columns 42-48 (urban mixing height) hold '   -1.0', not a height of 0 or more"},
        {rec("99130101", "90.0000", "4.0000", "288.0", "4"),
         "line 1: day 1999-13-01 hour 1 is not an hour of the calendar"},
        {good + rec("99022901", "90.0000", "4.0000", "288.0", "4"),
         "line 2: day 1999-02-29 hour 1 is not an hour of the calendar"},
        {rec("99010100", "90.0000", "4.0000", "288.0", "4"),
         "line 1: day 1999-01-01 hour 0 is not an hour of the calendar"},
        {rec("99010125", "90.0000", "4.0000", "288.0", "4"),
         "line 1: day 1999-01-01 hour 25 is not an hour of the calendar"},
        {good + next + rec("00010103", "90.0000", "4.0000", "288.0", "4"),
         "line 3: the year 00 differs from the year 99 of line 1"},
        {good + next + good, "line 3: day 1999-01-01 hour 1 is already on line 1"},
        // Two records swapped: refused at the first that comes before the one above it.
        {next + good,
         "line 2: day 1999-01-01 hour 1 comes after day 1999-01-01 hour 2 of line 1: the "
         "records are out of time order"},
        {good + rec("99020124", "90.0000", "4.0000", "288.0", "4") +
             rec("99013124", "90.0000", "4.0000", "288.0", "4"),
         "line 3: day 1999-01-31 hour 24 comes after day 1999-02-01 hour 24 of line 2: the "
         "records are out of time order"},
        {rec("99123124", "90.0000", "4.0000", "288.0", "4") + good,
         "line 2: day 1999-01-01 hour 1 comes after day 1999-12-31 hour 24 of line 1: the "
         "records are out of time order"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).error, c.error) << c.text;

    // Records whose year is not the name's.
    YearlyContext named;
    named.years_of_name = {1998};
    EXPECT_EQ(read(good, named).error, "line 1: the year 99 is not the year of its name (1998)");
    named.years_of_name = {1998, 2098};
    EXPECT_EQ(read(good, named).error,
              "line 1: the year 99 is not the year of its name (1998 or 2098)");
}

}  // namespace
}  // namespace obs2met::report
