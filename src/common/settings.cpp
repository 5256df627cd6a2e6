/*
 * Turns settings into text and back, by way of one table with a row for each key. settings_line
 * walks the table and writes a label followed by " key=value" items; read_settings_line splits
 * such a line into pairs, and find_setting gives the row for a key, whose reader checks a text and
 * stores it. A reader that fails sets the reason and leaves the settings as they were. Items are
 * separated by blanks, so a value written to the line must hold none. Longitudes are stored
 * positive to the west, although a bare number in a text counts east.
 */
#include "common/settings.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "common/characters.hpp"
#include "common/heading_settings.hpp"
#include "common/messages.hpp"

namespace obs2met {

namespace {

constexpr float kLargestLatitude = 90.0f;
constexpr float kLargestLongitude = 180.0f;
// The largest height that F7.1 writes in its seven columns: 99999.9 (99999.95 would round
// to 100000.0, eight characters).
constexpr float kLargestMixingHeight = 99999.9f;

// A plain decimal number: optional sign, digits with an optional point; no exponent,
// no infinity or NaN.
std::optional<float> plain_number(std::string_view text) {
    // The characters are checked before the conversion because from_chars would also take "1e5",
    // "inf" and "nan".
    std::size_t digits = 0;
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else if (!(i == 0 && (c == '+' || c == '-'))) {
            return std::nullopt;
        }
    }
    // Refuses "", "-" and "." as well, so text[0] exists on the next line.
    if (digits == 0 || points > 1) return std::nullopt;
    // from_chars takes a leading minus but not a plus.
    const std::string_view unsigned_part = text[0] == '+' ? text.substr(1) : text;
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(unsigned_part.data(), unsigned_part.data() + unsigned_part.size(), value);
    // Also catches a number too large for a float, which from_chars reports as an error.
    if (error != std::errc{} || end != unsigned_part.data() + unsigned_part.size())
        return std::nullopt;
    // "-0" would otherwise differ from 0 in same_bits and be written with a minus sign by
    // shortest; -0.0 + 0.0 is +0.0.
    return value + 0.0f;  // no negative zero
}

// A number in degrees with an optional hemisphere letter: the value with its sign (the
// letter `negative_letter` negates it), or nothing.
std::optional<float> degrees(std::string_view text, char positive_letter, char negative_letter,
                             std::string& reason) {
    std::string_view number = text;
    int sign = 1;
    bool lettered = false;
    if (!number.empty()) {
        const char last = number.back();
        if (to_upper(last) == positive_letter) {
            lettered = true;
        } else if (to_upper(last) == negative_letter) {
            lettered = true;
            sign = -1;
        }
        if (lettered) number.remove_suffix(1);
    }
    // "-12.5S" would be negated twice and end up north, so a sign and a letter together are
    // refused. A letter alone leaves an empty number, which plain_number refuses.
    if (lettered && !number.empty() && (number[0] == '+' || number[0] == '-')) {
        reason = about(text, "has both a sign and a hemisphere letter");
        return std::nullopt;
    }
    const std::optional<float> value = plain_number(number);
    if (!value) {
        std::string form = "is not a number of degrees (for example 12.5";
        form += positive_letter;
        form += ", 12.5";
        form += negative_letter;
        form += " or -12.5)";
        reason = about(text, form);
        return std::nullopt;
    }
    // "12.5S" gives -12.5. Adding zero turns the -0.0 of "0S" into +0.0.
    return sign < 0 ? -*value + 0.0f : *value;
}

// Differs from == in two cases: 0.0 and -0.0 are unequal, and two NaNs of the same sign are equal.
bool same_bits(float a, float b) {
    return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

}  // namespace

// Without a precision to_chars writes the fewest digits that read back as the same float: 12.5,
// not 12.500000. It adds no terminating null, so the string is built from the range it filled.
std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The offset counts minutes east of UTC and the result hours west: -480 gives 8.0.
float zone_hours(const Site& site) {
    // Minutes to hours: exact for every offset that is a multiple of 15 minutes.
    return -static_cast<float>(site.utc_offset_minutes) / 60.0f;
}

std::optional<float> parse_latitude(std::string_view text, std::string& reason) {
    const std::optional<float> value = degrees(text, 'N', 'S', reason);
    if (!value) return std::nullopt;
    // The limit itself is allowed: "90N" and "90S" both pass.
    if (std::fabs(*value) > kLargestLatitude) {
        reason = about(text, "lies beyond 90 degrees");
        return std::nullopt;
    }
    return value;
}

std::optional<float> parse_longitude(std::string_view text, std::string& reason) {
    // The letter W gives degrees west as written; E and a bare number count east.
    const std::optional<float> east = degrees(text, 'E', 'W', reason);
    if (!east) return std::nullopt;
    if (std::fabs(*east) > kLargestLongitude) {
        reason = about(text, "lies beyond 180 degrees");
        return std::nullopt;
    }
    // East is positive up to here, west from here on: "118.25W" and "-118.25" both arrive as
    // -118.25 and leave as 118.25. Adding zero again avoids a negative zero.
    return -*east + 0.0f;
}

std::optional<MixingHeights> parse_mixing_heights(std::string_view text, std::string& reason) {
    // Only the first comma splits the text. In "300,300,300" the second falls into the urban part,
    // where plain_number refuses it, as it does a blank after the comma.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        reason = about(text, "is not two heights RURAL,URBAN in metres (for example 300,300)");
        return std::nullopt;
    }
    const std::optional<float> rural = plain_number(text.substr(0, comma));
    const std::optional<float> urban = plain_number(text.substr(comma + 1));
    if (!rural || !urban) {
        reason = about(text, "is not two heights RURAL,URBAN in metres (for example 300,300)");
        return std::nullopt;
    }
    // Zero is allowed; only heights below it are refused.
    if (*rural < 0.0f || *urban < 0.0f) {
        reason = about(text, "holds a negative height");
        return std::nullopt;
    }
    if (*rural > kLargestMixingHeight || *urban > kLargestMixingHeight) {
        reason = about(text, "holds a height above 99999.9 m, too wide for the yearly record");
        return std::nullopt;
    }
    return MixingHeights{*rural, *urban};
}

