/*
 * Turns the settings at the end of an observation file's heading into changes to a Settings
 * object. The text from the label on is split into key=value items, which are taken in order: each
 * is checked for repetition, looked up, read into a copy, then either adopted or compared with the
 * command-line option that outranks it. Oddities that can be ignored become notes; a malformed
 * list or a bad value stops the work with a reason. Items applied before a failure stay applied,
 * so settings may be partly changed when false comes back.
 */
#include "common/heading_settings.hpp"

#include <algorithm>
#include <optional>

#include "common/characters.hpp"
#include "common/messages.hpp"
#include "common/utc_offset.hpp"

namespace obs2met {

namespace {

std::string differs(std::string_view key, std::string_view option, std::string_view heading) {
    std::string note = "--";
    note.append(key);
    note += ' ';
    note.append(option);
    note += " differs from the heading's ";
    note.append(key);
    note += '=';
    note.append(heading);
    note += "; the option is used";
    return note;
}

// An empty reason falls back to quoting the value itself.
std::string bad_value(std::string_view key, std::string_view value, std::string_view reason) {
    std::string error = "heading setting ";
    error.append(key);
    error += ": ";
    if (reason.empty()) {
        error += about(printable(value), "is not a value of it");
    } else {
        error.append(reason);
    }
    return error;
}

// A key given again: one note for it, however often it comes; the last value counts.
void note_repeated(std::string_view key, std::vector<std::string_view>& seen,
                   std::vector<std::string_view>& noted, std::vector<std::string>& notes) {
    const auto among = [key](const std::vector<std::string_view>& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    // For a key given three times, the first pass records it in seen, the second adds the note,
    // and the third finds it in noted and stays silent.
    if (!among(seen)) {
        seen.push_back(key);
        return;
    }
    if (among(noted)) return;
    noted.push_back(key);
    notes.push_back("heading setting " + printable(key) +
                    " is given more than once; the last one is used");
}

}  // namespace

// The test for empty is needed because all_of holds for an empty range. 32 characters pass, 33 do
// not.
bool is_station_id(std::string_view id) {
    return !id.empty() && id.size() <= kLongestStation &&
           std::all_of(id.begin(), id.end(),
                       [](char c) { return is_letter_or_digit(c) || c == '-'; });
}

bool apply_heading_settings(std::string_view heading, Settings& settings,
                            std::vector<std::string>& notes, std::string& reason) {
    const std::size_t label = heading.find(kSettingsLabel);
    if (label == std::string_view::npos) return true;
    // Blanks or a CR after the last item are not part of it.
    std::string_view items = heading.substr(label);
    while (!items.empty() && (items.back() == ' ' || items.back() == '\t')) items.remove_suffix(1);
    const auto read = read_settings_line(items);
    if (!read) {
        std::string_view rest = items.substr(kSettingsLabel.size());
        if (rest.empty()) return true;  // no item
        if (rest.front() == ' ') rest.remove_prefix(1);
        reason = "the heading's settings are not key=value items separated by one blank: " +
                 printable(rest);
        return false;
    }
    std::vector<std::string_view> seen;
    std::vector<std::string_view> noted_twice;
    for (const auto& [key, value] : *read) {
        // Runs before the lookup, so a repeated unknown key is noted too.
        note_repeated(key, seen, noted_twice, notes);
        const SettingEntry* setting = find_setting(key);
        if (setting == nullptr || !setting->in_heading) {
            notes.push_back("unknown heading setting '" + printable(key) + '=' + printable(value) +
                            "' is ignored");
            continue;
        }
        // Reading into a copy leaves settings untouched by a value that fails, and keeps the
        // option's value at hand for the comparison below.
        Settings from_heading = settings;
        std::string value_reason;
        if (!setting->read(value, from_heading, value_reason)) {
            reason = bad_value(key, value, printable(value_reason));
            return false;
        }
        // A setting without a given member has no option to yield to, so the heading's value is
        // taken.
        if (setting->given == nullptr || !(settings.given.*(setting->given))) {
            settings = std::move(from_heading);
        } else {
            const std::string option = setting->text(settings);
            const std::string heading_value = setting->text(from_heading);
            if (heading_value != option) notes.push_back(differs(key, option, heading_value));
        }
        // Only a known item makes the heading one with settings.
        settings.heading_settings = true;
        // Marked even when the option won: it records what the heading carries, not what is used.
        if (setting->given != nullptr) settings.in_heading.*(setting->given) = true;
    }
    return true;
}

}  // namespace obs2met
