// Flow vector and the random digit table.
#include "meteorology/flovec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "meteorology/irand_table.hpp"

namespace obs2met {
namespace {

TEST(Flovec, WorkedDirections) {
    struct Case {
        int hour, day, wd;
        float expected;
    };
    // Digits: day 1 hour 1 is 5, hour 2 is 2, hour 7 is 9, hour 12 is 0; day 2 hour 1 is 0.
    const Case
        cases[] =
            {
                {1, 1, 270, 91.0f},    {1, 1, 90, 271.0f},
                {2, 1, 90, 268.0f},    {1, 2, 10, 186.0f},
                {1, 2, 180, 356.0f},  // 180 is not above 180: it turns to 360
                {7, 1, 180, 5.0f},    // 365 brought down once to 5
                {7, 1, 360, 185.0f},   {12, 1, 181, -3.0f},  // nothing is done at the low end
                {12, 1, 184, 0.0f},    {12, 1, 185, 1.0f},
                {1, 1, 0, 181.0f},  // the calm code is a direction like any other here
                {12, 1, 0, 176.0f},    {7, 1, 0, 185.0f},
                {1, 1, 999, 999.0f},   {24, 365, 900, 999.0f},
                {5, 200, 999, 999.0f},
            };
    for (const Case& c : cases) {
        EXPECT_EQ(flovec(c.hour, c.day, c.wd), c.expected)
            << "hour " << c.hour << " day " << c.day << " wd " << c.wd;
    }
}

TEST(Flovec, ExactlyThreeSixtyStays) {
    // Day 1 hour 21 has digit 4: 180 + 180 + 0 = 360, not above 360.
    EXPECT_EQ(flovec(21, 1, 180), 360.0f);
    // Day 2 hour 5 has digit 0 and hour 11 digit 9.
    EXPECT_EQ(flovec(5, 2, 184), 0.0f);
    EXPECT_EQ(flovec(11, 2, 179), 4.0f);  // 359 + 5 = 364, down to 4
}

TEST(IrandTable, FirstTwoDaysAsGiven) {
    const std::array<int, 24> day1{5, 2, 8, 7, 7, 6, 9, 7, 1, 5, 8, 0,
                                   7, 3, 6, 8, 5, 1, 8, 1, 4, 6, 4, 4};
    const std::array<int, 24> day2{0, 6, 6, 4, 0, 1, 3, 0, 4, 5, 9, 5,
                                   3, 1, 4, 8, 2, 5, 6, 9, 8, 9, 1, 2};
    EXPECT_EQ(IRAND[0], day1);
    EXPECT_EQ(IRAND[1], day2);
}

TEST(IrandTable, LaterDaysFollowTheDocumentedGenerator) {
    // Park-Miller minimal standard generator, multiplier 48271, modulus 2^31 - 1, seed
    // 19990101; one digit floor(10 x / m) per step, hours 1..24 of day 3 onwards.
    constexpr std::int64_t kModulus = 2147483647;
    std::int64_t x = 19990101;
    int counts[10] = {};
    for (int day = 3; day <= kIrandDays; ++day) {
        for (int hour = 1; hour <= kIrandHours; ++hour) {
            x = 48271 * x % kModulus;
            const int digit = static_cast<int>(10 * x / kModulus);
            ASSERT_EQ(IRAND[static_cast<std::size_t>(day - 1)][static_cast<std::size_t>(hour - 1)],
                      digit)
                << "day " << day << " hour " << hour;
            ++counts[digit];
        }
    }
    // 8736 digits: each of the ten appears roughly a tenth of the time.
    for (int digit = 0; digit < 10; ++digit) {
        EXPECT_GT(counts[digit], 780) << digit;
        EXPECT_LT(counts[digit], 970) << digit;
    }
}

TEST(IrandTable, SourceRowsHaveTheirFixedForm) {
    // Each day is one line of the source in exactly one form, which other readings of the
    // table parse: four blanks, braces, 24 digits separated by ", ", "},  // day N".
    std::ifstream in(OBS2MET_SOURCE_DIR "/src/meteorology/irand_table.cpp");
    ASSERT_TRUE(in) << "cannot open the table source";
    const std::regex row(R"(    \{((?:\d, ){23}\d)\},  // day (\d+))");
    int expected_day = 1;
    std::string text;
    while (std::getline(in, text)) {
        std::smatch match;
        if (text.find("// day") == std::string::npos) continue;
        ASSERT_TRUE(std::regex_match(text, match, row)) << text;
        ASSERT_EQ(std::stoi(match[2].str()), expected_day);
        std::istringstream digits(match[1].str());
        for (int hour = 1; hour <= kIrandHours; ++hour) {
            int digit = -1;
            char comma = 0;
            digits >> digit;
            if (hour < kIrandHours) digits >> comma;
            ASSERT_EQ(digit, IRAND[static_cast<std::size_t>(expected_day - 1)]
                                  [static_cast<std::size_t>(hour - 1)])
                << "day " << expected_day << " hour " << hour;
        }
        ++expected_day;
    }
    EXPECT_EQ(expected_day, kIrandDays + 1);
}

}  // namespace
}  // namespace obs2met