std::optional<int> parse_year(std::string_view text, std::string& reason) {
    int year = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
    // from_chars stops at the first character it cannot use, so "1999x" is caught by the end test.
    // A plus sign is refused here; "-5" is read as a number and fails the range test below.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        reason = about(text, "is not a year");
        return std::nullopt;
    }
    if (year < yearly_format::kFirstYear || year > yearly_format::kLastYear) {
        reason = about(text, "lies outside 1900..2099, the years a yearly file can hold");
        return std::nullopt;
    }
    return year;
}

std::optional<int> parse_sounding_hour(std::string_view text, std::string& reason) {
    // At most two digits, so the sum below cannot overflow. "7" and "07" both give 7.
    if (text.empty() || text.size() > 2 || !all_digits(text)) {
        reason = about(text, "is not a whole hour 0..23");
        return std::nullopt;
    }
    int hour = 0;
    for (const char c : text) hour = hour * 10 + (c - '0');
    if (hour > 23) {
        reason = about(text, "is not a whole hour 0..23");
        return std::nullopt;
    }
    return hour;
}

// The letter carries the sign, so the number is written without one: -33.5 gives "33.5S", and the
// equator "0N".
std::string latitude_text(float xlat) {
    return shortest(std::fabs(xlat)) + (xlat < 0.0f ? "S" : "N");
}

// The stored value counts west, so a positive one takes W: 118.25 gives "118.25W". Zero gives
// "0E".
std::string longitude_text(float xlon) {
    return shortest(std::fabs(xlon)) + (xlon > 0.0f ? "W" : "E");
}

