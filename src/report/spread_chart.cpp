// The diurnal profiles with their spread and by season: at each hour of the day the mean
// wind speed and temperature with the band from the first to the third quartile of the
// hours behind them, and the mean of each season apart. A band that narrows to nothing
// points to a stuck sensor; seasons that peak at different hours are the sun's doing, a
// peak away from the afternoon in every season a wrong UTC offset.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "report/page_parts.hpp"
#include "report/statistics.hpp"
#include "report/views.hpp"

namespace obs2met::report::page {

namespace {

// In both charts this colour and the next tint a panel's unit and scale values; only the spread
// chart draws its lines and bands in them too, since the season chart colours its lines by season.
constexpr std::string_view kSpeedColour = "#1f4e99";
constexpr std::string_view kTemperatureColour = "#b3470b";

// The seasons' lines: colour and dash, apart in greyscale too.
constexpr std::array<std::string_view, kSeasons> kSeasonColours{"#2c7bb6", "#1a9641", "#d7191c",
                                                                "#7b3294"};
// Indexed by season like the colours; an empty entry leaves the dash attribute out, which gives a
// solid line.
constexpr std::array<std::string_view, kSeasons> kSeasonDashes{"", "6 3", "2 2", "8 3 2 3"};

// One panel of 24 hours: its place and its scale.
struct Panel {
    double left = 0, right = 0, top = 0, bottom = 0;
    // Placeholders that keep high above low until scale_panel sets the real scale.
    double low = 0, high = 1, step = 1;

