// Thresholds and constants shared by the gap fillers and the substitution pass.
#pragma once

namespace obs2met {

// Wind direction averaging. The fillers convert degrees with 3.1416, not pi to full
// precision: deliberate, the directions they return depend on it.
inline constexpr float kPi3_1416 = 3.1416f;
inline constexpr float kHalfTurnDegrees = 180.0f;
inline constexpr float kFlowToFrom = 180.0f;  // FLOW: flow-to angle to wind-from direction, deg

}  // namespace obs2met
