#include "soundings/profile.hpp"

#include <algorithm>
#include <cmath>

namespace obs2met {

namespace {

// The gas constant of dry air, J kg-1 K-1, and standard gravity, m s-2.
constexpr double kDryAirGasConstant = 287.05;
constexpr double kStandardGravity = 9.80665;
// Rd / cp of dry air, the exponent of the potential temperature.
constexpr double kPoissonExponent = 2.0 / 7.0;
// The reference pressure of the potential temperature, Pa.
constexpr double kReferencePressure = 100000.0;
// Kelvin from degrees Celsius.
constexpr double kKelvinOffset = 273.15;

bool has_value(int field) {
    return field != kSoundingMissing && field != kSoundingRemoved;
}

bool is_pressure_level(const SoundingRecord& record) {
    return record.major_type == 1 || record.major_type == 2;
}

// A pressure that a height can be formed from: given, and above zero.
bool has_pressure(const SoundingRecord& record) {
    return has_value(record.pressure) && record.pressure > 0;
}

double celsius(int tenths) {
    return static_cast<double>(tenths) / 10.0;
}

// The thickness of the layer between two levels, metres.
double thickness(const SoundingLevel& lower, const SoundingLevel& upper) {
    // The layer's mean temperature, K.
    const double mean_kelvin =
        (celsius(lower.temperature) + celsius(upper.temperature)) / 2.0 + kKelvinOffset;
    // The log of the pressure ratio across the layer.
    const double log_ratio =
        std::log(static_cast<double>(lower.pressure) / static_cast<double>(upper.pressure));
    // The hypsometric thickness, geopotential metres.
    return (kDryAirGasConstant / kStandardGravity) * mean_kelvin * log_ratio;
}

// Potential temperature of air at `tenths` (tenths of a degree C) and `pressure` (Pa), K.
double potential_temperature(int tenths, int pressure) {
    // The temperature, K.
    const double kelvin = celsius(tenths) + kKelvinOffset;
    // The Exner factor to the reference pressure.
    const double factor =
        std::pow(kReferencePressure / static_cast<double>(pressure), kPoissonExponent);
    return kelvin * factor;
}

}  // namespace

bool profile_levels(std::span<const SoundingRecord> records, std::vector<SoundingLevel>& levels,
                    std::string& reason) {
    levels.clear();
    const auto surface = std::find_if(records.begin(), records.end(),
                                      [](const SoundingRecord& r) { return r.minor_type == 1; });
    if (surface == records.end() || !is_pressure_level(*surface) || !has_pressure(*surface) ||
        !has_value(surface->temperature)) {
        reason = "no surface level";
        return false;
    }
    levels.push_back({surface->pressure, surface->temperature});
    for (const SoundingRecord& record : records) {
        if (!is_pressure_level(record) || !has_pressure(record) || !has_value(record.temperature) ||
            record.pressure >= surface->pressure)
            continue;
        levels.push_back({record.pressure, record.temperature});
    }
    // Decreasing pressure; a stable sort keeps file order among equal pressures, and the
    // first of them stays.
    std::stable_sort(
        levels.begin() + 1, levels.end(),
        [](const SoundingLevel& a, const SoundingLevel& b) { return a.pressure > b.pressure; });
    const auto last = std::unique(
        levels.begin() + 1, levels.end(),
        [](const SoundingLevel& a, const SoundingLevel& b) { return a.pressure == b.pressure; });
    levels.erase(last, levels.end());
    if (levels.size() < 2) {
        reason = "no level above the surface";
        return false;
    }
    return true;
}

std::size_t levels_to_top(std::span<const SoundingLevel> levels) {
    double height = 0.0;
    for (std::size_t k = 1; k < levels.size(); ++k) {
        height += thickness(levels[k - 1], levels[k]);
        if (height > kProfileTop) return k + 1;
    }
    return levels.size();
}

std::optional<int> mixing_height(std::span<const SoundingLevel> levels, int surface_tenths) {
    const SoundingLevel& surface = levels.front();
    // The parcel is not warmer than the surface air: no mixed layer, decided on the tenths.
    double height = 0.0;
    if (surface.temperature < surface_tenths) {
        // The parcel's potential temperature, K: the dry adiabat through the surface
        // temperature at the surface pressure.
        const double parcel = potential_temperature(surface_tenths, surface.pressure);
        double lower_height = 0.0;
        double lower_theta = potential_temperature(surface.temperature, surface.pressure);
        std::optional<double> found;
        for (std::size_t k = 1; k < levels.size() && !found; ++k) {
            // The level's height above the ground, m, and its potential temperature, K.
            const double upper_height = lower_height + thickness(levels[k - 1], levels[k]);
            const double upper_theta =
                potential_temperature(levels[k].temperature, levels[k].pressure);
            if (upper_theta >= parcel) {
                found = lower_height + (parcel - lower_theta) * (upper_height - lower_height) /
                                           (upper_theta - lower_theta);
            }
            lower_height = upper_height;
            lower_theta = upper_theta;
        }
        if (!found && lower_height < kMixingCeiling) return std::nullopt;
        height = found.value_or(kMixingCeiling);
    }
    // Within the floor and the ceiling, whole metres.
    const double held = std::min(std::max(height, kMixingFloor), kMixingCeiling);
    return static_cast<int>(std::nearbyint(held));
}

}  // namespace obs2met
