// The random digit table of the flow vector: IRAND[day - 1][hour - 1] is the digit 0..9
// for hour 1..24 of day of year 1..366. Constant data, the same on every run.
#pragma once

#include <array>

namespace obs2met {

inline constexpr int kIrandHours = 24;
inline constexpr int kIrandDays = 366;

extern const std::array<std::array<int, kIrandHours>, kIrandDays> IRAND;

}  // namespace obs2met
