// One sounding as a profile of the air above the station: its surface and the pressure
// levels above it with their temperatures, the heights of the levels above the ground by
// the hypsometric equation, and the mixing height that a surface temperature gives: the
// height where the dry adiabat through that temperature meets the sounding's potential
// temperature (Holzworth's construction).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace obs2met {

// The codes of a sounding field without a value: missing, and removed by the archive's
// quality checks.
inline constexpr int kSoundingMissing = -9999;
inline constexpr int kSoundingRemoved = -8888;

// A data record of a sounding as the file gives it.
struct SoundingRecord {
    int major_type = 0;   // 1 standard pressure level, 2 other pressure level, 3 no pressure
    int minor_type = 0;   // 1 surface, 2 tropopause, 0 other
    int pressure = 0;     // Pa, or a code
    int temperature = 0;  // tenths of a degree C, or a code
};

// A level of the profile.
struct SoundingLevel {
    int pressure = 0;     // Pa
    int temperature = 0;  // tenths of a degree C
};

// The mixing heights never lie below the floor or above the ceiling, metres.
inline constexpr double kMixingFloor = 50.0;
inline constexpr double kMixingCeiling = 4000.0;
// A profile is kept up to its first level above this height, metres: the levels above
// cannot change a mixing height.
inline constexpr double kProfileTop = 5000.0;

// The profile of the records: the surface (the first record marked as the surface, a
// pressure level with pressure and temperature), then every pressure level with a
// temperature and a pressure below the surface's, in order of decreasing pressure (of two
// at one pressure the first in file order). False with `reason` when the sounding has no
// such surface ("no surface level") or nothing above it ("no level above the surface").
// `levels` is overwritten (its memory reused).
bool profile_levels(std::span<const SoundingRecord> records, std::vector<SoundingLevel>& levels,
                    std::string& reason);

// The number of levels of `levels` up to and including the first whose height lies above
// kProfileTop (all of them when none does).
std::size_t levels_to_top(std::span<const SoundingLevel> levels);

// The mixing height, whole metres, that the surface temperature `surface_tenths` (tenths of
// a degree C) gives on the profile: 0 when the sounding's surface air is not colder, the
// interpolated height where the parcel's potential temperature is first reached, the
// ceiling when no level reaches it but the profile reaches the ceiling; then held within
// the floor and the ceiling and rounded to the metre (ties to even). Nothing when the
// profile stops below both.
std::optional<int> mixing_height(std::span<const SoundingLevel> levels, int surface_tenths);

}  // namespace obs2met
