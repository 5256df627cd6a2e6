// Three-digit fields: digits to 0..999, and one problem line per character that is not a
// digit, that character counting as 0.
#include "input/digits.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace obs2met {
namespace {

TEST(Chartonum, DigitsAndProblemLines) {
    struct Case {
        const char* field;
        int expected;
        const char* console;
    };
    // Problem line: a blank, the 29-character text " Problem with case construct ", the
    // three characters, the offending one, then one blank before each of the four numbers.
    const Case cases[] = {
        {"000", 0, ""},
        {"040", 40, ""},
        {"360", 360, ""},
        {"999", 999, ""},
        // No blank skipping: "90 " is 900, the blank reported.
        {"90 ", 900, "  Problem with case construct 90   2000 1 5 13\n"},
        {"1X5", 105, "  Problem with case construct 1X5X 2000 1 5 13\n"},
        {"   ", 0,
         "  Problem with case construct      2000 1 5 13\n"
         "  Problem with case construct      2000 1 5 13\n"
         "  Problem with case construct      2000 1 5 13\n"},
        // A variable wind in lower case is not one: three letters, three lines.
        {"vrb", 0,
         "  Problem with case construct vrbv 2000 1 5 13\n"
         "  Problem with case construct vrbr 2000 1 5 13\n"
         "  Problem with case construct vrbb 2000 1 5 13\n"},
        {"-5+", 50,
         "  Problem with case construct -5+- 2000 1 5 13\n"
         "  Problem with case construct -5++ 2000 1 5 13\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream console;
        EXPECT_EQ(chartonum(c.field, 2000, 1, 5, 13, console), c.expected) << c.field;
        EXPECT_EQ(console.str(), c.console) << c.field;
    }
}

TEST(Chartonum, KeepsNoDigitFromAnEarlierField) {
    std::ostringstream console;
    EXPECT_EQ(chartonum("987", 1999, 7, 4, 14, console), 987);
    EXPECT_EQ(chartonum("x4y", 1999, 7, 4, 14, console), 40);  // not 947
    EXPECT_EQ(console.str(),
              "  Problem with case construct x4yx 1999 7 4 14\n"
              "  Problem with case construct x4yy 1999 7 4 14\n");
}

}  // namespace
}  // namespace obs2met
