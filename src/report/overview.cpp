// The overview of a run's years at the top of the page: the capture of every quarter of
// every year and quantity, and the years side by side.
#include "report/capture.hpp"
#include "report/number_text.hpp"
#include "report/page_parts.hpp"
#include "report/statistics.hpp"

namespace obs2met::report::page {

namespace {

// The quantities of the grid, in the order a reviewer reads them: the log's index of
// each, or -1 for the temperature.
struct GridQuantity {
    // The column heading, streamed into the page as it is, so it must need no escaping.
    std::string_view name;
    // Subscript into QuarterCapture::filled. A negative value must be tested for before the cast
    // to std::size_t; write_grid_row then asks temperature_present() instead.
    int log_index;
};
// The order here is that of the columns, not of the log: the cells read filled[0], filled[3], no
// fill at all, filled[1] and filled[2]. The first entry also carries the rule that parts two
// quarters.
constexpr std::array<GridQuantity, 5> kGridQuantities{{
    {"WS", 0},
    {"WD", 3},
    {"TEMP", -1},
    {"COVER", 1},
    {"HEIGHT", 2},
}};

// A percent cell of the grid, marked under 90 % and, more strongly, under 75 %; the first
// of its quarter (`first`) with a rule before it.
void write_grid_cell(std::ostream& html, long long part, long long whole, bool first) {
    // The stricter test has to come first, as a share under 75 % is under 90 % too: 60 of 100
    // hours give "low", 80 give "under", 95 give no mark.
    const char* mark = under_three_quarters(part, whole)   ? "low"
                       : under_ninety_percent(part, whole) ? "under"
                                                           : nullptr;
    html << "<td";
    // At most one of these three lines writes, because both names must share a single class
    // attribute: a browser drops a second one on the same tag. A first cell at 60 % gets "q low".
    if (first && mark != nullptr) html << " class=\"q " << mark << "\"";
    if (first && mark == nullptr) html << " class=\"q\"";
    if (!first && mark != nullptr) html << " class=\"" << mark << "\"";
    // A quarter of no hours shows "-" and never reaches percent_text.
    html << ">" << (whole == 0 ? "-" : percent_text(part, whole)) << "</td>";
}

// The row of a year in the table of two quarters from `first` (0: Q1 and Q2, 2: Q3 and Q4).
void write_grid_row(std::ostream& html, const Report& report, const YearSection& section,
                    std::size_t first) {
    html << "<tr><td class=\"l\"><a href=\"" << section_link(report, section, "capture") << "\">"
         << year_text(section) << "</a></td>";
    const std::array<QuarterCapture, 4>& quarters = section.quarters;
    // `first` has to be 0 or 2: the loop reads two of the four quarters from there, and 3 would
    // read past the end.
    for (std::size_t q = first; q < first + 2; ++q) {
        const QuarterCapture& quarter = quarters[q];
        for (const GridQuantity& quantity : kGridQuantities) {
            // Hours present before substitution: 2000 written with 100 filled count as 1900.
            // Without a log nothing is subtracted and the cell shows the hours written, which
            // write_quarter_grid then says in its note.
            const int present =
                quantity.log_index < 0
                    ? quarter.temperature_present()
                    : quarter.written -
                          (report.log_read
                               ? quarter.filled[static_cast<std::size_t>(quantity.log_index)]
                               : 0);
            // The first column is known by its address, so the loop variable must stay a
            // reference: a copy would never compare equal and the rule between quarters would
            // vanish.
            write_grid_cell(html, present, quarter.hours, &quantity == &kGridQuantities.front());
        }
    }
    html << "</tr>\n";
}

// The years by two quarters from `first`: two such tables fit a printed page side by side
// or one above the other.
void write_grid_table(std::ostream& html, const Report& report, std::size_t first) {
    html << "<table class=\"grid\">\n<tr><th class=\"l\" rowspan=\"2\">Year</th>";
    // `q` counts from 0 and the heading from 1; `+` binds tighter than `<<`, so a `first` of 2
    // gives Q3 and Q4.
    for (std::size_t q = first; q < first + 2; ++q)
        html << "<th class=\"q\" colspan=\"" << kGridQuantities.size() << "\">Q" << q + 1
             << "</th>";
    html << "</tr>\n<tr>";
    for (std::size_t q = first; q < first + 2; ++q) {
        for (const GridQuantity& quantity : kGridQuantities)
            html << (&quantity == &kGridQuantities.front() ? "<th class=\"q\">" : "<th>")
                 << quantity.name << "</th>";
    }
    html << "</tr>\n";
    // A year without a capture gets no row, so the grid can be shorter than the table of
    // write_year_table, which has a row for each year.
    for (const YearSection& section : report.years) {
        if (section.capture) write_grid_row(html, report, section, first);
    }
    html << "</table>\n";
}

}  // namespace

void write_quarter_grid(std::ostream& html, const Report& report) {
    html << "<section id=\"quarters\">\n<h2>Data capture by quarter</h2>\n<div class=\"keep "
            "figures\">\n";
    write_grid_table(html, report, 0);
    write_grid_table(html, report, 2);
    html << "</div>\n<p class=\"note\">Percent of each quarter's hours with the "
            "quantity present before substitution: written less the hours the log filled "
            "(WS wind speed, WD direction, COVER, HEIGHT), and for TEMP written with a "
            "temperature (neither at the 25.0&#160;&#176;C stand-in nor holding the missing "
            "code). Marked: under 90&#160;%, and more strongly under 75&#160;%, exactly, "
            "before rounding.";
    if (!report.log_read)
        html << " Without a log the fills are not known: the four quantities show the hours "
                "written.";
    html << " The same figures are in <code>" << kCaptureFile << "</code>.</p>\n</section>\n";
}

void write_year_table(std::ostream& html, const Report& report) {
    html << "<section id=\"years\">\n<h2>The years compared</h2>\n<div class=\"keep\">\n"
            "<table class=\"years\">\n<tr><th class=\"l\">Year</th><th>Hours</th><th>Written</th>"
            "<th>Written, %</th><th>Calm, %</th><th>Speed mean</th><th>Speed max</th>"
            "<th>T mean</th><th>T min</th><th>T max</th>";
    // This loop and the one that writes the cells must cover the same slots. Hours declined or
    // never classified lie outside kLetterClasses, so the class percentages of a year need not add
    // up to 100.
    for (int slot = 0; slot < kLetterClasses; ++slot)
        html << "<th>" << kClassNames[static_cast<std::size_t>(slot)] << ", %</th>";
    html << "</tr>\n";
    // An empty text becomes "-", so that no cell of the table stays blank.
    const auto cell = [](const std::string& text) { return text.empty() ? "-" : text; };
    for (const YearSection& section : report.years) {
        const YearStats& stats = section.stats;
        const HourSums& sums = section.figures.year;
        // An unknown year counts as 0 hours, and the percent cell turns that 0 into "-".
        const int hours = stats.year ? hours_in_year(*stats.year) : 0;
        html << "<tr><td class=\"l\"><a href=\"" << section_link(report, section, "") << "\">"
             << year_text(section) << "</a></td><td>" << (stats.year ? std::to_string(hours) : "-")
             << "</td><td>" << stats.hours_written << "</td>"
             << (under_ninety_percent(stats.hours_written, hours) ? "<td class=\"under\">" : "<td>")
             << (hours == 0 ? "-" : percent_text(stats.hours_written, hours)) << "</td><td>"
             << cell(percent_field(sums.calms, sums.hours)) << "</td><td>"
             << cell(speed_mean_text(sums)) << "</td><td>" << cell(speed_max_text(sums))
             << "</td><td>" << cell(temperature_mean_text(sums)) << "</td><td>"
             << cell(temperature_min_text(sums)) << "</td><td>" << cell(temperature_max_text(sums))
             << "</td>";
        for (int slot = 0; slot < kLetterClasses; ++slot)
            html << "<td>"
                 << cell(percent_field(stats.class_hours[static_cast<std::size_t>(slot)],
                                       stats.hours_written))
                 << "</td>";
        html << "</tr>\n";
    }
    html << "</table>\n</div>\n<p class=\"note\">Hours written of the year's hours (marked under "
            "90&#160;%); calm: below "
         << speed_edge_text(0)
         << " m/s, of the hours written; speeds in m/s; temperatures in &#176;C of the hours "
            "not at the 25.0&#160;&#176;C stand-in; classes A to G in percent of the hours "
            "written. A year apart from the others in its calms, speeds or class shares points "
            "to a changed sensor, site or method. The same figures are in <code>"
         << kYearsFile << "</code>.</p>\n</section>\n";
}

}  // namespace obs2met::report::page
