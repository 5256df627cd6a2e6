#include "meteorology/stabit.hpp"

#include <array>
#include <cstddef>

#include <common/missing.hpp>
#include <common/sun.hpp>

#include "meteorology/constants.hpp"

namespace obs2met {

namespace {

constexpr int kSpeedClasses = 12;
constexpr int kRadiationColumns = 7;
constexpr int kLowCeiling = 70;    // hundreds of feet: below this a ceiling is low
constexpr int kHighCeiling = 160;  // hundreds of feet: from this on a ceiling is high
constexpr int kOvercast = 10;      // tenths

// clang-format off
// Solar elevation thresholds, degrees, scanned in this order.
constexpr std::array<float, 3> ANGL{60.0f, 35.0f, 15.0f};

// Class table: one row per speed class 1..12 (knots), one column per net radiation index
// -2, -1, 0, +1, +2, +3, +4 (column = index + 3).
constexpr std::array<std::array<int, kRadiationColumns>, kSpeedClasses> LSTAB{{
    {7, 6, 4, 3, 2, 1, 1},  //  1
    {7, 6, 4, 3, 2, 2, 1},  //  2
    {7, 6, 4, 3, 2, 2, 1},  //  3
    {6, 5, 4, 4, 3, 2, 1},  //  4
    {6, 5, 4, 4, 3, 2, 1},  //  5
    {6, 5, 4, 4, 3, 2, 2},  //  6
    {5, 4, 4, 4, 3, 2, 2},  //  7
    {5, 4, 4, 4, 3, 3, 2},  //  8
    {5, 4, 4, 4, 3, 3, 2},  //  9
    {5, 4, 4, 4, 4, 3, 3},  // 10
    {4, 4, 4, 4, 4, 3, 3},  // 11
    {4, 4, 4, 4, 4, 4, 3},  // 12
}};
// clang-format on

}  // namespace

int speed_class(float KSPEED) {
    // Held within 1..12 before the conversion to an integer, so that no speed overflows
    // it: every speed from 13 knots up (and every speed below 0) lands on a bound anyway.
    if (!(KSPEED < 13.0f)) return kSpeedClasses;
    if (!(KSPEED >= 0.0f)) return 1;
    // Whole knots, truncated toward zero.
    int ISPD = static_cast<int>(KSPEED);
    // An exact half or more goes up.
    if (KSPEED - static_cast<float>(ISPD) >= 0.5f) ISPD = ISPD + 1;
    if (ISPD < 1) ISPD = 1;
    if (ISPD > kSpeedClasses) ISPD = kSpeedClasses;
    return ISPD;
}

int insolation_class(float SOLARANGLE) {
    for (std::size_t I = 1; I <= ANGL.size(); ++I) {
        if (SOLARANGLE > ANGL[I - 1]) return 5 - static_cast<int>(I);
    }
    return 1;
}

int radiation_column(int IHR, int ICLHT, int ISKY, float SOLARANGLE, float SUNRIS, float SUNSET) {
    // Overcast and low: index 0, by day and by night alike.
    if (ISKY == kOvercast && ICLHT < kLowCeiling) return 3;

    if (is_daylight(IHR, SUNRIS, SUNSET)) {
        // Day: the insolation class, lowered by cloud below a ceiling.
        const int ICN = insolation_class(SOLARANGLE);
        int index = ICN;
        if (ISKY > 5) {
            if (ICLHT < kLowCeiling) {
                index = ICN - 2;
            } else if (ICLHT < kHighCeiling) {
                index = ISKY == kOvercast ? ICN - 2 : ICN - 1;
            } else {
                index = ISKY == kOvercast ? ICN - 1 : ICN;
            }
            if (index < 1) index = 1;
        }
        return index + 3;
    }

    // Night, the hours exactly at sunrise and sunset included.
    return ISKY <= 4 ? 1 : 2;
}

int stabit(StabilityMemory& memory, int INUM, int IHR, float KSPEED, int ICEIL, int ICOVER,
           float SOLARANGLE, float SUNRIS, float SUNSET) {
    int KST = kDeclinedClass;
    const int ISPD = speed_class(KSPEED);
    const int ICLHT = ICEIL;
    const int ISKY = ICOVER;

    // Declined: more than a full sky, or a speed beyond the table.
    if (ISKY > kOvercast || KSPEED >= 90.0f) return KST;

    const int IRADX = radiation_column(IHR, ICLHT, ISKY, SOLARANGLE, SUNRIS, SUNSET);
    KST = LSTAB[static_cast<std::size_t>(ISPD - 1)][static_cast<std::size_t>(IRADX - 1)];

    // Change limit: at most one class from the previous classified hour. The first hour of
    // a pass, and the first classified hour of the run, keep the table class.
    int& LST = memory.LST;
    if (INUM == 1 || !memory.seeded) LST = KST;
    if (KST - LST > 1) KST = LST + 1;
    if (LST - KST > 1) KST = LST - 1;
    LST = KST;
    memory.seeded = true;
    return KST;
}

}  // namespace obs2met
