// The profiles of wind speed and temperature: by hour of the day and by month, each a
// line of means on its own axis (speed on the left from 0, temperature on the right),
// with the hours behind every point written under it. The speed is a solid line with
// round points, the temperature a dashed line with square points, so that the two stay
// apart in greyscale print; a point without hours is left out and its line broken.
#include <algorithm>
#include <cmath>
#include <vector>

#include "report/number_text.hpp"
#include "report/page_parts.hpp"
#include "report/statistics.hpp"

namespace obs2met::report::page {

namespace {

// Each colour ties a line, its points, its axis numbers and its legend entry together, so all of
// them take it from here.
constexpr std::string_view kSpeedColour = "#1f4e99";
constexpr std::string_view kTemperatureColour = "#b3470b";

// An axis from `low` to `high` in `lines` steps of `step`.
struct Axis {
    double low = 0, high = 1, step = 1;
    int lines = 1;
};

// Rounds both ends outward to whole steps. From -3.2 to 21.4 the range of 24.6 gives step 5, the
// axis runs from -5 to 25 and has 6 lines: the rounding can add to the five steps asked of
// nice_step().
Axis axis_for(double low, double high, bool from_zero) {
    if (from_zero) low = std::min(low, 0.0);
    const double step = nice_step(std::max(high - low, 1e-9), 5);
    Axis axis;
    axis.step = step;
    axis.low = std::floor(low / step) * step;
    // A flat range such as 12 to 12 rounds to the same value at both ends; the extra step keeps
    // the height above zero, since Frame::y() divides by it, and keeps `lines` at 1 or more, since
    // write_axes() divides by that.
    axis.high = std::max(std::ceil(high / step) * step, axis.low + step);
    axis.lines = static_cast<int>(std::lround((axis.high - axis.low) / step));
    return axis;
}

// The plot area within the SVG, in its user units. `right` is replaced by write_profile() to suit
// the width of the chart; the other sides stay as given here.
struct Frame {
    double left = 44, right = 586, top = 46, bottom = 226;
    // The middle of the slot, not its edge: with 24 slots between 44 and 586 each is about 22.58
    // wide, and slot 0 lies at about 55.29.
    double x(int slot, int slots) const { return left + (slot + 0.5) * (right - left) / slots; }
    double y(const Axis& axis, double value) const {
        // Larger values lie higher, hence the subtraction from `bottom`: 2.5 on an axis from 0 to
        // 5 gives 226 - 0.5 * 180 = 136.
        return bottom - (value - axis.low) / (axis.high - axis.low) * (bottom - top);
    }
};

// Values within 1e-9 of zero, negative zero included, become plain 0, so that no label shows a
// stray sign or a tiny remainder.
std::string axis_number(double value) {
    return general_text(std::abs(value) < 1e-9 ? 0.0 : value);
}

// Only the speed axis draws grid lines. The temperature numbers are spread over the same height by
// their own count of steps, so they need not stand level with the grid.
void write_axes(std::ostream& html, const Frame& f, const Axis& speed, const Axis& temperature) {
    for (int line = 0; line <= speed.lines; ++line) {
        const double y = f.bottom - line * (f.bottom - f.top) / speed.lines;
        html << "<line x1=\"" << f.left << "\" y1=\"" << number(y) << "\" x2=\"" << f.right
             << "\" y2=\"" << number(y) << "\" stroke=\"" << (line == 0 ? "#222" : "#ccc")
             << "\" stroke-width=\"" << (line == 0 ? "1" : "0.6") << "\"/>\n"
             << "<text x=\"" << f.left - 6 << "\" y=\"" << number(y + 4)
             << "\" text-anchor=\"end\" font-size=\"11\" fill=\"" << kSpeedColour << "\">"
             << axis_number(speed.low + line * speed.step) << "</text>\n";
    }
    for (int line = 0; line <= temperature.lines; ++line) {
        const double y = f.bottom - line * (f.bottom - f.top) / temperature.lines;
        html << "<text x=\"" << f.right + 6 << "\" y=\"" << number(y + 4)
             << "\" font-size=\"11\" fill=\"" << kTemperatureColour << "\">"
             << axis_number(temperature.low + line * temperature.step) << "</text>\n";
    }
}

// One line of means, broken where a slot has no hours; `has` and `value` give the mean
// of a slot.
template <typename Has, typename Value>
void write_line(std::ostream& html, const Frame& f, const Axis& axis, int slots, Has has,
                Value value, bool speed, std::string_view what,
                const std::vector<std::string>& labels) {
    // The points of the current unbroken run, separated by spaces; flush() writes them out and
    // starts the next run.
    std::string points;
    const auto flush = [&] {
        // A space appears only once a run has two points. A lone point between gaps gets no
        // polyline, but the second loop still draws its marker.
        if (points.find(' ') != std::string::npos)
            html << "<polyline class=\"" << (speed ? "speed-line" : "temperature-line")
                 << "\" points=\"" << points << "\" fill=\"none\" stroke=\""
                 << (speed ? kSpeedColour : kTemperatureColour) << "\" stroke-width=\"2\""
                 << (speed ? "" : " stroke-dasharray=\"6 3\"") << "/>\n";
        points.clear();
    };
    for (int slot = 0; slot < slots; ++slot) {
        if (!has(slot)) {
            flush();
            continue;
        }
        if (!points.empty()) points += ' ';
        // `value` gives a pair: the mean as a number, which places the point, and the same mean as
        // text, which the marker's title shows.
        points += number(f.x(slot, slots)) + "," + number(f.y(axis, value(slot).first));
    }
    // No gap follows the last slot, so the final run has to be written here.
    flush();
    // Markers come in a second pass because SVG paints in document order: drawn after the lines,
    // they lie on top of them.
    for (int slot = 0; slot < slots; ++slot) {
        if (!has(slot)) continue;
        const double x = f.x(slot, slots), y = f.y(axis, value(slot).first);
        const std::string title = "<title>" + labels[static_cast<std::size_t>(slot)] + ": " +
                                  std::string(what) + " " + value(slot).second + "</title>";
        if (speed) {
            html << "<circle class=\"speed-point\" cx=\"" << number(x) << "\" cy=\"" << number(y)
                 << "\" r=\"3.5\" fill=\"" << kSpeedColour << "\">" << title << "</circle>\n";
        } else {
            // A rect is placed by its corner, so half its side of 7 is taken off to centre it on
            // the point. The white fill hides the line beneath it.
            html << "<rect class=\"temperature-point\" x=\"" << number(x - 3.5) << "\" y=\""
                 << number(y - 3.5) << "\" width=\"7\" height=\"7\" fill=\"#fff\" stroke=\""
                 << kTemperatureColour << "\" stroke-width=\"1.6\">" << title << "</rect>\n";
        }
    }
}

// (x, y) is the baseline of the text; the samples are centred 4 units above it. Each marker sits
// in the middle of its 26-unit line: the square starts at 159.5, so its centre is at 163, halfway
// from 150 to 176.
void write_legend(std::ostream& html, double x, double y) {
    html << "<line x1=\"" << x << "\" y1=\"" << y - 4 << "\" x2=\"" << x + 26 << "\" y2=\"" << y - 4
         << "\" stroke=\"" << kSpeedColour << "\" stroke-width=\"2\"/>\n"
         << "<circle cx=\"" << x + 13 << "\" cy=\"" << y - 4 << "\" r=\"3.5\" fill=\""
         << kSpeedColour << "\"/>\n"
         << "<text x=\"" << x + 32 << "\" y=\"" << y << "\" font-size=\"11\">speed, m/s "
         << "(left)</text>\n"
         << "<line x1=\"" << x + 150 << "\" y1=\"" << y - 4 << "\" x2=\"" << x + 176 << "\" y2=\""
         << y - 4 << "\" stroke=\"" << kTemperatureColour
         << "\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>\n"
         << "<rect x=\"" << x + 159.5 << "\" y=\"" << y - 7.5 << "\" width=\"7\" height=\"7\" "
         << "fill=\"#fff\" stroke=\"" << kTemperatureColour << "\" stroke-width=\"1.6\"/>\n"
         << "<text x=\"" << x + 182 << "\" y=\"" << y
         << "\" font-size=\"11\">temperature, &#176;C (right)</text>\n";
}

// The chart of `sums` (one per slot, labelled by `labels` under the axis).
template <std::size_t N>
void write_profile(std::ostream& html, std::string_view kind, const std::string& id,
                   const std::string& title, const std::array<HourSums, N>& sums,
                   const std::vector<std::string>& labels, std::string_view across, int width) {
    // The loops run over N slots and index `labels` by slot, so it must hold at least N entries.
    // The title, the labels and `across` go into the markup unchanged, so they have to be valid
    // there already.
    constexpr int slots = static_cast<int>(N);
    double speed_high = 0, t_low = 0, t_high = 0;
    bool any_temperature = false;
    for (const HourSums& s : sums) {
        if (s.speed_hours > 0) speed_high = std::max(speed_high, speed_mean(s));
        if (s.temperature_hours == 0) continue;
        const double t = temperature_mean(s);
        // The first mean sets both bounds, so that zero is not drawn into the range: means from 18
        // to 27 stay 18 to 27. Without any temperature both stay 0 and the axis runs from 0 to 1.
        t_low = any_temperature ? std::min(t_low, t) : t;
        t_high = any_temperature ? std::max(t_high, t) : t;
        any_temperature = true;
    }
    const Axis speed = axis_for(0, speed_high, true);
    const Axis temperature = axis_for(t_low, t_high, false);
    Frame f;
    // Leaves 44 units for the temperature numbers, as much as the left side has for the speed: a
    // width of 630 gives 586, one of 420 gives 376.
    f.right = width - 44;
    // The kind goes before the id because the diurnal and the monthly chart of a year share the
    // same anchor.
    html << "<svg class=\"profile\" id=\"" << kind << "-" << id << "\" " << kSvgOpening
         << " width=\"" << width << "\" height=\"300\" viewBox=\"0 0 " << width << " 300\">\n"
         << "<title>" << title << "</title>\n"
         << "<rect width=\"" << width << "\" height=\"300\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"22\" font-size=\"16\" font-weight=\"bold\">" << title
         << "</text>\n";
    write_legend(html, f.left, 40);
    // Written before the profile lines, so that the grid lies behind them.
    write_axes(html, f, speed, temperature);
    // The explicit return type makes this a reference into `sums`; without it each call would copy
    // the slot.
    const auto get = [&](int slot) -> const HourSums& {
        return sums[static_cast<std::size_t>(slot)];
    };
    write_line(
        html, f, speed, slots, [&](int slot) { return get(slot).speed_hours > 0; },
        [&](int slot) {
            return std::pair{speed_mean(get(slot)), speed_mean_text(get(slot)) + " m/s"};
        },
        true, "mean speed", labels);
    write_line(
        html, f, temperature, slots, [&](int slot) { return get(slot).temperature_hours > 0; },
        [&](int slot) {
            // The title gives the temperature's own count of hours, which is kept apart from the
            // `hours` printed under the axis.
            return std::pair{temperature_mean(get(slot)),
                             temperature_mean_text(get(slot)) + " &#176;C of " +
                                 hours_text(get(slot).temperature_hours)};
        },
        false, "mean temperature", labels);
    // Runs over every slot, with or without a point, so a gap in a line can be read against the
    // count below it.
    for (int slot = 0; slot < slots; ++slot) {
        const double x = f.x(slot, slots);
        html << "<text x=\"" << number(x) << "\" y=\"" << f.bottom + 16
             << "\" text-anchor=\"middle\" font-size=\"11\">"
             << labels[static_cast<std::size_t>(slot)] << "</text>\n"
             << "<text class=\"count\" x=\"" << number(x) << "\" y=\"" << f.bottom + 32
             << "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#555\">" << get(slot).hours
             << "</text>\n";
    }
    html << "<text x=\"" << f.left - 6 << "\" y=\"" << f.bottom + 32
         << "\" text-anchor=\"end\" font-size=\"10\" fill=\"#555\">hours</text>\n"
         << "<text x=\"" << (f.left + f.right) / 2 << "\" y=\"" << f.bottom + 54
         << "\" text-anchor=\"middle\" font-size=\"11\">" << across << "</text>\n</svg>\n";
}

}  // namespace

void write_diurnal_chart(std::ostream& html, const YearSection& section) {
    std::vector<std::string> labels;
    // Slot 0 carries the label 1 and slot 23 the label 24, so the hours are named by 1 to 24 and
    // not by 0 to 23.
    for (int hour = 1; hour <= 24; ++hour) labels.push_back(std::to_string(hour));
    write_profile(html, "diurnal", anchor(section), "Diurnal profile " + year_text(section),
                  section.figures.diurnal, labels,
                  "hour of the day, local standard time (24 is midnight); hours written under "
                  "each hour",
                  630);
}

void write_monthly_chart(std::ostream& html, const YearSection& section) {
    std::vector<std::string> labels;
    // Three letters fit the narrower chart, where twelve slots share 332 units, about 27.67 each;
    // "May" is left whole.
    for (const std::string_view name : kMonthNames) labels.emplace_back(name.substr(0, 3));
    write_profile(html, "monthly", anchor(section), "Monthly means " + year_text(section),
                  section.figures.monthly, labels, "month; hours written under each month", 420);
}

}  // namespace obs2met::report::page