// No blank follows the comma, which keeps the pair a single item of a settings line.
std::string mixing_heights_text(const MixingHeights& heights) {
    return shortest(heights.rural) + "," + shortest(heights.urban);
}

namespace {

// Minutes of solar time per degree of longitude: 24 h * 60 min / 360 degrees.
constexpr float kMinutesPerDegree = 4.0f;
constexpr float kMinutesPerHour = 60.0f;
// How far an offset may lie from the longitude's solar time before a note says so.
constexpr float kOffsetFromSolarTimeMinutes = 120.0f;

}  // namespace

int solar_offset_minutes(float xlon) {
    // solar time of the longitude, minutes east of UTC (xlon counts west)
    const float solar_minutes = -xlon * kMinutesPerDegree;
    // to the nearest whole hour
    const float hours = std::round(solar_minutes / kMinutesPerHour);
    // For 118.25 degrees west the solar time is -473 minutes, or -7.88 hours, which rounds to -8
    // and gives -480. std::round takes halves away from zero, so 7.5 degrees west gives -60, not
    // 0.
    return static_cast<int>(hours * kMinutesPerHour);
}

std::optional<std::string> offset_far_from_longitude(int offset_minutes, float xlon) {
    // solar time of the longitude, minutes east of UTC
    const float solar_minutes = -xlon * kMinutesPerDegree;
    // how far the offset lies from it, minutes
    const float apart = std::fabs(static_cast<float>(offset_minutes) - solar_minutes);
    // Exactly two hours apart still passes. At 118.25 degrees west, an offset of -480 lies 7
    // minutes from solar time and passes; an offset of 0 lies 473 minutes away and gets the note.
    if (apart <= kOffsetFromSolarTimeMinutes) return std::nullopt;
    std::array<char, 16> solar{};
    // The plus flag writes the sign for eastern longitudes too, so the text reads as "UTC+7.9" or
    // "UTC-7.9".
    std::snprintf(solar.data(), solar.size(), "%+.1f",
                  static_cast<double>(solar_minutes / kMinutesPerHour));
    return utc_offset_text(offset_minutes) + " lies more than 2 hours from the solar time of " +
           "longitude " + longitude_text(xlon) + " (UTC" + solar.data() + ")";
}

std::optional<std::string> settings_line(const Settings& settings) {
    // The defaults are taken from a fresh Settings, so a default changed there needs no change
    // here.
    const Settings defaults;
    const bool default_site = same_bits(settings.site.xlat, defaults.site.xlat) &&
                              same_bits(settings.site.xlon, defaults.site.xlon) &&
                              settings.site.utc_offset_minutes == defaults.site.utc_offset_minutes;
    const bool default_heights =
        same_bits(settings.mixing_heights.rural, defaults.mixing_heights.rural) &&
        same_bits(settings.mixing_heights.urban, defaults.mixing_heights.urban);
    // One departure is enough for a line, which then holds every recorded setting, including those
    // still at their defaults. Settings taken from a heading call for a line even when their
    // values equal the defaults.
    if (default_site && default_heights && settings.yearly_names.by_position() &&
        settings.check_year == defaults.check_year && !settings.heading_settings &&
        !input_recorded(settings) && settings.soundings.empty())
        return std::nullopt;
    std::string line(kSettingsLabel);
    // The items follow the order of the table's rows.
    for (const SettingEntry& setting : setting_entries()) {
        if (setting.recorded(settings)) append_setting(line, setting.key, setting.text(settings));
    }
    return line;
}

