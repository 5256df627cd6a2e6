// A second count of the golden run's tables, made here from the yearly files and the log
// as the README describes the tables, with none of the report's code: records read by
// their fixed columns (4I2,2F9.4,F6.1,I2,2F7.1), sums in whole ten-thousandths, so that a
// fault baked into the expected files when they are regenerated shows as a disagreement.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace obs2met::report::golden {

// One record of a yearly file, its reals in ten-thousandths (temperature in tenths of K).
struct Hour {
    int year = 0, month = 0, day = 0, hour = 0;
    long flow = 0;   // ten-thousandths of a degree, the direction the air moves to
    long speed = 0;  // ten-thousandths of m/s
    int kelvin = 0;  // tenths of K
    int stability = 0;
    bool measured = false;  // the observation file gave its temperature
};

// "191.2500" -> 1912500, "-3.0000" -> -30000: the decimals as written, scaled by 10^places.
inline long scaled(std::string text, int places) {
    const bool negative = text.find('-') != std::string::npos;
    long value = 0;
    int after = -1;
    for (const char c : text) {
        if (c == '.') after = 0;
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        if (after >= 0) ++after;
    }
    for (; after < places; ++after) value *= 10;
    return negative ? -value : value;
}

inline std::vector<Hour> hours_of(const std::string& text, int century) {
    std::vector<Hour> hours;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        Hour h;
        h.year = century + std::stoi(line.substr(0, 2));
        h.month = std::stoi(line.substr(2, 2));
        h.day = std::stoi(line.substr(4, 2));
        h.hour = std::stoi(line.substr(6, 2));
        h.flow = scaled(line.substr(8, 9), 4);
        h.speed = scaled(line.substr(17, 9), 4);
        h.kelvin = static_cast<int>(scaled(line.substr(26, 6), 1));
        h.stability = std::stoi(line.substr(32, 2));
        hours.push_back(h);
    }
    return hours;
}

constexpr long kMissingSpeed = 9990000;  // 999.0 m/s, the missing code
constexpr long kMissingFlow = 9990000;
constexpr int kStandIn = 2980;  // 298.0 K, written for a missing temperature
constexpr long kCalm = 5000;    // below 0.5 m/s

// The wind sector (0 = N .. 15 = NNW) the air comes from, each sector holding its lower
// edge; -1 for a missing flow vector or speed.
inline int sector_of(const Hour& h) {
    if (h.flow == kMissingFlow || h.speed == kMissingSpeed) return -1;
    long from = (h.flow + 1800000) % 3600000;
    if (from < 0) from += 3600000;
    return static_cast<int>(((from + 112500) / 225000) % 16);
}

// The speed class 0 (0.5-2.1) .. 5 (11.1+), -1 for a calm.
inline int speed_class_of(const Hour& h) {
    constexpr std::array<long, 6> kLower{5000, 21000, 36000, 57000, 88000, 111000};
    int found = -1;
    for (int c = 0; c < 6; ++c)
        if (h.speed >= kLower[static_cast<std::size_t>(c)]) found = c;
    return found;
}

inline std::string class_name(int stability) {
    if (stability >= 1 && stability <= 7)
        return std::string(1, static_cast<char>('A' + stability - 1));
    return std::to_string(stability);
}

// Figures of a set of hours, as the monthly and diurnal tables give them.
struct Figures {
    int written = 0;
    int calm = 0;
    int speeds = 0;
    long speed_sum = 0, speed_max = 0;
    int temperatures = 0;
    long kelvin_sum = 0;  // tenths
    int kelvin_min = 0, kelvin_max = 0;
    int stand_in = 0;

    void add(const Hour& h) {
        ++written;
        if (h.speed != kMissingSpeed) {
            if (h.speed < kCalm) ++calm;
            ++speeds;
            speed_sum += h.speed;
            if (speeds == 1 || h.speed > speed_max) speed_max = h.speed;
        }
        if (h.kelvin == kStandIn && !h.measured) {
            ++stand_in;
            return;
        }
        if (temperatures == 0 || h.kelvin < kelvin_min) kelvin_min = h.kelvin;
        if (temperatures == 0 || h.kelvin > kelvin_max) kelvin_max = h.kelvin;
        ++temperatures;
        kelvin_sum += h.kelvin;
    }
};

// The fills of the log that fall on a written hour: quantity -> "YYYY-MM-DD-HH" set.
inline std::map<std::string, std::vector<std::string>> fills_of(const std::string& log) {
    std::map<std::string, std::vector<std::string>> fills;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string quantity, replaced, at;
        int year = 0, month = 0, day = 0, hour = 0;
        if (!(words >> quantity >> replaced >> at >> year >> month >> day >> hour)) continue;
        if (replaced != "replaced") continue;
        char key[32];
        std::snprintf(key, sizeof key, "%04d-%02d-%02d-%02d", year, month, day, hour);
        fills[quantity].push_back(key);
    }
    return fills;
}

// The hours the observation file gives a temperature for ("YYYY-MM-DD-HH"): an hour
// written at 25.0 C is obs2met's stand-in only when its observation gave none.
inline std::vector<std::string> measured_of(const std::string& observations) {
    std::vector<std::string> measured;
    std::istringstream in(observations);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // A quoted sky of several layers is one field.
            if (!fields.empty() && fields.size() == 5 && fields.back().front() == '\'' &&
                (fields.back().size() == 1 || fields.back().back() != '\'')) {
                fields.back() += " " + word;
                continue;
            }
            fields.push_back(word);
        }
        if (fields.size() != 8 || fields[5] == "--") continue;
        char key[32];
        std::snprintf(key, sizeof key, "%04d-%02d-%02d-%02d", std::stoi(fields[0]),
                      std::stoi(fields[1]), std::stoi(fields[2]), std::stoi(fields[3]));
        measured.push_back(key);
    }
    return measured;
}

inline std::string key_of(const Hour& h) {
    char key[32];
    std::snprintf(key, sizeof key, "%04d-%02d-%02d-%02d", h.year, h.month, h.day, h.hour);
    return key;
}

}  // namespace obs2met::report::golden
