// The report's numbers written without the C library's formatting give its bytes: the
// fixed and general texts, and reals through the outputs' locale, against printf's own
// on values a page draws (coordinates, halves at every rounding place, negative zero,
// large and tiny values); the lines of a file read a block at a time as they were read a
// character at a time.
#include "report/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/line_reader.hpp"

namespace obs2met::report {
namespace {

std::string printed(const char* format, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<double> values() {
    std::vector<double> v = {0.0,    -0.0,   0.005,      0.015,     0.125,  -0.125,
                             2.675,  1e-9,   -1e-9,      0.05,      0.25,   1e21,
                             1e-300, 123456, 1234567,    999999.5,  0.0001, 0.00001,
                             100,    586,    -44.444444, 1e15 + 0.3};
    std::mt19937_64 random(32);
    std::uniform_real_distribution<double> coordinate(-800.0, 800.0);
    for (int i = 0; i < 20000; ++i) v.push_back(coordinate(random));
    // Values on a grid of hundredths and thousandths: halfway cases of the rounding.
    for (int i = -2000; i <= 2000; ++i) {
        v.push_back(i / 100.0 + 0.005);
        v.push_back(i / 1000.0);
        v.push_back(std::ldexp(static_cast<double>(i), -7));
    }
    return v;
}

TEST(ReportText, RealsAsPrintfWritesThem) {
    std::ostringstream stream;
    stream.imbue(output_locale());
    std::ostringstream reference;
    int mismatches = 0;
    for (const double value : values()) {
        const bool same = fixed_text(value, 2) == printed("%.2f", value) &&
                          fixed_text(value, 1) == printed("%.1f", value) &&
                          general_text(value) == printed("%g", value);
        stream.str("");
        reference.str("");
        stream << value << ' ' << static_cast<float>(value);
        reference << value << ' ' << static_cast<float>(value);
        if ((!same || stream.str() != reference.str()) && ++mismatches <= 10)
            ADD_FAILURE() << printed("%.17g", value) << ": " << fixed_text(value, 2) << ' '
                          << general_text(value) << ' ' << stream.str();
    }
    EXPECT_EQ(mismatches, 0);
    // A stream asked for another form writes it as the standard writer does.
    stream.str("");
    reference.str("");
    stream << std::fixed << 2.5 << ' ' << std::scientific << 1234.5;
    reference << std::fixed << 2.5 << ' ' << std::scientific << 1234.5;
    EXPECT_EQ(stream.str(), reference.str());
}

TEST(ReportText, DecimalTexts) {
    const std::pair<std::pair<long long, int>, const char*> cases[] = {
        {{0, 1}, "0.0"},
        {{-96, 1}, "-9.6"},
        {{12345, 3}, "12.345"},
        {{-5, 3}, "-0.005"},
        {{100, 2}, "1.00"},
        {{7, 4}, "0.0007"},
        {{-123456789, 1}, "-12345678.9"},
    };
    for (const auto& [input, text] : cases)
        EXPECT_EQ(decimal_text(input.first, input.second), text);
}

// The lines of a text as a reader a character at a time gives them.
std::vector<std::pair<LineRead, std::string>> lines_of(const std::string& text, std::size_t most) {
    std::istringstream in(text);
    LineReader reader(in);
    std::vector<std::pair<LineRead, std::string>> lines;
    for (;;) {
        std::string_view line;
        const LineRead read = reader.next(line, most);
        if (read == LineRead::end) break;
        lines.emplace_back(read, std::string(line));
        if (read == LineRead::too_long) break;
    }
    return lines;
}

TEST(ReportLines, LinesOfABlockAtATime) {
    using Lines = std::vector<std::pair<LineRead, std::string>>;
    const LineRead line = LineRead::line;
    const LineRead too_long = LineRead::too_long;
    EXPECT_EQ(lines_of("", 5), Lines{});
    EXPECT_EQ(lines_of("ab\ncd", 5), (Lines{{line, "ab"}, {line, "cd"}}));
    EXPECT_EQ(lines_of("ab\r\n\ncd\r", 5), (Lines{{line, "ab\r"}, {line, ""}, {line, "cd\r"}}));
    EXPECT_EQ(lines_of("abcde\nabcdef\n", 5), (Lines{{line, "abcde"}, {too_long, "abcde"}}));
    EXPECT_EQ(lines_of("abcde", 5), (Lines{{line, "abcde"}}));
    EXPECT_EQ(lines_of("abcdef", 5), (Lines{{too_long, "abcde"}}));
    // Lines across the ends of blocks.
    std::string text;
    Lines expected;
    for (int i = 0; text.size() < 3 * LineReader::kBlockSize; ++i) {
        const std::string l(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        text += l + "\n";
        expected.emplace_back(line, l);
    }
    EXPECT_EQ(lines_of(text, 100), expected);
}

}  // namespace
}  // namespace obs2met::report
