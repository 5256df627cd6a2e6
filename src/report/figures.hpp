// The figures of a year that the page and the tables show, worked out once from its hours
// as the file is read; the hours are then let go, so that the report holds one year's
// hours at a time whatever the number of years.
#pragma once

#include <array>
#include <vector>

#include "report/mixing_sums.hpp"
#include "report/statistics.hpp"
#include "report/views.hpp"
#include "report/wind.hpp"
#include "report/yearly.hpp"

namespace obs2met::report {

struct YearFigures {
    std::array<HourSums, kMonthsInYear> monthly{};
    std::array<HourSums, 24> diurnal{};
    HourSums year;
    std::vector<HourSums> daily;  // of a year that is known
    std::array<MixingSums, kMonthsInYear> monthly_mixing{};
    std::array<MixingSums, 24> diurnal_mixing{};
    HoursOfDay by_hour;
    std::array<Rose, kSeasons> seasons{};
    std::array<Rose, kStabilityGroups> stability{};
    std::array<Rose, kClassSlots> by_class{};  // the hours of each class slot
};

YearFigures figures_of(const YearStats& stats);

// Takes the hours of a year whose figures are worked out (for their memory to serve the
// next year's); `stats` keeps none.
std::vector<WrittenHour> release_hours(YearStats& stats);

}  // namespace obs2met::report
