// Free-format console lines: the layout examples of the console conventions, and the real
// values at the edges of the fixed and exponent forms.
#include "lines/console.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace obs2met {
namespace {

std::string line(std::initializer_list<ConsoleItem> items) {
    std::ostringstream out;
    write_console_line(out, items);
    return out.str();
}

std::string real(float x) {
    char buffer[kMaxNumberChars];
    return {buffer, format_console_real(x, buffer)};
}

TEST(ConsoleReal, NineSignificantDigitsOfTheStoredValue) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        // Worked examples of the console layout.
        {3.6f, "3.59999990"},
        {998.0f, "998.000000"},
        {25.0f, "25.0000000"},
        {0.5f, "0.500000000"},
        {100000000.0f, "100000000."},
        {0.0f, "0.00000000E+00"},
        {0.05f, "5.00000007E-02"},
        {1e9f, "1.00000000E+09"},
        {0.1f, "0.100000001"},
        // The largest floats below 0.1, 1, 10 and 1e9: nine digits never reach the next
        // power of ten, so each keeps the form of its own magnitude.
        {std::nextafter(0.1f, 0.0f), "9.99999940E-02"},
        {std::nextafter(1.0f, 0.0f), "0.999999940"},
        {std::nextafter(10.0f, 0.0f), "9.99999905"},
        {std::nextafter(1e9f, 0.0f), "999999936."},
        {1.0f, "1.00000000"},
        {10.0f, "10.0000000"},
        {123456792.0f, "123456792."},
        // 2^-13 = 1.220703125e-4 exactly: a tie at the ninth digit goes to even.
        {0.0001220703125f, "1.22070312E-04"},
        {-3.6f, "-3.59999990"},
        {-0.05f, "-5.00000007E-02"},
        {1.5e-40f, "1.50000593E-40"},  // subnormal: exponent still takes two digits
        {3.4028235e38f, "3.40282347E+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(real(c.value), c.expected) << "value " << c.value;
    }
}

TEST(ConsoleLine, SeparationRules) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {line({"Finished with ", 1999}), " Finished with  1999\n"},
        {line({"icalm = ", 0}), " icalm =  0\n"},
        {line({0.0f}), " 0.00000000E+00\n"},
        {line({3.6f}), " 3.59999990\n"},
        {line({"Missing data for :", 2001, 3, 3}), " Missing data for : 2001 3 3\n"},
        {line({0}), " 0\n"},
        {line({-9}), " -9\n"},
        {line({"ab", "cd"}), " abcd\n"},
        {line({1, "x"}), " 1 x\n"},
        {line({" Zero height"}), "  Zero height\n"},
        {line({"text   "}), " text   \n"},
        // A 29-character text, four integers, then a 6-character sky slice.
        {line({"Unknown cloud type - layer 1 ", 2000, 1, 5, 13, "XYZ040"}),
         " Unknown cloud type - layer 1  2000 1 5 13 XYZ040\n"},
        // A 29-character text, a 3-character and a 1-character text, four integers.
        {line({" Problem with case construct ", "9 0", " ", 1999, 7, 4, 14}),
         "  Problem with case construct 9 0  1999 7 4 14\n"},
        {line({"Missing stability:", 2000, 1, 1, 1}), " Missing stability: 2000 1 1 1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(ConsoleLine, OneTextIsOneCharacterLongerThanTheText) {
    EXPECT_EQ(line({"ArcTanVeVn = 0"}).size(), std::string("ArcTanVeVn = 0").size() + 2);
}

}  // namespace
}  // namespace obs2met
