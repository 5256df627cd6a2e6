// Solar geometry of one clock hour at a site: sunrise and sunset in local standard time
// and the sun's elevation. The converter classifies stability by it; the report shades by
// it the hours with the sun up, so both count daylight alike.
//
// Takes the day of year 1..365, the hour 1..24 (the clock time in hours; 24 is midnight
// at the end of the day), the longitude in degrees west (positive), the latitude in degrees
// north and the time zone in hours behind Greenwich (8.0 for UTC-8, -5.5 for UTC+5:30).
// Gives the elevation in degrees above the horizon, 0.0 when the hour is at or before
// sunrise or at or after sunset, and the sunrise and sunset times in decimal hours
// (returned for night hours too). Beyond about 66.5 degrees of latitude, on a day the sun
// does not rise the day has no length (sunrise and sunset at solar noon, elevation 0.0 all
// day), and on a day it does not set every hour is daylight (sunrise 0.0 and sunset 25.0,
// outside the day) with a positive elevation; never a NaN.
//
// Everything is evaluated in single precision, each operation rounded to float and the
// float sin, cos, sqrt and atan2 used, so that the results are reproducible to the bit.
#pragma once

#include <numbers>

namespace obs2met {

// Degrees in a radian, as the solar geometry rounds it (its CONST).
inline constexpr float kDegreesPerRadian = 57.29578f;
// The same in double precision, and its inverse, for the geometry outside the solar
// formulas (the report's charts, distances between stations).
inline constexpr double kDegreesPerRadianDouble = 180.0 / std::numbers::pi;
inline constexpr double kRadiansPerDegreeDouble = std::numbers::pi / 180.0;

struct SunPosition {
    float SOLARANGLE = 0.0f;  // solar elevation, degrees
    float SUNRIS = 0.0f;      // sunrise, decimal hours of local standard time
    float SUNSET = 0.0f;      // sunset, decimal hours of local standard time
};

// What depends only on the day and the site: the sine and cosine of the latitude and of
// the declination, the time of solar noon, the meridian difference, sunrise and sunset.
struct SunDay {
    float SINLAT = 0.0f;  // sine of the latitude
    float COSLAT = 0.0f;  // cosine of the latitude
    float TEMPZ = 0.0f;   // standard meridian less the site's longitude, degrees
    float DSIN = 0.0f;    // sine of the solar declination
    float DCOS = 0.0f;    // cosine of the solar declination
    float AMM = 0.0f;     // local mean time of solar noon, hours
    float SUNRIS = 0.0f;  // sunrise, decimal hours of local standard time
    float SUNSET = 0.0f;  // sunset, decimal hours of local standard time
};

// Daylight: a clock hour strictly after sunrise and before sunset; the hours exactly at
// sunrise and at sunset are night, as the stability classification counts them.
inline bool is_daylight(int IHOUR, float SUNRIS, float SUNSET) {
    const float hour = static_cast<float>(IHOUR);
    return hour > SUNRIS && hour < SUNSET;
}

// The day's part of the solar geometry (the same for all 24 hours of the day).
SunDay sun_day(int JULDAY, float XLON, float XLAT, float ZONE);

// The elevation at clock hour IHOUR of that day, with the day's sunrise and sunset.
SunPosition sun_hour(const SunDay& day, int IHOUR);

// Both steps for one hour.
inline SunPosition sun(int JULDAY, int IHOUR, float XLON, float XLAT, float ZONE) {
    return sun_hour(sun_day(JULDAY, XLON, XLAT, ZONE), IHOUR);
}

}  // namespace obs2met
