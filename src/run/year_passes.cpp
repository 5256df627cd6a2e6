/*
 * Takes one collected year through its passes over a shared grid, each pass working on what the
 * earlier ones left there.
 */
#include "run/year_passes.hpp"

#include "output/yearly_writer.hpp"

namespace obs2met {

int run_year_passes(Grid& grid, int year, const Settings& settings, YearTotals& totals,
                    const YearStreams& streams, const SoundingArchive* soundings,
                    MixingHours* mixing_hours) {
    set_calendar_year(grid, year);
    substitute_year(grid, year, totals.substitutions, streams.log, streams.console);
    // Stays 0 when either pointer is null, since mix_year is then not called.
    int own_days = 0;
    if (soundings != nullptr && mixing_hours != nullptr) {
        own_days = mix_year(grid, year, settings.site, settings.mixing_heights, *soundings,
                            *mixing_hours, streams.log);
    }
    derive_year(grid, year, settings.site, settings.check_year, totals.stability, totals.calm_hours,
                streams.check);
    write_year(grid, year, settings.mixing_heights, totals.days_left_out, streams.yearly,
               streams.log, streams.console, mixing_hours);
    // Comes last because write_year still needs the grid.
    reset(grid);
    return own_days;
}

}  // namespace obs2met
