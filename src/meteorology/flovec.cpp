#include "meteorology/flovec.hpp"

#include <cstddef>

#include <common/missing.hpp>

#include "meteorology/irand_table.hpp"

namespace obs2met {

float flovec(int IHR, int JDAY, int wd) {
    if (wd >= kDirectionMissingFrom) return kMissingReal;

    // Reverse the direction: from "blowing from" to "moving toward", degrees.
    const float direction = static_cast<float>(wd);
    float vector = direction > 180.0f ? direction - 180.0f : direction + 180.0f;

    // The table digit of this hour and day, 0..9.
    const int KRAND = IRAND[static_cast<std::size_t>(JDAY - 1)][static_cast<std::size_t>(IHR - 1)];

    // Offset of -4..+5 degrees.
    vector = vector + static_cast<float>(KRAND) - 4.0f;

    // Once down by a full turn above 360; 360 itself stays, and nothing is done at the low
    // end, so a vector of 0 or below is kept on purpose.
    if (vector > 360.0f) vector = vector - 360.0f;
    return vector;
}

}  // namespace obs2met
