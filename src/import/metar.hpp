// Decoding of one METAR or SPECI report into the four weather fields of an observation
// record: sky condition, temperature, wind speed and wind direction.
//
// A report is: an optional METAR or SPECI, optionally followed by COR; the station (four
// letters or digits); the day-time group ddhhmmZ; optional COR and AUTO; then the groups,
// separated by blanks. A trailing "=" is dropped. From RMK on only the temperature group
// TsnnnSnnn is read; the groups after a trend word (NOSIG, BECMG, TEMPO) up to RMK are
// ignored. The first wind group and the first temperature group count; of the cloud
// layers up to three are written: all of up to three, or the first and then the two of
// greatest amount among the rest (the lower on a tie), in report order. A later group of
// the same kind is ignored, as is any group of another kind (visibility, weather, ...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <common/observation_format.hpp>

namespace obs2met::import {

// The value of a field that has none.
inline constexpr std::int16_t kNoValue = std::numeric_limits<std::int16_t>::min();
// Wind direction codes beside 0..360 degrees (0 only for a calm).
inline constexpr std::int16_t kVariable = -1;

// The weather of one report, as the record writes it.
struct Fields {
    // Sky condition without quotes: "-", "CLR", "VV003", "FEW040", "SCT028 BKN120 OVC160".
    std::array<char, observation_format::kSkyWidth> sky{'-'};
    std::uint8_t sky_length = 1;
    std::uint8_t layers = 0;              // cloud layers written (quoted when 2 or 3)
    std::int16_t temperature = kNoValue;  // tenths of a degree Celsius
    std::int16_t speed = kNoValue;        // tenths of a metre per second, 0 or more
    std::int16_t direction = kNoValue;    // degrees 0..360, or kVariable
    std::string_view sky_text() const { return {sky.data(), sky_length}; }

    friend bool operator==(const Fields&, const Fields&) = default;
};

// The heading groups of a report and its fields.
struct Report {
    std::string_view station;  // a view into the decoded text
    bool special = false;      // SPECI
    bool correction = false;   // COR
    bool nil = false;          // the body is NIL: no fields
    Fields fields;
};

// Decodes `text`; nothing, with `reason` set, when it has no station or no day-time group
// where they belong.
std::optional<Report> decode_report(std::string_view text, std::string& reason);

// A wind speed in tenths of a metre per second, rounded half away from zero, from a speed
// in whole knots, metres per second or kilometres per hour.
enum class SpeedUnit { knots, metres_per_second, kilometres_per_hour };
std::int32_t speed_tenths(std::int32_t speed, SpeedUnit unit);

}  // namespace obs2met::import