    // Hours run from 1 to 24 and each sits in the middle of its slot: in a panel from 44 to 304 a
    // slot is about 10.83 wide, so hour 1 falls at about 49.4 and hour 24 at about 298.6.
    double x(int hour) const { return left + (hour - 0.5) * (right - left) / 24; }
    // SVG's y grows downwards, so low lands on the bottom edge and high on the top. Needs high
    // above low, or it divides by zero.
    double y(double value) const { return bottom - (value - low) / (high - low) * (bottom - top); }
};

// Widens the range outwards to whole multiples of the step, so that both edges are grid lines.
// With a step of 2, values from 3.1 to 8.7 give 2 to 10, or 0 to 10 when from_zero is set.
void scale_panel(Panel& panel, double low, double high, bool from_zero) {
    if (from_zero) low = std::min(low, 0.0);
    // The lower bound keeps the span above zero when all the values are equal.
    panel.step = nice_step(std::max(high - low, 1e-9), 5);
    panel.low = std::floor(low / panel.step) * panel.step;
    // At least one step high: equal values lying on a multiple of the step would otherwise give
    // high equal to low, and y() would divide by zero.
    panel.high = std::max(std::ceil(high / panel.step) * panel.step, panel.low + panel.step);
}

std::string tick(double value) {
    char text[32];
    // Rounding can leave a grid value a hair off zero, or at minus zero; both are written as plain
    // 0.
    std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-9 ? 0.0 : value);
    return text;
}

// The frame of a panel: its grid, the values on the left, the hours under it.
void write_panel_frame(std::ostream& html, const Panel& p, std::string_view unit,
                       std::string_view colour) {
    // Rounded, not truncated: a quotient that comes out just under a whole number would lose the
    // top line. From 0 to 10 by 2 gives 5, hence six lines.
    const int lines = static_cast<int>(std::lround((p.high - p.low) / p.step));
    for (int line = 0; line <= lines; ++line) {
        const double value = p.low + line * p.step;
        // The dark line is the bottom edge of the panel, which is not the value 0 when the scale
        // starts elsewhere.
        html << "<line x1=\"" << p.left << "\" y1=\"" << number(p.y(value)) << "\" x2=\"" << p.right
             << "\" y2=\"" << number(p.y(value)) << "\" stroke=\"" << (line == 0 ? "#222" : "#ccc")
             << "\" stroke-width=\"0.6\"/>\n<text x=\"" << p.left - 4 << "\" y=\""
             << number(p.y(value) + 4) << "\" text-anchor=\"end\" font-size=\"10\" fill=\""
             << colour << "\">" << tick(value) << "</text>\n";
    }
    for (int hour = 3; hour <= 24; hour += 3) {
        html << "<text x=\"" << number(p.x(hour)) << "\" y=\"" << p.bottom + 13
             << "\" text-anchor=\"middle\" font-size=\"10\">" << hour << "</text>\n";
    }
    html << "<text x=\"" << p.left << "\" y=\"" << p.top - 6 << "\" font-size=\"11\" fill=\""
         << colour << "\">" << unit << "</text>\n";
}

// A line through the hours that have a value, broken at those that have none.
void write_hour_line(std::ostream& html, const Panel& p,
                     const std::array<std::optional<double>, 24>& values, std::string_view colour,
                     std::string_view dash, std::string_view name) {
    // Builds SVG path data in which points that follow an M are joined by lines without a further
    // letter. Values at hours 1, 2 and 4 give "M p1 p2 M p4", so nothing is drawn across hour 3.
    std::string path;
    bool drawing = false;
    for (int hour = 1; hour <= 24; ++hour) {
        const std::optional<double>& value = values[static_cast<std::size_t>(hour - 1)];
        if (!value) {
            drawing = false;
            continue;
        }
        path += drawing ? " " : (path.empty() ? "M" : " M");
        path += number(p.x(hour)) + "," + number(p.y(*value));
        drawing = true;
    }
    if (path.empty()) return;
    html << "<path class=\"" << name << "\" d=\"" << path << "\" fill=\"none\" stroke=\"" << colour
         << "\" stroke-width=\"2\"";
    if (!dash.empty()) html << " stroke-dasharray=\"" << dash << "\"";
    html << "/>\n";
}

// The band from the first to the third quartile, over the hours that have them.
void write_band(std::ostream& html, const Panel& p, const HourSpread& q, std::string_view colour,
                std::string_view name) {
    // The third quartiles left to right, then the first right to left.
    std::vector<std::string> upper, lower;
    for (int hour = 1; hour <= 24; ++hour) {
        const auto at = static_cast<std::size_t>(hour - 1);
        // Testing the first quartile is enough, because spread_of sets the first, mean and third
        // of an hour together.
        if (!q.first[at]) continue;
        upper.push_back(number(p.x(hour)) + "," + number(p.y(*q.third[at])));
        lower.push_back(number(p.x(hour)) + "," + number(p.y(*q.first[at])));
    }
    if (upper.empty()) return;
    std::string points;
    for (const std::string& at : upper) {
        points += at;
        points += ' ';
    }
    // Going back from right to left makes the outline run round the band: two hours give upper 1,
    // upper 2, lower 2, lower 1. Left to right again would make the edges cross.
    for (auto at = lower.rbegin(); at != lower.rend(); ++at) {
        points += *at;
        points += ' ';
    }
    // Drops the last separator; the return above ensures there is at least one point.
    points.pop_back();
    html << "<polygon class=\"" << name << "\" points=\"" << points << "\" fill=\"" << colour
         << "\" fill-opacity=\"0.22\" stroke=\"none\"/>\n";
}

// The lowest and highest value of some hour-lines; {0, 1} without any.
std::pair<double, double> range_of(
    std::initializer_list<const std::array<std::optional<double>, 24>*> lines) {
    // Empty at first, so that the first value is taken as it is: temperatures from -12 to -3 give
    // a high of -3, which a start at 0 would hide.
    std::optional<double> low, high;
    for (const auto* line : lines) {
        for (const std::optional<double>& value : *line) {
            if (!value) continue;
            low = low ? std::min(*low, *value) : *value;
            high = high ? std::max(*high, *value) : *value;
        }
    }
    return {low.value_or(0), high.value_or(1)};
}

// Leaves the svg element open for the caller to close. The kind goes into the id, so the two
// charts of one section do not share an id.
void write_chart_opening(std::ostream& html, std::string_view kind, const std::string& id,
                         const std::string& title) {
    html << "<svg class=\"profile-" << kind << "\" id=\"" << kind << "-" << id << "\" "
         << kSvgOpening << " width=\"640\" height=\"250\" viewBox=\"0 0 640 250\">\n<title>"
         << title << "</title>\n<rect width=\"640\" height=\"250\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"20\" font-size=\"14\" font-weight=\"bold\">" << title
         << "</text>\n";
}

// Left, right, top and bottom only; the charts scale their own copies. Both panels are 260 by 140,
// and the gap between them holds the temperature scale's values.
constexpr Panel kSpeedPanel{44, 304, 70, 210};
constexpr Panel kTemperaturePanel{370, 630, 70, 210};

// 337 is halfway between the left edge of the speed panel, 44, and the right edge of the
// temperature panel, 630.
void write_hour_axis_name(std::ostream& html) {
    html << "<text x=\"337\" y=\"244\" text-anchor=\"middle\" font-size=\"11\">hour of the day, "
            "local standard time</text>\n";
}

}  // namespace

