// Reading one yearly meteorological file and counting what a data-completeness report
// needs: hours written, days left out, stability classes, calms, the wind rose and the
// temperature range.
//
// A record is exactly 48 columns (a CR before the LF is tolerated):
//   1-8   year of the century, month, day, hour, two digits each with leading zeros
//   9-17  flow vector, degrees, F9.4 (the direction the air moves toward)
//   18-26 wind speed, m/s, F9.4
//   27-32 temperature, kelvin, F6.1
//   33-34 stability class, I2: 1..7 (A..G), 9 declined, -9 never classified
//   35-48 the two mixing heights, each the text "  300.0"
// Every record of a file carries the same year; each hour appears at most once and
// must be a real hour of the Gregorian calendar.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/calendar.hpp"

namespace obs2met::report {

// Values of the fixed-width fields are kept exactly, as integers scaled by their
// decimals: flow vector and speed in 1e-4 degrees and 1e-4 m/s, temperature in tenths.
inline constexpr long long kVectorScale = 10000;  // F9.4
inline constexpr long long kSpeedScale = 10000;   // F9.4
inline constexpr long long kTempScale = 10;       // F6.1

// obs2met adds 273.0 (not 273.15) to degrees Celsius: the report takes it off again.
inline constexpr long long kKelvinOffsetTenths = 2730;

// A value above 998 is a missing code (999.0).
inline constexpr long long kMissingAbove = 998;

// Wind rose: 16 sectors of 22.5 degrees, sector k centred on k x 22.5 degrees from north
// and holding the directions from 11.25 degrees before its centre (included) to 11.25
// degrees after it (excluded).
inline constexpr int kSectors = 16;
inline constexpr std::array<std::string_view, kSectors> kSectorNames{
    "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
    "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

// Speed classes, m/s, each from its lower edge (included) to the next edge (excluded);
// the last has no upper edge. Speeds below the first edge are calms.
inline constexpr int kSpeedClasses = 6;
inline constexpr std::array<long long, kSpeedClasses> kSpeedClassLowerEdge{
    5000, 21000, 36000, 57000, 88000, 111000};  // 0.5, 2.1, 3.6, 5.7, 8.8, 11.1 m/s

// Stability class counts: slots 0..6 for the classes 1..7 (A..G), then 9 and -9.
inline constexpr int kClassSlots = 9;
inline constexpr int kDeclinedSlot = 7;      // class 9
inline constexpr int kUnclassifiedSlot = 8;  // class -9

struct HourRecord {
    int year_of_century = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    long long vector = 0;  // 1e-4 degrees
    long long speed = 0;   // 1e-4 m/s
    long long temp = 0;    // tenths of a kelvin
    int kst = 0;
};

// Reads one record by its 48-column layout; on failure `reason` says which field is
// wrong and how.
std::optional<HourRecord> parse_record(std::string_view line, std::string& reason);

// The direction the wind blows from, in 1e-4 degrees in [0, 360): the flow vector plus
// 180 degrees, brought into range (a flow vector of -3 gives 177, one of 365 gives 185).
long long direction_from(long long vector);

// The sector 0..15 of a direction in [0, 360) degrees (1e-4 degrees).
int sector_of(long long direction);

// The speed class 0..5 of a speed of at least 0.5 m/s; -1 below it (a calm).
int speed_class_of(long long speed);

struct YearStats {
    std::optional<int> year;  // from the records; empty for a file without records
    int hours_written = 0;
    std::vector<Date> days_left_out;  // days of the year without any record
    std::vector<Date> partial_days;   // days with some but not all of their 24 hours
    std::array<int, kClassSlots> class_hours{};
    int calm_hours = 0;          // speed exactly 0
    int light_hours = 0;         // speed above 0 and below 0.5 m/s: shown with the calms
    int missing_wind_hours = 0;  // not calm, but speed or flow vector holds the missing code
    std::array<std::array<int, kSpeedClasses>, kSectors> rose{};  // hours
    long long temp_sum = 0;                                       // tenths of a degree Celsius
    long long temp_min = 0;
    long long temp_max = 0;
};

struct YearlyReading {
    YearStats stats;
    std::string error;  // "line N: reason"; empty when the file was read
};

// Reads a whole yearly file and counts it.
YearlyReading read_yearly(std::istream& in);

// Days left out of a file whose year is known but holds no record: every day of it.
std::vector<Date> all_days(int year);

}  // namespace obs2met::report
