/*
 * Sums a year's written hours in a single pass. figures_of sizes the daily sums, then gives each
 * hour, its heights and its day index to add_hour, which adds them to the totals by month, hour of
 * day, season, class and so on. An hour and its heights are paired by their index in the stats.
 */
#include "report/figures.hpp"

namespace obs2met::report {

namespace {

// What one hour adds to the year's figures.
void add_hour(YearFigures& figures, const WrittenHour& hour, const Heights& heights,
              std::size_t day) {
    const auto month = static_cast<std::size_t>(hour.month - 1);
    const auto at = static_cast<std::size_t>(hour.hour - 1);
    const auto slot = static_cast<std::size_t>(hour.class_slot);
    figures.monthly[month].add(hour);
    figures.diurnal[at].add(hour);
    figures.year.add(hour);
    if (!figures.daily.empty()) figures.daily[day].add(hour);
    figures.monthly_mixing[month].add(heights);
    figures.diurnal_mixing[at].add(heights);
    ++figures.by_hour.written[at];
    // Slots from kLetterClasses up have no place in this table; such an hour still counts in
    // written and in by_class.
    if (slot < kLetterClasses) ++figures.by_hour.classes[at][slot];
    const Wind wind = hour.wind();
    figures.seasons[static_cast<std::size_t>(season_of(hour.month))].add(wind);
    if (const int group = stability_group_of(hour.class_slot); group >= 0)
        figures.stability[static_cast<std::size_t>(group)].add(wind);
    figures.by_class[slot].add(wind);
}

}  // namespace

YearFigures figures_of(const YearStats& stats) {
    YearFigures figures;
    if (stats.year) figures.daily.resize(static_cast<std::size_t>(days_in_year(*stats.year)));
    for (std::size_t i = 0; i < stats.written.size(); ++i) {
        const WrittenHour& hour = stats.written[i];
        // Without a year the day is only a placeholder: daily then stays empty and add_hour does
        // not use the index.
        const int day = stats.year ? day_of_year(hour.date(*stats.year)) : 1;
        add_hour(figures, hour, stats.heights_of(i), static_cast<std::size_t>(day - 1));
    }
    return figures;
}

}  // namespace obs2met::report
