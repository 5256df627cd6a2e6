// The data-capture calendar: a column per day of the year, a row per hour of the day,
// each cell coloured by what became of the hour. The colours darken step by step from
// observed to not written, so that the states stay apart in greyscale print.
#include <vector>

#include "report/number_text.hpp"
#include "report/page_parts.hpp"

namespace obs2met::report::page {

namespace {

// CIE L* 92, 80, 57, 39 and 0: the darkest fill stays well apart from not written.
constexpr std::array<std::string_view, kHourStates> kStateColours{"#deebf7", "#fdb863", "#e66101",
                                                                  "#a63603", "#000000"};
// Indexed by the value of HourState, as the colours are, so both lists must keep the order of that
// enumeration.
constexpr std::array<std::string_view, kHourStates> kStateNames{
    "observed", "1 quantity filled", "2 quantities filled", "3 or 4 quantities filled",
    "not written"};
constexpr std::array<std::string_view, kMonthsInYear> kMonthLetters{"J", "F", "M", "A", "M", "J",
                                                                    "J", "A", "S", "O", "N", "D"};

constexpr double kLeft = 40, kTop = 40;
// In SVG units: 365 days are 730 wide and the 24 hours 168 high, which puts the lower edge of the
// grid at 40 + 168 = 208.
constexpr double kDayWidth = 2, kHourHeight = 7;

// [day of year]: true for a day without any hour written; entry 0 unused.
using DaysLeftOut = std::vector<bool>;

// Splits the days between the two drawing passes: a day marked here gets one full-height column,
// and the other pass skips it. One written hour is enough to keep a day out of this set.
DaysLeftOut days_left_out(const CaptureCalendar& calendar) {
    DaysLeftOut out(static_cast<std::size_t>(days_in_year(calendar.year)) + 1, false);
    for (int day = 1; day <= days_in_year(calendar.year); ++day) {
        bool none = true;
        for (int hour = 1; hour <= 24; ++hour)
            none = none && calendar.state(day, hour) == HourState::not_written;
        out[static_cast<std::size_t>(day)] = none;
    }
    return out;
}

// The runs of days left out, as full-height columns.
void write_days_left_out(std::ostream& html, const CaptureCalendar& calendar,
                         const DaysLeftOut& out) {
    const int days = days_in_year(calendar.year);
    for (int day = 1; day <= days; ++day) {
        if (!out[static_cast<std::size_t>(day)]) continue;
        // The bound is tested first, so last + 1 never goes past the final entry of the vector.
        // Days 10 to 12 left out give one rectangle at x = 40 + 9 * 2 = 58, 3 * 2 = 6 wide.
        int last = day;
        while (last < days && out[static_cast<std::size_t>(last + 1)]) ++last;
        // Serial day numbers carry the day of the year over month ends: day 32 is January 1 plus
        // 31 days, February 1. The - 1 makes day 1 January 1 itself.
        const Date first_date = civil_from_days(days_from_civil({calendar.year, 1, 1}) + day - 1);
        const Date last_date = civil_from_days(days_from_civil({calendar.year, 1, 1}) + last - 1);
        html << "<rect class=\"cal-out\" x=\"" << number(kLeft + (day - 1) * kDayWidth) << "\" y=\""
             << kTop << "\" width=\"" << number((last - day + 1) * kDayWidth) << "\" height=\""
             << 24 * kHourHeight << "\" fill=\""
             << kStateColours[static_cast<std::size_t>(HourState::not_written)] << "\"><title>"
             << date_text(first_date) << (last > day ? " to " + date_text(last_date) : "")
             << ": left out</title></rect>\n";
        // The loop's own increment then moves to the first day after the run.
        day = last;
    }
}

// The cell of a day of the year and an hour.
unsigned char cell_of(const CaptureCalendar& calendar, int day, int hour) {
    // Days and hours count from 1, the array from 0. The byte holds a written flag and one bit per
    // filled quantity.
    return calendar.cells[static_cast<std::size_t>(day - 1)][static_cast<std::size_t>(hour - 1)];
}

// What became of a run of hours: "filled: WS, COVER" or "not written".
std::string cell_text(unsigned char cell) {
    // Without the written bit the text is the same whatever quantity bits are set.
    if ((cell & kWrittenBit) == 0) return "not written";
    std::string text = "written after the log filled ";
    bool first = true;
    for (int q = 0; q < kQuantityCount; ++q) {
        // Bit q belongs to entry q of log_format::kQuantities, so bits 0 and 2 list the first and
        // third names with a comma between them.
        if ((cell & (1u << q)) == 0) continue;
        text += first ? "" : ", ";
        text.append(log_format::kQuantities[static_cast<std::size_t>(q)].name);
        first = false;
    }
    return text;
}

// Every other hour that was not written as observed, in runs of days along its row that
// share what became of them, each with a tooltip naming its days and what was filled.
void write_other_cells(std::ostream& html, const CaptureCalendar& calendar,
                       const DaysLeftOut& out) {
    const int days = days_in_year(calendar.year);
    const auto date_of = [&](int day) {
        return civil_from_days(days_from_civil({calendar.year, 1, 1}) + day - 1);
    };
    // Collects the cells of the whole year, which go to the page in one piece after the loops.
    SvgText svg;
    for (int hour = 1; hour <= 24; ++hour) {
        for (int day = 1; day <= days; ++day) {
            const HourState state = calendar.state(day, hour);
            // Observed hours need no rectangle because the background of the grid already has
            // their colour, and days left out have their own column.
            if (state == HourState::observed || out[static_cast<std::size_t>(day)]) continue;
            const unsigned char cell = cell_of(calendar, day, hour);
            int last = day;
            // Compares the whole byte and not the state: two neighbouring hours with one quantity
            // filled share a colour, but if the quantities differ they need separate tooltips. A
            // day left out also ends the run, even where its byte is equal.
            while (last < days && cell_of(calendar, last + 1, hour) == cell &&
                   !out[static_cast<std::size_t>(last + 1)])
                ++last;
            // Days 32 to 34 at hour 6 give x = 40 + 31 * 2 = 102, y = 40 + 5 * 7 = 75 and a width
            // of 6.
            svg << "<rect class=\"cal-cell\" x=\"" << Coordinate{kLeft + (day - 1) * kDayWidth}
                << "\" y=\"" << Coordinate{kTop + (hour - 1) * kHourHeight} << "\" width=\""
                << Coordinate{(last - day + 1) * kDayWidth} << "\" height=\"" << Real{kHourHeight}
                << "\" fill=\"" << kStateColours[static_cast<std::size_t>(state)] << "\"><title>"
                << date_text(date_of(day)) << (last > day ? " to " + date_text(date_of(last)) : "")
                << ", hour " << hour << ": " << cell_text(cell) << "</title></rect>\n";
            day = last;
        }
    }
    html << svg.text();
}

void write_axes(std::ostream& html, int year) {
    const double width = days_in_year(year) * kDayWidth;
    // The label sits at the middle of its row, hour - 0.5, and 3 units lower because y is the text
    // baseline: hour 1 comes to 40 + 3.5 + 3 = 46.5.
    for (const int hour : {1, 6, 12, 18, 24}) {
        html << "<text x=\"" << kLeft - 4 << "\" y=\""
             << number(kTop + (hour - 0.5) * kHourHeight + 3)
             << "\" text-anchor=\"end\" font-size=\"11\">" << hour << "</text>\n";
    }
    for (int month = 1; month <= kMonthsInYear; ++month) {
        // The left edge of the month's first day. February starts on day 32, so its tick is at 40
        // + 31 * 2 = 102, and in a year of 365 days its letter is centred 28 units further on, at
        // 130.
        const double x = kLeft + (day_of_year({year, month, 1}) - 1) * kDayWidth;
        html << "<line x1=\"" << number(x) << "\" y1=\"" << kTop + 24 * kHourHeight << "\" x2=\""
             << number(x) << "\" y2=\"" << kTop + 24 * kHourHeight + 5
             << "\" stroke=\"#222\" stroke-width=\"0.6\"/>\n"
             << "<text x=\"" << number(x + days_in_month(year, month) * kDayWidth / 2) << "\" y=\""
             << kTop + 24 * kHourHeight + 15 << "\" text-anchor=\"middle\" font-size=\"11\">"
             << kMonthLetters[static_cast<std::size_t>(month - 1)] << "</text>\n";
    }
    // Drawn after the cells so that they don't cover the frame, and unfilled so that it doesn't
    // hide them.
    html << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << number(width)
         << "\" height=\"" << 24 * kHourHeight
         << "\" fill=\"none\" stroke=\"#222\" stroke-width=\"0.6\"/>\n";
}

void write_legend(std::ostream& html, const CaptureCalendar& calendar) {
    constexpr double y = kTop + 24 * kHourHeight + 30;
    for (int state = 0; state < kHourStates; ++state) {
        // Three keys to a row, 250 units apart: state 3 starts the second row, at y = 238 + 20 =
        // 258.
        const double x = kLeft + (state % 3) * 250;
        const double row = y + (state / 3) * 20;
        const int hours = calendar.hours[static_cast<std::size_t>(state)];
        html << "<rect class=\"cal-key\" x=\"" << number(x) << "\" y=\"" << row
             << "\" width=\"14\" height=\"12\" fill=\""
             << kStateColours[static_cast<std::size_t>(state)]
             << "\" stroke=\"#222\" stroke-width=\"0.6\"/>\n"
             << "<text x=\"" << number(x + 20) << "\" y=\"" << row + 10 << "\" font-size=\"11\">"
             << kStateNames[static_cast<std::size_t>(state)] << ": " << hours_text(hours);
        // The hours of a partly written day count under this state too, so the number of whole
        // days left out is given beside the hours.
        if (static_cast<HourState>(state) == HourState::not_written)
            html << " (" << calendar.days_left_out
                 << (calendar.days_left_out == 1 ? " day" : " days") << " left out)";
        html << "</text>\n";
    }
}

}  // namespace

// The section must have a capture calendar, since it is dereferenced at once. SVG paints later
// elements over earlier ones, so the order is fixed: white page, grid in the observed colour, days
// left out, other cells, then axes and legend.
void write_capture_calendar(std::ostream& html, const YearSection& section) {
    const CaptureCalendar& calendar = *section.capture;
    const double width = kLeft + days_in_year(calendar.year) * kDayWidth + 16;
    // The 78 units below the grid hold the month letters and both legend rows: the total is 286,
    // and the lower keys end at 258 + 12 = 270.
    constexpr double height = kTop + 24 * kHourHeight + 78;
    html << "<svg class=\"calendar\" id=\"calendar-" << anchor(section) << "\" " << kSvgOpening
         << " width=\"" << number(width) << "\" height=\"" << height << "\" viewBox=\"0 0 "
         << number(width) << " " << height << "\">\n"
         << "<title>Data capture " << title_of(section) << "</title>\n"
         << "<rect width=\"" << number(width) << "\" height=\"" << height << "\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"20\" font-size=\"16\" font-weight=\"bold\">Data capture "
         << year_text(section) << "</text>\n"
         << "<text x=\"12\" y=\"34\" font-size=\"11\">day of the year across, hour of the day "
            "down</text>\n"
         << "<rect class=\"cal-grid\" x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\""
         << number(days_in_year(calendar.year) * kDayWidth) << "\" height=\"" << 24 * kHourHeight
         << "\" fill=\"" << kStateColours[static_cast<std::size_t>(HourState::observed)]
         << "\"/>\n";
    // Worked out once and handed to both passes, which must agree on the days left out or cells
    // would be drawn twice or missed.
    const DaysLeftOut out = days_left_out(calendar);
    write_days_left_out(html, calendar, out);
    write_other_cells(html, calendar, out);
    write_axes(html, calendar.year);
    write_legend(html, calendar);
    html << "</svg>\n";
}

}  // namespace obs2met::report::page
