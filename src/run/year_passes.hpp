// The passes of one collected year, in the driver's order: the calendar of the year, the
// substitution pass, the mixing heights of the soundings (when there are any), the
// derivation, the yearly file's writer, and the reset of the grid for the next year. The
// driver calls it for every year; the tests call it to run years as the driver does.
#pragma once

#include <ostream>

#include "common/settings.hpp"
#include "grid/grid.hpp"
#include "meteorology/derivation.hpp"
#include "soundings/igra.hpp"
#include "soundings/mixing_year.hpp"
#include "substitution/pass.hpp"

namespace obs2met {

// What the passes carry from year to year, for the run's summary and the stability of the
// next year's first hour.
struct YearTotals {
    SubstitutionCounts substitutions{};  // the missing hours each quantity met
    StabilityMemory stability{};
    int calm_hours = 0;     // the summary's "icalm"
    int days_left_out = 0;  // the summary's "imiss"
};

// Where the passes write: the yearly file, the substitution log, the check file, the
// console.
struct YearStreams {
    std::ostream& yearly;
    std::ostream& log;
    std::ostream& check;
    std::ostream& console;
};

// Runs the passes of `year`, whose records the grid holds. With `soundings` (and the
// `mixing_hours` they fill) the yearly records carry the heights of the soundings; without,
// the settings' constant heights. Gives the number of days with mixing heights of their
// own (0 without soundings).
int run_year_passes(Grid& grid, int year, const Settings& settings, YearTotals& totals,
                    const YearStreams& streams, const SoundingArchive* soundings,
                    MixingHours* mixing_hours);

}  // namespace obs2met
