// The soundings of one upper-air station, as NOAA's Integrated Global Radiosonde Archive
// (version 2) ships them: one file per station, plain or gzip-compressed, each sounding a
// header record ('#' in column 1) and the number of data records it announces. The whole
// file is read and checked before the run writes anything; what the mixing heights need
// is kept: the morning soundings, one per local day, each up to its first level above
// 5,000 m.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <common/calendar.hpp>

#include "soundings/profile.hpp"

namespace obs2met {

// The morning sounding of one local day.
struct MorningSounding {
    long long local_day = 0;  // the local standard day it serves, days from 1970-01-01
    long long date_hour = 0;  // its nominal UTC time as YYYYMMDDHH
    std::uint32_t block = 0;  // the block of the archive's levels that holds it
    std::uint32_t first = 0;  // its surface in that block
    std::uint32_t count = 0;  // its levels, the surface included
};

// The profiles are kept in blocks of this many levels, each reserved once (a profile
// longer than a block gets a block of its own): the kept levels take their own size and
// less than a block more, never the spare half of a doubled array or its copy.
inline constexpr std::size_t kLevelBlock = std::size_t{1} << 16;

struct SoundingArchive {
    std::string station;   // the id every header carries
    int latitude = 0;      // of the first header, ten-thousandths of a degree north
    int longitude = 0;     // ten-thousandths of a degree east
    int morning_hour = 0;  // the UTC hour of the soundings kept
    std::vector<MorningSounding> mornings;           // by local day, at most one a day
    std::vector<std::vector<SoundingLevel>> levels;  // the profiles in blocks, each whole

    // The morning sounding of a local day (days from 1970-01-01); null when there is none.
    const MorningSounding* morning_of(long long local_day) const;
    std::span<const SoundingLevel> profile(const MorningSounding& morning) const {
        return std::span<const SoundingLevel>(levels[morning.block])
            .subspan(morning.first, morning.count);
    }
};

// The routine hour, 00 or 12 UTC, whose local standard time lies nearest to 06:00 (on a
// tie the one at or before 06:00): the sounding taken before the day's heating.
int morning_hour(int utc_offset_minutes);

// The local standard day a sounding of nominal UTC time `date` `hour`:00 serves: the day D
// whose span from D-1 18:00 up to D 18:00 holds its local time. Days from 1970-01-01.
long long local_day_of(const Date& date, int hour, int utc_offset_minutes);

// Reads the station file at `path` (named `name` in the messages) and keeps the usable
// soundings of `morning_hour` UTC, each for its local day (the first usable one in file
// order when two fall on one day). False with `reason` ("NAME:LINE: why", or "NAME: why")
// when the file cannot be read, is a zip archive, breaks the format, names a second
// station, or holds no usable sounding of that hour.
bool read_soundings(const std::filesystem::path& path, std::string_view name, int morning_hour,
                    int utc_offset_minutes, SoundingArchive& archive, std::string& reason);

}  // namespace obs2met
