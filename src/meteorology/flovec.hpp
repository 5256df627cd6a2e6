// Flow vector: the direction toward which the air moves, from the direction the wind blows
// from, shifted by a whole-degree offset of -4..+5 read from the random digit table.
//
// Takes hour of day 1..24, day of year 1..365 and the wind direction in whole degrees
// (0..360; 900 or more is missing). Gives the flow vector in degrees, an exact whole
// number: above 360 it is brought down once by 360; 0 or below (directions 181..184) it is
// kept as it is. A missing direction gives 999.0.
#pragma once

namespace obs2met {

float flovec(int IHR, int JDAY, int wd);

}  // namespace obs2met
