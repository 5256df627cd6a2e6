#include "common/sun.hpp"

#include <algorithm>
#include <cmath>

namespace obs2met {

namespace {

// Sunrise and sunset given for a day the sun does not set, decimal hours.
constexpr float kMidnightSunRise = 0.0f;
constexpr float kMidnightSunSet = 25.0f;

}  // namespace

SunDay sun_day(int JULDAY, float XLON, float XLAT, float ZONE) {
    const float CONST = kDegreesPerRadian;

    // Time zone, hours behind Greenwich (a multiple of a quarter hour, exact in a float, so
    // a whole number of hours gives the same sums as an integer zone).
    const float ITZONE = ZONE;
    // Shift from local mean time to standard time, hours.
    const float DUM = XLON / 15.0f - ITZONE;
    // Longitude of the standard meridian less the site's, degrees.
    const float TEMPZ = ITZONE * 15.0f - XLON;
    // Sine and cosine of the latitude.
    const float SINLAT = std::sin(XLAT / CONST);
    const float COSLAT = std::cos(XLAT / CONST);
    // Annual phase of the day and its double, radians.
    const float DAYNO = static_cast<float>(JULDAY - 1) * 0.0172028f;
    const float TDAYNO = DAYNO + DAYNO;
    const float SIND = std::sin(DAYNO);
    const float COSD = std::cos(DAYNO);
    const float SINTD = std::sin(TDAYNO);
    const float COSTD = std::cos(TDAYNO);
    // Longitude of the sun, degrees, summed left to right.
    const float SIGMA = DAYNO * CONST + 279.9348f + 1.914827f * SIND - 0.079525f * COSD +
                        0.019938f * SINTD - 0.00162f * COSTD;
    // Sine and cosine of the solar declination.
    const float DSIN = std::sin(SIGMA / CONST) * 0.39785f;
    const float DCOS = std::sqrt(1.0f - DSIN * DSIN);
    // Local mean time of solar noon, hours.
    const float AMM =
        12.0f + 0.12357f * SIND - 0.004289f * COSD + 0.153809f * SINTD + 0.060783f * COSTD;
    // Cosine of the hour angle of sunrise. Beyond 1 the sun does not rise that day: held
    // at 1, the day has no length. Below -1 it does not set: held at -1, the day lasts 24
    // hours.
    const float HCOS_SITE = -(DSIN * SINLAT) / (DCOS * COSLAT);
    const bool MIDNIGHT_SUN = HCOS_SITE < -1.0f;
    const float HCOS = std::clamp(HCOS_SITE, -1.0f, 1.0f);
    // Half the length of the day, hours (the angle lies between 0 and 180 degrees).
    const float H2 = std::atan2(std::sqrt(1.0f - HCOS * HCOS), HCOS) / 15.0f * CONST;
    // Sunrise and sunset, decimal hours of local standard time. On a day the sun does not
    // set they lie outside the day (0 and 25), so that every hour 1..24 counts as daylight.
    const float SUNRIS = MIDNIGHT_SUN ? kMidnightSunRise : AMM - H2 + DUM;
    const float SUNSET = MIDNIGHT_SUN ? kMidnightSunSet : H2 + AMM + DUM;
    return {.SINLAT = SINLAT,
            .COSLAT = COSLAT,
            .TEMPZ = TEMPZ,
            .DSIN = DSIN,
            .DCOS = DCOS,
            .AMM = AMM,
            .SUNRIS = SUNRIS,
            .SUNSET = SUNSET};
}

SunPosition sun_hour(const SunDay& day, int IHOUR) {
    const float CONST = kDegreesPerRadian;
    SunPosition result;
    result.SUNRIS = day.SUNRIS;
    result.SUNSET = day.SUNSET;

    // At or before sunrise, or at or after sunset: no elevation.
    const float hour = static_cast<float>(IHOUR);
    if (!is_daylight(IHOUR, result.SUNRIS, result.SUNSET)) {
        result.SOLARANGLE = 0.0f;
        return result;
    }

    // Hour angle of the clock hour, radians, negative before solar noon.
    const float HI = (day.TEMPZ + (hour - day.AMM) * 15.0f) / CONST;
    // Sine of the solar elevation, held within -1..1 against rounding with the sun at the
    // zenith.
    const float ALFSN =
        std::clamp(day.DSIN * day.SINLAT + day.DCOS * day.COSLAT * std::cos(HI), -1.0f, 1.0f);
    // Solar elevation, degrees.
    const float ALF = std::atan2(ALFSN, std::sqrt(1.0f - ALFSN * ALFSN)) * CONST;
    result.SOLARANGLE = ALF;
    return result;
}

}  // namespace obs2met
