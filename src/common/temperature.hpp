// The temperature that the converter writes for an hour whose temperature is still
// missing when the hour is classified; a reader of the yearly files cannot tell it from
// a measured 25.0 C.
#pragma once

namespace obs2met {

inline constexpr float kStandInTemperature = 25.0f;  // degrees Celsius

}  // namespace obs2met
