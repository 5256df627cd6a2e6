/*
 * Turns setting texts into typed values and merges two sets of them into what the report uses and
 * shows. set_setting is called for one key at a time and fills a RecordedSettings, for the command
 * line or for the log. settings_in_effect then takes both records and settles each setting
 * separately, a given value winning over a recorded one. It yields the rows of the page's table
 * and, beside them, the typed values for the rest of the report. The rows are compared as
 * formatted text, the typed values are picked by presence.
 */
#include "report/run_settings.hpp"

#include <common/heading_settings.hpp>
#include <common/messages.hpp>
#include <common/settings.hpp>
#include <common/utc_offset.hpp>

namespace obs2met::report {

namespace {

// The pattern, or the five fixed names.
std::string names_text(const YearlyNames& names) {
    if (!names.by_position()) return names.pattern();
    std::string text(kFixedYearlyNames.front());
    text += " .. ";
    text.append(kFixedYearlyNames.back());
    text += " by position";
    return text;
}

// The texts of every known setting present in `settings`, in the table's order.
std::vector<std::pair<std::string_view, std::optional<std::string>>> texts(
    const RecordedSettings& settings) {
    const auto text_of = [](const auto& value, auto&& format) -> std::optional<std::string> {
        if (!value) return std::nullopt;
        return format(*value);
    };
    // Every row is returned, with nullopt for a setting that is absent. settings_in_effect pairs
    // two of these lists by index, so the length and order must not depend on the values.
    return {
        {kLatitudeKey, text_of(settings.xlat, [](float v) { return latitude_text(v); })},
        {kLongitudeKey, text_of(settings.xlon, [](float v) { return longitude_text(v); })},
        {kUtcOffsetKey,
         text_of(settings.utc_offset_minutes, [](int v) { return utc_offset_text(v); })},
        {kMixingHeightsKey,
         text_of(settings.mixing_heights,
                 [](const MixingHeights& v) { return mixing_heights_text(v) + " m"; })},
        {kCheckYearKey, text_of(settings.check_year, [](int v) { return std::to_string(v); })},
        {kYearlyNamesKey,
         text_of(settings.yearly_names, [](const YearlyNames& v) { return names_text(v); })},
    };
}

// Copies the values of a default-constructed Settings, so the defaults are kept in one place.
// Station, input file and soundings stay empty, as a default run says nothing about them.
RecordedSettings default_settings() {
    const Settings defaults;
    RecordedSettings settings;
    settings.xlat = defaults.site.xlat;
    settings.xlon = defaults.site.xlon;
    settings.utc_offset_minutes = defaults.site.utc_offset_minutes;
    settings.mixing_heights = defaults.mixing_heights;
    settings.check_year = defaults.check_year;
    settings.yearly_names = defaults.yearly_names;
    return settings;
}

// Where each setting read goes among those recorded.
void keep(std::string_view key, const Settings& read, RecordedSettings& settings) {
    // Only the field that belongs to the key is copied: the others in `read` still hold defaults
    // and would pass for recorded values. A setting new to the table needs a line here, or it is
    // read and then dropped.
    if (key == kStationKey) settings.station = read.station;
    if (key == kLatitudeKey) settings.xlat = read.site.xlat;
    if (key == kLongitudeKey) settings.xlon = read.site.xlon;
    if (key == kUtcOffsetKey) settings.utc_offset_minutes = read.site.utc_offset_minutes;
    if (key == kMixingHeightsKey) settings.mixing_heights = read.mixing_heights;
    if (key == kCheckYearKey) settings.check_year = read.check_year;
    if (key == kYearlyNamesKey) settings.yearly_names = read.yearly_names;
    if (key == kInputKey) settings.input = read.input.string();
    if (key == kSoundingsKey) settings.soundings = read.soundings;
    if (key == kSoundingStationKey) settings.sounding_station = read.sounding_station;
    if (key == kSoundingHourKey) settings.sounding_hour = read.sounding_hour;
}

// The soundings' items of a log, shown after the settings of the table.
void show_soundings(const RecordedSettings& log, SettingsInEffect& effect) {
    if (!log.soundings) return;
    effect.soundings = *log.soundings;
    effect.sounding_station = log.sounding_station.value_or("");
    effect.sounding_hour = log.sounding_hour.value_or(0);
    // Writes the hour with two digits, so 0 becomes "00 UTC" and 12 becomes "12 UTC". This holds
    // for 0 to 99.
    const std::string hour{static_cast<char>('0' + effect.sounding_hour / 10),
                           static_cast<char>('0' + effect.sounding_hour % 10),
                           ' ',
                           'U',
                           'T',
                           'C'};
    effect.shown.push_back({std::string(kSoundingsKey), effect.soundings, SettingSource::log, {}});
    // Station and hour get a row only when the log had them, though the fields above are filled
    // with an empty text or 0 in any case.
    if (log.sounding_station)
        effect.shown.push_back(
            {std::string(kSoundingStationKey), effect.sounding_station, SettingSource::log, {}});
    if (log.sounding_hour)
        effect.shown.push_back({std::string(kSoundingHourKey), hour, SettingSource::log, {}});
}

}  // namespace

bool set_setting(RecordedSettings& settings, std::string_view key, std::string_view value,
                 bool keep_unknown, std::string& reason) {
    // Only a log records the station (the observation file's heading named it) and the
    // observation file obs2met was given.
    const bool log_only = key == kStationKey || key == kInputKey || key == kSoundingsKey ||
                          key == kSoundingStationKey || key == kSoundingHourKey;
    // Keys that only a log may hold are treated as not found when unknown keys are refused, so on
    // the command line they fail with the same reason as a misspelt key.
    const SettingEntry* setting = log_only && !keep_unknown ? nullptr : find_setting(key);
    if (setting == nullptr) {
        if (!keep_unknown) {
            reason = "is not a setting";
            return false;
        }
        // Unknown keys are appended, so a repeated one is kept twice; a known key given again
        // replaces its earlier value.
        settings.unknown.emplace_back(std::string(key), std::string(value));
        return true;
    }
    // The value is read into a scratch object first, so one that does not read leaves `settings`
    // unchanged.
    Settings read;
    if (!setting->read(value, read, reason)) return false;
    keep(setting->key, read, settings);
    return true;
}

SettingsInEffect settings_in_effect(const RecordedSettings& given,
                                    const std::optional<RecordedSettings>& log, bool log_read) {
    // A log without a settings line was written by a run with every default; a settings
    // line without yearly-names by a run with the fixed names.
    std::optional<RecordedSettings> recorded = log;
    const bool defaults = log_read && !log;
    if (defaults) recorded = default_settings();
    // From here on a record that exists has yearly names, which the dereference near the end of
    // this method relies on.
    if (recorded && !recorded->yearly_names) recorded->yearly_names = YearlyNames{};

    SettingsInEffect effect;
    const auto given_texts = texts(given);
    // The list is empty without a record, and is indexed below only when there is one.
    const auto recorded_texts = recorded ? texts(*recorded) : decltype(given_texts){};
    for (std::size_t i = 0; i < given_texts.size(); ++i) {
        SettingShown shown;
        shown.name = std::string(given_texts[i].first);
        const std::optional<std::string> from_log =
            recorded ? recorded_texts[i].second : std::nullopt;
        // A given value is shown with the log's beside it only when their texts differ, so a
        // difference lost in formatting does not count. A setting found nowhere keeps an empty
        // value and the source unknown.
        if (given_texts[i].second) {
            shown.value = *given_texts[i].second;
            shown.source = SettingSource::given;
            if (from_log && *from_log != shown.value) shown.recorded = *from_log;
        } else if (from_log) {
            shown.value = *from_log;
            shown.source = defaults ? SettingSource::defaults : SettingSource::log;
        } else if (given_texts[i].first == kYearlyNamesKey) {
            shown.value = names_text(YearlyNames{});
            shown.source = SettingSource::assumed;
        }
        effect.shown.push_back(std::move(shown));
    }
    // These read `log` and not `recorded`, because a record made from the defaults holds no
    // soundings, station, input or unknown keys.
    if (log) show_soundings(*log, effect);
    if (log) {
        for (const auto& [key, value] : log->unknown)
            effect.shown.push_back({key, value, SettingSource::log, {}});
    }
    if (log && log->station) effect.station = *log->station;
    if (log && log->input) effect.input = *log->input;
    effect.mixing_heights = given.mixing_heights;
    if (!effect.mixing_heights && recorded) effect.mixing_heights = recorded->mixing_heights;
    // Picks a field through a pointer to member: the given one when present, else the recorded
    // one, else an empty optional. Presence decides, so a given value of 0 still counts.
    const auto in_effect = [&](const auto member) {
        const auto& value = given.*member;
        return value || !recorded ? value : (*recorded).*member;
    };
    const auto xlat = in_effect(&RecordedSettings::xlat);
    const auto xlon = in_effect(&RecordedSettings::xlon);
    const auto offset = in_effect(&RecordedSettings::utc_offset_minutes);
    // The three parts are settled separately, so a given latitude can join a longitude and an
    // offset from the log. If one is missing there is no site at all.
    if (xlat && xlon && offset) effect.site = Site{*xlat, *xlon, *offset};
    // With neither source the field keeps its default-constructed value, the same one whose text
    // the table shows as assumed.
    if (given.yearly_names) {
        effect.yearly_names = *given.yearly_names;
    } else if (recorded) {
        effect.yearly_names = *recorded->yearly_names;
    }
    return effect;
}

}  // namespace obs2met::report
