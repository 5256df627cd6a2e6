// The missing-value codes of the hourly quantities, shared by the converter and the
// programs that read its files.
#pragma once

namespace obs2met {

// The code stored for a quantity without a value: 999.0 for reals, 999 for integers.
inline constexpr float kMissingReal = 999.0f;
inline constexpr int kMissingInt = 999;

// A value counts as missing when it exceeds the limit 998 and as present when it lies
// below it; 998 itself is neither (reals compare as reals, integers as integers).
inline constexpr float kMissingLimitReal = 998.0f;
inline constexpr int kMissingLimitInt = 998;

// Sky cover: the substitution pass takes a cover above 98.0 as missing, and the
// derivation pass a cover in tenths below 98 as present.
inline constexpr float kCoverMissingAbove = 98.0f;
inline constexpr int kCoverTenthsPresentBelow = 98;

// The flow vector takes a wind direction of 900 or more as missing.
inline constexpr int kDirectionMissingFrom = 900;

// The temperature written for an hour whose temperature is still missing when it is
// derived, degrees Celsius; it is never filled from neighbours, and a reader of the
// yearly files cannot tell it from a measured 25.0 C.
inline constexpr float kDefaultTemperature = 25.0f;

// Stability class of an hour never handed to the classification.
inline constexpr int kNoClass = -9;
// Stability class of an hour the classification declined.
inline constexpr int kDeclinedClass = 9;

}  // namespace obs2met
