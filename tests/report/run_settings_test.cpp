// The settings in effect for the report: given, else the log's line, else obs2met's
// defaults when the log records none; the option texts read as obs2met reads them.
#include "report/run_settings.hpp"

#include <gtest/gtest.h>

namespace obs2met::report {
namespace {

TEST(Settings, ReadAsTheOptionsOfObs2met) {
    RecordedSettings s;
    std::string reason;
    EXPECT_TRUE(set_setting(s, "latitude", "51.48N", false, reason)) << reason;
    EXPECT_TRUE(set_setting(s, "longitude", "0.45E", false, reason)) << reason;
    EXPECT_TRUE(set_setting(s, "utc-offset", "+5:30", false, reason)) << reason;
    EXPECT_TRUE(set_setting(s, "mixing-heights", "400,800.5", false, reason)) << reason;
    EXPECT_TRUE(set_setting(s, "check-year", "2001", false, reason)) << reason;
    EXPECT_TRUE(set_setting(s, "yearly-names", "REZ%y.dat", false, reason)) << reason;
    EXPECT_EQ(s.xlat, 51.48f);
    EXPECT_EQ(s.xlon, -0.45f);  // degrees west: east is negative
    EXPECT_EQ(s.utc_offset_minutes, 330);
    EXPECT_EQ(s.mixing_heights, (MixingHeights{400.0f, 800.5f}));
    EXPECT_EQ(s.check_year, 2001);
    EXPECT_EQ(s.yearly_names->pattern(), "REZ%y.dat");
    // The station and the observation file come from a log only.
    for (const char* key : {"sensor", "input", "station"}) {
        EXPECT_FALSE(set_setting(s, key, "x", false, reason)) << key;
        EXPECT_EQ(reason, "is not a setting");
    }
    EXPECT_TRUE(set_setting(s, "sensor", "x", true, reason)) << reason;
    EXPECT_EQ(s.unknown.size(), 1u);
    EXPECT_TRUE(set_setting(s, "input", "x", true, reason)) << reason;
    EXPECT_EQ(s.input, "x");
    EXPECT_EQ(s.unknown.size(), 1u);
}

TEST(Settings, EachFromWhereItIsKnown) {
    RecordedSettings given;
    given.xlat = -33.9f;
    given.check_year = 2002;
    RecordedSettings line;  // the log's settings line
    line.xlat = 51.48f;
    line.xlon = 0.45f;
    line.utc_offset_minutes = 0;
    line.mixing_heights = MixingHeights{500.0f, 250.0f};
    line.check_year = 2002;
    line.unknown = {{"sensor", "cup"}};
    struct Case {
        std::string name;
        RecordedSettings given;
        std::optional<RecordedSettings> log;
        bool log_read;
        // value and source of latitude, longitude, utc-offset, mixing-heights,
        // check-year, yearly-names
        std::vector<std::pair<std::string, SettingSource>> want;
        std::optional<MixingHeights> heights;
    };
    using S = SettingSource;
    const Case cases[] = {
        {"a log without a settings line",
         {},
         std::nullopt,
         true,
         {{"35.43N", S::defaults},
          {"119.05W", S::defaults},
          {"UTC-8", S::defaults},
          {"300,300 m", S::defaults},
          {"2000", S::defaults},
          {"REZ99.dat .. REZ03.dat by position", S::defaults}},
         MixingHeights{300.0f, 300.0f}},
        {"the log's line, some given",
         given,
         line,
         true,
         {{"33.9S", S::given},
          {"0.45W", S::log},
          {"UTC+0", S::log},
          {"500,250 m", S::log},
          {"2002", S::given},
          {"REZ99.dat .. REZ03.dat by position", S::log}},
         MixingHeights{500.0f, 250.0f}},
        {"no log",
         given,
         std::nullopt,
         false,
         {{"33.9S", S::given},
          {"", S::unknown},
          {"", S::unknown},
          {"", S::unknown},
          {"2002", S::given},
          {"REZ99.dat .. REZ03.dat by position", S::assumed}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const SettingsInEffect effect = settings_in_effect(c.given, c.log, c.log_read);
        ASSERT_GE(effect.shown.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(effect.shown[i].value, c.want[i].first) << c.name << " " << i;
            EXPECT_EQ(effect.shown[i].source, c.want[i].second) << c.name << " " << i;
        }
        EXPECT_EQ(effect.mixing_heights, c.heights) << c.name;
        EXPECT_TRUE(effect.yearly_names.by_position()) << c.name;
    }
    // Given mixing heights are the ones the records must carry, whatever the log says.
    RecordedSettings heights;
    heights.mixing_heights = MixingHeights{120.0f, 80.0f};
    EXPECT_EQ(settings_in_effect(heights, line, true).mixing_heights,
              (MixingHeights{120.0f, 80.0f}));

    // A given value that the log records otherwise says so; unknown keys follow.
    const SettingsInEffect effect = settings_in_effect(given, line, true);
    EXPECT_EQ(effect.shown[0].recorded, "51.48N");
    EXPECT_EQ(effect.shown[4].recorded, "");  // the same check year
    ASSERT_EQ(effect.shown.size(), 7u);
    EXPECT_EQ(effect.shown[6].name, "sensor");
    EXPECT_EQ(effect.shown[6].value, "cup");

    // The pattern: given, else the log's.
    std::string unused;
    line.yearly_names = YearlyNames::from_pattern("met%Y.dat", unused);
    EXPECT_EQ(settings_in_effect({}, line, true).yearly_names.pattern(), "met%Y.dat");
    RecordedSettings pattern;
    std::string reason;
    pattern.yearly_names = YearlyNames::from_pattern("REZ%y.dat", reason);
    EXPECT_EQ(settings_in_effect(pattern, line, true).yearly_names.pattern(), "REZ%y.dat");
}

}  // namespace
}  // namespace obs2met::report
