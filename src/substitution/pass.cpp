#include "substitution/pass.hpp"

#include <string_view>

#include "common/log_format.hpp"
#include "common/missing.hpp"
#include "output/fixed_width.hpp"
#include "substitution/fill_constants.hpp"
#include "substitution/miss4scaler.hpp"
#include "substitution/miss4vector.hpp"

namespace obs2met {

namespace {

using namespace log_format;

// The hour being filled: the year and the grid's month, day and hour.
struct LogHour {
    int lyr;
    int ir;
    int jr;
    int kr;
};

// Label, year, blank, then month, day and hour each as a blank and two columns, then a blank.
void put_where(FixedLine& line, const Quantity& quantity, const LogHour& at) {
    put_text(line, quantity.label);
    put_int(line, at.lyr, kYearWidth);
    put_text(line, " ");
    for (const int part : {at.ir, at.jr, at.kr}) {
        put_text(line, " ");
        put_int(line, part, kDateWidth);
    }
    put_text(line, " ");
}

// A blank and the label of the method that made the fill.
void put_method(FixedLine& line, int ichange) {
    put_text(line, " ");
    put_text(line, change_code[static_cast<std::size_t>(ichange - 1)]);
}

void log_real(std::ostream& log, const Quantity& quantity, const LogHour& at, float missval,
              int ichange) {
    FixedLine line;
    put_where(line, quantity, at);
    put_real(line, missval, static_cast<int>(quantity.value_width), quantity.decimals);
    put_method(line, ichange);
    write_fixed_line(log, line);
}

void log_integer(std::ostream& log, const Quantity& quantity, const LogHour& at, int imissval,
                 int ichange) {
    FixedLine line;
    put_where(line, quantity, at);
    put_int(line, imissval, static_cast<int>(quantity.value_width));
    put_method(line, ichange);
    write_fixed_line(log, line);
}

// Wind speed (m/s) or sky cover (fraction): an hour above its missing limit is counted,
// and filled and logged when miss4scaler finds a value.
void fill_real(HourlyReal& var, float missing_above, int& met, const Quantity& quantity,
               const LogHour& at, int ileap, std::ostream& log) {
    if (var(at.ir, at.jr, at.kr) <= missing_above) return;
    ++met;
    const RealFill fill = miss4scaler(var, at.ir, at.jr, at.kr, ileap);
    if (fill.missval < kMissingReal) {
        var(at.ir, at.jr, at.kr) = fill.missval;
        log_real(log, quantity, at, fill.missval, fill.ichange);
    }
}

}  // namespace

void write_log_heading(std::ostream& log, std::string_view settings_line) {
    // The heading, then the settings in the line right after it.
    static_assert(kSettingsLineNumber == kHeadingLineNumber + 1);
    log << kHeading << '\n' << settings_line << '\n';
    for (int i = 1; i < kEmptyLinesAfterHeading; ++i) log << '\n';
}

void substitute_year(Grid& grid, int lyr, SubstitutionCounts& counts, std::ostream& log,
                     std::ostream& console) {
    const int ileap = grid.ileap;
    for (int ir = 1; ir <= kMonths; ++ir) {
        const int days = days_in_month(grid, ir);
        for (int jr = 1; jr <= days; ++jr) {
            for (int kr = 1; kr <= kHours; ++kr) {
                const LogHour at{lyr, ir, jr, kr};

                fill_real(grid.ws, kMissingLimitReal, counts.iws_comp, kWindSpeed, at, ileap, log);
                fill_real(grid.cover, kCoverMissingAbove, counts.icover_comp, kCover, at, ileap,
                          log);

                // ceiling height, hundreds of feet
                if (grid.height(ir, jr, kr) > kMissingLimitInt) {
                    ++counts.iheight_comp;
                    const IntegerFill fill = miss4scaler_integer(grid.height, ir, jr, kr, ileap);
                    if (fill.imissval < kMissingInt) {
                        grid.height(ir, jr, kr) = fill.imissval;
                        log_integer(log, kHeight, at, fill.imissval, fill.ichange);
                    }
                }

                // wind direction, whole degrees
                if (grid.wd(ir, jr, kr) > kMissingLimitInt) {
                    ++counts.iwd_comp;
                    const VectorFill fill = miss4vector(grid.wd, ir, jr, kr, ileap, console);
                    if (fill.missval < kMissingInt) {
                        grid.wd(ir, jr, kr) = fill.missval;
                        log_integer(log, kDirection, at, fill.missval, fill.ichange);
                    }
                }
            }
        }
    }
}

}  // namespace obs2met
