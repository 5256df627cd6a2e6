// Fixed-width fields, and the worked lines of the substitution log, the yearly file and
// the check file assembled from them.
#include "output/fixed_width.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace obs2met {
namespace {

std::string real(double value, int width, int decimals) {
    FixedLine line;
    put_real(line, value, width, decimals);
    return std::string(line.view());
}

std::string integer(long long value, int width) {
    FixedLine line;
    put_int(line, value, width);
    return std::string(line.view());
}

std::string zero_padded(long long value, int width) {
    FixedLine line;
    put_int_zero(line, value, width);
    return std::string(line.view());
}

TEST(FixedWidth, Reals) {
    struct Case {
        double value;
        int width, decimals;
        const char* expected;
    };
    const Case cases[] = {
        {7.0f, 7, 2, "   7.00"},
        {0.45f, 7, 2, "   0.45"},  // 0.449999988 rounds to 0.45; a 0 before the point
        {0.0f, 9, 4, "   0.0000"},
        {-0.001f, 7, 2, "   0.00"},  // rounded digits all zero: no minus sign
        {-0.00001f, 9, 4, "   0.0000"},
        {-3.0f, 9, 4, "  -3.0000"},
        {-0.5f, 7, 2, "  -0.50"},
        {91.0f, 9, 4, "  91.0000"},
        {3.6f, 9, 4, "   3.6000"},
        {304.1f, 6, 1, " 304.1"},
        {999.0f, 7, 2, " 999.00"},
        {9999.0f, 7, 2, "9999.00"},
        {99999.0f, 7, 2, "*******"},  // too wide: asterisks fill the field
        {-999.99f, 7, 2, "-999.99"},
        {-1000.0f, 7, 2, "*******"},
        {0.125, 7, 2, "   0.12"},  // exact tie goes to even
        {0.375, 7, 2, "   0.38"},
        {2.5, 4, 0, "  2."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(real(c.value, c.width, c.decimals), c.expected)
            << c.value << " F" << c.width << '.' << c.decimals;
    }
}

// The Fw.d field as to_chars gives it: the exact binary value rounded with ties to even,
// the minus sign of an all-zero result dropped, right-aligned or asterisks.
std::string real_by_to_chars(double value, int width, int decimals) {
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(width), '*');
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string digits(buffer, result.ptr);
    if (decimals == 0) digits += '.';
    if (digits[0] == '-' && digits.find_first_not_of("0.", 1) == std::string::npos) {
        digits.erase(0, 1);
    }
    if (digits.size() > static_cast<std::size_t>(width)) {
        return std::string(static_cast<std::size_t>(width), '*');
    }
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

float float_from_bits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// put_real rounds most values in integer arithmetic; whatever the path, every field must
// be the one to_chars gives.
TEST(FixedWidth, RealsAsToCharsGivesThem) {
    std::vector<double> values = {
        0.0,    -0.0,   1e-300, -1e-300, 5e-324,  -5e-324,  1e10,    -1e10,    1e30,  -1e30,
        1e300,  -1e300, 3.0e38, 0.1,     0.7,     -0.7,     1.0 / 3, 2.0 / 3,  999.0, -999.0,
        273.15, 304.1,  91.0,   3.6,     9999.99, 9999.995, 99999.5, 12345.67, 4.75,  19.25};
    for (const float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(), 0.45f, 3.6f, 31.1f + 273.0f}) {
        values.push_back(f);
        values.push_back(-f);
    }
    // Exact ties at d decimals are the odd multiples of 2^-(d+1) that are not multiples of
    // 10^-d: 0.5, 0.25, 0.125, 0.0625, 0.03125 and their neighbours.
    for (int d = 0; d <= 4; ++d) {
        for (int k = 1; k < 4000; k += 2) {
            const double tie = std::ldexp(k, -(d + 1));
            values.push_back(tie);
            values.push_back(-tie);
            values.push_back(std::nextafter(tie, 0.0));
            values.push_back(std::nextafter(tie, 1e9));
            values.push_back(static_cast<float>(tie) + 1000.0f);
        }
    }
    // Powers of two about the edge of the integer range (2^62) and beyond, with short and
    // long mantissas; values that round to zero digits.
    for (int e = -80; e <= 80; ++e) {
        for (const double m : {1.0, 1.5, 1.0 + 0x1p-23, 1.0 + 0x1p-47, 1.0 + 0x1p-52}) {
            values.push_back(std::ldexp(m, e));
            values.push_back(-std::ldexp(m, e));
        }
    }
    // Random floats of every exponent, random floats of everyday size, random doubles.
    std::mt19937_64 rng(6);
    for (int i = 0; i < 50000; ++i) {
        const float f = float_from_bits(static_cast<std::uint32_t>(rng()));
        if (std::isfinite(f)) values.push_back(f);
    }
    std::uniform_real_distribution<float> everyday(-1500.0f, 1500.0f);
    for (int i = 0; i < 50000; ++i) values.push_back(everyday(rng));
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) values.push_back(wide(rng));
    values.push_back(std::numeric_limits<double>::infinity());
    values.push_back(std::numeric_limits<double>::quiet_NaN());

