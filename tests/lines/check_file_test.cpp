// The check file's line, as the derivation pass gathers and writes it.
#include "lines/check_file.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace obs2met {
namespace {

// The line as the derivation pass writes it: gathered in its day, then written.
std::string check_line(const CheckLine& values) {
    // A fresh day for each call, so the returned text holds only the line added here and nothing
    // carried over from an earlier check.
    CheckDay day;
    day.add(values);
    std::ostringstream out;
    // add() alone puts nothing in the stream; the text, closing newline included, is there only
    // after the flush.
    day.flush(out);
    return out.str();
}

TEST(CheckFile, WorkedLine) {
    // 1 July 2000, hour 14.
    const std::string line = check_line({.year = 2000,
                                         .month = 7,
                                         .day = 1,
                                         .hour = 14,
                                         .ws = 3.6f,
                                         .wd = 270,
                                         .height = 50,
                                         .cover_int = 3,
                                         .temp = 31.1f,
                                         .solarangle = 62.5f,
                                         .sunris = 4.75f,
                                         .sunset = 19.25f,
                                         .kst = 2});
    // Every field follows one blank, which is why the line opens with a space: integers take 4
    // columns, reals 7 with two decimals, cover and class 2 each.
    EXPECT_EQ(line,
              " 2000    7    1   14    3.60  270   50  3   31.10   62.50    4.75   19.25  2\n");
    // Four date fields of 5 columns with their blanks, 8 for the speed, 10 for direction and
    // height, 3 for the cover, 32 for the last four reals and 3 for the class make 76; the newline
    // is the 77th.
    EXPECT_EQ(line.size(), 77u);
}

TEST(CheckFile, MissingValuesNegativesAndOverflow) {
    // C++20 wants designators in the order the members are declared, so reordering CheckLine means
    // reordering these calls too.
    const std::string line = check_line({.year = 2000,
                                         .month = 12,
                                         .day = 31,
                                         .hour = 24,
                                         .ws = 0.004f,  // rounds to 0.00
                                         .wd = 999,
                                         .height = 999,
                                         .cover_int = 10,
                                         .temp = -0.004f,  // no minus sign on 0.00
                                         .solarangle = 0.0f,
                                         .sunris = 7.17456f,
                                         .sunset = 16.815f,  // stored as 16.8150005: 16.82
                                         .kst = 9});
    // The 999 markers print as ordinary numbers, and a cover of 10 fills both its columns, leaving
    // just the separating blank before it.
    EXPECT_EQ(line,
              " 2000   12   31   24    0.00  999  999 10    0.00    0.00    7.17   16.82  9\n");
    // A missing temperature, a negative one, a class of -9 and a value too wide.
    const std::string other = check_line({.year = 2000,
                                          .month = 1,
                                          .day = 1,
                                          .hour = 1,
                                          .ws = 123456.0f,
                                          .wd = 0,
                                          .height = 0,
                                          .cover_int = 0,
                                          .temp = 999.0f,
                                          .solarangle = -12.345f,  // -12.3450003: -12.35
                                          .sunris = 0.5f,
                                          .sunset = 23.0f,
                                          .kst = -9});
    // 123456.00 needs nine columns and the field has seven, so seven asterisks stand in its place
    // and the later fields keep their columns.
    EXPECT_EQ(other,
              " 2000    1    1    1 *******    0    0  0  999.00  -12.35    0.50   23.00 -9\n");
}

}  // namespace
}  // namespace obs2met
