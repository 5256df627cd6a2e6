// Sky condition decoding: cover and height stored in the grid, and the console lines for
// unknown layer types, a zero first-layer height and damaged height digits.
#include "input/sky.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "grid/grid.hpp"

namespace obs2met {
namespace {

// The record of 13:00 on 5 January 2000 with the given sky field (padded to 20).
Observation record_with_sky(std::string_view sky, int ihr = 13) {
    Observation record;
    record.iyr = 2000;
    record.imon = 1;
    record.iday = 5;
    record.ihr = ihr;
    record.sky.fill(' ');
    sky.copy(record.sky.data(), std::min(sky.size(), record.sky.size()));
    return record;
}

struct Decoded {
    float cover;
    int height;
    std::string console;
};

Decoded decode(Grid& grid, const Observation& record) {
    std::ostringstream console;
    decode_sky(grid, record, console);
    return {grid.cover(record.imon, record.iday, record.ihr),
            grid.height(record.imon, record.iday, record.ihr), console.str()};
}

std::unique_ptr<Grid> fresh_grid() {
    auto grid = std::make_unique<Grid>();
    reset(*grid);
    return grid;
}

TEST(Sky, CoverHeightAndMessages) {
    struct Case {
        std::string_view sky;
        float cover;
        int height;
        std::string_view console;
    };
    // Layer message: a blank, the 29-character text, one blank, "2000 1 5 13", one blank,
    // then the six columns of the layer as they stand.
    const Case cases[] = {
        {"-", 999.0f, 999, ""},
        {"-FEW040", 999.0f, 999, ""},
        {"CLR", 0.0f, 0, ""},
        {"VV005", 0.1f, 5, ""},
        {"VV", 0.1f, 0, ""},
        {"OVC010", 1.0f, 10, ""},
        {"FEW040 SCT100 BKN250", 0.7f, 40, ""},
        {"FEW040 FEW080", 0.2f, 40, ""},         // layer-2 FEW counts 0.0
        {"SCT040 CLR100 FEW020", 0.3f, 20, ""},  // layer-3 FEW counts 0.2, lower than 0.3
        {"CLR010 FEW050", 0.0f, 10, ""},
        {"CLR010 CLR020 FEW030", 0.2f, 10, ""},
        {"FEW040 CLR100 FEW020", 0.2f, 20, ""},
        {"BKN030 OVC008", 1.0f, 8, ""},  // the smaller height wins, whatever the order
        {"OVC010 BKN005 SCT002", 1.0f, 2, ""},
        {"FEW000 SCT050", 0.3f, 0, "  Zero height\n"},
        {"", 999.0f, 0, " Unknown cloud type - layer 1  2000 1 5 13       \n"},
        {"SKC", 999.0f, 0, " Unknown cloud type - layer 1  2000 1 5 13 SKC   \n"},
        {"clr050", 999.0f, 50, " Unknown cloud type - layer 1  2000 1 5 13 clr050\n"},
        // A first layer without height (0) keeps the height at 0 whatever comes after.
        {"SKC    FEW010", 999.0f, 0,
         " Unknown cloud type - layer 1  2000 1 5 13 SKC   \n"
         "  Zero height\n"},
        // A second layer shifted one column right (column 8 blank) is not looked at.
        {"FEW040  SCT100", 0.2f, 40, ""},
        // A third layer starting in column 16 is present; its type " BK" is unknown and
        // adds no cover, and its height "N25" reads as 25 (the N counting 0).
        {"FEW040 SCT100  BKN250", 0.3f, 25,
         " Unknown cloud type - layer 3  2000 1 5 13  BKN25\n"
         "  Problem with case construct N25N 2000 1 5 13\n"},
        // An unknown second layer adds no cover; its height still counts.
        {"FEW040 XYZ020", 0.2f, 20, " Unknown cloud type - layer 2  2000 1 5 13 XYZ020\n"},
        {"BKN1X5", 0.7f, 105, "  Problem with case construct 1X5X 2000 1 5 13\n"},
        // Vertical visibility takes its height from columns 3-5.
        {"VV05", 0.1f, 50, "  Problem with case construct 05   2000 1 5 13\n"},
        // Only the space character is blank: a tab in column 4 is a damaged height. The
        // echoed texts show it, as every byte outside printable ASCII, as '?'.
        {"CLR\t", 0.0f, 0,
         "  Problem with case construct ?  ? 2000 1 5 13\n"
         "  Problem with case construct ?    2000 1 5 13\n"
         "  Problem with case construct ?    2000 1 5 13\n"},
        // An escape sequence or a byte above 0x7E in the sky text never reaches the
        // terminal as it stands.
        {"\x1b[2J\xff", 999.0f, 0,
         " Unknown cloud type - layer 1  2000 1 5 13 ?[2J? \n"
         "  Problem with case construct J? J 2000 1 5 13\n"
         "  Problem with case construct J? ? 2000 1 5 13\n"
         "  Problem with case construct J?   2000 1 5 13\n"},
        // Layer-2 and layer-3 messages in order, with their height problems.
        {"OVC001 ovc002 sct003", 1.0f, 1,
         " Unknown cloud type - layer 2  2000 1 5 13 ovc002\n"
         " Unknown cloud type - layer 3  2000 1 5 13 sct003\n"},
        {"VV     X    Y      Z", 0.1f, 0,
         "  Zero height\n"
         " Unknown cloud type - layer 2  2000 1 5 13 X    Y\n"
         "  Problem with case construct   Y  2000 1 5 13\n"
         "  Problem with case construct   Y  2000 1 5 13\n"
         "  Problem with case construct   YY 2000 1 5 13\n"},
    };
    for (const Case& c : cases) {
        auto grid = fresh_grid();
        const Decoded got = decode(*grid, record_with_sky(c.sky));
        SCOPED_TRACE("sky '" + std::string(c.sky) + "'");
        EXPECT_EQ(got.cover, c.cover);
        EXPECT_EQ(got.height, c.height);
        EXPECT_EQ(got.console, c.console);
    }
}

TEST(Sky, UnknownFirstLayerKeepsTheCoverOfTheCell) {
    auto grid = fresh_grid();
    decode(*grid, record_with_sky("OVC010"));
    const Decoded got = decode(*grid, record_with_sky("SKC"));  // same hour again
    EXPECT_EQ(got.cover, 1.0f);
    EXPECT_EQ(got.height, 0);
    EXPECT_EQ(got.console, " Unknown cloud type - layer 1  2000 1 5 13 SKC   \n");
}

TEST(Sky, ASecondRecordOfTheHourWithAMissingSkyLeavesNothingOfTheFirst) {
    // The later record of an hour wins: a missing sky makes both cover and ceiling missing,
    // whatever the first record gave.
    struct Case {
        std::string_view first, second;
        float cover;
        int height;
    };
    const Case cases[] = {
        {"OVC010", "-", 999.0f, 999},
        {"BKN020 OVC030", "-FEW040", 999.0f, 999},
        {"OVC010", "CLR", 0.0f, 0},
    };
    for (const Case& c : cases) {
        auto grid = fresh_grid();
        decode(*grid, record_with_sky(c.first));
        const Decoded got = decode(*grid, record_with_sky(c.second));
        EXPECT_EQ(got.cover, c.cover) << c.first << " then " << c.second;
        EXPECT_EQ(got.height, c.height) << c.first << " then " << c.second;
    }
}

TEST(Sky, UnknownUpperLayerTakesNoCoverFromAnEarlierRecord) {
    auto grid = fresh_grid();
    decode(*grid, record_with_sky("FEW040 BKN020 OVC030", 13));
    decode(*grid, record_with_sky("FEW040 XYZ030 ABC050", 14));
    EXPECT_EQ(grid->cover(1, 5, 14), 0.2f);
    EXPECT_EQ(grid->height(1, 5, 14), 30);
    EXPECT_EQ(grid->cover(1, 5, 13), 1.0f);  // the earlier hour is left alone
    EXPECT_EQ(grid->height(1, 5, 13), 20);
}

}  // namespace
}  // namespace obs2met
