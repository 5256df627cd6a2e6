// The number fields of a record line: integers within 32 bits; read_real gives the nearest
// float whichever way it converts, so it must agree with from_chars on every decimal text.
#include "input/record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <support/record_reading.hpp>

namespace obs2met {
namespace {

// The nearest float by from_chars, after turning the record's number syntax into its own
// (no plus sign, only E or e for the exponent).
float nearest_float(std::string text) {
    const bool plus = !text.empty() && text[0] == '+';
    if (plus) text.erase(0, 1);
    for (char& c : text) {
        if (c == 'D' || c == 'd' || c == 'Q' || c == 'q') c = 'e';
    }
    float value = 0.0f;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    EXPECT_TRUE(ec == std::errc{} && ptr == text.data() + text.size()) << text;
    return value;
}

std::uint32_t bits_of(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(Record, RealsAreTheNearestFloat) {
    std::vector<std::string> texts = {
        "0",        "-0",       "0.0",           "-0.0",          ".5",           "5.",
        "+3.6",     "-40.0",    "31.1",          "999.0",         "0.1",          "0.0000001",
        "16777216", "16777217", "16777218",      "1677721.7",     "16777.217",    "1.6777217",
        "9999999",  "99999999", "0.3",           "1e10",          "1e-10",        "1.5D2",
        "2.5q-3",   "7E+00",    "0.00000000001", "1234567890123", "3.4028235e38", "1.17549435e-38",
        "1.4e-45",  "0.000",    "000123.4500",   "1e-11",         "1e11",
    };
    // Random decimals as a file holds them and well beyond: 1 to 12 digits, the point
    // anywhere or absent, with and without an exponent, either sign.
    std::mt19937 rng(5);
    const char* const letters = "EeDdQq";
    for (int i = 0; i < 200000; ++i) {
        std::string digits;
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + rng() % 10);
        const auto point = static_cast<std::size_t>(rng() % (digits.size() + 2));
        std::string text =
            point <= digits.size() ? digits.substr(0, point) + "." + digits.substr(point) : digits;
        if (rng() % 3 == 0) {
            text += letters[rng() % 6];
            const int exponent = static_cast<int>(rng() % 31) - 15;
            text += std::to_string(exponent);
        }
        if (rng() % 2 == 0) text = (rng() % 2 == 0 ? "-" : "+") + text;
        texts.push_back(text);
    }
    int mismatches = 0;
    for (const std::string& text : texts) {
        float value = 0.0f;
        ASSERT_TRUE(read_real(text, value)) << text;
        if (bits_of(value) != bits_of(nearest_float(text)) && ++mismatches <= 10) {
            ADD_FAILURE() << text << " reads as " << value;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The fields as text: numbers as their shortest form, texts with their padding.
std::string text_of(const RecordFields& fields) {
    const auto real = [](float value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    return std::to_string(fields.year) + "|" + std::to_string(fields.month) + "|" +
           real(fields.day) + "|" + real(fields.hour) + "|" +
           std::string(fields.sky.begin(), fields.sky.end()) + "|" + real(fields.temperature) +
           "|" + real(fields.speed) + "|" +
           std::string(fields.direction.begin(), fields.direction.end());
}

// Runs of blanks and tabs of every length, with a tab at every place in them, or a comma:
// each separates the fields alike.
TEST(Record, SeparatorsOfEveryLength) {
    const std::string expected = "1999|7|4|14|SCT040              |31.1|3.6|270";
    const char* const fields[] = {"1999", "7", "4", "14", "SCT040", "31.1", "3.6", "270"};
    std::vector<std::string> separators;
    for (std::size_t length = 1; length <= 20; ++length) {
        separators.emplace_back(length, ' ');
        for (std::size_t tab = 0; tab < length; ++tab) {
            std::string run(length, ' ');
            run[tab] = '\t';
            separators.push_back(run);
        }
        separators.push_back(std::string(length, ' ') + "," + std::string(length % 3, '\t'));
    }
    for (const std::string& separator : separators) {
        // Blanks and tabs before the first field too (a comma there would be an empty field).
        std::string line = separator.substr(0, separator.find(','));
        for (const char* field : fields) line += field + separator;
        RecordFields split;
        ASSERT_EQ(read_record(line, split), LineKind::record) << '"' << line << '"';
        EXPECT_EQ(text_of(split), expected) << '"' << line << '"';
    }
}

TEST(Record, Integers) {
    struct Case {
        const char* text;
        bool reads;
        int value;
    };
    const Case cases[] = {
        {"1999", true, 1999},
        {"+7", true, 7},
        {"-7", true, -7},
        {"007", true, 7},
        {"-0", true, 0},
        {"-", true, 0},  // sign characters alone read as zero
        {"+-", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"00000000000000000000002147483647", true, 2147483647},
        {"2147483648", false, 0},  // outside 32 bits
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"+-5", false, 0},
        {"5-", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"12a", false, 0},
    };
    for (const Case& c : cases) {
        int value = 12345;
        EXPECT_EQ(read_integer(c.text, value), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// A line given in pieces, as a line longer than the reader's block is, reads exactly as
// the line held whole, however the pieces fall: random lines of record-like tokens, each
// token at times repeated far beyond what a field keeps of it.
TEST(LinePieces, LineInPiecesReadsAsTheLine) {
    using testing::Reading;
    using testing::reading_in_pieces;
    using testing::reading_of;
    const std::vector<std::string> tokens = {"1999", "7",
                                             "04",   "14",
                                             "-",    "--",
                                             "+",    "+-",
                                             "12.5", "-3.25",
                                             ".5",   "5.",
                                             "1e3",  "2D-2",
                                             "1q1",  "0",
                                             "00",   "0.",
                                             ".0",   "9",
                                             "E",    "e5",
                                             "1.5E", "*",
                                             "2*",   "x",
                                             "CLR",  "VRB",
                                             "270",  "000",
                                             "'",    "\"",
                                             "''",   "'FEW040 SCT100'",
                                             "/",    ",",
                                             " ",    "\t",
                                             "   ",  "\r",
                                             "M",    "INF",
                                             "nan",  ".",
                                             "\x1b", "\xff"};
    std::mt19937 random(20261220);
    int compared = 0;
    for (int n = 0; n < 60000; ++n) {
        std::string line;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int t = 0; t < length; ++t) {
            const std::string& token = tokens[random() % tokens.size()];
            // Mostly one token; now and then a run long enough to be reduced.
            const int repeat = random() % 12 == 0 ? 200 + static_cast<int>(random() % 300) : 1;
            for (int r = 0; r < repeat; ++r) line += token;
            if (random() % 3 != 0) line += ' ';
        }
        const Reading want = reading_of(line);
        const std::size_t piece = 1 + random() % 700;
        const Reading got = reading_in_pieces(line, piece);
        ASSERT_EQ(got, want) << "line: '" << line << "'\npieces of " << piece;
        ++compared;
    }
    EXPECT_EQ(compared, 60000);
}

// Long numbers keep their value, in a line held whole and in one given in pieces: digits
// beyond the kept ones, zeros before the first significant digit, huge exponents.
TEST(LinePieces, LongNumbersKeepTheirValue) {
    using testing::reading_in_pieces;
    using testing::reading_of;
    const std::string zeros(1000, '0');
    const std::string nines(1000, '9');
    const std::vector<std::string> numbers = {
        zeros + "12.5",
        "-" + zeros + "3.25",
        "0." + zeros + "1e1003",
        "1." + zeros + "1",            // just above 1: rounds to 1
        "0.99999997" + zeros + "1",    // just above a halfway point between floats
        "0.99999997" + zeros,          // the halfway point itself: ties to even
        "3.4028235677973366" + nines,  // near the largest float
        "1" + zeros,                   // beyond a float: does not read
        "1e" + zeros + "1",            // a huge exponent: does not read
        "1e-" + zeros + "1",           // a tiny one: zero
        "-" + zeros,                   // negative zero
        std::string(1000, '-'),        // signs alone: zero, a missing temperature
        "+" + std::string(999, '-'),   // the same, starting with a plus sign
        zeros + "1999",                // an integer field with leading zeros
        std::string(11, '1') + zeros,  // an integer beyond 32 bits
        zeros + "." + zeros,           // only zeros
        zeros + "1.5.",                // two points
        zeros + "1.5E+",               // no exponent digit
        "5" + zeros + "E-1000",        // a signed exponent shifting the digits back: 5
        "." + zeros + "E+" + zeros,    // a mantissa of zeros after the point alone
        "+.E" + zeros,                 // a mantissa without a digit: does not read
    };
    for (const std::string& number : numbers) {
        const std::string line = number + " " + number + " " + number + " " + number + " CLR " +
                                 number + " " + number + " 270";
        SCOPED_TRACE(number.substr(0, 40));
        EXPECT_EQ(reading_in_pieces(line, 4096), reading_of(line));
    }
}

// The common record line, read at its columns, reads as the general pass reads it: every
// form the writer gives (each of which the column reading takes), and each of them with a
// character replaced, inserted or removed at every column (which it takes or leaves to
// the general pass). A line in the reader's buffer reads the same either way.
TEST(CommonRecord, ReadsAsTheGeneralPass) {
    using testing::Reading;
    using testing::reading_of;
    const std::vector<std::string> written = {
        "1999  1  1  1 SCT160                   4.6   0.0  000",
        "1999 12 31 24 CLR                    -12.5  10.3  270",
        "2000  2 29 13 'BKN004 OVC008'          4.4   0.0  000",
        "2003  7  4 12 'SCT029 BKN060 OVC100'   8.0   1.0  VRB",
        "1999  1  5 23 -                         --     -  ---",
        "2099  9  9  9 VV003                    0.0 999.9  360",
        "1900 10 10 10 FEW010                9999.9  -0.0  090",
        "1999  1  1  1 OVC005                -999.9   2.1  010",
        "1999  1  1  1 ''                      -0.0     -  000",
        "0000  0  0  0 CLR                     -1.0  -1.0  000  trailing text",
    };
    const std::string replacements = std::string(" \t,/'\"*-+.05Ex\r\xff") + '\0';
    std::vector<std::string> lines;
    for (const std::string& line : written) {
        RecordFields fields;
        ASSERT_TRUE(read_common_record(line, fields)) << line;
        EXPECT_EQ(reading_of(LineKind::record, fields), reading_of(line)) << line;
        for (std::size_t at = 0; at <= line.size(); ++at) {
            for (const char c : replacements) {
                lines.push_back(line.substr(0, at) + c + line.substr(at));
                if (at == line.size()) continue;
                std::string replaced = line;
                replaced[at] = c;
                lines.push_back(replaced);
            }
            if (at < line.size()) lines.push_back(line.substr(0, at) + line.substr(at + 1));
        }
    }
    int taken = 0;
    for (const std::string& line : lines) {
        const Reading want = reading_of(line);
        RecordFields fields;
        if (read_common_record(line, fields)) {
            ++taken;
            ASSERT_EQ(reading_of(LineKind::record, fields), want) << '"' << line << '"';
        }
        std::string buffer = line + 'x';  // the place after the line
        const LineKind kind = read_record_in_buffer(buffer.data(), line.size(), fields);
        ASSERT_EQ(reading_of(kind, fields), want) << '"' << line << '"';
        EXPECT_EQ(buffer, line + 'x');
    }
    // Replacements inside the texts and the numbers keep many lines in the common form.
    EXPECT_GT(taken, 1000);
}

// Every line in the writer's layout is read at its columns, as the general pass reads it:
// date fields of one and two digits, each sky length unquoted and between quotes, numbers
// of one to four whole digits with and without a minus, and the missing markers.
TEST(CommonRecord, TakesEveryLineOfTheWritersLayout) {
    using testing::reading_of;
    const std::string letters = "ABCDEFGHIJKLMNOPQRST";
    const std::string layers = "SCT029 BKN060 OVC100";
    std::vector<std::string> skies = {"-"};
    for (std::size_t n = 0; n <= kSkyWidth; ++n) {
        if (n > 0) skies.push_back(letters.substr(0, n));
        skies.push_back("'" + layers.substr(0, n) + "'");
    }
    // A number takes at most five of its six columns (a blank before it) but after a sky
    // that leaves its last column blank.
    const std::vector<std::string> temperatures = {
        "--", "-", "0.0", "4.6", "-1.0", "12.5", "-12.5", "999.9", "-99.9", "-999.9", "9999.9"};
    const std::vector<std::string> speeds = {"-", "0.0", "10.3", "999.9"};
    const std::vector<std::string> dates = {"2003  7  4 12", "1999 12 31 24", "1900 10  1  1"};
    const std::vector<std::string> directions = {"000", "270", "VRB", "---"};
    int lines = 0;
    for (const std::string& sky : skies) {
        for (const std::string& temperature : temperatures) {
            if (temperature.size() == 6 && sky.size() == 2 + kSkyWidth) continue;
            for (std::size_t i = 0; i < speeds.size(); ++i) {
                const std::string& date = dates[static_cast<std::size_t>(lines / 7) % dates.size()];
                const std::string& direction =
                    directions[static_cast<std::size_t>(lines / 3) % directions.size()];
                char line[64];
                std::snprintf(line, sizeof line, "%s %-22s%6s%6s  %s", date.c_str(), sky.c_str(),
                              temperature.c_str(), speeds[i].c_str(), direction.c_str());
                ++lines;
                ASSERT_EQ(std::strlen(line), observation_format::kRecordLength) << line;
                RecordFields fields;
                ASSERT_TRUE(read_common_record(line, fields)) << '"' << line << '"';
                ASSERT_EQ(testing::reading_of(LineKind::record, fields), reading_of(line))
                    << '"' << line << '"';
            }
        }
    }
}

// The short forms of a number, read straight from a line held whole, give what the full
// scan gives (a line given in pieces, or the field alone): at the edges of the short forms
// (seven digits for a real, nine for an integer) and just beyond them, in every field.
TEST(Record, ShortNumbersReadAsTheFullScan) {
    using testing::reading_in_pieces;
    using testing::reading_of;
    const std::vector<std::string> numbers = {
        "0",        "-0",        "7",          "24",       "-7",         "0.0",       "-0.0",
        "4.6",      "-12.5",     "999.9",      "9999999",  "99999999",   "1677721.6", "16777216",
        "0.1",      "0.0000001", "0.00000001", ".5",       "-.5",        "5.",        "-5.",
        "1.25",     "3.14159",   "2.718281",   "000123.4", "0000000001", "123456789", "1234567890",
        "-2147483", "1999",      "0009",       "1.",       "-",          "--",        "1e1",
    };
    for (const std::string& number : numbers) {
        // The number in each number field, plain values in the others.
        for (const std::size_t at : std::initializer_list<std::size_t>{0, 1, 2, 3, 5, 6}) {
            std::string fields[] = {"1999", "7", "4", "14", "CLR", "31.1", "3.6", "270"};
            fields[at] = number;
            std::string line;
            for (const std::string& f : fields) line += f + " ";
            SCOPED_TRACE(line);
            EXPECT_EQ(reading_of(line), reading_in_pieces(line, 3));
        }
        // And as the field alone reads.
        float alone = 0.0f;
        RecordFields fields;
        const bool reads = read_real(number, alone);
        ASSERT_EQ(read_record("1999 7 4 14 CLR " + number + " 3.6 270", fields) == LineKind::record,
                  reads)
            << number;
        if (reads) {
            EXPECT_EQ(bits_of(fields.temperature), bits_of(alone)) << number;
        }
    }
}

// What read_blank_separated_line gives for a line in a buffer: the line read from `first`,
// the buffer holding `after` behind it and the mark (an LF) placed at its end.
struct BlankSeparated {
    bool taken = false;
    std::size_t line_end = 0;  // where the next line starts, from the buffer's start
    testing::Reading reading;
};

BlankSeparated read_blank_separated(const std::string& text) {
    std::string buffer = text + '\n';  // the mark
    const char* const mark = buffer.data() + text.size();
    RecordFields fields;
    const char* const after = read_blank_separated_line(buffer.data(), mark, fields);
    BlankSeparated read;
    if (after == nullptr) return read;
    read.taken = true;
    read.line_end = static_cast<std::size_t>(after - buffer.data());
    read.reading = testing::reading_of(LineKind::record, fields);
    return read;
}

// Lines of fields separated by blanks and tabs, read straight from the block: what is taken
// reads as the general pass reads the line, and the next line starts after its LF (a CR
// before it is the line end's). Random lines of field forms, each ended by every line end.
TEST(BlankSeparatedLine, ReadsAsTheGeneralPass) {
    using testing::reading_of;
    const std::vector<std::vector<std::string>> forms = {
        {"1999", "-7", "+7", "007", "0", "1e3", "1999.0", "2147483647", "x", "-", "''"},
        {"7", "12", "0", "-1", "123", "1.", "--", "7,", "'7'"},
        {"4", "31", "04", "4.5", "-", "--", "-.5", "1e0", "99999999", "4/"},
        {"14", "1", "24", "1.5", ".", "--", "0.0000001", "+-"},
        {"CLR", "SCT040", "-", "'SCT029 BKN060 OVC100'", "''", "'CLR", "CLR'", "\"CLR\"",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "2*CLR", "A,B", "+.-", "'A''B'", "'A'B", "1.5"},
        {"31.1", "-12.5", "--", "-", "999.9", "0", "1.25E1", "-0.0", "12345678", "9999.9", "+1"},
        {"3.6", "0.0", "-", "--", "10", ".5", "5.", "-3.6", "1d1"},
        {"270", "VRB", "---", "000", "0", "27", "2700", "'270'", "27*", "2,7", "\xff"},
    };
    const std::vector<std::string> separators = {" ", "  ", "\t", " \t ", "          "};
    const std::vector<std::string> endings = {"",  "\n",          "\r\n",       "\r",
                                              " ", " trailing\n", "\ttext\r\n", "\rx\n"};
    std::mt19937 random(32);
    int taken = 0;
    for (int n = 0; n < 40000; ++n) {
        std::string line = random() % 4 == 0 ? separators[random() % separators.size()] : "";
        for (std::size_t f = 0; f < forms.size(); ++f) {
            // Mostly the first form of a field (so that many lines are taken).
            const auto& choices = forms[f];
            line += random() % 3 == 0 ? choices[random() % choices.size()] : choices[0];
            if (f + 1 < forms.size()) line += separators[random() % separators.size()];
        }
        const std::string& ending = endings[random() % endings.size()];
        const BlankSeparated read = read_blank_separated(line + ending + "1999 1 1 1 CLR");
        // The line as the reader gives it to the general pass: up to its LF, a CR before it
        // removed.
        const std::size_t lf = ending.find('\n');
        if (lf == std::string::npos) {
            ASSERT_FALSE(read.taken) << '"' << line + ending << '"';  // no line end yet
            continue;
        }
        std::string whole = line + ending.substr(0, lf);
        if (!whole.empty() && whole.back() == '\r') whole.pop_back();
        if (!read.taken) continue;
        ++taken;
        ASSERT_EQ(read.reading, reading_of(whole)) << '"' << whole << '"';
        ASSERT_EQ(read.line_end, line.size() + lf + 1) << '"' << whole << '"';
    }
    EXPECT_GT(taken, 5000);
}

// Every line of the sample's form with its blanks squeezed to one, and the common forms
// of each field, is taken.
TEST(BlankSeparatedLine, TakesThePlainForms) {
    const std::vector<std::string> lines = {
        "1999 1 1 1 SCT160 4.6 0.0 000",
        "2003 12 31 24 'BKN004 OVC008' -12.5 10.3 270",
        "1999 1 5 23 - -- - ---",
        "1999 01 05 03 VV003 999.9 -0.0 VRB",
        "  1999\t7\t4\t14\tCLR\t31.1\t3.6\t270 and text after it",
        "1999 7 4.5 14.25 CLR -.5 5. 270",
        "1999 7 4 14 '' 1234567 0.000001 2",
    };
    for (const std::string& line : lines) {
        for (const std::string ending : {"\n", "\r\n"}) {
            const BlankSeparated read = read_blank_separated(line + ending);
            ASSERT_TRUE(read.taken) << line;
            EXPECT_EQ(read.reading, testing::reading_of(line)) << line;
            EXPECT_EQ(read.line_end, line.size() + ending.size()) << line;
        }
    }
}

}  // namespace
}  // namespace obs2met
