#include "common/great_circle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/sun.hpp"

namespace obs2met {

double great_circle_km(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double kRadiansPerDegree = kRadiansPerDegreeDouble;
    // latitudes, radians
    const double phi1 = latitude1 * kRadiansPerDegree;
    const double phi2 = latitude2 * kRadiansPerDegree;
    // differences of latitude and of longitude, radians
    const double dphi = phi2 - phi1;
    const double dlambda = (longitude2 - longitude1) * kRadiansPerDegree;
    // haversines of the differences
    const double sin_half_dphi = std::sin(dphi / 2.0);
    const double sin_half_dlambda = std::sin(dlambda / 2.0);
    // the haversine of the central angle, kept within 0..1 against rounding
    const double h =
        std::clamp(sin_half_dphi * sin_half_dphi +
                       std::cos(phi1) * std::cos(phi2) * sin_half_dlambda * sin_half_dlambda,
                   0.0, 1.0);
    // the central angle, radians
    const double angle = 2.0 * std::asin(std::sqrt(h));
    // the distance, km
    return kEarthRadiusKm * angle;
}

}  // namespace obs2met
