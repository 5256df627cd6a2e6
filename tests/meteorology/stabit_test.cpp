// Stability classification: speed class, net radiation column, class table and the
// change limit with its memory of the previous class.
#include "meteorology/stabit.hpp"

#include <gtest/gtest.h>

namespace obs2met {
namespace {

// Day 1 at the site: sunrise 7.17, sunset 16.82.
constexpr float kSunris = 7.17f;
constexpr float kSunset = 16.82f;

TEST(Stabit, SpeedClass) {
    struct Case {
        float knots;
        int expected;
    };
    const Case cases[] = {
        {2.49f, 2},  {2.5f, 3},    {0.3f, 1},   {0.0f, 1},   {0.5f, 1},    {1.94f, 2}, {5.82f, 6},
        {12.5f, 12}, {12.49f, 12}, {11.5f, 12}, {40.0f, 12}, {89.99f, 12}, {-0.5f, 1}, {1e30f, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(speed_class(c.knots), c.expected) << c.knots;
}

TEST(Stabit, InsolationClass) {
    struct Case {
        float elevation;
        int expected;
    };
    const Case cases[] = {
        {78.0f, 4}, {60.01f, 4}, {60.0f, 3}, {40.0f, 3}, {35.0f, 2},
        {20.0f, 2}, {15.01f, 2}, {15.0f, 1}, {8.55f, 1}, {0.0f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(insolation_class(c.elevation), c.expected) << c.elevation;
}

TEST(Stabit, RadiationColumn) {
    struct Case {
        int hour, ceiling, cover;
        float elevation;
        int expected;
    };
    const Case cases[] = {
        // Overcast and low: index 0 by day and by night.
        {12, 69, 10, 78.0f, 3},
        {2, 69, 10, 0.0f, 3},
        // Overcast at 70 by day: the daytime rules, ICN 4 - 2.
        {12, 70, 10, 78.0f, 5},
        // Clear day: the insolation class itself.
        {12, 0, 0, 78.0f, 7},
        {12, 0, 5, 40.0f, 6},
        // Cloudy day: low, middle and high ceilings.
        {12, 50, 7, 40.0f, 4},    // ICN 3 - 2 = 1
        {12, 69, 6, 40.0f, 4},    // ICN 3 - 2
        {12, 70, 6, 40.0f, 5},    // ICN 3 - 1
        {12, 159, 9, 40.0f, 5},   // ICN 3 - 1
        {12, 159, 10, 40.0f, 4},  // ICN 3 - 2 for overcast
        {12, 160, 9, 40.0f, 6},   // ICN 3
        {12, 160, 10, 40.0f, 5},  // ICN 3 - 1 for overcast
        {12, 100, 10, 20.0f, 4},  // ICN 2 - 2 = 0 raised to 1
        {8, 50, 8, 8.55f, 4},     // ICN 1 - 2 raised to 1
        // Night: clear to 4 tenths index -2, more cloud -1.
        {2, 0, 4, 0.0f, 1},
        {2, 0, 5, 0.0f, 2},
        {20, 200, 10, 0.0f, 2},
        // Hours exactly at sunrise and sunset are night.
        {7, 0, 0, 30.0f, 1},
        {17, 0, 0, 30.0f, 1},
    };
    for (const Case& c : cases) {
        // Hours 7 and 17 are tested against a day from 7.0 to 17.0 exactly.
        const bool edge = c.hour == 7 || c.hour == 17;
        const float sunris = edge ? 7.0f : kSunris;
        const float sunset = edge ? 17.0f : kSunset;
        EXPECT_EQ(radiation_column(c.hour, c.ceiling, c.cover, c.elevation, sunris, sunset),
                  c.expected)
            << "hour " << c.hour << " ceiling " << c.ceiling << " cover " << c.cover
            << " elevation " << c.elevation;
    }
}

// Table class of one hour, with the change limit taken out: every call starts a pass.
int table_class(float knots, int ceiling, int cover, int hour, float elevation) {
    StabilityMemory memory;
    return stabit(memory, 1, hour, knots, ceiling, cover, elevation, kSunris, kSunset);
}

TEST(Stabit, TableClasses) {
    struct Case {
        float knots;
        int ceiling, cover, hour;
        float elevation;
        int expected;
    };
    const Case cases[] = {
        {3.0f, 0, 0, 12, 78.0f, 1},    // ICN 4, index 4, speed class 3
        {5.0f, 50, 7, 12, 40.0f, 4},   // index 1, column 4
        {2.0f, 0, 4, 2, 0.0f, 7},      // night, clear
        {2.0f, 0, 5, 2, 0.0f, 6},      // night, cloudy
        {5.82f, 0, 0, 12, 31.49f, 3},  // speed class 6, ICN 2
        {5.82f, 0, 0, 2, 0.0f, 6},    {89.99f, 0, 0, 12, 78.0f, 3},  // speed class 12, column 7
        {12.5f, 0, 0, 2, 0.0f, 4},                                   // speed class 12, column 1
        {10.0f, 0, 0, 12, 78.0f, 3},                                 // speed class 10, column 7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table_class(c.knots, c.ceiling, c.cover, c.hour, c.elevation), c.expected)
            << c.knots << " kn, ceiling " << c.ceiling << ", cover " << c.cover << ", hour "
            << c.hour;
    }
    // Overcast and low gives class 4 at every speed, day or night (column 3 is all 4).
    for (float knots = 0.0f; knots < 90.0f; knots += 0.75f) {
        EXPECT_EQ(table_class(knots, 69, 10, 12, 78.0f), 4) << knots;
        EXPECT_EQ(table_class(knots, 69, 10, 2, 0.0f), 4) << knots;
    }
}

// Every cell of the class table once, through stabit itself, against Turner's table as
// published (rows: speed classes 1..12 in knots; columns: net radiation index -2..+4).
TEST(Stabit, EveryCellOfTheClassTable) {
    // clang-format off
    constexpr int kPublished[12][7] = {
        {7, 6, 4, 3, 2, 1, 1},
        {7, 6, 4, 3, 2, 2, 1},
        {7, 6, 4, 3, 2, 2, 1},
        {6, 5, 4, 4, 3, 2, 1},
        {6, 5, 4, 4, 3, 2, 1},
        {6, 5, 4, 4, 3, 2, 2},
        {5, 4, 4, 4, 3, 2, 2},
        {5, 4, 4, 4, 3, 3, 2},
        {5, 4, 4, 4, 3, 3, 2},
        {5, 4, 4, 4, 4, 3, 3},
        {4, 4, 4, 4, 4, 3, 3},
        {4, 4, 4, 4, 4, 4, 3},
    };
    // clang-format on
    // An hour for each column: night with a clear sky (-2) or with cover 5 (-1), overcast
    // under a low ceiling (0), by day with a clear sky at elevations giving the
    // insolation classes 1..4 (+1..+4).
    struct Column {
        int hour, ceiling, cover;
        float elevation;
    };
    const Column columns[7] = {
        {2, 0, 0, 0.0f},   {2, 0, 5, 0.0f},   {12, 50, 10, 30.0f}, {12, 0, 0, 10.0f},
        {12, 0, 0, 20.0f}, {12, 0, 0, 40.0f}, {12, 0, 0, 70.0f},
    };
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 7; ++column) {
            const Column& c = columns[column];
            StabilityMemory memory;
            // The first hour of a pass keeps its table class.
            const int kst = stabit(memory, 1, c.hour, static_cast<float>(row + 1), c.ceiling,
                                   c.cover, c.elevation, kSunris, kSunset);
            EXPECT_EQ(kst, kPublished[row][column])
                << "speed class " << row + 1 << ", index " << column - 2;
        }
    }
}

TEST(Stabit, DeclinedHoursGiveNineAndLeaveTheMemory) {
    StabilityMemory memory{.LST = 5, .seeded = true};
    EXPECT_EQ(stabit(memory, 0, 12, 90.0f, 0, 0, 78.0f, kSunris, kSunset), 9);
    EXPECT_EQ(stabit(memory, 1, 12, 3.0f, 0, 11, 78.0f, kSunris, kSunset), 9);
    EXPECT_EQ(memory.LST, 5);
    EXPECT_TRUE(memory.seeded);

    // Declined hours do not count as the first classified hour of the run either.
    StabilityMemory fresh;
    EXPECT_EQ(stabit(fresh, 1, 12, 95.0f, 0, 0, 78.0f, kSunris, kSunset), 9);
    EXPECT_FALSE(fresh.seeded);
    EXPECT_EQ(stabit(fresh, 0, 2, 5.82f, 0, 0, 0.0f, kSunris, kSunset), 6);
}

TEST(Stabit, ChangeLimit) {
    // Previous class 1, table class 4 (overcast and low): limited to 2.
    StabilityMemory memory{.LST = 1, .seeded = true};
    EXPECT_EQ(stabit(memory, 0, 2, 5.0f, 50, 10, 0.0f, kSunris, kSunset), 2);
    EXPECT_EQ(memory.LST, 2);

    // Previous class 6, table class 2 (clear day, ICN 3, 2 knots): limited to 5.
    memory = {.LST = 6, .seeded = true};
    EXPECT_EQ(stabit(memory, 0, 12, 2.0f, 0, 0, 40.0f, kSunris, kSunset), 5);
    EXPECT_EQ(memory.LST, 5);

    // A step of one is allowed in both directions.
    memory = {.LST = 3, .seeded = true};
    EXPECT_EQ(stabit(memory, 0, 2, 5.0f, 0, 5, 0.0f, kSunris, kSunset), 4);  // table 5
    memory = {.LST = 3, .seeded = true};
    EXPECT_EQ(stabit(memory, 0, 12, 2.0f, 0, 0, 40.0f, kSunris, kSunset), 2);  // table 2

    // The first hour of a pass takes its table class whatever came before.
    memory = {.LST = 1, .seeded = true};
    EXPECT_EQ(stabit(memory, 1, 2, 2.0f, 0, 0, 0.0f, kSunris, kSunset), 7);
    EXPECT_EQ(memory.LST, 7);
}

TEST(Stabit, ClassesThroughAClearDayClimbOneAtATime) {
    // Night 6 after a noon class of 1: 2, 3, 4, 5, 6 hour by hour.
    StabilityMemory memory{.LST = 1, .seeded = true};
    for (int want : {2, 3, 4, 5, 6, 6}) {
        EXPECT_EQ(stabit(memory, 0, 20, 5.82f, 0, 0, 0.0f, kSunris, kSunset), want);
    }
}

TEST(Stabit, FirstClassifiedHourOfTheRunKeepsItsTableClass) {
    // Not the first hour of a pass (INUM 0), nothing classified before: the table class 6
    // stands, where a previous class of 0 would have forced 1.
    StabilityMemory memory;
    EXPECT_EQ(stabit(memory, 0, 2, 5.82f, 0, 0, 0.0f, kSunris, kSunset), 6);
    EXPECT_TRUE(memory.seeded);
    EXPECT_EQ(memory.LST, 6);
    // From then on the limit applies: table class 3 by day gives 5.
    EXPECT_EQ(stabit(memory, 0, 12, 5.82f, 0, 0, 31.49f, kSunris, kSunset), 5);
}

}  // namespace
}  // namespace obs2met
