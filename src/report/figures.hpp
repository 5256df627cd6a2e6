// The figures of a year that the page and the tables show, worked out once from its hours
// (the page, its charts and the tables then take them from here).
#pragma once

#include <array>
#include <vector>

#include "report/mixing_sums.hpp"
#include "report/statistics.hpp"
#include "report/views.hpp"
#include "report/wind.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report {

struct YearFigures {
    std::array<HourSums, kMonthsInYear> monthly{};  // [month - 1]
    std::array<HourSums, 24> diurnal{};             // [hour - 1]
    HourSums year;
    std::vector<HourSums> daily;  // [day of the year - 1] of a year that is known; else empty
    std::array<MixingSums, kMonthsInYear> monthly_mixing{};
    std::array<MixingSums, 24> diurnal_mixing{};
    HoursOfDay by_hour;
    std::array<Rose, kSeasons> seasons{};            // the hours of each season
    std::array<Rose, kStabilityGroups> stability{};  // of each stability group
    std::array<Rose, kClassSlots> by_class{};        // of each class slot
};

// In one pass over the hours.
YearFigures figures_of(const YearStats& stats);

}  // namespace obs2met::report
