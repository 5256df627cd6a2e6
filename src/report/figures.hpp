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

}  // namespace obs2met::report
