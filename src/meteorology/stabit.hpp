// Stability class of one hour by Turner's method: a net radiation index from sky cover,
// ceiling, day or night and the solar elevation; the class (1..7, A..G, 1 the most
// unstable) read from the class table by speed class and index; then at most one class of
// change from the previous classified hour of the run.
#pragma once

namespace obs2met {

// The class of the last classified hour, kept for the whole run (across years) and owned
// by the run driver. `seeded` stays false until the first hour of the run is classified.
struct StabilityMemory {
    int LST = 0;
    bool seeded = false;
};

// Speed class 1..12 from the wind speed in knots: truncated, an exact half or more goes
// up, then held within 1..12.
int speed_class(float KSPEED);

// Insolation class 1..4 from the solar elevation in degrees: above 60 gives 4, above 35
// gives 3, above 15 gives 2, 15 or less gives 1.
int insolation_class(float SOLARANGLE);

// Column 1..7 of the class table (net radiation index + 3) from the hour 1..24, ceiling
// height in hundreds of feet, sky cover in tenths 0..10, solar elevation in degrees and
// sunrise and sunset in decimal hours. Day means strictly after sunrise and strictly
// before sunset.
int radiation_column(int IHR, int ICLHT, int ISKY, float SOLARANGLE, float SUNRIS, float SUNSET);

// Classifies one hour. INUM is 1 for the first hour of a derivation pass (it seeds the
// previous class), else 0; KSPEED is the wind speed in knots, ICEIL the ceiling height in
// hundreds of feet, ICOVER the sky cover in tenths. Gives the class 1..7, or 9 (memory
// untouched) when the cover exceeds 10 tenths or the speed is 90 knots or more. The first
// classified hour of the run keeps its table class.
int stabit(StabilityMemory& memory, int INUM, int IHR, float KSPEED, int ICEIL, int ICOVER,
           float SOLARANGLE, float SUNRIS, float SUNSET);

}  // namespace obs2met
