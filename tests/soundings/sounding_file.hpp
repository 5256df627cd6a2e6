// Hand-made station files of soundings in the archive's fixed columns, for the tests.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace obs2met::testing {

// A data record: level types, pressure (Pa) and temperature (tenths of a degree C); the
// height and the other fields missing.
struct LevelLine {
    int major_type;
    int minor_type;
    int pressure;
    int temperature;
};

inline std::string header_line(const std::string& id, int year, int month, int day, int hour,
                               int levels, int latitude = 482333, int longitude = 163500) {
    char line[128];
    std::snprintf(line, sizeof line, "#%-11s %4d %02d %02d %02d %04d %4d %-8s %-8s %7d %8d",
                  id.c_str(), year, month, day, hour, 9999, levels, "ncdc-gts", "", latitude,
                  longitude);
    return line;
}

inline std::string data_line(const LevelLine& level) {
    char line[128];
    std::snprintf(line, sizeof line, "%d%d %5d %6d%c%5d%c%5d%c%5d %5d %5d %5d", level.major_type,
                  level.minor_type, -9999, level.pressure, ' ', -9999, ' ', level.temperature, ' ',
                  -9999, -9999, -9999, -9999);
    return line;
}

// One sounding: its header and its levels, each line ended by LF.
inline std::string sounding(const std::string& id, int year, int month, int day, int hour,
                            const std::vector<LevelLine>& levels) {
    std::string text =
        header_line(id, year, month, day, hour, static_cast<int>(levels.size())) + "\n";
    for (const LevelLine& level : levels) text += data_line(level) + "\n";
    return text;
}

inline constexpr const char* kStation = "AUM00011035";

// A surface at 1000 hPa and 15.0 C under a layer that cools by 6.0 C per 100 hPa up to
// 600 hPa (about 4,200 m): every surface temperature up to about 35 C meets it.
inline std::vector<LevelLine> deep_profile() {
    return {{2, 1, 100000, 150},
            {1, 0, 90000, 90},
            {1, 0, 80000, 30},
            {1, 0, 70000, -30},
            {1, 0, 60000, -90}};
}

}  // namespace obs2met::testing
