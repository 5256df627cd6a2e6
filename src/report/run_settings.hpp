// The settings of the run that wrote the files, as far as the report knows them: given
// on its command line (the same option texts as obs2met takes), recorded in the log's
// settings line, or obs2met's defaults when the log records none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <common/names.hpp>
#include <common/settings.hpp>

namespace obs2met::report {

// Each setting as it was given; empty when not given.
struct RecordedSettings {
    std::optional<std::string> station;  // the station the observation file named
    std::optional<float> xlat;           // degrees, positive north
    std::optional<float> xlon;           // degrees, positive WEST
    std::optional<int> utc_offset_minutes;
    std::optional<MixingHeights> mixing_heights;  // rural, urban, metres
    std::optional<int> check_year;
    std::optional<YearlyNames> yearly_names;
    std::optional<std::string> input;  // the observation file obs2met was given (--input)
    // The soundings the mixing heights came from: the file as the log names it, the
    // upper-air station and the UTC hour of the morning soundings.
    std::optional<std::string> soundings;
    std::optional<std::string> sounding_station;
    std::optional<int> sounding_hour;
    std::vector<std::pair<std::string, std::string>> unknown;  // keys the report does not know
};

// Reads `value` as the setting `key` (one of the table of settings) into `settings`; false
// with `reason` set when it does not read. A key the report does not know is kept in
// `unknown` when `keep_unknown`, else refused.
bool set_setting(RecordedSettings& settings, std::string_view key, std::string_view value,
                 bool keep_unknown, std::string& reason);

enum class SettingSource {
    given,     // on the report's command line
    log,       // the log's settings line
    defaults,  // the log records no setting: obs2met ran with its defaults
    assumed,   // no log, nothing given: the report reads the fixed yearly names
    unknown,   // no log, nothing given
};

// One line of the page's settings table.
struct SettingShown {
    std::string name;   // "latitude"
    std::string value;  // "35.43N"; empty when unknown
    SettingSource source = SettingSource::unknown;
    std::string recorded;  // the log's value when it differs from the one given
};

// The settings in effect for the report: each given one, else the log's, else the
// defaults when the log was read without a settings line.
struct SettingsInEffect {
    std::vector<SettingShown> shown;  // latitude, longitude, utc-offset, mixing-heights,
                                      // check-year, yearly-names, then unknown keys
    std::optional<MixingHeights> mixing_heights;  // that the records must carry
    YearlyNames yearly_names;  // the pattern, or the five fixed names by position
    std::string station;       // the log's station, empty when it names none
    std::string input;         // the observation file the log records, empty when none
    // The log's soundings (empty: the run wrote the two constant heights on every record),
    // their station and the UTC hour of the morning soundings.
    std::string soundings;
    std::string sounding_station;
    int sounding_hour = 0;
    std::optional<Site> site;  // when latitude, longitude and UTC offset are all known
};

// `log` is the log's settings line (nothing when it has none); `log_read` false when
// there is no log at all.
SettingsInEffect settings_in_effect(const RecordedSettings& given,
                                    const std::optional<RecordedSettings>& log, bool log_read);

}  // namespace obs2met::report
