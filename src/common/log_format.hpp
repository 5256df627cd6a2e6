// The layout of the substitution log, shared by its writer (the converter's substitution
// and output passes) and its reader (the report).
//
//   " Missing Data Substitutions by EPA methods,"   heading, then two empty lines
//   " WS     replaced at 2000   3 10  4    7.00 HOUR "   one line per filled hour
//   " *** Missing data for : 2001  3  3"               one line per day left out
//
// A fill line: the label (20 columns), the year (I4), a blank, month, day and hour each
// as a blank and I2, a blank, the new value in its quantity's field, a blank and the
// method's label (5 columns, trailing blanks included).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace obs2met::log_format {

inline constexpr std::string_view kHeading = " Missing Data Substitutions by EPA methods,";
inline constexpr int kEmptyLinesAfterHeading = 2;
// The first of them, line 2 of the log, holds the run's settings when any differs from
// its default (the settings line of common/settings.hpp), and is empty otherwise.
inline constexpr std::size_t kHeadingLineNumber = 1;
inline constexpr std::size_t kSettingsLineNumber = kHeadingLineNumber + 1;

// The filled quantities in the order the pass visits them at each hour.
struct Quantity {
    std::string_view name;   // as the report names it
    std::string_view label;  // 20 columns
    std::size_t value_width;
    int decimals;  // of a real value; 0 for an integer
};
inline constexpr Quantity kWindSpeed{"WS", " WS     replaced at ", 7, 2};
inline constexpr Quantity kCover{"COVER", " COVER  replaced at ", 7, 2};
inline constexpr Quantity kHeight{"HEIGHT", " HEIGHT replaced at ", 4, 0};
inline constexpr Quantity kDirection{"WD", " WD     replaced at ", 5, 0};
inline constexpr std::array<Quantity, 4> kQuantities{kWindSpeed, kCover, kHeight, kDirection};

inline constexpr std::size_t kLabelWidth = 20;
inline constexpr std::size_t kYearWidth = 4;
inline constexpr std::size_t kDateWidth = 2;  // month, day and hour, each after a blank
// 0-based column of the new value: label, year, blank, three times blank and I2, blank.
inline constexpr std::size_t kValueColumn = kLabelWidth + kYearWidth + 1 + 3 * (1 + kDateWidth) + 1;

// The methods by their number: 1 from the neighbouring hours, 2 from the neighbouring
// days. Five columns each, trailing blanks included; index with change_code[ichange - 1].
inline constexpr std::array<std::string_view, 2> change_code{"HOUR ", "DAY  "};

// A day left out of its yearly file: the label, the year (I4), month and day (I3 each).
inline constexpr std::string_view kMissingDayLabel = " *** Missing data for : ";
inline constexpr std::size_t kMissingDayYearWidth = 4;
inline constexpr std::size_t kMissingDayDateWidth = 3;
inline constexpr std::size_t kMissingDayLength =
    kMissingDayLabel.size() + kMissingDayYearWidth + 2 * kMissingDayDateWidth;  // 34

// The mixing heights of a day, from the soundings: one line per day of the year, after the
// year's fill lines and before its days left out, 81 columns:
//   " Mixing heights for : 2015  6  3   own 2015060300   19.0   29.6    50   141  2592"
// the label (22), the year (I4), month and day (I3 each), the source (a blank and five
// columns, right-aligned), the sounding the values come from (a blank and YYYYMMDDHH, or
// eleven blanks), the minimum and maximum temperature of that day (F7.1 each, 999.0
// missing), its rural and urban morning and its afternoon mixing height (I6 each, metres).
inline constexpr std::string_view kMixingDayLabel = " Mixing heights for : ";
inline constexpr std::size_t kMixingDayYearWidth = 4;
inline constexpr std::size_t kMixingDayDateWidth = 3;
inline constexpr std::size_t kMixingSourceWidth = 6;     // a blank and five columns
inline constexpr std::size_t kMixingSoundingWidth = 11;  // a blank and YYYYMMDDHH
inline constexpr std::size_t kMixingTemperatureWidth = 7;
inline constexpr std::size_t kMixingHeightWidth = 6;
// Where each day's values came from: its own sounding and temperatures, a nearby day's,
// or the constant settings.
inline constexpr std::array<std::string_view, 3> kMixingSources{"own", "fill", "const"};
inline constexpr std::size_t kMixingSourceColumn =
    kMixingDayLabel.size() + kMixingDayYearWidth + 2 * kMixingDayDateWidth;  // 0-based, 32
inline constexpr std::size_t kMixingSoundingColumn = kMixingSourceColumn + kMixingSourceWidth;
inline constexpr std::size_t kMixingTemperatureColumn =
    kMixingSoundingColumn + kMixingSoundingWidth;
inline constexpr std::size_t kMixingHeightColumn =
    kMixingTemperatureColumn + 2 * kMixingTemperatureWidth;
inline constexpr std::size_t kMixingDayLength = kMixingHeightColumn + 3 * kMixingHeightWidth;
static_assert(kMixingDayLength == 81);

}  // namespace obs2met::log_format