    int mismatches = 0;
    for (const double value : values) {
        for (int decimals = 0; decimals <= 5; ++decimals) {
            for (const int width : {6, 7, 9, 40}) {
                const std::string got = real(value, width, decimals);
                const std::string expected = real_by_to_chars(value, width, decimals);
                if (got != expected && ++mismatches <= 10) {
                    ADD_FAILURE() << std::hexfloat << value << " F" << width << '.' << decimals
                                  << ": \"" << got << "\" instead of \"" << expected << '"';
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FixedWidth, Integers) {
    EXPECT_EQ(integer(2000, 4), "2000");
    EXPECT_EQ(integer(7, 4), "   7");
    EXPECT_EQ(integer(-9, 2), "-9");
    EXPECT_EQ(integer(-10, 2), "**");
    EXPECT_EQ(integer(12345, 4), "****");
    EXPECT_EQ(integer(0, 2), " 0");
    EXPECT_EQ(zero_padded(0, 2), "00");
    EXPECT_EQ(zero_padded(3, 2), "03");
    EXPECT_EQ(zero_padded(99, 2), "99");
    EXPECT_EQ(zero_padded(100, 2), "**");
    EXPECT_EQ(zero_padded(-1, 2), "**");  // a year before 1900 does not fit its field
}

TEST(FixedWidth, WorkedLines) {
    // Substitution log: label, year in 4, month/day/hour each a blank and 2 columns, a
    // blank, the value, a blank, the method label.
    FixedLine ws;
    put_text(ws, " WS     replaced at ");
    put_int(ws, 2000, 4);
    put_text(ws, " ");
    for (int v : {3, 10, 4}) {
        put_text(ws, " ");
        put_int(ws, v, 2);
    }
    put_text(ws, " ");
    put_real(ws, 7.0f, 7, 2);
    put_text(ws, " HOUR ");
    EXPECT_EQ(ws.view(), " WS     replaced at 2000   3 10  4    7.00 HOUR ");
    EXPECT_EQ(ws.size, 48u);

    // Yearly record of 1 July 1999, hour 14.
    FixedLine rec;
    for (int v : {99, 7, 1, 14}) put_int_zero(rec, v, 2);
    put_real(rec, 91.0f, 9, 4);
    put_real(rec, 3.6f, 9, 4);
    put_real(rec, 31.1f + 273.0f, 6, 1);
    put_int(rec, 2, 2);
    put_text(rec, "  300.0");
    put_text(rec, "  300.0");
    EXPECT_EQ(rec.view(), "99070114  91.0000   3.6000 304.1 2  300.0  300.0");

    // Check-file line of 1 July 2000, hour 14: every field after one blank.
    FixedLine check;
    for (int v : {2000, 7, 1, 14}) {
        put_text(check, " ");
        put_int(check, v, 4);
    }
    put_text(check, " ");
    put_real(check, 3.6f, 7, 2);
    for (int v : {270, 50}) {
        put_text(check, " ");
        put_int(check, v, 4);
    }
    put_text(check, " ");
    put_int(check, 3, 2);
    for (float v : {31.1f, 62.5f, 4.75f, 19.25f}) {
        put_text(check, " ");
        put_real(check, v, 7, 2);
    }
    put_text(check, " ");
    put_int(check, 2, 2);
    EXPECT_EQ(check.view(),
              " 2000    7    1   14    3.60  270   50  3   31.10   62.50    4.75   19.25  2");
    EXPECT_EQ(check.size, 76u);

    std::ostringstream out;
    write_fixed_line(out, check);
    EXPECT_EQ(out.str(), std::string(check.view()) + "\n");
}

}  // namespace
}  // namespace obs2met