namespace {

// Each setting read from its text into the settings.
bool read_station(std::string_view text, Settings& settings, std::string& reason) {
    if (!is_station_id(text)) {
        reason = about(text, "is not a station id (letters, digits and '-')");
        return false;
    }
    settings.station = std::string(text);
    return true;
}

// A reader of a setting from its parser and the member of the settings it fills.
template <auto parse, auto member>
bool read_value(std::string_view text, Settings& settings, std::string& reason) {
    // The parser and the member are template arguments, so each combination is a plain function
    // that a table row can hold. Nothing is assigned unless the parser gives a value.
    auto value = parse(text, reason);
    if (!value) return false;
    member(settings) = std::move(*value);
    return true;
}

// These functions return references because read_value assigns through them.
float& xlat_of(Settings& settings) {
    return settings.site.xlat;
}
float& xlon_of(Settings& settings) {
    return settings.site.xlon;
}
int& offset_of(Settings& settings) {
    return settings.site.utc_offset_minutes;
}
MixingHeights& heights_of(Settings& settings) {
    return settings.mixing_heights;
}
int& check_year_of(Settings& settings) {
    return settings.check_year;
}
YearlyNames& names_of(Settings& settings) {
    return settings.yearly_names;
}
std::optional<YearlyNames> parse_names(std::string_view text, std::string& reason) {
    return YearlyNames::from_pattern(text, reason);
}

// For rows that appear in each settings line that is written.
bool always(const Settings&) {
    return true;
}

// The observation file, relative to the run's directory unless absolute.
bool read_input(std::string_view text, Settings& settings, std::string& reason) {
    // Only an empty name is refused here; whether the file exists is not looked at.
    if (text.empty()) {
        reason = "names no file";
        return false;
    }
    settings.input = std::string(text);
    return true;
}

// Shared by the three sounding rows: a station or an hour given without a soundings file is left
// out of the line.
bool with_soundings(const Settings& settings) {
    return !settings.soundings.empty();
}

bool read_soundings(std::string_view text, Settings& settings, std::string& reason) {
    if (text.empty()) {
        reason = "names no file";
        return false;
    }
    settings.soundings = std::string(text);
    return true;
}

// The file's name as one item of a settings line: no blank, nothing unprintable.
std::string soundings_text(const Settings& settings) {
    // printable leaves blanks alone, so they are replaced in a second pass; a blank would end the
    // item early when the line is read. The text can therefore differ from the real name: "my
    // file.txt" is written as "my?file.txt".
    std::string name = printable(settings.soundings);
    for (char& c : name) {
        if (c == ' ') c = '?';
    }
    return name;
}

// An upper-air station: 11 letters or digits.
bool read_sounding_station(std::string_view text, Settings& settings, std::string& reason) {
    const bool letters_or_digits = std::all_of(text.begin(), text.end(), is_letter_or_digit);
    if (text.size() != kSoundingStationLength || !letters_or_digits) {
        reason = about(text, "is not an upper-air station id (11 letters or digits)");
        return false;
    }
    // The id is stored as given, with the case of its letters unchanged.
    settings.sounding_station = std::string(text);
    return true;
}

bool read_sounding_hour(std::string_view text, Settings& settings, std::string& reason) {
    const std::optional<int> hour = parse_sounding_hour(text, reason);
    if (!hour) return false;
    // The member is an optional, so an hour never given stays distinct from hour 0.
    settings.sounding_hour = hour;
    return true;
}

// Two digits: "00".
std::string sounding_hour_text(const Settings& settings) {
    // An hour never given is written as "00". Two characters suffice because parse_sounding_hour
    // lets through only 0..23: 7 becomes "07".
    const int hour = settings.sounding_hour.value_or(0);
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10)};
}

