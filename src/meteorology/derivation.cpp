#include "meteorology/derivation.hpp"

#include "common/getjul.hpp"
#include "common/missing.hpp"
#include "common/sun.hpp"
#include "lines/check_file.hpp"
#include "meteorology/constants.hpp"
#include "meteorology/flovec.hpp"

namespace obs2met {

int cover_tenths(float cover) {
    if (!(cover < kMissingLimitReal)) return kMissingInt;
    // Formed in double: 0.7f is 0.6999999881, so its product is 6.999999881 and gives 6.
    const double tenths = static_cast<double>(cover) * 10.0;
    return static_cast<int>(tenths);
}

namespace {

// What the pass carries from one hour to the next.
struct PassState {
    int inum = -1;         // first-hour marker: -1 before, 1 during, 0 after the first hour
    float lvector = 0.0f;  // flow vector of the previous hour as finally stored, degrees
};

// The hour being derived and what its year and day give it.
struct HourAt {
    int lyr;
    int m;
    int d;
    int h;
    int ijul;  // day number
};

// 7. Stability class, for an hour with speed, cover and ceiling present; the check-file
// line of a classified hour of the check year, with its speed and temperature as they
// are before the calm rule and the temperature default.
void classify(Grid& grid, const HourAt& at, const SunPosition& position, float ws_knts, int inum,
              int check_year, StabilityMemory& stability, CheckDay& check_day) {
    const float ws = grid.ws(at.m, at.d, at.h);
    const int height = grid.height(at.m, at.d, at.h);
    const int cover_int = grid.cover_int(at.m, at.d, at.h);
    int& kst = grid.kst(at.m, at.d, at.h);
    if (!(ws < kMissingLimitReal && cover_int < kCoverTenthsPresentBelow &&
          height < kMissingLimitInt)) {
        kst = kNoClass;
        return;
    }
    kst = stabit(stability, inum, at.h, ws_knts, height, cover_int, position.SOLARANGLE,
                 position.SUNRIS, position.SUNSET);
    if (at.lyr != check_year) return;
    check_day.add({.year = at.lyr,
                   .month = at.m,
                   .day = at.d,
                   .hour = at.h,
                   .ws = ws,
                   .wd = grid.wd(at.m, at.d, at.h),
                   .height = height,
                   .cover_int = cover_int,
                   .temp = grid.temp(at.m, at.d, at.h),
                   .solarangle = position.SOLARANGLE,
                   .sunris = position.SUNRIS,
                   .sunset = position.SUNSET,
                   .kst = kst});
}

// 9. Completeness and the temperature default, on the values as they now stand.
void complete(Grid& grid, const HourAt& at) {
    int& complete = grid.complete(at.m, at.d);
    if (grid.ws(at.m, at.d, at.h) > kMissingLimitReal) complete = 0;
    if (grid.cover(at.m, at.d, at.h) > kMissingLimitReal) complete = 0;
    float& temp = grid.temp(at.m, at.d, at.h);
    if (temp > kMissingLimitReal) temp = kDefaultTemperature;
    if (grid.wd(at.m, at.d, at.h) > kMissingLimitInt) complete = 0;
    if (grid.height(at.m, at.d, at.h) > kMissingLimitInt) complete = 0;
}

// Steps 2 to 10 for one hour.
void derive_hour(Grid& grid, const HourAt& at, const SunDay& day, int check_year, PassState& pass,
                 StabilityMemory& stability, int& icalm, CheckDay& check_day) {
    float& ws = grid.ws(at.m, at.d, at.h);
    const int wd = grid.wd(at.m, at.d, at.h);
    float& vector = grid.vector(at.m, at.d, at.h);

    // 2. Flow vector, degrees.
    vector = flovec(at.h, at.ijul, wd);
    // 3. Sky cover in tenths.
    grid.cover_int(at.m, at.d, at.h) = cover_tenths(grid.cover(at.m, at.d, at.h));
    // 4. Solar geometry, for every hour.
    const SunPosition position = sun_hour(day, at.h);
    // 5. First-hour marker: 1 exactly for 1 January, hour 1.
    pass.inum = pass.inum == -1 ? 1 : 0;
    // 6. Wind speed in knots, single precision.
    const float ws_knts = ws * kKnotsPerMetrePerSecond;
    // 7. Stability class.
    classify(grid, at, position, ws_knts, pass.inum, check_year, stability, check_day);
    // 8. Calm: below the limit in knots, or a calm direction. The class keeps the measured
    // speed; the vector repeats the previous hour's (999.0 too).
    if (ws_knts < kCalmLimitKnots || wd == 0) {
        ws = 0.0f;
        vector = pass.lvector;
        ++icalm;
    }
    // 9. Completeness and the temperature default.
    complete(grid, at);
    // 10. The vector the next hour takes if it is calm.
    pass.lvector = vector;
}

}  // namespace

void derive_year(Grid& grid, int lyr, const Site& site, int check_year, StabilityMemory& stability,
                 int& icalm, std::ostream& check_file) {
    PassState pass;
    CheckDay check_day;
    const float zone = zone_hours(site);
    for (int m = 1; m <= kMonths; ++m) {
        for (int d = 1; d <= days_in_month(grid, m); ++d) {
            // 1. Day number, and the part of the solar geometry that is the same for
            // every hour of the day (sunrise, sunset, declination).
            const int ijul = getjul(m, d);
            const SunDay day = sun_day(ijul, site.xlon, site.xlat, zone);
            for (int h = 1; h <= kHours; ++h) {
                derive_hour(grid, {lyr, m, d, h, ijul}, day, check_year, pass, stability, icalm,
                            check_day);
            }
            check_day.flush(check_file);
        }
    }
}

}  // namespace obs2met
