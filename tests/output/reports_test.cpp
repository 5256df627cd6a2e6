// The two reports of the output pass: a day left out and an hour without a stability class.
#include "output/reports.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace obs2met {
namespace {

TEST(Reports, IncompleteDay) {
    std::ostringstream console, log;
    report_incomplete_day(console, log, 2001, 3, 3);
    EXPECT_EQ(console.str(), " Missing data for : 2001 3 3\n");
    EXPECT_EQ(log.str(), " *** Missing data for : 2001  3  3\n");
    EXPECT_EQ(log.str().size(), 35u);
    std::ostringstream console2, log2;
    report_incomplete_day(console2, log2, 2000, 12, 31);
    EXPECT_EQ(console2.str(), " Missing data for : 2000 12 31\n");
    EXPECT_EQ(log2.str(), " *** Missing data for : 2000 12 31\n");
}

TEST(Reports, MissingStability) {
    std::ostringstream console;
    report_missing_stability(console, 2000, 1, 1, 1, 0.0f, 0, 0);
    EXPECT_EQ(console.str(), " Missing stability: 2000 1 1 1\n 0.00000000E+00\n 0\n 0\n");
    std::ostringstream other;
    report_missing_stability(other, 2002, 11, 30, 24, 3.6f, 999, 999);
    EXPECT_EQ(other.str(), " Missing stability: 2002 11 30 24\n 3.59999990\n 999\n 999\n");
}

}  // namespace
}  // namespace obs2met
