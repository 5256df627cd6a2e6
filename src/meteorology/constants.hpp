// Constants of the meteorological derivation, in one place.
#pragma once

namespace obs2met {

inline constexpr float kKnotsPerMetrePerSecond = 1.94f;  // wind speed m/s to knots
inline constexpr float kCalmLimitKnots = 2.5f;           // an hour below this speed is calm

}  // namespace obs2met
