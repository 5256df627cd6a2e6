// The layout of the observation file, shared by its writer (obs2met-import) and its reader
// (the converter's input):
//
//   Station KATL, local standard time UTC-8 ...     line 1, a heading never looked at
//   2019  7  1 12 'FEW040 SCT100'         31.1   4.1  310
//
// Every further line is one hour, eight fields separated by blanks: year, month, day, hour
// (1..24, hour 24 being the midnight that ends the day), sky condition, temperature
// (degrees Celsius), wind speed (metres per second) and wind direction.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace obs2met::observation_format {

// Line 1 is a heading; records start on line 2.
inline constexpr int kHeadingLines = 1;

// The hour that ends a day is hour 24 of that day, never hour 0 of the next.
inline constexpr int kFirstHour = 1;
inline constexpr int kLastHour = 24;

// Missing values are dashes. The temperature takes two: a single dash reads as 0.0.
inline constexpr std::string_view kMissingSky = "-";
inline constexpr std::string_view kMissingTemperature = "--";
inline constexpr std::string_view kMissingSpeed = "-";
inline constexpr std::string_view kMissingDirection = "-";

// Wind direction: three digits; a calm is 000 and a variable wind VRB.
inline constexpr std::size_t kDirectionWidth = 3;
inline constexpr std::string_view kCalmDirection = "000";
inline constexpr std::string_view kVariableDirection = "VRB";

// Sky condition: CLR, VV and a three-digit height (vertical visibility), or up to three
// cloud layers, each an amount and a three-digit height in hundreds of feet, at columns 1-6,
// 8-13 and 15-20 (one blank between layers), 20 columns in all.
inline constexpr std::size_t kSkyWidth = 20;
inline constexpr std::size_t kLayerWidth = 6;
inline constexpr std::size_t kLayerStep = kLayerWidth + 1;  // from one layer to the next
inline constexpr std::size_t kMaxLayers = 3;
inline constexpr std::size_t kHeightDigits = 3;
inline constexpr std::string_view kClearSky = "CLR";
inline constexpr std::string_view kVerticalVisibility = "VV";
inline constexpr std::array<std::string_view, 4> kLayerAmounts{"FEW", "SCT", "BKN", "OVC"};

// A sky of more than one layer holds blanks: it is written between apostrophes.
inline constexpr char kSkyQuote = '\'';

// The columns of a record line as it is written: each field right-aligned in its width but
// the sky, which starts after one blank and is padded to its width and two quotes.
//   year 1-4, month 5-7, day 8-10, hour 11-13, sky 15-36, temperature 37-42 (tenths),
//   wind speed 43-48 (tenths), wind direction 49-53
inline constexpr std::size_t kYearWidth = 4;
inline constexpr std::size_t kDateWidth = 3;               // month, day and hour
inline constexpr std::size_t kSkyColumns = kSkyWidth + 2;  // its text and two quotes
inline constexpr std::size_t kTemperatureWidth = 6;
inline constexpr std::size_t kSpeedWidth = 6;
inline constexpr std::size_t kDirectionColumns = 5;
inline constexpr std::size_t kRecordLength = kYearWidth + 3 * kDateWidth + 1 + kSkyColumns +
                                             kTemperatureWidth + kSpeedWidth +
                                             kDirectionColumns;  // 53, its line end apart

}  // namespace obs2met::observation_format
