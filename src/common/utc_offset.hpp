// The offset of local standard time from UTC, as a setting: local = UTC + offset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace obs2met {

inline constexpr int kLargestOffsetMinutes = 14 * 60;
// The offset of the site the programs were made for: UTC-8.
inline constexpr int kDefaultOffsetMinutes = -8 * 60;
inline constexpr int kOffsetStepMinutes = 15;

// Reads "H[:MM]" with an optional sign: -8, +5:30, -3:30, 0, 14. Gives the offset in
// minutes, or nothing with `reason` set: not of that form, beyond 14 hours, or not a
// multiple of 15 minutes.
std::optional<int> parse_utc_offset(std::string_view text, std::string& reason);

// The offset as the option takes it and the settings line writes it: "-8", "+5:30", "+0".
std::string utc_offset_setting_text(int minutes);

// The offset as the messages and the page name it: "UTC-8", "UTC+5:30", "UTC+0".
std::string utc_offset_text(int minutes);

}  // namespace obs2met
