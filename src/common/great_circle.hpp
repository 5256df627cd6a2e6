// The distance between two points of the Earth along the great circle, on a sphere of
// radius 6371.0 km (the mean radius), by the haversine formula, which stays exact for
// points close together, across the antimeridian and at the poles.
//
// Given: latitudes in degrees north (-90..90) and longitudes in degrees EAST (any value:
// only their difference counts). Returns: kilometres, 0 to half the circumference
// (20015.1 km). Double precision throughout.
#pragma once

namespace obs2met {

inline constexpr double kEarthRadiusKm = 6371.0;

double great_circle_km(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace obs2met
