// The profile of a sounding and the mixing height a surface temperature gives on it. The
// expected heights were worked by hand from the hypsometric equation and the dry adiabat
// (Rd 287.05, g0 9.80665, kappa 2/7), independently of the code.
#include "soundings/profile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace obs2met {
namespace {

using Levels = std::vector<SoundingLevel>;

bool same(const Levels& a, const Levels& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].pressure != b[i].pressure || a[i].temperature != b[i].temperature) return false;
    }
    return true;
}

TEST(ProfileLevels, SurfaceThenTheLevelsAboveInOrderOfPressure) {
    // A high station: IGRA keeps the 1000 hPa standard level below its surface; a level
    // without pressure, a removed temperature, one out of order, two at one pressure and one
    // at the surface's pressure.
    const std::vector<SoundingRecord> records{
        {1, 0, 100000, 200},  // below the surface: left out
        {2, 1, 85000, 100},   // the surface
        {2, 0, 80000, 60},
        {3, 0, kSoundingMissing, 50},  // winds by height: left out
        {2, 0, 75000, kSoundingRemoved},
        {1, 0, 70000, -20},
        {2, 0, 77000, 30},
        {2, 0, 77000, 99},  // the second of one pressure: left out
        {2, 0, 85000, 90},  // at the surface's pressure: left out
        {2, 0, 72000, kSoundingMissing},
    };
    Levels levels;
    std::string reason;
    ASSERT_TRUE(profile_levels(records, levels, reason)) << reason;
    EXPECT_TRUE(same(levels, Levels{{85000, 100}, {80000, 60}, {77000, 30}, {70000, -20}}));
}

TEST(ProfileLevels, UnusableSoundings) {
    struct Case {
        const char* what;
        std::vector<SoundingRecord> records;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"no surface record", {{1, 0, 100000, 100}, {1, 0, 90000, 50}}, "no surface level"},
        {"surface without temperature",
         {{2, 1, 100000, kSoundingMissing}, {1, 0, 90000, 50}},
         "no surface level"},
        {"surface removed by the checks",
         {{2, 1, 100000, kSoundingRemoved}, {1, 0, 90000, 50}},
         "no surface level"},
        {"surface without pressure",
         {{2, 1, kSoundingMissing, 100}, {1, 0, 90000, 50}},
         "no surface level"},
        {"surface by height only", {{3, 1, 100000, 100}, {1, 0, 90000, 50}}, "no surface level"},
        // The first surface record counts, even when a later one would do.
        {"first surface unusable",
         {{2, 1, 100000, kSoundingMissing}, {2, 1, 99000, 100}, {1, 0, 90000, 50}},
         "no surface level"},
        {"nothing above",
         {{2, 1, 100000, 100}, {1, 0, 90000, kSoundingMissing}},
         "no level above the surface"},
        {"only levels below",
         {{1, 0, 100000, 100}, {2, 1, 95000, 100}},
         "no level above the surface"},
    };
    for (const Case& c : cases) {
        Levels levels;
        std::string reason;
        EXPECT_FALSE(profile_levels(c.records, levels, reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

TEST(MixingHeight, HandWorkedCases) {
    // Isothermal at 10.0 C: 1000 to 900 hPa is 873.24 m thick and potential temperature
    // rises by 8.762 K across it (283.15 K times 0.9^-2/7 - 1), so each tenth of a degree
    // of surface warming lifts the intersection by 10.09 m.
    const Levels isothermal{{100000, 100}, {90000, 100}, {80000, 100}};
    // 6.0 C cooler every 100 hPa from 15.0 C at 1000 hPa: levels at 879.4, 1841.8, 2909.4
    // and 4114.9 m.
    const Levels deep{{100000, 150}, {90000, 90}, {80000, 30}, {70000, -30}, {60000, -90}};
    const Levels shallow{{100000, 150}, {90000, 90}, {80000, 30}, {70000, -30}};
    const Levels high_station{{85000, 100}, {80000, 60}, {77000, 30}, {70000, -20}};
    struct Case {
        const char* what;
        const Levels* levels;
        int surface_tenths;
        std::optional<int> height;
    };
    const std::vector<Case> cases{
        {"isothermal, 1.0 C warmer", &isothermal, 110, 101},
        {"isothermal, 2.0 C warmer", &isothermal, 120, 202},
        {"isothermal, 5.0 C warmer", &isothermal, 150, 505},
        {"isothermal, 0.1 C warmer: 10 m, the floor", &isothermal, 101, 50},
        {"parcel as warm as the surface air: the floor", &isothermal, 100, 50},
        {"parcel colder than the surface air: the floor", &isothermal, 20, 50},
        {"parcel below freezing, surface above", &deep, -57, 50},
        {"deep layer, 16.0 C", &deep, 160, 335},
        {"deep layer, 20.0 C", &deep, 200, 1523},
        {"deep layer, 30.0 C", &deep, 300, 3652},
        {"warmer than every level of one above 4,000 m: the ceiling", &deep, 350, 4000},
        {"stops at 2,909 m below the intersection: missing", &shallow, 300, std::nullopt},
        {"stops at 2,909 m, met below it", &shallow, 200, 1523},
        {"high station, 10.1 C", &high_station, 101, 57},
        {"high station, 12.0 C", &high_station, 120, 1135},
        {"high station, 15.0 C: stops too low", &high_station, 150, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mixing_height(*c.levels, c.surface_tenths), c.height) << c.what;
    }
}

TEST(MixingHeight, AnInterpolatedHeightAboveTheCeilingIsTheCeiling) {
    // The parcel meets the layer between 4,115 and 5,400 m.
    const Levels levels{{100000, 150}, {90000, 90},  {80000, 30},
                        {70000, -30},  {60000, -90}, {50000, 0}};
    EXPECT_EQ(mixing_height(levels, 360), 4000);
}

TEST(LevelsToTop, KeepsTheFirstLevelAbove5000Metres) {
    // Levels at 879, 1842, 2909, 4115 and 5506 m, then one more above.
    const Levels levels{{100000, 150}, {90000, 90},   {80000, 30},  {70000, -30},
                        {60000, -90},  {50000, -160}, {40000, -250}};
    EXPECT_EQ(levels_to_top(levels), 6u);
    const Levels low{{100000, 150}, {90000, 90}};
    EXPECT_EQ(levels_to_top(low), 2u);
}

}  // namespace
}  // namespace obs2met
