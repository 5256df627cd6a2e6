/*
 * Converts an offset from UTC between its text and signed minutes, working on the magnitude and
 * handling the sign apart in both directions.
 */
#include "common/utc_offset.hpp"

#include <cstdlib>

#include "common/characters.hpp"
#include "common/messages.hpp"

namespace obs2met {

std::optional<int> parse_utc_offset(std::string_view text, std::string& reason) {
    const SignedParts parts = split_signed(text, ':');
    const std::string_view hours = parts.whole;
    const std::string_view minutes = parts.fraction;
    if (hours.empty() || hours.size() > 2 || !all_digits(hours) ||
        (parts.separated && (minutes.size() != 2 || !all_digits(minutes)))) {
        reason = about(text, "is not an offset H or H:MM (for example -8 or +5:30)");
        return std::nullopt;
    }
    // One or two digits are weighted by hand: "-3:30" gives 3 * 60 + 30 = 210, and -210 once the
    // sign is applied at the end.
    int total =
        (hours[0] - '0') * (hours.size() == 2 ? 10 : 1) + (hours.size() == 2 ? hours[1] - '0' : 0);
    total *= 60;
    if (!minutes.empty()) {
        const int mm = (minutes[0] - '0') * 10 + (minutes[1] - '0');
        if (mm >= 60) {
            reason = about(text, "has more than 59 minutes");
            return std::nullopt;
        }
        total += mm;
    }
    // The limit tests the magnitude, so it binds both signs alike: 14:00 is 840 and passes, 14:15
    // is 855 and does not.
    if (total > kLargestOffsetMinutes) {
        reason = about(text, "lies beyond 14 hours from UTC");
        return std::nullopt;
    }
    if (total % kOffsetStepMinutes != 0) {
        reason = about(text, "is not a multiple of 15 minutes");
        return std::nullopt;
    }
    return parts.negative ? -total : total;
}

std::string utc_offset_setting_text(int minutes) {
    // Division by 60 would lose the sign of an offset under an hour: -30 has to give "-0:30", so
    // the sign is taken from minutes itself.
    const int magnitude = std::abs(minutes);
    std::string text(1, minutes < 0 ? '-' : '+');
    text += std::to_string(magnitude / 60);
    if (magnitude % 60 != 0) {
        const int mm = magnitude % 60;
        text += ':';
        text += static_cast<char>('0' + mm / 10);
        text += static_cast<char>('0' + mm % 10);
    }
    return text;
}

std::string utc_offset_text(int minutes) {
    return "UTC" + utc_offset_setting_text(minutes);
}

}  // namespace obs2met
