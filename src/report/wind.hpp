// The report's wind classes: 16 direction sectors and six speed classes, as wind roses
// and joint frequency tables count them, and the counts of one rose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <common/missing.hpp>

namespace obs2met::report {

// Values of the fixed-width fields are kept exactly, as integers scaled by their
// decimals: flow vector and speed in 1e-4 degrees and 1e-4 m/s.
inline constexpr long long kVectorScale = 10000;  // F9.4
inline constexpr long long kSpeedScale = 10000;   // F9.4

// A flow vector or speed above the missing limit (998) is the missing code (999.0).
inline constexpr long long kMissingAboveVector = kMissingLimitInt * kVectorScale;
inline constexpr long long kMissingAboveSpeed = kMissingLimitInt * kSpeedScale;

// 16 sectors of 22.5 degrees, sector k centred on k x 22.5 degrees from north and holding
// the directions from 11.25 degrees before its centre (included) to 11.25 degrees after it
// (excluded).
inline constexpr int kSectors = 16;
inline constexpr std::array<std::string_view, kSectors> kSectorNames{
    "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
    "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

// Speed classes, m/s, each from its lower edge (included) to the next edge (excluded);
// the last has no upper edge. Speeds below the first edge are calms.
inline constexpr int kSpeedClasses = 6;
inline constexpr std::array<long long, kSpeedClasses> kSpeedClassLowerEdge{
    5000, 21000, 36000, 57000, 88000, 111000};  // 0.5, 2.1, 3.6, 5.7, 8.8, 11.1 m/s

// The lower edge of a speed class in m/s with one decimal: "0.5" (the limit of the calms),
// "2.1", .., "11.1". Every text of the speed classes is made from the edges.
std::string speed_edge_text(int speed_class);

// A speed class as its two edges with `between` them ("0.5-2.1"), the last one, which has
// no upper edge, as its lower edge between `last_before` and `last_after` ("11.1+").
std::string speed_class_text(int speed_class, std::string_view between,
                             std::string_view last_before, std::string_view last_after);

// The direction the wind blows from, in 1e-4 degrees in [0, 360): the flow vector plus
// 180 degrees, brought into range (a flow vector of -3 gives 177, one of 365 gives 185).
long long direction_from(long long vector);

// The sector 0..15 of a direction in [0, 360) degrees (1e-4 degrees).
int sector_of(long long direction);

// The speed class 0..5 of a speed of at least 0.5 m/s; -1 below it (a calm).
int speed_class_of(long long speed);

// What an hour adds to a rose.
enum class WindKind : unsigned char {
    drawn,    // a sector and a speed class
    calm,     // speed exactly 0
    light,    // speed above 0 and below 0.5 m/s: drawn with the calms
    missing,  // not calm, but the speed or the flow vector holds the missing code
};

// Three bytes, as every hour written holds one.
struct Wind {
    WindKind kind = WindKind::missing;
    std::uint8_t sector = 0;       // 0..15 when drawn
    std::uint8_t speed_class = 0;  // 0..5 when drawn
};

// The wind of an hour from its flow vector and speed (1e-4 degrees and m/s).
Wind wind_of(long long vector, long long speed);

// Hours by sector and speed class, and the hours that have no place in them.
struct Rose {
    std::array<std::array<int, kSpeedClasses>, kSectors> hours{};
    int calm = 0;
    int light = 0;
    int missing = 0;
    int total = 0;  // every hour added

    void add(const Wind& wind);
    void add(const Rose& other);  // the hours of another rose
    int sector_total(int sector) const;
    int speed_class_total(int speed_class) const;
    int drawn() const;  // hours in a sector
    int calms() const { return calm + light; }
};

}  // namespace obs2met::report
