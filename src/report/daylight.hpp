// The hours with the sun up: read from the check file's sunrise and sunset where it has
// the day, else computed for the site of the settings as obs2met computes them, and the
// share of a year's hours written with the sun up at each hour of the day.
#pragma once

#include <array>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <common/settings.hpp>

#include "report/yearly_reader.hpp"

namespace obs2met::report {

// Sunrise and sunset of a day, decimal hours of local standard time.
struct SunTimes {
    float sunrise = 0;
    float sunset = 0;
};

// The days of the check file: [year][day of year - 1], empty where the file has no line.
struct CheckFileReading {
    std::map<int, std::vector<std::optional<SunTimes>>> days;
};

// Reads a check file by its layout (common/check_format.hpp); nothing, with `reason` set
// ("line N: reason"), when a line is not a line of it.
std::optional<CheckFileReading> read_check_file(std::istream& in, std::string& reason);

enum class DaylightSource {
    none,        // neither the check file nor the site knows the year's days
    check_file,  // every day from the check file
    site,        // every day computed for the site
    both,        // some days from the check file, the others computed
};

// The year's hours written at each hour of the day, those whose sun is known and those
// with the sun up; and the unstable hours (A-C) with the sun down.
struct Daylight {
    std::array<int, 24> known{};  // [hour - 1]
    std::array<int, 24> up{};
    int unstable_sun_down = 0;
    DaylightSource source = DaylightSource::none;
    // The wind of the hours with the sun up and with the sun down (those whose sun is known).
    Rose day;
    Rose night;
};

// `check` may be null (no check file); `site` empty when the site is not known.
Daylight daylight_of(const YearStats& stats, const CheckFileReading* check,
                     const std::optional<Site>& site);

}  // namespace obs2met::report
