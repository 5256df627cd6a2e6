// Solar geometry of one clock hour at a site: sunrise and sunset in local standard time
// and the sun's elevation.
//
// Takes the day of year 1..365, the hour 1..24 (the clock time in hours; 24 is midnight
// at the end of the day), the longitude in degrees west (positive), the latitude in degrees
// north and the time zone in hours behind Greenwich. Gives the elevation in degrees above
// the horizon, 0.0 when the hour is at or before sunrise or at or after sunset, and the
// sunrise and sunset times in decimal hours (returned for night hours too). Valid where
// the sun rises and sets every day (latitudes within about 66.5 degrees).
//
// Everything is evaluated in single precision, each operation rounded to float and the
// float sin, cos, sqrt and atan2 used, so that the results are reproducible to the bit.
#pragma once

namespace obs2met {

struct SunPosition {
    float SOLARANGLE = 0.0f;  // solar elevation, degrees
    float SUNRIS = 0.0f;      // sunrise, decimal hours of local standard time
    float SUNSET = 0.0f;      // sunset, decimal hours of local standard time
};

SunPosition sun(int JULDAY, int IHOUR, float XLON, float XLAT, int ZONE);

}  // namespace obs2met
