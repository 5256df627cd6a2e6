// The page's part on the mixing heights of a run with soundings: for each year the rural
// and urban heights by hour of the day and by month, each a line of means over a band
// from the lowest to the highest hour, and a table of where the days' values came from.
// Rural is a solid line with round points over a blue band, urban a dashed line with
// square points over an orange band, so that the two stay apart in greyscale print.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "report/mixing.hpp"
#include "report/number_text.hpp"
#include "report/page.hpp"
#include "report/page_parts.hpp"

namespace obs2met::report::page {

namespace {

constexpr std::string_view kRuralColour = "#1f4e99";
constexpr std::string_view kUrbanColour = "#b3470b";
// In viewBox units, where y grows downwards: the plot is 180 units high, with room on the left for
// the height labels and below for the slot labels.
constexpr double kLeft = 54, kTop = 46, kBottom = 226;

// Maps slots and metres to places in the drawing. write_chart sets right, slots and top_metres
// before it draws, as x divides by slots and y by top_metres, neither of which may be 0.
struct Chart {
    double right = 586;
    double top_metres = 1;  // the axis's height, metres
    int slots = 24;
    // Centres a slot in its share of the width: with right = 610 and 24 slots, each 23.17 units
    // wide, slot 0 lies at 65.58 and slot 23 at 598.42.
    double x(int slot) const { return kLeft + (slot + 0.5) * (right - kLeft) / slots; }
    // 0 m lies on kBottom and top_metres on kTop: with an axis of 2000 m, 500 m lies at 226 - 45 =
    // 181.
    double y(double metres) const { return kBottom - metres / top_metres * (kBottom - kTop); }
};

double metres(long long tenths) {
    return static_cast<double>(tenths) / 10.0;
}

// The grid step of the height axis: the smallest of the usual steps that covers
// `highest` metres in at most five lines.
double metres_step(double highest) {
    constexpr std::array<double, 8> kSteps{10, 20, 50, 100, 200, 250, 500, 1000};
    // The steps rise, so the first that fits is the smallest: 2500 m still takes 500, while 2592 m
    // passes 5 * 500 and takes 1000.
    for (const double step : kSteps) {
        if (highest <= 5 * step) return step;
    }
    // Above 5000 m the step stays at 1000 and the number of lines grows with the height.
    return kSteps.back();
}

template <std::size_t N>
void write_grid(std::ostream& html, const Chart& chart, double step) {
    const int lines = static_cast<int>(std::lround(chart.top_metres / step));
    for (int line = 0; line <= lines; ++line) {
        const double y = chart.y(line * step);
        html << "<line x1=\"" << kLeft << "\" y1=\"" << number(y) << "\" x2=\"" << chart.right
             << "\" y2=\"" << number(y) << "\" stroke=\"" << (line == 0 ? "#222" : "#ccc")
             << "\" stroke-width=\"" << (line == 0 ? "1" : "0.6") << "\"/>\n<text x=\"" << kLeft - 6
             << "\" y=\"" << number(y + 4) << "\" text-anchor=\"end\" font-size=\"11\">"
             << std::lround(line * step) << "</text>\n";
    }
}

// The band from the lowest to the highest hour of each slot, and the line of means.
template <std::size_t N>
void write_column(std::ostream& html, const Chart& chart, const std::array<MixingSums, N>& sums,
                  bool rural, const std::vector<std::string>& labels) {
    const std::string_view colour = rural ? kRuralColour : kUrbanColour;
    std::string upper, means;
    std::vector<std::string> lower;  // from the left: the band's outline returns from the right
    // This pass only gathers points; the markers follow in a second pass, since SVG paints in
    // document order and they must lie on top of the band and the line.
    for (int slot = 0; slot < chart.slots; ++slot) {
        const MixingSums& s = sums[static_cast<std::size_t>(slot)];
        // A slot without hours has no mean and no range. It gets no point, so the line runs
        // straight across it: with March empty, February joins April.
        if (s.hours == 0) continue;
        const std::string x = number(chart.x(slot));
        upper += x + "," + number(chart.y(metres(rural ? s.rural_max : s.urban_max))) + " ";
        lower.push_back(x + "," + number(chart.y(metres(rural ? s.rural_min : s.urban_min))) + " ");
        const double mean = metres(rural ? s.rural_sum : s.urban_sum) / s.hours;
        means += x + "," + number(chart.y(mean)) + " ";
    }
    if (means.empty()) return;
    // The outline runs along the highest values to the right and back along the lowest: for three
    // slots U0 U1 U2 L2 L1 L0. With the lowest values from the left it would cross itself.
    for (auto point = lower.rbegin(); point != lower.rend(); ++point) upper += *point;
    html << "<polygon class=\"" << (rural ? "rural" : "urban") << "-band\" points=\"" << upper
         << "\" fill=\"" << colour << "\" fill-opacity=\"0.15\" stroke=\"none\"/>\n"
         << "<polyline class=\"" << (rural ? "rural" : "urban") << "-line\" points=\"" << means
         << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\""
         << (rural ? "" : " stroke-dasharray=\"6 3\"") << "/>\n";
    for (int slot = 0; slot < chart.slots; ++slot) {
        const MixingSums& s = sums[static_cast<std::size_t>(slot)];
        if (s.hours == 0) continue;
        const double x = chart.x(slot);
        const double y = chart.y(metres(rural ? s.rural_sum : s.urban_sum) / s.hours);
        // The title inside a marker is what browsers show when the pointer rests on it. labels
        // needs an entry for each slot, in slot order.
        const std::string title =
            "<title>" + labels[static_cast<std::size_t>(slot)] + ": " +
            (rural ? "rural " + rural_mean_text(s) : "urban " + urban_mean_text(s)) +
            " m on average, " + tenths_text(rural ? s.rural_min : s.urban_min) + " to " +
            tenths_text(rural ? s.rural_max : s.urban_max) + " m</title>";
        if (rural) {
            html << "<circle cx=\"" << number(x) << "\" cy=\"" << number(y) << "\" r=\"3\" fill=\""
                 << colour << "\">" << title << "</circle>\n";
        } else {
            // A rect is placed by its corner, so 3 is taken off both ways to centre the 6 by 6
            // square on the mean.
            html << "<rect x=\"" << number(x - 3) << "\" y=\"" << number(y - 3)
                 << "\" width=\"6\" height=\"6\" fill=\"#fff\" stroke=\"" << colour
                 << "\" stroke-width=\"1.6\">" << title << "</rect>\n";
        }
    }
}

// Repeats the colours, widths and dashes of the lines in write_column; a change of style there has
// to be made here too. It stands between the title and the top of the plot.
void write_legend(std::ostream& html) {
    html << "<line x1=\"" << kLeft << "\" y1=\"36\" x2=\"" << kLeft + 26 << "\" y2=\"36\" stroke=\""
         << kRuralColour << "\" stroke-width=\"2\"/>\n<text x=\"" << kLeft + 32
         << "\" y=\"40\" font-size=\"11\">rural, m</text>\n<line x1=\"" << kLeft + 110
         << "\" y1=\"36\" x2=\"" << kLeft + 136 << "\" y2=\"36\" stroke=\"" << kUrbanColour
         << "\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>\n<text x=\"" << kLeft + 142
         << "\" y=\"40\" font-size=\"11\">urban, m</text>\n";
}

template <std::size_t N>
void write_chart(std::ostream& html, std::string_view kind, const YearSection& section,
                 const std::string& title, const std::array<MixingSums, N>& sums,
                 const std::vector<std::string>& labels, std::string_view across, int width) {
    Chart chart;
    chart.right = width - 20;
    chart.slots = static_cast<int>(N);
    double highest = 0;
    for (const MixingSums& s : sums) {
        // Both heights share one axis, so the highest of either sets it; slots without hours are
        // left out.
        if (s.hours > 0) highest = std::max({highest, metres(s.rural_max), metres(s.urban_max)});
    }
    const double step = metres_step(highest);
    // Rounds the axis up to a whole number of steps: 2592 m with step 1000 gives 3000 m. With no
    // hours at all highest is 0 and the step 10, and the lower bound of one step makes the axis 10
    // m, so that y does not divide by 0.
    chart.top_metres = std::max(std::ceil(highest / step), 1.0) * step;
    html << "<svg class=\"mixing\" id=\"" << kind << "-" << anchor(section) << "\" " << kSvgOpening
         << " width=\"" << width << "\" height=\"290\" viewBox=\"0 0 " << width << " 290\">\n"
         << "<title>" << title << "</title>\n<rect width=\"" << width
         << "\" height=\"290\" fill=\"#fff\"/>\n<text x=\"12\" y=\"22\" font-size=\"16\" "
            "font-weight=\"bold\">"
         << title << "</text>\n";
    write_legend(html);
    // The grid goes first and the urban column last, so the curves cover the grid and urban covers
    // rural where they meet.
    write_grid<N>(html, chart, step);
    write_column(html, chart, sums, true, labels);
    write_column(html, chart, sums, false, labels);
    for (int slot = 0; slot < chart.slots; ++slot) {
        html << "<text x=\"" << number(chart.x(slot)) << "\" y=\"" << kBottom + 16
             << "\" text-anchor=\"middle\" font-size=\"11\">"
             << labels[static_cast<std::size_t>(slot)] << "</text>\n";
    }
    html << "<text x=\"" << (kLeft + chart.right) / 2 << "\" y=\"" << kBottom + 40
         << "\" text-anchor=\"middle\" font-size=\"11\">" << across << "</text>\n</svg>\n";
}

void write_sources(std::ostream& html, const Report& report, const YearSection& section) {
    // Two cases share this note: a year without a log, and a log without daily lines. The pointer
    // is tested first, as the second test reads through it.
    if (!section.log || section.log->mixing_days.empty()) {
        html << "<p class=\"note\">The log has no daily line of mixing heights for this "
                "year: where its days' values came from is not known.</p>\n";
        return;
    }
    const SourceDays days = source_days(*section.log);
    std::array<int, kMixingSourceCount> total{};
    html << "<table>\n<tr><th class=\"l\">Month</th><th>Own sounding</th><th>Filled from a "
            "day nearby</th><th>Constant heights</th></tr>\n";
    for (int month = 1; month <= kMonthsInYear; ++month) {
        html << "<tr><td class=\"l\">" << kMonthNames[static_cast<std::size_t>(month - 1)]
             << "</td>";
        // The cells follow the order of MixingSource, so the three headings above must stay in the
        // order own, fill, constant.
        for (int source = 0; source < kMixingSourceCount; ++source) {
            const int count =
                days[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(source)];
            total[static_cast<std::size_t>(source)] += count;
            html << "<td>" << count << "</td>";
        }
        html << "</tr>\n";
    }
    html << "<tr><th class=\"l\">Year</th>";
    for (const int count : total) html << "<th>" << count << "</th>";
    html << "</tr>\n</table>\n";
    const SettingShown* constants = nullptr;
    // constants stays null when the settings shown do not include the mixing heights; the sentence
    // below then ends without values.
    for (const SettingShown& shown : report.settings.shown) {
        if (shown.name == kMixingHeightsKey) constants = &shown;
    }
    html << "<p>Days by the source of their mixing heights, as the log's daily lines name it: "
            "the day's own morning sounding with its minimum and maximum temperature, the "
            "values of a day within two days, or the constant heights";
    if (constants != nullptr && !constants->value.empty())
        html << ' ' << html_escape(constants->value);
    html << ".</p>\n";
}

}  // namespace

void write_mixing_section(std::ostream& html, const Report& report, const YearSection& section) {
    const std::string id = anchor(section);
    html << "<div class=\"keep\">\n<h3 id=\"" << id << "-mixing\">Mixing heights</h3>\n<figure>\n";
    std::vector<std::string> hours;
    // Slot 0 is hour 1 and slot 23 is hour 24, so the labels are built in that order.
    for (int hour = 1; hour <= 24; ++hour) hours.push_back(std::to_string(hour));
    write_chart(html, "mixing-diurnal", section, "Mixing heights by hour " + year_text(section),
                section.figures.diurnal_mixing, hours,
                "hour of the day, local standard time (24 is midnight)", 630);
    std::vector<std::string> months;
    for (const std::string_view name : kMonthNames) months.emplace_back(name.substr(0, 3));
    write_chart(html, "mixing-monthly", section, "Mixing heights by month " + year_text(section),
                section.figures.monthly_mixing, months, "month", 420);
    html << "<figcaption>The rural and urban mixing heights of the hours written, from the "
            "soundings of "
         << html_escape(report.settings.sounding_station)
         << ": the mean at each hour of the day and in each month, over a band from the lowest "
            "to the highest hour. Low at night and at dawn, growing through the morning, deep in "
            "the afternoon: a curve without that rise points to a wrong UTC offset or sounding "
            "hour. The means are in <code>"
         << kMonthlyFile << "</code> and <code>" << kDiurnalFile
         << "</code>.</figcaption>\n</figure>\n</div>\n<div class=\"keep\">\n";
    write_sources(html, report, section);
    html << "</div>\n";
}

}  // namespace obs2met::report::page
