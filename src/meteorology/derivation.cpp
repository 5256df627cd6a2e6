#include "meteorology/derivation.hpp"

#include "common/missing.hpp"
#include "meteorology/constants.hpp"
#include "meteorology/flovec.hpp"
#include "meteorology/getjul.hpp"
#include "meteorology/sun.hpp"
#include "output/check_file.hpp"

namespace obs2met {

namespace {

constexpr int kCheckFileYear = 2000;  // the only year that writes the check file

}  // namespace

int cover_tenths(float cover) {
    if (!(cover < kMissingLimitReal)) return kMissingInt;
    // Formed in double: 0.7f is 0.6999999881, so its product is 6.999999881 and gives 6.
    const double tenths = static_cast<double>(cover) * 10.0;
    return static_cast<int>(tenths);
}

void derive_year(Grid& grid, int lyr, const Site& site, StabilityMemory& stability, int& icalm,
                 std::ostream& check_file) {
    int inum = -1;         // first-hour marker: -1 before, 1 during, 0 after the first hour
    float lvector = 0.0f;  // flow vector of the previous hour as finally stored, degrees

    for (int m = 1; m <= kMonths; ++m) {
        for (int d = 1; d <= days_in_month(grid, m); ++d) {
            // 1. Day number, and the part of the solar geometry that is the same for
            // every hour of the day (sunrise, sunset, declination).
            const int ijul = getjul(m, d);
            const SunDay day = sun_day(ijul, site.xlon, site.xlat, site.zone);
            for (int h = 1; h <= kHours; ++h) {
                float& ws = grid.ws(m, d, h);
                const int wd = grid.wd(m, d, h);
                float& temp = grid.temp(m, d, h);
                const float cover = grid.cover(m, d, h);
                const int height = grid.height(m, d, h);
                int& cover_int = grid.cover_int(m, d, h);
                float& vector = grid.vector(m, d, h);
                int& kst = grid.kst(m, d, h);

                // 2. Flow vector, degrees.
                vector = flovec(h, ijul, wd);
                // 3. Sky cover in tenths.
                cover_int = cover_tenths(cover);
                // 4. Solar geometry, for every hour.
                const SunPosition position = sun_hour(day, h);
                // 5. First-hour marker: 1 exactly for 1 January, hour 1.
                inum = inum == -1 ? 1 : 0;
                // 6. Wind speed in knots, single precision.
                const float ws_knts = ws * kKnotsPerMetrePerSecond;

                // 7. Stability class, for an hour with speed, cover and ceiling present.
                if (ws < kMissingLimitReal && cover_int < kCoverTenthsPresentBelow &&
                    height < kMissingLimitInt) {
                    kst = stabit(stability, inum, h, ws_knts, height, cover_int,
                                 position.SOLARANGLE, position.SUNRIS, position.SUNSET);
                    if (lyr == kCheckFileYear) {
                        write_check_line(check_file, {.year = lyr,
                                                      .month = m,
                                                      .day = d,
                                                      .hour = h,
                                                      .ws = ws,
                                                      .wd = wd,
                                                      .height = height,
                                                      .cover_int = cover_int,
                                                      .temp = temp,
                                                      .solarangle = position.SOLARANGLE,
                                                      .sunris = position.SUNRIS,
                                                      .sunset = position.SUNSET,
                                                      .kst = kst});
                    }
                } else {
                    kst = kNoClass;
                }

                // 8. Calm: below the limit in knots, or a calm direction. The class keeps
                // the measured speed; the vector repeats the previous hour's (999.0 too).
                if (ws_knts < kCalmLimitKnots || wd == 0) {
                    ws = 0.0f;
                    vector = lvector;
                    ++icalm;
                }

                // 9. Completeness and the temperature default, on the values as they stand.
                if (ws > kMissingLimitReal) grid.icomp(m, d) = 0;
                if (cover > kMissingLimitReal) grid.icomp(m, d) = 0;
                if (temp > kMissingLimitReal) temp = kDefaultTemperature;
                if (wd > kMissingLimitInt) grid.icomp(m, d) = 0;
                if (height > kMissingLimitInt) grid.icomp(m, d) = 0;

                // 10. The vector the next hour takes if it is calm.
                lvector = vector;
            }
        }
    }
}

}  // namespace obs2met
