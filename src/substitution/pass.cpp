#include "substitution/pass.hpp"

#include <array>
#include <cstddef>
#include <cstring>
#include <ios>
#include <ostream>
#include <string_view>
#include <type_traits>

#include "common/log_format.hpp"
#include "common/missing.hpp"
#include "lines/fixed_width.hpp"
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

// The method labels take the same columns.
inline constexpr std::size_t kMethodWidth = 5;
static_assert(change_code[0].size() == kMethodWidth && change_code[1].size() == kMethodWidth);

// One fill line, formatted in place: the label, the year, a blank, month, day and hour each
// as a blank and two columns, a blank, the new value in the quantity's field, a blank, the
// method's label and the LF; written in one piece.
template <const Quantity& Q, typename Value>
void log_fill(std::ostream& log, const LogHour& at, Value value, int ichange) {
    static_assert(Q.label.size() == kLabelWidth);
    std::array<char, kValueColumn + Q.value_width + 1 + kMethodWidth + 1> line;
    char* const text = line.data();
    std::memcpy(text, Q.label.data(), kLabelWidth);
    put_int_field<kYearWidth>(text + kLabelWidth, at.lyr);
    std::size_t column = kLabelWidth + kYearWidth;
    text[column++] = ' ';
    for (const int part : {at.ir, at.jr, at.kr}) {
        text[column++] = ' ';
        put_int_field<kDateWidth>(text + column, part);
        column += kDateWidth;
    }
    text[column] = ' ';
    static_assert(kValueColumn == kLabelWidth + kYearWidth + 1 + 3 * (1 + kDateWidth) + 1);
    if constexpr (std::is_same_v<Value, float>) {
        put_real_field<Q.value_width, Q.decimals>(text + kValueColumn, value);
    } else {
        static_assert(std::is_same_v<Value, int> && Q.decimals == 0);
        put_int_field<Q.value_width>(text + kValueColumn, value);
    }
    column = kValueColumn + Q.value_width;
    text[column++] = ' ';
    std::memcpy(text + column, change_code[static_cast<std::size_t>(ichange - 1)].data(),
                kMethodWidth);
    line.back() = '\n';
    write_all(log, text, line.size());
}

// Wind speed (m/s) or sky cover (fraction): an hour above its missing limit is counted,
// and filled and logged when miss4scaler finds a value.
template <const Quantity& Q>
void fill_real(HourlyReal& var, float missing_above, int& met, const LogHour& at, int ileap,
               std::ostream& log) {
    if (var(at.ir, at.jr, at.kr) <= missing_above) return;
    ++met;
    const RealFill fill = miss4scaler(var, at.ir, at.jr, at.kr, ileap);
    if (fill.missval < kMissingReal) {
        var(at.ir, at.jr, at.kr) = fill.missval;
        log_fill<Q>(log, at, fill.missval, fill.ichange);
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
    const int ileap = grid.leap;
    for (int ir = 1; ir <= kMonths; ++ir) {
        const int days = days_in_month(grid, ir);
        for (int jr = 1; jr <= days; ++jr) {
            for (int kr = 1; kr <= kHours; ++kr) {
                const LogHour at{lyr, ir, jr, kr};

                fill_real<kWindSpeed>(grid.ws, kMissingLimitReal, counts.wind_speed, at, ileap,
                                      log);
                fill_real<kCover>(grid.cover, kCoverMissingAbove, counts.cover, at, ileap, log);

                // ceiling height, hundreds of feet
                if (grid.height(ir, jr, kr) > kMissingLimitInt) {
                    ++counts.height;
                    const IntegerFill fill = miss4scaler_integer(grid.height, ir, jr, kr, ileap);
                    if (fill.imissval < kMissingInt) {
                        grid.height(ir, jr, kr) = fill.imissval;
                        log_fill<kHeight>(log, at, fill.imissval, fill.ichange);
                    }
                }

                // wind direction, whole degrees
                if (grid.wd(ir, jr, kr) > kMissingLimitInt) {
                    ++counts.wind_direction;
                    const VectorFill fill = miss4vector(grid.wd, ir, jr, kr, ileap, console);
                    if (fill.missval < kMissingInt) {
                        grid.wd(ir, jr, kr) = fill.missval;
                        log_fill<kDirection>(log, at, fill.missval, fill.ichange);
                    }
                }
            }
        }
    }
}

}  // namespace obs2met
