// Fixed-width fields, and the worked lines of the substitution log, the yearly file and
// the check file assembled from them.
#include "lines/fixed_width.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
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

// The in-place fields against the line fields they replace in the yearly file and the
// check file: every column the same.
template <std::size_t Width, int Decimals>
std::string real_in_place(float value) {
    // Every column of the field must be written, and none on either side.
    std::string field(Width + 2, '#');
    put_real_field<Width, Decimals>(field.data() + 1, value);
    return field;
}

std::string guarded(const std::string& field) {
    return '#' + field + '#';
}

// Compares one layout over the given values; the count of differing fields.
template <std::size_t Width, int Decimals>
int real_field_mismatches(const std::vector<float>& values) {
    int mismatches = 0;
    for (const float value : values) {
        const std::string got = real_in_place<Width, Decimals>(value);
        const std::string expected = guarded(real(value, static_cast<int>(Width), Decimals));
        if (got != expected && ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << value << " F" << Width << '.' << Decimals << ": \""
                          << got << "\" instead of \"" << expected << '"';
        }
    }
    return mismatches;
}

// The layouts of the yearly file (F9.4, F6.1, F7.1) and the check file (F7.2), and the
// narrowest ones a sign leaves room for.
int real_layouts_mismatches(const std::vector<float>& values) {
    return real_field_mismatches<9, 4>(values) + real_field_mismatches<6, 1>(values) +
           real_field_mismatches<7, 1>(values) + real_field_mismatches<7, 2>(values) +
           real_field_mismatches<3, 0>(values) + real_field_mismatches<5, 2>(values) +
           real_field_mismatches<10, 6>(values);
}

TEST(FixedWidth, RealsInPlaceAsOnTheLine) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 -std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 0x1p23f,
                                 0x1p23f - 1.0f,
                                 0x1p24f};
    // Exact ties at d decimals (odd multiples of 2^-(d+1)) and their neighbours, from the
    // smallest up to the edges of the fields.
    for (int d = 0; d <= 6; ++d) {
        for (float tie = std::ldexp(1.0f, -(d + 1)); tie < 2e5f; tie = tie * 1.37f + 0.25f) {
            const float odd =
                std::ldexp(std::nearbyint(std::ldexp(tie, d + 1)) * 2.0f + 1.0f, -(d + 1));
            for (const float v : {odd, std::nextafter(odd, 0.0f), std::nextafter(odd, 1e9f)}) {
                values.push_back(v);
                values.push_back(-v);
            }
        }
    }
    // About every power of ten a field's width can reach: where the digits stop fitting and
    // where rounding carries into one more digit (9999.99995 and the like).
    for (double power = 1e-7; power <= 1e9; power *= 10.0) {
        for (const double offset : {0.0, -5e-7, -5e-5, -5e-3, -0.05, -0.5}) {
            auto v = static_cast<float>(power + offset * power * 1e-4);
            for (int step = 0; step < 40; ++step) v = std::nextafter(v, 0.0f);
            for (int step = 0; step < 80; ++step) {
                values.push_back(v);
                values.push_back(-v);
                v = std::nextafter(v, 1e30f);
            }
        }
    }
    // Every 4099th bit pattern: every exponent, both signs, NaNs among them.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 4099) {
        values.push_back(float_from_bits(static_cast<std::uint32_t>(bits)));
    }
    // Everyday values: directions, speeds, kelvin, sun times.
    std::mt19937 rng(20);
    std::uniform_real_distribution<float> everyday(-400.0f, 400.0f);
    for (int i = 0; i < 200000; ++i) values.push_back(everyday(rng));
    EXPECT_EQ(real_layouts_mismatches(values), 0);
}

// The bit patterns in [first, end) of one layout whose in-place field differs from
// put_real's.
template <std::size_t Width, int Decimals>
std::uint64_t count_differing(std::uint32_t first, std::uint32_t end) {
    std::uint64_t differing = 0;
    for (std::uint32_t bits = first; bits != end; ++bits) {
        const float value = float_from_bits(bits);
        std::array<char, Width> field;
        put_real_field<Width, Decimals>(field.data(), value);
        FixedLine line;
        put_real(line, value, static_cast<int>(Width), Decimals);
        if (std::memcmp(field.data(), line.text.data(), Width) != 0) ++differing;
    }
    return differing;
}

// Every float below 2^23 in magnitude (the others go through put_real itself), in the
// layouts of the yearly file and the check file. About a minute on four threads, so it runs
// only when asked for: --gtest_also_run_disabled_tests --gtest_filter='*EveryFloat*'.
TEST(FixedWidth, DISABLED_EveryFloatInPlaceAsOnTheLine) {
    const std::uint32_t below = std::bit_cast<std::uint32_t>(0x1p23f);
    constexpr int kThreads = 4;
    std::array<std::uint64_t, kThreads> differing{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&differing, below, t] {
            for (const std::uint32_t sign : {0u, 0x80000000u}) {
                const std::uint32_t first =
                    sign | (below / kThreads * static_cast<std::uint32_t>(t));
                const std::uint32_t end =
                    sign |
                    (t + 1 == kThreads ? below
                                       : below / kThreads * static_cast<std::uint32_t>(t + 1));
                differing[static_cast<std::size_t>(t)] +=
                    count_differing<9, 4>(first, end) + count_differing<6, 1>(first, end) +
                    count_differing<7, 1>(first, end) + count_differing<7, 2>(first, end);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::uint64_t count : differing) EXPECT_EQ(count, 0u);
}

TEST(FixedWidth, IntegersInPlaceAsOnTheLine) {
    std::vector<int> values = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                               std::numeric_limits<int>::min() + 1};
    for (int v = -20000; v <= 20000; ++v) values.push_back(v);
    for (long long power = 10; power <= 1000000000; power *= 10) {
        for (const long long v : {power - 1, power, -power + 1, -power}) {
            values.push_back(static_cast<int>(v));
        }
    }
    int mismatches = 0;
    const auto compare = [&](const std::string& got, const std::string& expected, int value,
                             const char* field) {
        if (got != expected && ++mismatches <= 10) {
            ADD_FAILURE() << value << ' ' << field << ": \"" << got << "\" instead of \""
                          << expected << '"';
        }
    };
    for (const int v : values) {
        std::string field(11, '#');
        put_int_field<1>(field.data() + 1, v);
        compare(field.substr(0, 3), guarded(integer(v, 1)), v, "I1");
        field.assign(11, '#');
        put_int_field<2>(field.data() + 1, v);
        compare(field.substr(0, 4), guarded(integer(v, 2)), v, "I2");
        field.assign(11, '#');
        put_int_field<4>(field.data() + 1, v);
        compare(field.substr(0, 6), guarded(integer(v, 4)), v, "I4");
        field.assign(11, '#');
        put_int_field<9>(field.data() + 1, v);
        compare(field, guarded(integer(v, 9)), v, "I9");
        field.assign(11, '#');
        put_two_digit_field(field.data() + 1, v);
        compare(field.substr(0, 4), guarded(zero_padded(v, 2)), v, "I2.2");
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
