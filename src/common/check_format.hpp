// The layout of the check file, shared by its writer (the converter) and its reader (the
// report). One 76-column line per classified hour of the check year, each field after one
// blank, integers right-aligned, reals with two decimals:
//   2-5 year, 7-10 month, 12-15 day, 17-20 hour, 22-28 wind speed (m/s), 30-33 wind
//   direction (degrees), 35-38 ceiling height (hundreds of feet), 40-41 sky cover
//   (tenths), 43-49 temperature (C), 51-57 solar elevation (degrees), 59-65 sunrise and
//   67-73 sunset (decimal hours of local standard time), 75-76 stability class.
#pragma once

#include <array>
#include <cstddef>

#include "common/yearly_format.hpp"

namespace obs2met::check_format {

using Field = yearly_format::Field;

inline constexpr Field kYear{2, 4, 0, "year"};
inline constexpr Field kMonth{7, 4, 0, "month"};
inline constexpr Field kDay{12, 4, 0, "day"};
inline constexpr Field kHour{17, 4, 0, "hour"};
inline constexpr Field kSpeed{22, 7, 2, "wind speed"};
inline constexpr Field kDirection{30, 4, 0, "wind direction"};
inline constexpr Field kHeight{35, 4, 0, "ceiling height"};
inline constexpr Field kCover{40, 2, 0, "sky cover"};
inline constexpr Field kTemperature{43, 7, 2, "temperature"};
inline constexpr Field kSolarAngle{51, 7, 2, "solar elevation"};
inline constexpr Field kSunrise{59, 7, 2, "sunrise"};
inline constexpr Field kSunset{67, 7, 2, "sunset"};
inline constexpr Field kClass{75, 2, 0, "stability class"};

// The fields in line order; each follows the one before it after one blank.
inline constexpr std::array<Field, 13> kFields{
    kYear,  kMonth,       kDay,        kHour,    kSpeed,  kDirection, kHeight,
    kCover, kTemperature, kSolarAngle, kSunrise, kSunset, kClass};

inline constexpr std::size_t kLineLength = 76;

static_assert(yearly_format::laid_out(kFields, 1, kLineLength));

}  // namespace obs2met::check_format
