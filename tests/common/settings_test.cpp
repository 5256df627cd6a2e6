// The settings' option texts and the log's settings line.
#include "common/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/utc_offset.hpp"

namespace obs2met {
namespace {

// Each text is read by the parser its case names. A direction is given by a sign or by a letter,
// not by both, and exponents, nan and the empty text are refused.
TEST(SettingsTexts, LatitudeAndLongitude) {
    std::string reason;
    struct Case {
        const char* text;
        bool latitude;  // else longitude
        bool reads;
        float value;  // latitude north, longitude WEST
    };
    // A longitude without a letter counts east as positive, while the value is kept west positive:
    // "0.45" and "0.45E" both give -0.45, and "-119.05" gives 119.05. The limits themselves, 90
    // and 180, are still read.
    const Case cases[] = {
        {"35.43N", true, true, 35.43f},    {"35.43", true, true, 35.43f},
        {"12.5S", true, true, -12.5f},     {"-12.5", true, true, -12.5f},
        {"+12.5", true, true, 12.5f},      {"90n", true, true, 90.0f},
        {"90.01", true, false, 0.0f},      {"-5S", true, false, 0.0f},
        {"12.5E", true, false, 0.0f},      {"1e1", true, false, 0.0f},
        {"nan", true, false, 0.0f},        {"", true, false, 0.0f},
        {"119.05W", false, true, 119.05f}, {"-119.05", false, true, 119.05f},
        {"0.45E", false, true, -0.45f},    {"0.45", false, true, -0.45f},
        {"180W", false, true, 180.0f},     {"180.5E", false, false, 0.0f},
        {"0", false, true, 0.0f},          {"12.5N", false, false, 0.0f},
    };
    for (const Case& c : cases) {
        const auto value =
            c.latitude ? parse_latitude(c.text, reason) : parse_longitude(c.text, reason);
        EXPECT_EQ(value.has_value(), c.reads) << c.text;
        // The value is compared when the text was read and was meant to be; a mismatch between the
        // two has been reported by the line above.
        if (value && c.reads) {
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }
    // The default site reads back to the very same floats.
    EXPECT_EQ(*parse_latitude(latitude_text(35.43f), reason), 35.43f);
    EXPECT_EQ(latitude_text(35.43f), "35.43N");
    EXPECT_EQ(longitude_text(119.05f), "119.05W");
    EXPECT_EQ(longitude_text(-0.45f), "0.45E");
    // East values change sign on the way in, which would turn 0E into -0.0. That compares equal to
    // 0, so the sign bit has to be looked at.
    EXPECT_FALSE(std::signbit(*parse_longitude("0E", reason)));
}

TEST(SettingsTexts, UtcOffsets) {
    std::string reason;
    struct Case {
        const char* text;
        std::optional<int> minutes;
    };
    // The sign covers the minutes too: "-3:30" is -(3 * 60 + 30) = -210. 14:00 is the last offset
    // read in either direction, minutes need two digits and must be a multiple of 15.
    const Case cases[] = {
        {"-8", -480},  {"0", 0},         {"+5:30", 330}, {"-3:30", -210}, {"+9", 540},
        {"14", 840},   {"-14:00", -840}, {"+5:45", 345}, {"14:15", {}},   {"15", {}},
        {"+5:20", {}}, {"5:60", {}},     {"5:3", {}},    {"", {}},        {"+", {}},
        {"8h", {}},    {"--8", {}},      {"123", {}},
    };
    // Comparing optionals checks refusal and value at once: an empty one in the table equals
    // nothing but a refused text.
    for (const Case& c : cases) EXPECT_EQ(parse_utc_offset(c.text, reason), c.minutes) << c.text;
    EXPECT_EQ(utc_offset_text(-480), "UTC-8");
    EXPECT_EQ(utc_offset_text(330), "UTC+5:30");
    // Minutes as two digits, both of them: the tens and the units.
    EXPECT_EQ(utc_offset_text(345), "UTC+5:45");
    EXPECT_EQ(utc_offset_text(-195), "UTC-3:15");
    EXPECT_EQ(utc_offset_text(0), "UTC+0");
    // zone_hours counts hours west of UTC, the opposite sign of the offset: -480 / 60 turned round
    // is 8, and 330 gives -5.5.
    EXPECT_EQ(zone_hours({.utc_offset_minutes = -480}), 8.0f);
    EXPECT_EQ(zone_hours({.utc_offset_minutes = 330}), -5.5f);
}

TEST(SettingsTexts, MixingHeightsAndYears) {
    std::string reason;
    const auto heights = parse_mixing_heights("450.5,1200", reason);
    ASSERT_TRUE(heights);
    EXPECT_EQ(heights->rural, 450.5f);
    EXPECT_EQ(heights->urban, 1200.0f);
    EXPECT_EQ(mixing_heights_text(*heights), "450.5,1200");
    // Refused are a missing height on either side of the comma, a sign, an exponent, letters, and
    // a height just above the 99999.9 that the next check accepts.
    for (const char* bad : {"300", "300,", ",300", "-1,300", "300,99999.95", "a,b", "1e3,1"})
        EXPECT_FALSE(parse_mixing_heights(bad, reason)) << bad;
    EXPECT_TRUE(parse_mixing_heights("0,99999.9", reason));
    EXPECT_EQ(parse_year("2000", reason), 2000);
    EXPECT_FALSE(parse_year("2100", reason));
    EXPECT_FALSE(parse_year("20x0", reason));
}

TEST(SettingsTexts, TheLogLineOnlyWhenASettingDiffers) {
    Settings settings;
    EXPECT_FALSE(settings_line(settings).has_value());
    settings.directory = "/somewhere";  // where the run works is no setting of the log
    EXPECT_FALSE(settings_line(settings).has_value());
    settings.site.xlat = 51.48f;
    // A positive value is west, so the line below says 0.45W.
    settings.site.xlon = 0.45f;
    settings.site.utc_offset_minutes = 0;
    std::string reason;
    settings.yearly_names = *YearlyNames::from_pattern("met%Y.dat", reason);
    // Once one setting differs, the line gives them all: mixing-heights and check-year appear with
    // their defaults. The pattern for the yearly names joins them because it was set.
    const auto line = settings_line(settings);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line,
              " Settings: latitude=51.48N longitude=0.45W utc-offset=+0 mixing-heights=300,300 "
              "check-year=2000 yearly-names=met%Y.dat");
    const auto items = read_settings_line(*line);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 6u);
    EXPECT_EQ((*items)[0], (std::pair<std::string, std::string>{"latitude", "51.48N"}));
    EXPECT_EQ((*items)[5], (std::pair<std::string, std::string>{"yearly-names", "met%Y.dat"}));
    // Each value reads back as its option.
    EXPECT_EQ(*parse_latitude((*items)[0].second, reason), 51.48f);
    EXPECT_EQ(*parse_longitude((*items)[1].second, reason), 0.45f);
    EXPECT_EQ(*parse_utc_offset((*items)[2].second, reason), 0);
    // No line is read from an empty text, from the heading word without items, or from an item
    // without '='.
    EXPECT_FALSE(read_settings_line("").has_value());
    EXPECT_FALSE(read_settings_line(" Settings:").has_value());
    EXPECT_FALSE(read_settings_line(" Settings: latitude").has_value());
    // Back to the defaults, so that the offset is the one difference that brings the line out.
    settings = Settings{};
    settings.site.utc_offset_minutes = 330;
    // The blanks on both sides of the search text show that the offset stands as a whole item
    // between others.
    EXPECT_NE(settings_line(settings)->find(" utc-offset=+5:30 "), std::string::npos);
}

TEST(SettingsTexts, TheLogRecordsTheInputNameGivenAsItsLastItem) {
    struct Case {
        const char* name;  // given to --input; null: not given
        const char* line;  // the settings line; null: none
    };
    // Blanks separate the items of the line, so a name with a blank could not be read back and is
    // not recorded; tab, newline and the delete character 0x7F are treated likewise. A '=' does no
    // harm, as the key ends at the first one: "input=/data/a=b/kord.obs" keeps its full path.
    const Case cases[] = {
        {nullptr, nullptr},
        {"Dovudivadav_QUIL_9903.out", nullptr},  // the default name: nothing to record
        {"kord.obs",
         " Settings: latitude=35.43N longitude=119.05W utc-offset=-8 "
         "mixing-heights=300,300 check-year=2000 input=kord.obs"},
        {"/data/a=b/kord.obs",
         " Settings: latitude=35.43N longitude=119.05W utc-offset=-8 "
         "mixing-heights=300,300 check-year=2000 input=/data/a=b/kord.obs"},
        {"../Dovudivadav_QUIL_9903.out",
         " Settings: latitude=35.43N longitude=119.05W utc-offset=-8 mixing-heights=300,300 "
         "check-year=2000 input=../Dovudivadav_QUIL_9903.out"},
        {"my obs.txt", nullptr},
        {"tab\tobs.txt", nullptr},
        {"line\nobs.txt", nullptr},
        {"del\x7Fobs.txt", nullptr},
    };
    for (const Case& c : cases) {
        Settings settings;
        if (c.name != nullptr) {
            std::string reason;
            // The name goes in through the setting's own reader, found by its key. The mark that
            // it was given is set by the test on the next line.
            ASSERT_TRUE(find_setting(kInputKey)->read(c.name, settings, reason)) << reason;
            settings.given.input = true;
        }
        const auto line = settings_line(settings);
        // A null name is replaced for the message, since streaming a null char pointer is
        // undefined.
        EXPECT_EQ(line.has_value(), c.line != nullptr) << (c.name ? c.name : "(none)");
        if (line && c.line) {
            EXPECT_EQ(*line, c.line);
            const auto items = read_settings_line(*line);
            ASSERT_TRUE(items);
            // The input name must be the last item and must read back unchanged.
            EXPECT_EQ(items->back(), (std::pair<std::string, std::string>{"input", c.name}));
        }
    }
    // Beside other settings the name is recorded after them all, and not without them.
    Settings settings;
    settings.site.utc_offset_minutes = 0;
    settings.input = "my obs.txt";
    settings.given.input = true;
    // " check-year=2000" has 16 characters. Ending on them shows that the name with a blank was
    // dropped while the rest of the line, due because of the offset, was still written.
    EXPECT_EQ(settings_line(settings)->substr(settings_line(settings)->size() - 16),
              " check-year=2000");
    std::string reason;
    EXPECT_FALSE(find_setting(kInputKey)->read("", settings, reason));
}

}  // namespace
}  // namespace obs2met
