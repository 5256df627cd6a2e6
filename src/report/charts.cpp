// The class charts: classes A..G as bars of the year, and stacked by hour of day.
#include <algorithm>
#include <cmath>

#include "report/number_text.hpp"
#include "report/page_parts.hpp"
#include "report/views.hpp"

namespace obs2met::report::page {

namespace {

// Percent lines of a chart from `bottom` up, labelled on the left at `left`.
void write_percent_lines(std::ostream& html, double left, double right, double bottom, int lines,
                         double step, double scale) {
    for (int line = 0; line <= lines; ++line) {
        // SVG's y grows downward, so higher percents are subtracted from bottom. The scale is in
        // pixels per percent and must be the one the bars use, or the lines and bars disagree.
        // With lines = 4 the loop draws five lines, the first being the darker baseline at zero.
        const double y = bottom - line * step * scale;
        html << "<line x1=\"" << left << "\" y1=\"" << number(y) << "\" x2=\"" << right
             << "\" y2=\"" << number(y) << "\" stroke=\"" << (line == 0 ? "#222" : "#bbb")
             << "\" stroke-width=\"" << (line == 0 ? "1" : "0.6") << "\"/>\n"
             << "<text x=\"" << left - 6 << "\" y=\"" << number(y + 4)
             << "\" text-anchor=\"end\" font-size=\"10\">" << static_cast<int>(line * step)
             << "&#160;%</text>\n";
    }
}

void write_vertical_label(std::ostream& html, double x, double y, std::string_view text) {
    // The rotation turns about the text's own anchor (x, y), so the label reads upward and stays
    // centred on y. The text goes into the markup as it stands, so pass it without markup
    // characters.
    html << "<text x=\"" << x << "\" y=\"" << number(y)
         << "\" font-size=\"10\" text-anchor=\"middle\" transform=\"rotate(-90 " << x << " "
         << number(y) << ")\">" << text << "</text>\n";
}

// One bar of the class chart with its percent above and its class below.
void write_class_bar(std::ostream& html, int slot, int count, int hours, double x, double width,
                     double height, double bottom) {
    // A rect is placed by its top edge, hence bottom - height. A class without hours gets a bar of
    // height 0, and its percent then sits 4 pixels above the baseline.
    html << "<rect class=\"bar\" x=\"" << number(x) << "\" y=\"" << number(bottom - height)
         << "\" width=\"" << number(width) << "\" height=\"" << number(height) << "\" fill=\""
         << kClassColours[static_cast<std::size_t>(slot)]
         << "\" stroke=\"#222\" stroke-width=\"0.6\"><title>class "
         << kClassNames[static_cast<std::size_t>(slot)] << " (" << slot + 1
         << "): " << hours_text(count) << ", " << percent(count, hours) << "</title></rect>\n"
         << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(bottom - height - 4)
         << "\" text-anchor=\"middle\" font-size=\"10\">" << percent(count, hours) << "</text>\n"
         << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(bottom + 16)
         << "\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"bold\">"
         << kClassNames[static_cast<std::size_t>(slot)] << "</text>\n"
         << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(bottom + 30)
         << "\" text-anchor=\"middle\" font-size=\"10\">" << slot + 1 << "</text>\n";
}

// The legend of classes A..G in one row from (x, y).
void write_class_legend(std::ostream& html, double x, double y) {
    for (int slot = 0; slot < kLetterClasses; ++slot) {
        // Each key and its text get 62 pixels. From x = 64 the seventh key starts at 64 + 6 * 62 =
        // 436, inside the 640 pixels of the hour chart.
        const double at = x + slot * 62;
        html << "<rect class=\"key\" x=\"" << at << "\" y=\"" << y
             << "\" width=\"14\" height=\"12\" fill=\""
             << kClassColours[static_cast<std::size_t>(slot)]
             << "\" stroke=\"#222\" stroke-width=\"0.6\"/>\n"
             << "<text x=\"" << at + 18 << "\" y=\"" << y + 10 << "\" font-size=\"11\">"
             << kClassNames[static_cast<std::size_t>(slot)] << " (" << slot + 1 << ")</text>\n";
    }
}

// A colour from night (no hour with the sun up) to day (every hour), light to dark in
// greyscale too.
std::string sun_colour(double share) {
    // The share must lie in 0..1: each channel then stays between its night and day values, within
    // 0..255, and both hex digits index inside kHexDigits.
    constexpr double night[3] = {26, 35, 80}, day[3] = {255, 236, 150};
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string text = "#";
    for (int i = 0; i < 3; ++i) {
        // Half the hours with the sun up gives red 140.5, green 135.5 and blue 115, rounded to
        // 141, 136 and 115, so the text is #8d8873.
        const auto channel =
            static_cast<std::size_t>(std::lround(night[i] + (day[i] - night[i]) * share));
        text += kHexDigits[channel / 16];
        text += kHexDigits[channel % 16];
    }
    return text;
}

// Under the hours: per hour of the day the share of its hours written with the sun up,
// shaded from night to day and written in percent.
void write_sun_strip(std::ostream& html, const Daylight& daylight, double left, double slot_width,
                     double y) {
    // Without a source the note takes the place of the whole strip, and the caller's layout below
    // it does not move.
    if (daylight.source == DaylightSource::none) {
        html << "<text x=\"" << left << "\" y=\"" << y + 12
             << "\" font-size=\"10\">sun up: not known (no check file, no site)</text>\n";
        return;
    }
    html << "<text x=\"" << left - 4 << "\" y=\"" << y + 12
         << "\" text-anchor=\"end\" font-size=\"10\">sun up</text>\n";
    for (int hour = 1; hour <= 24; ++hour) {
        const auto at = static_cast<std::size_t>(hour - 1);
        const int known = daylight.known[at], up = daylight.up[at];
        const double x = left + (hour - 1) * slot_width;
        // An hour of the day with nothing known would divide by zero. Its share of 0 is not drawn
        // as night: the cell is filled white below and gets no figure.
        const double share = known > 0 ? static_cast<double>(up) / known : 0;
        html << "<rect class=\"sun-share\" x=\"" << number(x) << "\" y=\"" << y << "\" width=\""
             << number(slot_width) << "\" height=\"18\" fill=\""
             << (known > 0 ? sun_colour(share) : std::string("#fff"))
             << "\" stroke=\"#888\" stroke-width=\"0.4\"><title>hour " << hour << ": the sun up in "
             << hours_text(up) << " of " << hours_text(known) << " (" << percent(up, known)
             << ")</title></rect>\n";
        if (known > 0) {
            // The figure is white on the darker half of the scale and near black from 0.5 up, so
            // it stays readable on its shade. The factor 100LL makes the product a long long
            // before the division.
            html << "<text x=\"" << number(x + slot_width / 2) << "\" y=\"" << y + 13
                 << "\" text-anchor=\"middle\" font-size=\"10\" fill=\""
                 << (share < 0.5 ? "#fff" : "#111") << "\">" << rounded_mean(100LL * up, known)
                 << "</text>\n";
        }
    }
}

}  // namespace

void write_stability_chart(std::ostream& html, const YearSection& section) {
    // The percent axis is fitted to the largest class first, then the frame is drawn and the bars
    // go on top of it. SVG paints in document order, so the white background has to come before
    // the lines and bars.
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    constexpr double left = 56, right = 440, top = 50, bottom = 250;
    double largest = 0;
    for (int slot = 0; slot < kLetterClasses; ++slot) {
        // With no hours written the largest share stays 0, which avoids the division and leaves an
        // empty chart with its axis.
        if (hours > 0)
            largest = std::max(largest,
                               100.0 * stats.class_hours[static_cast<std::size_t>(slot)] / hours);
    }
    const double step = nice_step(largest, 5);
    // Rounding up puts the top line at or above the tallest bar. At least one line is kept,
    // because zero lines would make the scale below divide by zero.
    const int lines = std::max(1, static_cast<int>(std::ceil(largest / step)));
    // If the largest share is 43 and the step 10, there are 5 lines, the axis ends at 50 percent,
    // the scale is 200 / 50 = 4 pixels per percent, and the tallest bar is 172 pixels high.
    const double scale = (bottom - top) / (lines * step);

    html << "<svg class=\"stability\" id=\"stability-" << anchor(section) << "\" " << kSvgOpening
         << " width=\"460\" height=\"300\" viewBox=\"0 0 460 300\">\n"
         << "<title>Stability classes " << title_of(section) << "</title>\n"
         << "<rect width=\"460\" height=\"300\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Stability classes "
         << year_text(section) << "</text>\n";
    write_percent_lines(html, left, right, bottom, lines, step, scale);
    write_vertical_label(html, 14, (top + bottom) / 2, "percent of the hours written");
    const double slot_width = (right - left) / kLetterClasses;
    for (int slot = 0; slot < kLetterClasses; ++slot) {
        const int count = stats.class_hours[static_cast<std::size_t>(slot)];
        // The product starts with a double, so count / hours is not cut to an integer.
        const double height = hours > 0 ? scale * 100.0 * count / hours : 0;
        write_class_bar(html, slot, count, hours, left + slot * slot_width + 10, slot_width - 20,
                        height, bottom);
    }
    html << "<text x=\"" << left << "\" y=\"292\" font-size=\"10\">unstable</text>\n"
         << "<text x=\"" << right << "\" y=\"292\" font-size=\"10\" text-anchor=\"end\">stable"
         << "</text>\n"
         << "</svg>\n";
}

void write_hour_chart(std::ostream& html, const YearSection& section) {
    // Each bar is a share of the hours written at its own hour of the day, not of the year, so
    // hours with unequal capture can be compared and the axis is fixed at 0 to 100 percent.
    const HoursOfDay& by_hour = section.figures.by_hour;
    constexpr double left = 64, right = 624, top = 44, bottom = 254;
    constexpr double scale = (bottom - top) / 100.0;  // pixels per percent
    const double slot_width = (right - left) / 24;
    html << "<svg class=\"hours\" id=\"hours-" << anchor(section) << "\" " << kSvgOpening
         << " width=\"640\" height=\"344\" viewBox=\"0 0 640 344\">\n"
         << "<title>Stability classes by hour of day " << title_of(section) << "</title>\n"
         << "<rect width=\"640\" height=\"344\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Classes by hour of day "
         << year_text(section) << "</text>\n";
    // Four steps of 25 percent reach exactly to top, where a full stack ends.
    write_percent_lines(html, left, right, bottom, 4, 25, scale);
    write_vertical_label(html, 14, (top + bottom) / 2, "percent of the hour's hours");
    for (int hour = 1; hour <= 24; ++hour) {
        const auto at = static_cast<std::size_t>(hour - 1);
        const int written = by_hour.written[at];
        const double x = left + (hour - 1) * slot_width + 3;
        // Counted in hours, not pixels, so the upper edge of one class and the lower edge of the
        // next come from the same expression and meet without a gap.
        double below = 0;  // hours stacked so far
        // The test on written guards both divisions below. An hour of the day without any hour
        // written gets no bar.
        for (int slot = 0; slot < kLetterClasses && written > 0; ++slot) {
            const int count = by_hour.classes[at][static_cast<std::size_t>(slot)];
            // Skipping an empty class avoids a rect of height 0, whose outline would still be
            // drawn as a line across the stack.
            if (count == 0) continue;
            // With 200 hours written, 50 in the first class and 100 in the second, the first rect
            // spans y 254 to 201.5 and the second 201.5 to 96.5, at 2.1 pixels per percent.
            const double y0 = bottom - scale * 100.0 * below / written;
            const double y1 = bottom - scale * 100.0 * (below + count) / written;
            below += count;
            html << "<rect class=\"hour-bar\" x=\"" << number(x) << "\" y=\"" << number(y1)
                 << "\" width=\"" << number(slot_width - 6) << "\" height=\"" << number(y0 - y1)
                 << "\" fill=\"" << kClassColours[static_cast<std::size_t>(slot)]
                 << "\" stroke=\"#222\" stroke-width=\"0.4\"><title>hour " << hour << ", class "
                 << kClassNames[static_cast<std::size_t>(slot)] << ": " << hours_text(count) << ", "
                 << percent(count, written) << " of " << hours_text(written) << "</title></rect>\n";
        }
        // Outside the loop over classes, so the hour is labelled even when it has no bar.
        html << "<text x=\"" << number(x + (slot_width - 6) / 2) << "\" y=\"" << bottom + 14
             << "\" text-anchor=\"middle\" font-size=\"10\">" << hour << "</text>\n";
    }
    // The strip takes the full slot width from left, without the 3 pixel inset of the bars, so its
    // cells touch and each still lies centred under its bar. It covers y 274 to 292, above the
    // axis title at 308 and the legend at 318.
    write_sun_strip(html, section.daylight, left, slot_width, bottom + 20);
    html << "<text x=\"" << (left + right) / 2 << "\" y=\"" << bottom + 54
         << "\" text-anchor=\"middle\" font-size=\"11\">hour of the day, local standard time "
            "(24 is midnight)</text>\n";
    write_class_legend(html, left, 318);
    html << "</svg>\n";
}

}  // namespace obs2met::report::page
