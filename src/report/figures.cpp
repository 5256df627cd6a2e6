#include "report/figures.hpp"

namespace obs2met::report {

YearFigures figures_of(const YearStats& stats) {
    YearFigures figures;
    figures.monthly = monthly_sums(stats);
    figures.diurnal = diurnal_sums(stats);
    figures.year = year_sums(stats);
    figures.daily = daily_sums(stats);
    figures.monthly_mixing = monthly_mixing(stats);
    figures.diurnal_mixing = diurnal_mixing(stats);
    figures.by_hour = classes_by_hour(stats);
    for (int s = 0; s < kSeasons; ++s)
        figures.seasons[static_cast<std::size_t>(s)] = season_rose(stats, s);
    for (int g = 0; g < kStabilityGroups; ++g)
        figures.stability[static_cast<std::size_t>(g)] = stability_rose(stats, g);
    for (const WrittenHour& hour : stats.written)
        figures.by_class[static_cast<std::size_t>(hour.class_slot)].add(hour.wind());
    return figures;
}

}  // namespace obs2met::report
