// Thresholds and constants shared by the gap fillers and the substitution pass.
#pragma once

namespace obs2met {

// A neighbour is present for the mean of a real or an integer quantity when it lies below
// these values; 998 or more (the missing code 999 in particular) is absent.
inline constexpr float kAbsentFromReal = 998.0f;
inline constexpr int kAbsentFromInt = 998;

// The pass takes a value as missing when it exceeds these (sky cover has its own test).
inline constexpr float kMissingAboveReal = 998.0f;
inline constexpr float kCoverMissingAbove = 98.0f;
inline constexpr int kMissingAboveInt = 998;

// Wind direction averaging. The fillers convert degrees with 3.1416, not pi to full
// precision: deliberate, the directions they return depend on it.
inline constexpr float kPi3_1416 = 3.1416f;
inline constexpr float kHalfTurnDegrees = 180.0f;
inline constexpr float kFlowToFrom = 180.0f;  // FLOW: flow-to angle to wind-from direction, deg

}  // namespace obs2met