void write_spread_chart(std::ostream& html, const YearSection& section) {
    const DiurnalSpread spread = diurnal_spread(section.stats);
    Panel speed = kSpeedPanel, temperature = kTemperaturePanel;
    const auto [s_low, s_high] = range_of({&spread.speed.first, &spread.speed.third});
    // Both panels must be scaled before anything is drawn, as every height goes through y(). Speed
    // starts from zero; temperature keeps to its own range, so its daily swing is not flattened.
    scale_panel(speed, s_low, s_high, true);
    const auto [t_low, t_high] = range_of({&spread.temperature.first, &spread.temperature.third});
    scale_panel(temperature, t_low, t_high, false);
    write_chart_opening(html, "spread", anchor(section),
                        "Diurnal profiles with their spread " + year_text(section));
    html << "<text x=\"12\" y=\"38\" font-size=\"11\">line: the mean; band: the first to the "
            "third quartile of the hours</text>\n";
    write_panel_frame(html, speed, "wind speed, m/s", kSpeedColour);
    write_panel_frame(html, temperature, "temperature, &#176;C", kTemperatureColour);
    // SVG paints in document order, so the bands come before the lines to lie beneath them.
    write_band(html, speed, spread.speed, kSpeedColour, "speed-band");
    write_band(html, temperature, spread.temperature, kTemperatureColour, "temperature-band");
    write_hour_line(html, speed, spread.speed.mean, kSpeedColour, "", "speed-line");
    write_hour_line(html, temperature, spread.temperature.mean, kTemperatureColour, "6 3",
                    "temperature-line");
    write_hour_axis_name(html);
    html << "</svg>\n";
}

void write_season_profile_chart(std::ostream& html, const YearSection& section) {
    std::array<std::array<HourSums, 24>, kSeasons> sums{};
    for (const WrittenHour& hour : section.stats.written)
        sums[static_cast<std::size_t>(season_of(hour.month))]
            [static_cast<std::size_t>(hour.hour - 1)]
                .add(hour);
    std::array<std::array<std::optional<double>, 24>, kSeasons> speeds{}, temperatures{};
    for (std::size_t s = 0; s < kSeasons; ++s) {
        for (std::size_t h = 0; h < 24; ++h) {
            // The mean divides by this count, so an hour without any stays empty and breaks the
            // season's line.
            if (sums[s][h].speed_hours > 0) speeds[s][h] = speed_mean(sums[s][h]);
            if (sums[s][h].temperature_hours > 0) temperatures[s][h] = temperature_mean(sums[s][h]);
        }
    }
    Panel speed = kSpeedPanel, temperature = kTemperaturePanel;
    // The seasons share one scale per panel, so their lines can be compared. The four are listed
    // by hand here and for the temperatures, and must follow any change of kSeasons.
    const auto [s_low, s_high] = range_of({&speeds[0], &speeds[1], &speeds[2], &speeds[3]});
    scale_panel(speed, s_low, s_high, true);
    const auto [t_low, t_high] =
        range_of({&temperatures[0], &temperatures[1], &temperatures[2], &temperatures[3]});
    scale_panel(temperature, t_low, t_high, false);
    write_chart_opening(html, "seasons", anchor(section),
                        "Diurnal profiles by season " + year_text(section));
    for (std::size_t s = 0; s < kSeasons; ++s) {
        // The legend's entries start at 12, 162, 312 and 462, each a line sample 24 long with the
        // name after it.
        const double x = 12 + static_cast<double>(s) * 150;
        html << "<line x1=\"" << x << "\" y1=\"34\" x2=\"" << x + 24 << "\" y2=\"34\" stroke=\""
             << kSeasonColours[s] << "\" stroke-width=\"2\"";
        if (!kSeasonDashes[s].empty()) html << " stroke-dasharray=\"" << kSeasonDashes[s] << "\"";
        html << "/>\n<text x=\"" << x + 28 << "\" y=\"38\" font-size=\"11\">" << kSeasonNames[s]
             << "</text>\n";
    }
    write_panel_frame(html, speed, "mean wind speed, m/s", kSpeedColour);
    write_panel_frame(html, temperature, "mean temperature, &#176;C", kTemperatureColour);
    for (std::size_t s = 0; s < kSeasons; ++s) {
        // A season's lines in both panels carry the same class, colour and dash, so the one legend
        // serves both.
        std::string name = "season-";
        name.append(kSeasonIds[s]);
        write_hour_line(html, speed, speeds[s], kSeasonColours[s], kSeasonDashes[s], name);
        write_hour_line(html, temperature, temperatures[s], kSeasonColours[s], kSeasonDashes[s],
                        name);
    }
    write_hour_axis_name(html);
    html << "</svg>\n";
}

}  // namespace obs2met::report::page
