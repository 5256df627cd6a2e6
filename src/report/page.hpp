// The report page and the text summary.
//
// The page is one self-contained HTML document: inline CSS and inline SVG, no script
// and no external asset, so it reads offline and prints. It opens with the site and the
// settings of the run, a table of contents, a summary of the run and the wind rose of
// all years together, then gives every yearly file a section: completeness, the monthly
// summary with the monthly means, data capture (a calendar of every hour and the capture
// of each quarter), the diurnal profiles, stability classes (table, bar chart and the
// classes by hour of day with the hours of sun), the wind rose, the roses by season and
// by stability, and the substitutions and incomplete days from the log.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "report/report.hpp"

namespace obs2met::report {

namespace page {
struct DailyScale;
}  // namespace page

// Text with &, <, >, " and ' replaced by their character references.
std::string html_escape(std::string_view text);

void write_page(std::ostream& html, const Report& report);
// The page of one year of a report of more than five years (page::has_own_page): the
// year's section on its own, linked to the overview and to the years before and after;
// `scale` is the daily scale of every year (page::daily_scale), worked out once for all
// the pages of years.
void write_year_page(std::ostream& html, const Report& report, const YearSection& section,
                     const page::DailyScale& scale);

// A few lines on stdout: one per yearly file, and what the page could not count.
void write_summary(std::ostream& out, const Report& report);

}  // namespace obs2met::report
