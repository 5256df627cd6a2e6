// The observation reader: the field syntax of a record line, the missing-value markers,
// variable winds, line ends, and every kind of line that cannot be stored.
#include "input/reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <grid/grid.hpp>

namespace obs2met {
namespace {

using namespace std::string_view_literals;

struct ReadResult {
    std::vector<Observation> records;
    std::string console;
    std::int64_t line_with_records_after_cr = 0;
};

// Reads a whole observation file (heading included) as the driver does.
ReadResult read_file(std::string_view text) {
    std::istringstream in{std::string(text)};
    ObservationReader reader;
    std::ostringstream console;
    ReadResult result;
    EXPECT_NE(skip_heading(reader, in), HeadingStatus::missing);
    Observation record;
    while (read_observation(reader, in, record, console) == ReadStatus::record) {
        result.records.push_back(record);
    }
    result.console = console.str();
    result.line_with_records_after_cr = reader.line_with_records_after_cr;
    return result;
}

std::string sky_text(const Observation& record) {
    return {record.sky.begin(), record.sky.end()};
}

std::string padded_sky(std::string_view text) {
    std::string sky(text);
    sky.resize(kSkyWidth, ' ');
    return sky;
}

constexpr std::string_view kHeading = "year month day hour sky temp ws wd\n";

struct Expected {
    int iyr, imon, iday, ihr;
    std::string_view sky;  // before padding
    float temp, ws;
    int wd;
};

// Checks one read record and the grid cell it is stored in.
void expect_record(const Observation& got, const Expected& want, std::string_view context) {
    SCOPED_TRACE(std::string(context));
    EXPECT_EQ(got.iyr, want.iyr);
    EXPECT_EQ(got.imon, want.imon);
    EXPECT_EQ(got.iday, want.iday);
    EXPECT_EQ(got.ihr, want.ihr);
    EXPECT_EQ(sky_text(got), padded_sky(want.sky));
    EXPECT_EQ(got.temp_tmp, want.temp);
    EXPECT_EQ(got.ws_tmp, want.ws);
    EXPECT_EQ(got.wd_tmp, want.wd);

    auto grid = std::make_unique<Grid>();
    reset(*grid);
    store_observation(*grid, got);
    EXPECT_EQ(grid->ws(want.imon, want.iday, want.ihr), want.ws);
    EXPECT_EQ(grid->wd(want.imon, want.iday, want.ihr), want.wd);
    EXPECT_EQ(grid->temp(want.imon, want.iday, want.ihr), want.temp);
}

// Number fields far longer than any value needs: 5.0 in 2,049 characters, 2.0 in 59,999.
// They read alike in a line that the reader's block holds and in a longer one.
const std::string kLongTemperature = "5." + std::string(2046, '0') + "1";
const std::string kLongSpeed = "0." + std::string(59990, '0') + "2E59991";

TEST(Reader, RecordsThatRead) {
    struct Case {
        std::string_view text;  // everything after the heading line
        Expected want;
        std::string_view console;
    };
    const std::string underflow = "1999 7 1 1 CLR 0." + std::string(50, '0') + "1E1 2 270\n";
    const std::string long_numbers =
        "1999 7 4 14 CLR " + kLongTemperature + " " + kLongSpeed + " 270\n";
    // Halfway between the largest float and 2^128 is 2^128 - 2^103 = 3.40282356779733...e38;
    // below it the nearest float is the largest one.
    const Case cases[] = {
        // The worked example of one observation line.
        {"1999 7 4 14 'FEW040 SCT100' 31.1 3.6 270\n",
         {1999, 7, 4, 14, "FEW040 SCT100", 31.1f, 3.6f, 270},
         ""},
        // Separators: commas, blanks and tabs around commas, leading blanks.
        {"1999,7,4,14,CLR,31.1,3.6,270\n", {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270}, ""},
        {" \t1999 ,\t7\t, 4 ,14,  CLR ,31.1 , 3.6,270\n",
         {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270},
         ""},
        {"1999\t7\t4\t14\tCLR\t31.1\t3.6\t270\n", {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270}, ""},
        // Line ends: CRLF, none at the end of the file, a CR ending the file.
        {"1999 7 4 14 CLR 31.1 3.6 270\r\n", {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270}, ""},
        {"1999 7 4 14 CLR 31.1 3.6 270", {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270}, ""},
        {"1999 7 4 14 CLR 31.1 3.6 270\r", {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270}, ""},
        // Only the CR right before the LF belongs to the line end: the other is data, cut
        // away with the direction's fourth character.
        {"1999 7 4 14 CLR 31.1 3.6 270\r\r\n", {1999, 7, 4, 14, "CLR", 31.1f, 3.6f, 270}, ""},
        // Day and hour: integer part, truncated; reals read as the nearest float first.
        {"1999 7 15.7 24.0 CLR 5 2 090\n", {1999, 7, 15, 24, "CLR", 5.0f, 2.0f, 90}, ""},
        {"1999 7 13.99999999 1 CLR 5 2 000\n", {1999, 7, 14, 1, "CLR", 5.0f, 2.0f, 0}, ""},
        {"1999 7 1E1 .5E1 CLR 5 2 000\n", {1999, 7, 10, 5, "CLR", 5.0f, 2.0f, 0}, ""},
        // Signs and exponents: E, D, Q in either case, signed exponents.
        {"1999 +7 1 1 CLR 3.1E1 0.5e+1 360\n", {1999, 7, 1, 1, "CLR", 31.0f, 5.0f, 360}, ""},
        {"1999 7 1 1 CLR 2.5d0 50Q-1 999\n", {1999, 7, 1, 1, "CLR", 2.5f, 5.0f, 999}, ""},
        {"1999 7 1 1 CLR -.5D+1 5. 999\n", {1999, 7, 1, 1, "CLR", -5.0f, 5.0f, 999}, ""},
        {"0000000000000000000001999 07 1 1 CLR 5 2 270\n",
         {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270},
         ""},
        {"+1999 +7 +1 +1 CLR +5 +2 270\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        // The first and the last year of the yearly files' two-digit year field.
        {"1900 2 28 1 CLR 5 2 270\n", {1900, 2, 28, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        {"2099 12 31 24 CLR 5 2 270\n", {2099, 12, 31, 24, "CLR", 5.0f, 2.0f, 270}, ""},
        // Absolute zero: a temperature below it is missing.
        {"1999 7 1 1 CLR -273.1 2 270\n", {1999, 7, 1, 1, "CLR", -273.1f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR -273.15 2 270\n", {1999, 7, 1, 1, "CLR", -273.15f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR -273.2 2 270\n", {1999, 7, 1, 1, "CLR", 999.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR -1e6 2 270\n", {1999, 7, 1, 1, "CLR", 999.0f, 2.0f, 270}, ""},
        // Single precision: underflow to 0 or a subnormal, the largest float.
        // 1e-50 written as many zeros and an exponent: 0.
        {underflow, {1999, 7, 1, 1, "CLR", 0.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR 1e-50 1E-99999999999999999999 270\n",
         {1999, 7, 1, 1, "CLR", 0.0f, 0.0f, 270},
         ""},
        {"1999 7 1 1 CLR 1e-40 3.4028235677e38 270\n",
         {1999, 7, 1, 1, "CLR", 1e-40f, FLT_MAX, 270},
         ""},
        // Temperature markers: a second character "-".
        {"1999 7 1 1 CLR -- 2 270\n", {1999, 7, 1, 1, "CLR", 999.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR ----- 2 270\n", {1999, 7, 1, 1, "CLR", 999.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR +- 2 270\n", {1999, 7, 1, 1, "CLR", 999.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR - 2 270\n", {1999, 7, 1, 1, "CLR", 0.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR -+ 2 270\n", {1999, 7, 1, 1, "CLR", 0.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR -12.0 2 270\n", {1999, 7, 1, 1, "CLR", -12.0f, 2.0f, 270}, ""},
        // Wind speed markers: a first character "-", a negative speed included.
        {"1999 7 1 1 CLR 5 - 270\n", {1999, 7, 1, 1, "CLR", 5.0f, 999.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 -- 270\n", {1999, 7, 1, 1, "CLR", 5.0f, 999.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 -2 270\n", {1999, 7, 1, 1, "CLR", 5.0f, 999.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 0 270\n", {1999, 7, 1, 1, "CLR", 5.0f, 0.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 +2 270\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        // Wind direction: dashes, the first three characters, three digits.
        {"1999 7 1 1 CLR 5 2 ---\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 999}, ""},
        {"1999 7 1 1 CLR 5 2 -12\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 999}, ""},
        {"1999 7 1 1 CLR 5 2 2700\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 2 vrb\n",
         {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 0},
         "  Problem with case construct vrbv 1999 7 1 1\n"
         "  Problem with case construct vrbr 1999 7 1 1\n"
         "  Problem with case construct vrbb 1999 7 1 1\n"},
        {"1999 7 4 14 CLR 5 2 '27'\n",
         {1999, 7, 4, 14, "CLR", 5.0f, 2.0f, 270},
         "  Problem with case construct 27   1999 7 4 14\n"},
        {"1999 7 4 14 CLR 5 2 \"\"\n",
         {1999, 7, 4, 14, "CLR", 5.0f, 2.0f, 0},
         "  Problem with case construct      1999 7 4 14\n"
         "  Problem with case construct      1999 7 4 14\n"
         "  Problem with case construct      1999 7 4 14\n"},
        // Quoted texts: doubled quotes, the other quote as data, cut to 20, empty.
        {"1999 7 1 1 'A''B' 5 2 270\n", {1999, 7, 1, 1, "A'B", 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 \"say \"\"hi\"\", it's\" 5 2 270\n",
         {1999, 7, 1, 1, "say \"hi\", it's", 5.0f, 2.0f, 270},
         ""},
        {"1999 7 1 1 'FEW040 SCT100 BKN250 OVC300' 5 2 270\n",
         {1999, 7, 1, 1, "FEW040 SCT100 BKN250", 5.0f, 2.0f, 270},
         ""},
        {"1999 7 1 1 '' 5 2 270\n", {1999, 7, 1, 1, "", 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 'FEW040\tSCT' 5 2 270\n", {1999, 7, 1, 1, "FEW040\tSCT", 5.0f, 2.0f, 270}, ""},
        // Unquoted texts end at a separator; a quote inside, a NUL or a CR is data.
        {"1999 7 1 1 CL'R 5 2 270\n", {1999, 7, 1, 1, "CL'R", 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 C\0R 5 2 270\n"sv, {1999, 7, 1, 1, "C\0R"sv, 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CL\rR 5 2 270\n", {1999, 7, 1, 1, "CL\rR", 5.0f, 2.0f, 270}, ""},
        // After the eighth field everything is ignored.
        {"1999 7 1 1 CLR 5 2 270 extra, 1 2 'unterminated\n",
         {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270},
         ""},
        {"1999 7 1 1 CLR 5 2 '270'abc\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 2 270/ junk ,,\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        {"1999 7 1 1 CLR 5 2 270,\n", {1999, 7, 1, 1, "CLR", 5.0f, 2.0f, 270}, ""},
        // Numbers of thousands of characters, in a line shorter than the reader's block.
        {long_numbers, {1999, 7, 4, 14, "CLR", 5.0f, 2.0f, 270}, ""},
    };
    for (const Case& c : cases) {
        const std::string file = std::string(kHeading) + std::string(c.text);
        const ReadResult result = read_file(file);
        SCOPED_TRACE(std::string(c.text));
        ASSERT_EQ(result.records.size(), 1u);
        expect_record(result.records[0], c.want, c.text);
        EXPECT_EQ(result.console, c.console);
    }
}

// One line of every kind the reader does not store, each between two good records: every
// good record is stored and each bad line gives its one message, with its line number.
TEST(Reader, BadLinesBetweenGoodOnes) {
    const std::string_view unreadable[] = {
        // Fewer than eight fields, an empty field, a leading comma.
        "1999 7 1 1 CLR 5 2",
        "1999 7 1 1 CLR 5 2 ,",
        "1999,,7,1,1,CLR,5,2,VRB",
        ",1999 7 1 1 CLR 5 2 VRB",
        // Quotes: unterminated, text glued to the closing quote, a quoted number.
        "1999 7 1 1 'CLR 5 2 VRB",
        "1999 7 1 1 CLR 5 2 'VRB",
        "1999 7 1 1 'CLR'x 5 2 VRB",
        "1999 7 1 1 'CLR'/ 5 2 VRB",
        "1999 7 1 1 CLR '5' 2 VRB",
        "'1999' 7 1 1 CLR 5 2 VRB",
        // A slash before the eighth field ends.
        "1999 7 1 1 CLR 5 / VRB",
        "1999 7 1 1 CLR/ 5 2 VRB",
        "1999 7 1 1 CLR 5/ 2 VRB",
        // Repeat counts, in number and text fields.
        "1999 2*7 1 CLR 5 2 VRB",
        "1999 7 1 1 2*CLR 5 2 VRB",
        "1999 7 1 1 CLR 5 2 1*VRB",
        // Letters and other characters in number fields; INF and NAN.
        "1999 7 1 1 CLR M 2 VRB",
        "1999 7 1 1 CLR 5 M VRB",
        "1999 7 1 1 CLR INF 2 VRB",
        "1999 7 1 1 CLR 5 nan VRB",
        "1999 7.0 1 1 CLR 5 2 VRB",
        "1999 7E0 1 1 CLR 5 2 VRB",
        "1999 7 1 1 CLR 0x10 2 VRB",
        "1999 7 1 1 CLR 5\r 2 VRB",
        "1999 7 1 1 CLR 5\0 2 VRB"sv,
        // Real syntax: a mantissa digit, an exponent letter and digits, signs in place.
        "1999 7 1 1 CLR . 2 VRB",
        "1999 7 1 1 CLR +. 2 VRB",
        "1999 7 1 1 CLR 1.5E 2 VRB",
        "1999 7 1 1 CLR 1.5E- 2 VRB",
        "1999 7 1 1 CLR 2.5+0 2 VRB",
        "1999 7 1 1 CLR --5 2 VRB",
        "1999 7 1 1 CLR 5- 2 VRB",
        "1999 7 1 1 CLR 1.2.3 2 VRB",
        "1999 7 1 1 CLR 1E2.5 2 VRB",
        "1999 7 1 1 CLR E5 2 VRB",
        // Numbers too large for their type.
        "2147483648 7 1 1 CLR 5 2 VRB",
        "-2147483649 7 1 1 CLR 5 2 VRB",
        "1999 99999999999 1 1 CLR 5 2 VRB",
        "1999 7 1 1 CLR 3.40282357e38 2 VRB",
        "1999 7 1 1 CLR 5 1e39 VRB",
        "1999 7 1 1 CLR 1e999999999999999999999 2 VRB",
        "1999 7 2147483648 1 CLR 5 2 VRB",
        "1999 7 1 -3e9 CLR 5 2 VRB",
        // A two-layer sky condition without quotes shifts its second layer into the
        // temperature field.
        "1999 7 1 1 FEW040 SCT100 5 2 VRB",
        // CRs that do not end the line are data.
        "\r\r",
        // Binary garbage in eight fields.
        "\xff \xfe \x01 \x02 \x7f \x80 \x1b[0m \x9b",
    };
    // Month, day index or hour index outside the calendar: converted (the direction's
    // problem line prints, with the indices as read), then not stored.
    struct Outside {
        std::string_view line;
        std::string_view date;  // year, month, day index, hour index as the problem line has them
    };
    const Outside outside[] = {
        {"1999 0 1 1 CLR 5 2 x90", "1999 0 1 1"},
        {"1999 13 1 1 CLR 5 2 x90", "1999 13 1 1"},
        {"1999 - 1 1 CLR 5 2 x90", "1999 0 1 1"},
        {"1999 7 0.9 1 CLR 5 2 x90", "1999 7 0 1"},
        {"1999 7 32 1 CLR 5 2 x90", "1999 7 32 1"},
        {"1999 7 -0.5 1 CLR 5 2 x90", "1999 7 0 1"},
        {"1999 7 -1 1 CLR 5 2 x90", "1999 7 -1 1"},
        {"1999 7 1 0 CLR 5 2 x90", "1999 7 1 0"},
        {"1999 7 1 25 CLR 5 2 x90", "1999 7 1 25"},
        {"1999 7 1 1e9 CLR 5 2 x90", "1999 7 1 1000000000"},
        // The least int in each index, and a day index that single precision rounds to it.
        {"1999 -2147483648 1 1 CLR 5 2 x90", "1999 -2147483648 1 1"},
        {"1999 7 -2147483648 1 CLR 5 2 x90", "1999 7 -2147483648 1"},
        {"1999 7 -2147483649 1 CLR 5 2 x90", "1999 7 -2147483648 1"},
        {"1999 7 1 -2147483648 CLR 5 2 x90", "1999 7 1 -2147483648"},
        // A year the two-digit year field cannot hold, a day its month does not have.
        {"+ 7 1 1 CLR 5 2 x90", "0 7 1 1"},
        {"1899 12 31 24 CLR 5 2 x90", "1899 12 31 24"},
        {"2100 1 1 1 CLR 5 2 x90", "2100 1 1 1"},
        {"-2147483648 1 1 1 CLR 5 2 x90", "-2147483648 1 1 1"},
        {"1999 2 29 1 CLR 5 2 x90", "1999 2 29 1"},
        {"1900 2 29 1 CLR 5 2 x90", "1900 2 29 1"},
        {"2000 2 30 1 CLR 5 2 x90", "2000 2 30 1"},
        {"2001 4 31 1 CLR 5 2 x90", "2001 4 31 1"},
    };

    std::string file(kHeading);
    std::string expected_console;
    std::vector<Expected> goods;
    int line = 1;
    int hour = 0;
    auto add_good = [&] {
        ++hour;
        const int day = 1 + (hour - 1) / 24;
        const int ihr = 1 + (hour - 1) % 24;
        file += "2001 3 " + std::to_string(day) + " " + std::to_string(ihr) +
                " 'FEW040 SCT100' 12.5 3.5 " + std::to_string(100 + hour) + "\r\n";
        goods.push_back({2001, 3, day, ihr, "FEW040 SCT100", 12.5f, 3.5f, 100 + hour});
        ++line;
    };
    add_good();
    for (const std::string_view bad : unreadable) {
        file += std::string(bad) + "\r\n";
        ++line;
        expected_console += " Unreadable record at line  " + std::to_string(line) + "\n";
        add_good();
    }
    for (const Outside& bad : outside) {
        file += std::string(bad.line) + "\n";
        ++line;
        expected_console += "  Problem with case construct x90x " + std::string(bad.date) + "\n";
        expected_console += " Record outside the calendar at line  " + std::to_string(line) + "\n";
        add_good();
    }
    // Lines of blanks and tabs, or nothing, are skipped silently (and counted).
    file += "\n   \n\t \t\r\n";
    line += 3;
    add_good();
    file += "1999 7 1 1 CLR 5 2\n";
    expected_console += " Unreadable record at line  " + std::to_string(line + 1) + "\n";

    const ReadResult result = read_file(file);
    EXPECT_EQ(result.console, expected_console);
    ASSERT_EQ(result.records.size(), goods.size());
    for (std::size_t i = 0; i < goods.size(); ++i) {
        expect_record(result.records[i], goods[i], "good record " + std::to_string(i + 1));
    }
}

TEST(Reader, VariableWindDirectionFromOneDraw) {
    struct Case {
        std::uint32_t draw;
        int expected;
    };
    // u = draw / 2^32; the smallest j with u <= j / 360. 2^32 / 8 = 536870912 gives u = 0.125
    // = 45 / 360 exactly, so 45, and one more gives 46.
    const Case cases[] = {
        {0u, 1}, {1u, 1}, {536870912u, 45}, {536870913u, 46}, {4294967295u, 360},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(variable_wind_direction(c.draw), c.expected) << c.draw;
    }
}

// The direction is the smallest j in 1..360 with u <= j / 360.0, searched from 1 as the
// definition reads; every draw at and around each step from one direction to the next,
// and a spread of others, must give the same.
TEST(Reader, VariableWindDirectionAsTheSearchFromOne) {
    auto by_search_from_one = [](std::uint32_t draw) {
        const double u = draw / 4294967296.0;
        int j = 1;
        while (j < 360 && u > j / 360.0) ++j;
        return j;
    };
    std::vector<std::uint32_t> draws;
    for (std::uint64_t j = 0; j <= 360; ++j) {
        const std::uint64_t step = (j << 32) / 360;
        for (std::uint64_t d = step > 3 ? step - 3 : 0; d <= step + 3 && d <= 0xffffffffu; ++d) {
            draws.push_back(static_cast<std::uint32_t>(d));
        }
    }
    for (std::uint64_t d = 0; d <= 0xffffffffu; d += 65537)
        draws.push_back(static_cast<std::uint32_t>(d));
    for (const std::uint32_t draw : draws) {
        ASSERT_EQ(variable_wind_direction(draw), by_search_from_one(draw)) << draw;
    }
}

TEST(Reader, VariableWindsDrawInFileOrder) {
    // The first draws of MT19937 from its default seed 5489 are 3499211612, 581869302,
    // 3890346734, 3586334585 and 545404204 (reference algorithm of Matsumoto and
    // Nishimura, computed apart from this code); the directions ceil(360 * draw / 2^32)
    // are 294, 49, 327, 301 and 46.
    std::string file(kHeading);
    for (int hour = 1; hour <= 5; ++hour) {
        file += "1999 7 4 " + std::to_string(hour) + " CLR 5 2 VRB\n";
    }
    const ReadResult result = read_file(file);
    ASSERT_EQ(result.records.size(), 5u);
    const int expected[] = {294, 49, 327, 301, 46};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(result.records[i].wd_tmp, expected[i]) << i;
    EXPECT_EQ(result.console, "");
}

TEST(Reader, OnlyConvertedRecordsDraw) {
    // An unreadable line draws nothing; a record outside the calendar is converted and
    // takes its draw; so the second stored VRB gets the third draw.
    const ReadResult result = read_file(std::string(kHeading) +
                                        "1999 7 4 1 CLR 5 2 VRB\n"
                                        "1999 7 4 2 CLR M 2 VRB\n"
                                        "1999 7 4 25 CLR 5 2 VRB\n"
                                        "1999 7 4 3 CLR 5 2 vrb\n"
                                        "1999 7 4 4 CLR 5 2 VRB\n");
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[0].wd_tmp, 294);
    EXPECT_EQ(result.records[2].wd_tmp, 327);
    EXPECT_EQ(result.console,
              " Unreadable record at line  3\n"
              " Record outside the calendar at line  4\n"
              "  Problem with case construct vrbv 1999 7 4 3\n"
              "  Problem with case construct vrbr 1999 7 4 3\n"
              "  Problem with case construct vrbb 1999 7 4 3\n");
}

TEST(Reader, LaterRecordForTheSameHourWins) {
    const ReadResult result = read_file(std::string(kHeading) +
                                        "1999 7 4 14 CLR 5 2 090\n"
                                        "1999 7 4 14 CLR 6 3 180\n");
    ASSERT_EQ(result.records.size(), 2u);
    auto grid = std::make_unique<Grid>();
    reset(*grid);
    for (const Observation& record : result.records) store_observation(*grid, record);
    EXPECT_EQ(grid->temp(7, 4, 14), 6.0f);
    EXPECT_EQ(grid->ws(7, 4, 14), 3.0f);
    EXPECT_EQ(grid->wd(7, 4, 14), 180);
}

// Lines longer than the reader's block are read whole: a readable record is stored
// however long its line, and the next line is found either way.
TEST(Reader, LongLines) {
    const std::string good = "1999 7 4 14 CLR 5 2 270";
    const std::string next = "1999 7 4 15 CLR 6 3 180\n";
    const std::size_t many = 3 * kBlockSize;
    struct Case {
        const char* name;
        std::string line;
        bool readable;
    };
    const Case cases[] = {
        {"garbage", std::string(many, 'x'), false},
        {"junk after the eighth field", good + " " + std::string(many, '#'), true},
        {"blanks before the record", std::string(many, ' ') + good, true},
        {"blanks before, then CRLF", std::string(many, ' ') + good + "\r", true},
        {"blanks and tabs between the fields",
         "1999" + std::string(many, ' ') + "7\t4" + std::string(many, '\t') + "14 CLR 5 , 2 270",
         true},
        {"a quoted sky of many characters, the first 20 kept",
         "1999 7 4 14 'CLR" + std::string(many, ' ') + "' 5 2 270", true},
        {"a number of many leading zeros", "1999 7 4 14 CLR " + std::string(many, '0') + "5 2 270",
         true},
        {"a slash after many blanks", "1999 7 4 14 CLR 5" + std::string(many, ' ') + "/ 2 270",
         false},
        {"an unterminated quote", "1999 7 4 14 'CLR" + std::string(many, ' ') + " 5 2 270", false},
        {"numbers of thousands of characters",
         "1999 7 4 14 CLR " + kLongTemperature + std::string(many, ' ') + kLongSpeed + " 270",
         true},
        {"numbers of hundreds of characters with a signed exponent",
         "1999 7 4 14 CLR 5" + std::string(300, '0') + "E-300" + std::string(many, ' ') + "0." +
             std::string(300, '0') + "2E+301 270",
         true},
        {"a number of hundreds of characters without a digit",
         "1999 7 4 14 CLR +." + std::string(300, 'E') + std::string(many, ' ') + "2 270", false},
    };
    for (const Case& c : cases) {
        const ReadResult result = read_file(std::string(kHeading) + c.line + "\n" + next);
        SCOPED_TRACE(c.name);
        if (c.readable) {
            ASSERT_EQ(result.records.size(), 2u);
            expect_record(result.records[0], {1999, 7, 4, 14, "CLR", 5.0f, 2.0f, 270}, c.name);
            EXPECT_EQ(result.console, "");
        } else {
            ASSERT_EQ(result.records.size(), 1u);
            EXPECT_EQ(result.console, " Unreadable record at line  2\n");
        }
        expect_record(result.records.back(), {1999, 7, 4, 15, "CLR", 6.0f, 3.0f, 180}, c.name);
    }
}

TEST(Reader, LastLineWithoutALineEndLongerThanAnyBefore) {
    // The last line has no line end and is longer than the reader's block and than every
    // line before it: it is read whole.
    const std::string last = std::string(3 * kBlockSize, ' ') + "1999 7 4 15 CLR 6 3 180";
    for (const char* end : {"", "\r"}) {
        const ReadResult result =
            read_file(std::string(kHeading) + "1999 7 4 14 CLR 5 2 270\n" + last + end);
        ASSERT_EQ(result.records.size(), 2u) << "end '" << end << "'";
        expect_record(result.records[1], {1999, 7, 4, 15, "CLR", 6.0f, 3.0f, 180}, "last");
        EXPECT_EQ(result.console, "");
    }
}

TEST(Reader, LongBlankLineIsSkippedSilently) {
    const ReadResult result =
        read_file(std::string(kHeading) + std::string(3 * kBlockSize, ' ') + "\t\r\n" +
                  "1999 7 4 14 CLR 5 2 270\n" + "1999 7 4 14 CLR 5 2\n");
    EXPECT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.console, " Unreadable record at line  4\n");
}

// A stream buffer handing out a text in pieces of a fixed size, one piece per underflow,
// as a file is read a buffer at a time; counts the pieces handed out.
class PieceBuffer : public std::streambuf {
  public:
    PieceBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    int pieces() const { return pieces_; }

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (given_ == text_.size()) return traits_type::eof();
        const std::size_t n = std::min(piece_, text_.size() - given_);
        char* const first = text_.data() + given_;
        setg(first, first, first + n);
        given_ += n;
        ++pieces_;
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t given_ = 0;
    int pieces_ = 0;
};

ReadResult read_stream(std::streambuf& buffer) {
    std::istream in(&buffer);
    ObservationReader reader;
    std::ostringstream console;
    ReadResult result;
    EXPECT_NE(skip_heading(reader, in), HeadingStatus::missing);
    Observation record;
    while (read_observation(reader, in, record, console) == ReadStatus::record) {
        result.records.push_back(record);
    }
    result.console = console.str();
    result.line_with_records_after_cr = reader.line_with_records_after_cr;
    return result;
}

// Lines are found the same however the stream hands out its characters: all at once, one
// at a time, or in pieces that split lines, CR LF pairs and lines longer than the reader's
// block.
TEST(Reader, SameLinesWhateverPiecesTheStreamHandsOut) {
    const std::string good = "1999 7 4 14 CLR 5 2 270";
    std::string file(kHeading);
    int hour = 0;
    auto add_good = [&](std::string_view line_end) {
        hour = hour % 24 + 1;
        file += "2001 3 1 " + std::to_string(hour) + " SCT040 12.5 3.5 " +
                std::to_string(100 + hour) + std::string(line_end);
    };
    for (int i = 0; i < 3000; ++i) add_good(i % 3 == 0 ? "\n" : "\r\n");
    file += std::string(kBlockSize - good.size() - 2, ' ') + good + "\r\n";  // fills the block
    file += std::string(kBlockSize - good.size() - 1, ' ') + good + "\r\n";  // one more
    add_good("\r\n");
    file += good + " " + std::string(3 * kBlockSize, '#') + "\r\n";  // longer than the block
    add_good("\n");
    file += std::string(2 * kBlockSize, ' ') + "\r\n";  // blank, longer than the block
    for (int i = 0; i < 3000; ++i) add_good("\r\n");
    file += "2001 3 1 1 CLR 5 2 270\r";  // the last line ends in a CR alone

    std::istringstream whole(file);
    const ReadResult expected = read_stream(*whole.rdbuf());
    ASSERT_EQ(expected.records.size(), 6006u);
    EXPECT_EQ(expected.console, "");
    expect_record(expected.records[3000], {1999, 7, 4, 14, "CLR", 5.0f, 2.0f, 270}, "fills");
    expect_record(expected.records[3001], {1999, 7, 4, 14, "CLR", 5.0f, 2.0f, 270}, "one more");
    expect_record(expected.records.back(), {2001, 3, 1, 1, "CLR", 5.0f, 2.0f, 270}, "last");

    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{7}, std::size_t{4097}, kBlockSize - 1, kBlockSize + 1}) {
        SCOPED_TRACE(piece);
        PieceBuffer buffer(file, piece);
        const ReadResult result = read_stream(buffer);
        EXPECT_EQ(result.console, expected.console);
        ASSERT_EQ(result.records.size(), expected.records.size());
        for (std::size_t i = 0; i < result.records.size(); ++i) {
            const Observation& got = result.records[i];
            const Observation& want = expected.records[i];
            ASSERT_TRUE(got.iyr == want.iyr && got.imon == want.imon && got.iday == want.iday &&
                        got.ihr == want.ihr && got.sky == want.sky &&
                        got.temp_tmp == want.temp_tmp && got.ws_tmp == want.ws_tmp &&
                        got.wd_tmp == want.wd_tmp)
                << "record " << i;
        }
    }
}

// A CR at or about the end of a block of a long line (the line's first character begins
// its first block), as its line end or as a character of the line: the record, and the
// line after it, read as the same line without its leading blanks does.
TEST(Reader, ACarriageReturnAtTheEndOfABlock) {
    const std::string next = "1999 7 4 15 CLR 6 3 180\n";
    struct Kind {
        const char* name;
        std::string before;  // the line up to its CR
        std::string after;   // from the CR on
    };
    const Kind kinds[] = {
        {"CR LF line end", "1999 7 4 14 CLR 5 2 270", "\r\n"},
        {"a CR between fields", "1999 7 4 14 CLR 5", "\r 2 270\n"},
        {"a CR ending a field", "1999 7 4 14 CLR 5 2 270", "\r 9\n"},
        {"two CRs, then LF", "1999 7 4 14 CLR 5 2 270", "\r\r\n"},
    };
    for (const Kind& kind : kinds) {
        const ReadResult want = read_file(std::string(kHeading) + kind.before + kind.after + next);
        for (const std::size_t at : {kBlockSize - 2, kBlockSize - 1, kBlockSize, kBlockSize + 1,
                                     2 * kBlockSize - 1, 2 * kBlockSize}) {
            SCOPED_TRACE(std::string(kind.name) + ", CR at " + std::to_string(at));
            const std::string line = std::string(at - kind.before.size(), ' ') + kind.before;
            const ReadResult got = read_file(std::string(kHeading) + line + kind.after + next);
            EXPECT_EQ(got.console, want.console);
            ASSERT_EQ(got.records.size(), want.records.size());
            for (std::size_t i = 0; i < got.records.size(); ++i) {
                const Observation& g = got.records[i];
                const Observation& w = want.records[i];
                EXPECT_TRUE(g.iyr == w.iyr && g.imon == w.imon && g.iday == w.iday &&
                            g.ihr == w.ihr && g.sky == w.sky && g.temp_tmp == w.temp_tmp &&
                            g.ws_tmp == w.ws_tmp && g.wd_tmp == w.wd_tmp)
                    << "record " << i;
            }
        }
    }
    // What the lines read as: the CR LF line end is a line end, a CR in the line is not a
    // blank.
    EXPECT_EQ(
        read_file(std::string(kHeading) + "1999 7 4 14 CLR 5 2 270\r\n" + next).records.size(), 2u);
    EXPECT_EQ(read_file(std::string(kHeading) + "1999 7 4 14 CLR 5\r 2 270\n" + next).console,
              " Unreadable record at line  2\n");
}

// A line that reads as a record and holds another record after a CR (lines ended with CR
// alone, or two lines joined by one) marks its line, the first such line only, whatever its
// length; a CR with no record after it, or in a line that does not read, marks nothing. The
// lines themselves read as before.
TEST(Reader, RecordsAfterACarriageReturnMarkTheirLine) {
    const std::string a = "1999 7 4 14 CLR 5 2 270";
    const std::string b = "1999 7 4 15 CLR 6 3 180";
    std::string long_line = a;
    for (int i = 0; i < 3000; ++i) long_line += "\r" + b;
    ASSERT_GT(long_line.size(), kBlockSize);
    const struct {
        const char* what;
        std::string lines;  // after the heading
        std::int64_t marked;
    } cases[] = {
        {"CR line ends", a + "\r" + b + "\r" + b + "\n", 2},
        {"a blank after the CR", b + "\n" + a + "\r " + b + "\r\n", 3},
        {"longer than the block", long_line + "\n", 2},
        {"the first of two", b + "\n" + a + "\r" + b + "\n" + b + "\n" + a + "\r" + b + "\n", 3},
        {"a CR between fields", "1999 7 4 14 CLR 5\r 2 270\n", 0},
        {"a field after the CR", a + "\r 9\n", 0},
        {"a CR in the sky", "1999 7 1 1 CL\rR 5 2 270\n", 0},
        {"a line that does not read", "\r" + a + "\n", 0},
        {"two CRs, then LF", a + "\r\r\n", 0},
        {"the last line ended by a CR", a + "\r", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult got = read_file(std::string(kHeading) + c.lines);
        EXPECT_EQ(got.line_with_records_after_cr, c.marked);
    }
    // The records read are those of the line as one line: the first only.
    const ReadResult joined = read_file(std::string(kHeading) + a + "\r" + b + "\n");
    ASSERT_EQ(joined.records.size(), 1u);
    EXPECT_EQ(joined.records[0].ihr, 14);
    EXPECT_EQ(joined.console, "");
}

// Common record lines (as the writer lays them out) with every line end and beside
// every neighbour read as the same lines with a blank before each, which only the general
// pass reads: the same records, the same console, however the stream hands them out.
TEST(Reader, CommonLinesWithEveryLineEnd) {
    const std::vector<std::string> lines = {
        "1999  7  4 14 CLR                     31.1   3.6  270",
        "1999  7  4 15 'FEW040 SCT100'          5.0  -0.0  VRB",
        "1999  7  4 16 -                         --     -  ---",
        "1999  7  4 17 OVC005                 -12.5   2.1  09x",
        "1999  7  4 18 CLR                     31.1   3.6  270 ",
        "1999  7  4 19 CLR                     31.1   3.6  27",
        "1999  7  4 20 CLR                     31.1   3.6  270\r",
        "1999  7  4 21 CLR                     31.1   3.6  2\r0",
        "1999  7  4 22 CLR                     31.1   3.6  270",
        "1999  7  4 23 CLR                     31.1   3.6",  // unreadable: its line number
    };
    const std::vector<std::string> line_ends = {"\n", "\r\n", "\r\r\n", "\r", "\n\n", "\r\n\r\n"};
    std::string common(kHeading);
    std::string general(kHeading);
    for (std::size_t i = 0; i < 40; ++i) {
        for (const std::string& line : lines) {
            const std::string& end = line_ends[(i + line.size()) % line_ends.size()];
            common += line + end;
            general += " " + line + end;
        }
    }
    common += lines[0];  // the last line without its line end
    general += " " + lines[0];
    const ReadResult want = read_file(general);
    ASSERT_GT(want.records.size(), 200u);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{53}, std::size_t{54},
                                    std::size_t{55}, std::size_t{4096}, common.size()}) {
        SCOPED_TRACE(piece);
        PieceBuffer buffer(common, piece);
        const ReadResult got = read_stream(buffer);
        EXPECT_EQ(got.console, want.console);
        ASSERT_EQ(got.records.size(), want.records.size());
        for (std::size_t i = 0; i < got.records.size(); ++i) {
            const Observation& g = got.records[i];
            const Observation& w = want.records[i];
            ASSERT_TRUE(g.iyr == w.iyr && g.imon == w.imon && g.iday == w.iday && g.ihr == w.ihr &&
                        g.sky == w.sky && g.temp_tmp == w.temp_tmp && g.ws_tmp == w.ws_tmp &&
                        g.wd_tmp == w.wd_tmp)
                << "record " << i;
        }
    }
}

// The reader asks its stream for more characters only when a line needs them, so a read
// failure of the file shows after the records before it have been returned.
TEST(Reader, TakesOnlyThePiecesALineNeeds) {
    const std::string heading(kHeading);
    const std::string first = "1999 7 4 14 CLR 5 2 270\n";
    const std::string text = heading + first + "1999 7 4 15 CLR 6 3 180\n";
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{5}, std::size_t{16}, heading.size() + first.size()}) {
        SCOPED_TRACE(piece);
        PieceBuffer buffer(text, piece);
        std::istream in(&buffer);
        ObservationReader reader;
        std::ostringstream console;
        ASSERT_NE(skip_heading(reader, in), HeadingStatus::missing);
        EXPECT_EQ(buffer.pieces(), static_cast<int>((heading.size() + piece - 1) / piece));
        Observation record;
        ASSERT_EQ(read_observation(reader, in, record, console), ReadStatus::record);
        const std::size_t needed = heading.size() + first.size();
        EXPECT_EQ(buffer.pieces(), static_cast<int>((needed + piece - 1) / piece));
    }
}

TEST(Reader, EndOfFileLeavesTheRecordUnchanged) {
    std::istringstream in(std::string(kHeading) + "1999 7 4 14 CLR 5 2\n\n");
    ObservationReader reader;
    std::ostringstream console;
    ASSERT_NE(skip_heading(reader, in), HeadingStatus::missing);
    Observation record;
    record.iyr = 2002;
    EXPECT_EQ(read_observation(reader, in, record, console), ReadStatus::end_of_file);
    EXPECT_EQ(record.iyr, 2002);
    EXPECT_EQ(read_observation(reader, in, record, console), ReadStatus::end_of_file);
    EXPECT_EQ(console.str(), " Unreadable record at line  2\n");
}

}  // namespace
}  // namespace obs2met
