#include "substitution/miss4vector.hpp"

#include <cmath>

#include <common/missing.hpp>
#include <lines/console.hpp>

#include "substitution/fill_constants.hpp"
#include "substitution/neighbours.hpp"

namespace obs2met {

namespace {

constexpr int kHourMethod = 1;
constexpr int kDayMethod = 2;
constexpr int kNotFilled = 0;
constexpr int kCalm = 0;
constexpr int kOctober = 10;

// Mean factors, negated so that the mean points where the air flows to.
constexpr float kHourMethodFactor = -0.25f;
constexpr float kDayMethodFactor = -0.5f;

bool usable(int direction) {
    return direction <= kMissingLimitInt && direction != kCalm;
}

// A neighbour before the year reads as a calm, which is unusable.
int before_or_in_year(const HourlyInt& var, const Neighbour& neighbour) {
    if (neighbour.place != Place::in_year) return kCalm;
    return var(neighbour.month, neighbour.day, neighbour.hour);
}

// Running sums of the sines (ve, east) and cosines (vn, north) of the usable neighbours.
struct VectorSum {
    float ve = 0.0f;
    float vn = 0.0f;
};

void add_direction(VectorSum& sum, int direction) {
    // the direction in radians, single precision, with 3.1416 for pi
    const float turned = static_cast<float>(direction) * kPi3_1416;
    const float radians = turned / kHalfTurnDegrees;
    // sine and cosine in double, each sum rounded to single precision after the addition
    sum.ve =
        static_cast<float>(static_cast<double>(sum.ve) + std::sin(static_cast<double>(radians)));
    sum.vn =
        static_cast<float>(static_cast<double>(sum.vn) + std::cos(static_cast<double>(radians)));
}

// Hour method: false at its first unusable neighbour (the lines written so far stay).
bool hour_method(const HourlyInt& var, int i, int j, int k, int ileap, std::ostream& console,
                 VectorSum& sum) {
    const bool october_30 = i == kOctober && j == 30;
    const int lvar = before_or_in_year(var, hour_neighbour(i, j, k, -1, ileap));
    if (!usable(lvar)) return false;
    add_direction(sum, lvar);
    const int lvar2 = before_or_in_year(var, hour_neighbour(i, j, k, -2, ileap));
    if (!usable(lvar2)) return false;
    add_direction(sum, lvar2);
    if (october_30) write_console_line(console, {lvar, lvar2});
    for (const int offset : {1, 2}) {
        const Neighbour after = hour_neighbour(i, j, k, offset, ileap);
        if (after.place == Place::after_year) break;  // the year ends: mean of what was taken
        const int value = var(after.month, after.day, after.hour);
        if (!usable(value)) return false;
        add_direction(sum, value);
        if (october_30) write_console_line(console, {value});
    }
    return true;
}

// Day method: false at its first unusable neighbour.
bool day_method(const HourlyInt& var, int i, int j, int k, int ileap, VectorSum& sum) {
    const int lvar = before_or_in_year(var, same_hour_day_before(i, j, k, ileap));
    if (!usable(lvar)) return false;
    add_direction(sum, lvar);
    const Neighbour after = same_hour_day_after(i, j, k, ileap);
    if (after.place == Place::after_year) return true;  // 31 December: the previous day alone
    const int value = var(after.month, after.day, after.hour);
    if (!usable(value)) return false;
    add_direction(sum, value);
    return true;
}

}  // namespace

int direction_from_flow(float ve, float vn, std::ostream& console) {
    // angle of the flow-to vector from north toward east, degrees -180..180
    float ArcTanVeVn = 0.0f;
    if (vn == 0.0f) {
        write_console_line(console, {"ArcTanVeVn = 0"});
    } else {
        const float radians = std::atan2(ve, vn);
        const float turned = radians * kHalfTurnDegrees;
        ArcTanVeVn = turned / kPi3_1416;
    }
    // wind-from direction, degrees; truncated, so 0..359
    const float FLOW = kFlowToFrom;
    return static_cast<int>(static_cast<double>(ArcTanVeVn) + static_cast<double>(FLOW));
}

VectorFill miss4vector(const HourlyInt& var, int i, int j, int k, int ileap,
                       std::ostream& console) {
    VectorSum hours;
    if (hour_method(var, i, j, k, ileap, console, hours)) {
        const float ve = kHourMethodFactor * hours.ve;
        const float vn = kHourMethodFactor * hours.vn;
        return {direction_from_flow(ve, vn, console), kHourMethod};
    }
    VectorSum days;
    if (day_method(var, i, j, k, ileap, days)) {
        const float ve = kDayMethodFactor * days.ve;
        const float vn = kDayMethodFactor * days.vn;
        return {direction_from_flow(ve, vn, console), kDayMethod};
    }
    return {kMissingInt, kNotFilled};
}

}  // namespace obs2met
