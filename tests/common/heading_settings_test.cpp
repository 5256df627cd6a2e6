// The settings an observation file's heading carries, as the converter applies them: each
// key, an option that agrees, one that differs, a bad value, an unknown key, a heading of
// free text.
#include "common/heading_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace obs2met {
namespace {

// The "UTC+1" in this prose sets nothing; only items after " Settings:" do. The text must stay
// free of '=', because the free-text test takes that character as the sign that a note is due.
constexpr std::string_view kText =
    "Station EDDF, local standard time UTC+1: year month day hour(1-24) sky temp_C ws_m/s wd";

TEST(HeadingSettings, OptionOverHeadingOverDefault) {
    struct Case {
        std::string what;
        std::string items;  // after " Settings:"
        // Marks the settings that came from options. In the table {true, true, true} stands for
        // latitude, longitude and offset.
        Settings::Given given;
        // the settings given as options, when `given` says so
        float option_xlat = 0.0f;
        float option_xlon = 0.0f;
        int option_offset = 0;
        // expected
        float xlat;
        // Longitude is stored positive to the west, so 8.571E in the heading becomes -8.571.
        float xlon;
        // In minutes east of UTC: +1 gives 60 and -6 gives -360.
        int offset;
        std::string station;
        std::vector<std::string> notes;
    };
    // Values the heading leaves alone are compared with a fresh Settings, so these cases hold
    // whatever the default site is.
    const Settings defaults;
    const Case cases[] = {
        {"every key from the heading",
         " station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1",
         {},
         0.0f,
         0.0f,
         0,
         50.033f,
         -8.571f,
         60,
         "EDDF",
         {}},
        {"only the offset: latitude and longitude keep their defaults",
         " station=725300-94846 utc-offset=-6",
         {},
         0.0f,
         0.0f,
         0,
         defaults.site.xlat,
         defaults.site.xlon,
         -360,
         "725300-94846",
         {}},
        {"options that agree say nothing",
         " station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1",
         {true, true, true},
         50.033f,
         -8.571f,
         60,
         50.033f,
         -8.571f,
         60,
         "EDDF",
         {}},
        {"options that differ win, each with one note naming both values",
         " station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1",
         {true, true, true},
         50.0f,
         -8.5f,
         0,
         50.0f,
         -8.5f,
         0,
         "EDDF",
         {"--latitude 50N differs from the heading's latitude=50.033N; the option is used",
          "--longitude 8.5E differs from the heading's longitude=8.571E; the option is used",
          "--utc-offset +0 differs from the heading's utc-offset=+1; the option is used"}},
        {"an unknown key is one note and ignored",
         " station=EDDF elevation=111 utc-offset=+1",
         {},
         0.0f,
         0.0f,
         0,
         defaults.site.xlat,
         defaults.site.xlon,
         60,
         "EDDF",
         {"unknown heading setting 'elevation=111' is ignored"}},
        {"a setting of the converter that the heading does not set is unknown there",
         " check-year=2001 utc-offset=+1",
         {},
         0.0f,
         0.0f,
         0,
         defaults.site.xlat,
         defaults.site.xlon,
         60,
         "",
         {"unknown heading setting 'check-year=2001' is ignored"}},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.given = c.given;
        // The option values are in place before the heading is applied. The function learns from
        // `given` that it must keep them, since a value alone does not tell whether the user chose
        // it.
        if (c.given.latitude) settings.site.xlat = c.option_xlat;
        if (c.given.longitude) settings.site.xlon = c.option_xlon;
        if (c.given.utc_offset) settings.site.utc_offset_minutes = c.option_offset;
        std::vector<std::string> notes;
        std::string error;
        EXPECT_TRUE(apply_heading_settings(std::string(kText) + " Settings:" + c.items, settings,
                                           notes, error))
            << c.what << ": " << error;
        // True in every case here, even where the options win over all the values, since each
        // heading holds at least one known key.
        EXPECT_TRUE(settings.heading_settings) << c.what;
        // This records that the key stood in the heading, whether or not an option overrode it.
        // The leading blank in the search text makes it match the start of an item.
        EXPECT_EQ(settings.in_heading.latitude, c.items.find(" latitude=") != std::string::npos)
            << c.what;
        EXPECT_EQ(settings.in_heading.longitude, c.items.find(" longitude=") != std::string::npos)
            << c.what;
        // Exact comparison is intended: the text of the heading must give the same float as the
        // literal in the table.
        EXPECT_EQ(settings.site.xlat, c.xlat) << c.what;
        EXPECT_EQ(settings.site.xlon, c.xlon) << c.what;
        EXPECT_EQ(settings.site.utc_offset_minutes, c.offset) << c.what;
        EXPECT_EQ(settings.station, c.station) << c.what;
        // Comparing the whole vector checks the order of the notes as well, and that agreeing
        // options and plain defaults add none.
        EXPECT_EQ(notes, c.notes) << c.what;
    }
}

TEST(HeadingSettings, BadValuesNameTheKey) {
    struct Case {
        std::string items;
        std::string error;
    };
    // Each error begins with the key or quotes the items as they stood. In the station case the
    // escape byte \x1b comes out as '?', so a control character from the file does not reach the
    // message.
    const Case cases[] = {
        {" latitude=95N", "heading setting latitude: '95N' lies beyond 90 degrees"},
        {" longitude=east",
         "heading setting longitude: 'east' is not a number of degrees (for example 12.5E, "
         "12.5W or -12.5)"},
        {" utc-offset=+5:20",
         "heading setting utc-offset: '+5:20' is not a multiple of 15 minutes"},
        {" station=K\x1b[2J",
         "heading setting station: 'K?[2J' is not a station id (letters, digits and '-')"},
        {" station=EDDF latitude",
         "the heading's settings are not key=value items separated by "
         "one blank: station=EDDF latitude"},
        // without a blank after the colon the items are quoted whole
        {"latitude=10N",
         "the heading's settings are not key=value items separated by one blank: latitude=10N"},
        {"latitude=10N  longitude=5E",
         "the heading's settings are not key=value items separated by one blank: "
         "latitude=10N  longitude=5E"},
        // An option given does not excuse a bad value in the file.
        {" utc-offset=x",
         "heading setting utc-offset: 'x' is not an offset H or H:MM (for example -8 or +5:30)"},
    };
    for (const Case& c : cases) {
        Settings settings;
        // The offset counts as given by an option in all cases, which matters for the last one:
        // the heading's value is still read and refused although the option would win.
        settings.given.utc_offset = true;
        std::vector<std::string> notes;
        std::string error;
        // Nothing is added between the colon and the items. Each case brings its own blank, or
        // leaves it out to test that error.
        EXPECT_FALSE(apply_heading_settings("Station Settings:" + c.items, settings, notes, error))
            << c.items;
        EXPECT_EQ(error, c.error) << c.items;
    }
}

TEST(HeadingSettings, AHeadingOfFreeTextSetsNothing) {
    // Settings that hold no known key are no settings either: the log stays without its
    // settings line, as for a run with no setting.
    for (const std::string& heading :
         {std::string(kText), std::string("year month day hour sky temp ws wd"), std::string(),
          std::string("X Settings:"), std::string("X Settings: "),
          std::string("X Settings: elevation=111"),
          std::string("X Settings: elevation=111 check-year=2001")}) {
        // Fresh settings for each heading, because heading_settings must be seen to stay false and
        // not merely to be unchanged.
        Settings settings;
        std::vector<std::string> notes;
        std::string error;
        EXPECT_TRUE(apply_heading_settings(heading, settings, notes, error)) << heading;
        // Among these headings '=' occurs just in those with unknown items. "X Settings:
        // elevation=111" thus gives a note, while "X Settings:" with nothing after it gives none.
        EXPECT_EQ(notes.empty(), heading.find('=') == std::string::npos) << heading;
        // An unknown key earns a note but does not count as a setting, so it cannot bring the
        // settings line into the log.
        EXPECT_FALSE(settings.heading_settings) << heading;
        EXPECT_FALSE(settings_line(settings).has_value()) << "the log stays as it always was";
    }
}

TEST(HeadingSettings, TheLogsSettingsLineNamesTheStationFirst) {
    Settings settings;
    std::vector<std::string> notes;
    std::string error;
    // Offset -8 and the site are the defaults, so a comparison of values alone would find no
    // difference and leave the line out; the settings must remember that the heading supplied
    // some.
    ASSERT_TRUE(apply_heading_settings(std::string(kText) + " Settings: station=EDDF utc-offset=-8",
                                       settings, notes, error));
    // Every value is the default, but the heading gave settings: the line appears.
    EXPECT_EQ(settings_line(settings),
              " Settings: station=EDDF latitude=35.43N longitude=119.05W utc-offset=-8 "
              "mixing-heights=300,300 check-year=2000");
    // What the line says reads back as the same items.
    const auto items = read_settings_line(*settings_line(settings));
    // Stops the test before an empty optional is dereferenced in the two checks that follow.
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->front().first, "station");
    EXPECT_EQ(items->front().second, "EDDF");
}

}  // namespace
}  // namespace obs2met
