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

}  // namespace obs2met::log_format