// The order of the rows is the order of the items in a settings line. The reader and the text
// function of a row belong together: what one writes, the other should be able to take. The last
// column points to the flag in Settings::Given for that setting, or is null where the row has
// none. The number of rows is spelled out in the type, so adding a row means raising it.
constexpr std::array<SettingEntry, 11> kSettingEntries{{
    {kStationKey, read_station, [](const Settings& s) { return s.station; },
     [](const Settings& s) { return !s.station.empty(); }, true, nullptr},
    {kLatitudeKey, read_value<parse_latitude, xlat_of>,
     [](const Settings& s) { return latitude_text(s.site.xlat); }, always, true,
     &Settings::Given::latitude},
    {kLongitudeKey, read_value<parse_longitude, xlon_of>,
     [](const Settings& s) { return longitude_text(s.site.xlon); }, always, true,
     &Settings::Given::longitude},
    {kUtcOffsetKey, read_value<parse_utc_offset, offset_of>,
     [](const Settings& s) { return utc_offset_setting_text(s.site.utc_offset_minutes); }, always,
     true, &Settings::Given::utc_offset},
    {kMixingHeightsKey, read_value<parse_mixing_heights, heights_of>,
     [](const Settings& s) { return mixing_heights_text(s.mixing_heights); }, always, false,
     nullptr},
    {kSoundingsKey, read_soundings, soundings_text, with_soundings, false, nullptr},
    {kSoundingStationKey, read_sounding_station,
     [](const Settings& s) { return s.sounding_station; }, with_soundings, false, nullptr},
    {kSoundingHourKey, read_sounding_hour, sounding_hour_text, with_soundings, false, nullptr},
    {kCheckYearKey, read_value<parse_year, check_year_of>,
     [](const Settings& s) { return std::to_string(s.check_year); }, always, false, nullptr},
    {kYearlyNamesKey, read_value<parse_names, names_of>,
     [](const Settings& s) { return s.yearly_names.pattern(); },
     [](const Settings& s) { return !s.yearly_names.by_position(); }, false, nullptr},
    {kInputKey, read_input, [](const Settings& s) { return s.input.string(); }, input_recorded,
     false, &Settings::Given::input},
}};

}  // namespace

bool input_recorded(const Settings& settings) {
    // An input that was not given explicitly, or that equals the usual name, adds nothing to the
    // line.
    if (!settings.given.input) return false;
    const std::string name = settings.input.string();
    if (name == kObservationFile) return false;
    // A name with a blank or a control byte is left out altogether, not altered as soundings_text
    // does, so a recorded input is the exact name.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    });
}

// The span views a table that lives as long as the program, so callers may keep it.
std::span<const SettingEntry> setting_entries() {
    return kSettingEntries;
}

// Gives null for an unknown key, so the result must be tested before use. The pointer goes into
// the table itself and stays valid.
const SettingEntry* find_setting(std::string_view key) {
    for (const SettingEntry& setting : kSettingEntries) {
        if (setting.key == key) return &setting;
    }
    return nullptr;
}

void append_setting(std::string& line, std::string_view key, std::string_view value) {
    // The blank comes before each item, the first included, which is the form read_settings_line
    // demands after the label. Nothing is escaped: a blank in the value would split it, while an
    // '=' is harmless because the reader splits at the first one.
    line += ' ';
    line.append(key);
    line += '=';
    line.append(value);
}

std::optional<std::vector<std::pair<std::string, std::string>>> read_settings_line(
    std::string_view line) {
    if (line.substr(0, kSettingsLabel.size()) != kSettingsLabel) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> items;
    std::string_view rest = line.substr(kSettingsLabel.size());
    while (!rest.empty()) {
        // Exactly one blank stands before each item. A second blank, or one at the end of the
        // line, leaves an empty item, which the test for '=' refuses.
        if (rest[0] != ' ') return std::nullopt;
        rest.remove_prefix(1);
        const std::size_t end = rest.find(' ');
        const std::string_view item = rest.substr(0, end);
        const std::size_t equals = item.find('=');
        // "=5" is refused for its empty key, while "key=" passes with an empty value. Keys are not
        // looked up here, and a repeated key stays in the list twice.
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        items.emplace_back(std::string(item.substr(0, equals)),
                           std::string(item.substr(equals + 1)));
        // The rest keeps its leading blank for the test at the top of the loop: after "a=1" in "
        // a=1 b=2" it is " b=2".
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    // A label with nothing after it does not count as a settings line.
    if (items.empty()) return std::nullopt;
    return items;
}

}  // namespace obs2met
