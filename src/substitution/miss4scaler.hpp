// Gap filling of one missing hour of a real or an integer hourly quantity (wind speed and
// sky cover; ceiling height). Two methods, tried in this order:
//   hour method (ichange 1): the mean of the two hours before and the two hours after;
//   day method (ichange 2): the mean of the same hour on the day before and the day after.
// A method needs every one of its neighbours present (below 998); a neighbour outside the
// year (before 1 January hour 1, after 31 December hour 24, the day before 1 January, the
// day after 31 December) is absent. So nothing is filled on 1 January or 31 December by
// the day method, nor at 1 January hours 1-2 or 31 December hours 23-24 by the hour method.
//
// Given the whole array, the hour (month i, day j, hour k) that exists in the year and
// ileap (1 leap year, otherwise common). The array is only read; the target cell is never
// looked at.
#pragma once

#include "grid/grid.hpp"

namespace obs2met {

struct RealFill {
    float missval;  // the replacement, same unit as the array; 999.0 when none
    int ichange;    // 1 hour method, 2 day method, 0 when nothing was filled
};

struct IntegerFill {
    int imissval;  // the replacement, same unit as the array; 999 when none
    int ichange;   // 1 hour method, 2 day method, 0 when nothing was filled
};

// Mean formed from the exact sum of the neighbours (double precision, in the order two
// before, one before, one after, two after; previous day, next day), rounded once to float.
RealFill miss4scaler(const HourlyReal& var, int i, int j, int k, int ileap);

// Integer sum of the neighbours, float(sum) / 4 or / 2 in single precision, rounded to the
// nearest whole number with halves going up (truncation, then +1 for a fraction >= 0.5).
IntegerFill miss4scaler_integer(const HourlyInt& var, int i, int j, int k, int ileap);

}  // namespace obs2met
