#include "substitution/miss4scaler.hpp"

#include <array>

#include <common/missing.hpp>

#include "substitution/fill_constants.hpp"
#include "substitution/neighbours.hpp"

namespace obs2met {

namespace {

constexpr int kHourMethod = 1;
constexpr int kDayMethod = 2;
constexpr int kNotFilled = 0;

// Offsets of subval(1..4) in the hour method: two before, one before, one after, two after.
constexpr std::array<int, 4> kHourMethodOffsets{-2, -1, 1, 2};

// The method that applies and the values it averages: subval(1..4) for the hour method,
// subval(1..2) (previous day, next day) for the day method.
template <typename T>
struct Slots {
    int ichange = kNotFilled;
    std::array<T, 4> subval{};
};

bool is_present(float value) {
    return value < kMissingLimitReal;
}
bool is_present(int value) {
    return value < kMissingLimitInt;
}

// Reads a neighbour into `value`; true when it lies in the year and is present.
template <typename T>
bool take(const HourlyArray<T>& var, const Neighbour& neighbour, T& value) {
    if (neighbour.place != Place::in_year) return false;
    value = var(neighbour.month, neighbour.day, neighbour.hour);
    return is_present(value);
}

// Decides between the methods for one missing hour, shared by the real and integer forms.
template <typename T>
Slots<T> choose_slots(const HourlyArray<T>& var, int i, int j, int k, int ileap) {
    Slots<T> slots;
    int icalc = 0;  // present values among subval(1..4)
    for (std::size_t n = 0; n < kHourMethodOffsets.size(); ++n) {
        const Neighbour hour = hour_neighbour(i, j, k, kHourMethodOffsets[n], ileap);
        if (take(var, hour, slots.subval[n])) ++icalc;
    }
    if (icalc == 4) {
        slots.ichange = kHourMethod;
        return slots;
    }
    slots.subval = {};
    const bool before = take(var, same_hour_day_before(i, j, k, ileap), slots.subval[0]);
    const bool after = take(var, same_hour_day_after(i, j, k, ileap), slots.subval[1]);
    if (before && after) slots.ichange = kDayMethod;
    return slots;
}

}  // namespace

RealFill miss4scaler(const HourlyReal& var, int i, int j, int k, int ileap) {
    const Slots<float> slots = choose_slots(var, i, j, k, ileap);
    if (slots.ichange == kHourMethod) {
        // sum of the four neighbouring hours, double precision, in slot order
        double sum = slots.subval[0];
        sum += slots.subval[1];
        sum += slots.subval[2];
        sum += slots.subval[3];
        // their mean, rounded once to single precision
        const float missval = static_cast<float>(sum / 4.0);
        return {missval, kHourMethod};
    }
    if (slots.ichange == kDayMethod) {
        // sum of the previous and the next day at this hour, double precision
        double sum = slots.subval[0];
        sum += slots.subval[1];
        // their mean, rounded once to single precision
        const float missval = static_cast<float>(sum / 2.0);
        return {missval, kDayMethod};
    }
    return {kMissingReal, kNotFilled};
}

IntegerFill miss4scaler_integer(const HourlyInt& var, int i, int j, int k, int ileap) {
    const Slots<int> slots = choose_slots(var, i, j, k, ileap);
    float missval = 0.0f;  // the unrounded mean
    if (slots.ichange == kHourMethod) {
        // integer sum of the four neighbouring hours
        const int sum = slots.subval[0] + slots.subval[1] + slots.subval[2] + slots.subval[3];
        missval = static_cast<float>(sum) / 4.0f;
    } else if (slots.ichange == kDayMethod) {
        // integer sum of the previous and the next day at this hour
        const int sum = slots.subval[0] + slots.subval[1];
        missval = static_cast<float>(sum) / 2.0f;
    } else {
        return {kMissingInt, kNotFilled};
    }
    // whole part, truncated toward zero; a fraction of one half or more rounds up
    int imissval = static_cast<int>(missval);
    if (missval - static_cast<float>(imissval) >= 0.5f) ++imissval;
    return {imissval, slots.ichange};
}

}  // namespace obs2met
