// The settings of a run: the site, the mixing heights, how the yearly files are named and
// the year of the check file. main() builds them once from the command line and hands
// them down; the defaults are the values the program has always used. The texts of the
// options are read here too, so that every program that takes them reads them alike.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/names.hpp"
#include "common/utc_offset.hpp"
#include "common/yearly_format.hpp"

namespace obs2met {

// The site. Longitude is positive WEST, as the solar geometry counts it.
struct Site {
    float xlat = 35.43f;                             // latitude, degrees, positive north
    float xlon = 119.05f;                            // longitude, degrees, positive west
    int utc_offset_minutes = kDefaultOffsetMinutes;  // local standard time = UTC + offset
};

// The two mixing heights of every yearly record, metres.
struct MixingHeights {
    float rural = yearly_format::kDefaultMixingHeight;
    float urban = yearly_format::kDefaultMixingHeight;

    friend bool operator==(const MixingHeights&, const MixingHeights&) = default;
};

struct Settings {
    Site site;
    MixingHeights mixing_heights;
    YearlyNames yearly_names;  // the five fixed names by position unless a pattern is set
    int check_year = 2000;     // the year whose classified hours go to the check file
    // Where the run works (-C), and the observation file, relative to that directory
    // unless absolute (--input).
    std::filesystem::path directory = ".";
    std::filesystem::path input = std::string(kObservationFile);
    // The station the observation file's heading names, recorded in the log (empty when
    // none), and whether that heading carried settings: the log's settings line then
    // appears whatever their values.
    std::string station;
    bool heading_settings = false;
    // The soundings of an upper-air station that the mixing heights come from (the file
    // as given, relative to the directory unless absolute; empty: the two constants),
    // the UTC hour of the morning sounding (given, or set from the UTC offset when the
    // run starts), and the station the file names (set when the file is read).
    std::string soundings;
    std::optional<int> sounding_hour;
    std::string sounding_station;
    // Which parts of the site were given as options: those win over the heading's.
    struct Given {
        bool latitude = false;
        bool longitude = false;
        bool utc_offset = false;
        bool input = false;  // --input: the log records the name (input_recorded)
    } given;
    // Which parts of the site the heading's settings carry (whether or not an option won).
    Given in_heading;
};

// The time zone of the solar geometry: hours behind Greenwich, minus the UTC offset
// (8.0 for UTC-8, -5.5 for UTC+5:30).
float zone_hours(const Site& site);

// Option texts. Each gives the value, or nothing with `reason` saying why.
// "35.43N", "12.5S", or a signed number (north positive): degrees north, within 90.
std::optional<float> parse_latitude(std::string_view text, std::string& reason);
// "119.05W", "0.45E", or a signed number (EAST positive): degrees WEST, within 180.
std::optional<float> parse_longitude(std::string_view text, std::string& reason);
// "RURAL,URBAN" in metres: two numbers of 0 or more that fit the F7.1 field.
std::optional<MixingHeights> parse_mixing_heights(std::string_view text, std::string& reason);
// A year from 1900 to 2099.
std::optional<int> parse_year(std::string_view text, std::string& reason);
// A whole UTC hour 0..23, as digits.
std::optional<int> parse_sounding_hour(std::string_view text, std::string& reason);

// The shortest decimal text that reads back to `value`: "25", "10.1", "-3.5".
std::string shortest(float value);

// The shortest texts that read back to the same values: "35.43N", "119.05W",
// "300,300".
std::string latitude_text(float xlat);
std::string longitude_text(float xlon);
std::string mixing_heights_text(const MixingHeights& heights);

// The whole-hour offset nearest to the solar time of longitude `xlon` (degrees WEST):
// UTC + longitude east / 15 degrees per hour, rounded to the hour; in minutes.
int solar_offset_minutes(float xlon);

// A note when the offset lies more than two hours from the solar time of the longitude
// (as some countries keep one zone across a wide span, a note and no more), naming both:
//   "UTC-8 lies more than 2 hours from the solar time of longitude 87.934W (UTC-5.9)"
// nothing when it lies within.
std::optional<std::string> offset_far_from_longitude(int offset_minutes, float xlon);

// The settings as the substitution log records them, in its second line, when any of
// them differs from its default or the observation file's heading gave settings (a run
// with the defaults of a file without them keeps the log as it always was):
//   " Settings: station=EGLL latitude=51.48N longitude=0.45W utc-offset=+0
//    mixing-heights=300,300 check-year=2000 yearly-names=met%Y.dat"   (one line)
// and with soundings, after the mixing heights, " soundings=NAME sounding-station=ID
// sounding-hour=HH" (NAME with every blank and every byte outside printable ASCII as '?').
// The keys are the option names; station= comes first, and only when the heading named
// one; input= comes last, and only when input_recorded. Gives nothing when every setting
// has its default, the heading gave none and no input name is recorded.
std::optional<std::string> settings_line(const Settings& settings);

inline constexpr std::string_view kSettingsLabel = " Settings:";

// Appends one item " key=value" of a settings line: the one form of the log's settings
// line and of the observation file's heading.
void append_setting(std::string& line, std::string_view key, std::string_view value);

// The option names of the settings, which are also the keys of the settings line.
inline constexpr std::string_view kStationKey = "station";
inline constexpr std::string_view kLatitudeKey = "latitude";
inline constexpr std::string_view kLongitudeKey = "longitude";
inline constexpr std::string_view kUtcOffsetKey = "utc-offset";
inline constexpr std::string_view kMixingHeightsKey = "mixing-heights";
inline constexpr std::string_view kSoundingsKey = "soundings";
inline constexpr std::string_view kSoundingStationKey = "sounding-station";
inline constexpr std::string_view kSoundingHourKey = "sounding-hour";
// An upper-air station id of the soundings' file: 11 letters or digits.
inline constexpr std::size_t kSoundingStationLength = 11;
inline constexpr std::string_view kCheckYearKey = "check-year";
inline constexpr std::string_view kYearlyNamesKey = "yearly-names";
inline constexpr std::string_view kInputKey = "input";

// Whether the log records the observation file's name (input=NAME, as given): when
// --input gave a name other than the default one, which holds no blank and no control
// character (a settings line's items are separated by blanks, and the log is text).
bool input_recorded(const Settings& settings);

// The key=value items of such a line, in order; nothing when the line is not one.
std::optional<std::vector<std::pair<std::string, std::string>>> read_settings_line(
    std::string_view line);

// One setting of a run: its key (the option's name, and the key of the log's settings line
// and of the observation file's heading), how its text is read into the settings, how the
// settings write it, and where it may come from. Every reader of settings walks the one
// table of them: obs2met's and the report's command lines, the log's settings line, the
// heading.
struct SettingEntry {
    std::string_view key;
    // Reads `text` into `settings`; false with `reason` saying why (the text quoted).
    bool (*read)(std::string_view text, Settings& settings, std::string& reason);
    // The value as the settings line writes it, and its option takes it: "35.43N".
    std::string (*text)(const Settings& settings);
    // Whether the log's settings line holds it (the station when the heading named one,
    // the yearly names when they come from a pattern; the others always).
    bool (*recorded)(const Settings& settings);
    // An observation file's heading may carry it.
    bool in_heading;
    // The mark that the command line gave it, which wins over the heading's; none for a
    // setting that the heading cannot set or that only the heading gives.
    bool Settings::Given::*given;
};

// The settings in the order of the log's settings line.
std::span<const SettingEntry> setting_entries();

// The setting of `key`; null for a key that is no setting.
const SettingEntry* find_setting(std::string_view key);

}  // namespace obs2met
