// Gap filling of one missing hour of wind direction by averaging neighbours as unit
// vectors, so that 350 and 10 degrees average to north. Methods as for the other
// quantities, tried in this order, each stopping at its first unusable neighbour:
//   hour method (ichange 1): one hour before, two before, one after, two after;
//   day method (ichange 2): the same hour on the previous day, then on the next day.
// A neighbour is usable when it is a direction: not calm (0) and not missing (above 998).
// A neighbour before the year is unusable; one after the year is left out of the mean.
//
// Given the whole direction array (whole degrees), the hour (month i, day j, hour k) that
// exists in the year and ileap (1 leap year, otherwise common). Gives the direction the
// wind comes from, whole degrees 0..359, or 999. For a target on 30 October the hour
// method writes its neighbours to the console as it takes them.
#pragma once

#include <ostream>

#include "grid/grid.hpp"

namespace obs2met {

struct VectorFill {
    int missval;  // the replacement direction, whole degrees 0..359; 999 when none
    int ichange;  // 1 hour method, 2 day method, 0 when nothing was filled
};

VectorFill miss4vector(const HourlyInt& var, int i, int j, int k, int ileap, std::ostream& console);

// The wind-from direction, whole degrees 0..359, of the flow-to vector (ve east, vn north,
// the negated mean of the neighbours). A north component of exactly 0.0 gives the angle 0,
// so the direction 180, and the console line "ArcTanVeVn = 0".
int direction_from_flow(float ve, float vn, std::ostream& console);

}  // namespace obs2met
