// The daily series: the mean wind speed and temperature of every day of a year, as two
// lines on scales shared by all years, with the days without any hour written shaded. A
// stuck sensor shows as a flat line, a spike as one day apart from its neighbours, a
// moved sensor or a changed site as a step from one year to the next.
#include <algorithm>
#include <cmath>
#include <vector>

#include "report/number_text.hpp"
#include "report/page_parts.hpp"
#include "report/statistics.hpp"

namespace obs2met::report::page {

namespace {

constexpr std::string_view kSpeedColour = "#1f4e99";
constexpr std::string_view kTemperatureColour = "#b3470b";

// Where a strip draws: a day is 1.65 pixels wide, so that the strip prints at its size on
// the page; speed above, temperature below.
constexpr double kLeft = 40;
constexpr double kDayWidth = 1.65;
constexpr double kRight = kLeft + 366 * kDayWidth;
constexpr double kWidth = kRight + 44;
constexpr double kSpeedTop = 20, kSpeedBottom = 56;
constexpr double kTemperatureTop = 64, kTemperatureBottom = 100;
constexpr double kHeight = 118;

// The strips' coordinates have one decimal.
constexpr int kCoordinateDecimals = 1;

std::string coordinate(double value) {
    return fixed_text(value, kCoordinateDecimals);
}

std::string tick(double value) {
    return general_text(std::abs(value) < 1e-9 ? 0.0 : value);
}

double day_x(int day_index) {
    return kLeft + day_index * kDayWidth + kDayWidth / 2;
}

// A line through the days that have a mean, broken at the days that have none.
template <typename Has, typename Value>
void write_series(std::ostream& html, const std::vector<HourSums>& days, Has has, Value value,
                  double low, double high, double top, double bottom, std::string_view colour,
                  std::string_view name) {
    std::string path;
    bool drawing = false;
    for (std::size_t d = 0; d < days.size(); ++d) {
        if (!has(days[d])) {
            drawing = false;
            continue;
        }
        const double y = bottom - (value(days[d]) - low) / (high - low) * (bottom - top);
        path += drawing ? " " : (path.empty() ? "M" : " M");
        append_fixed(path, day_x(static_cast<int>(d)), kCoordinateDecimals);
        path += ',';
        append_fixed(path, y, kCoordinateDecimals);
        drawing = true;
    }
    if (path.empty()) return;
    html << "<path class=\"" << name << "\" d=\"" << path << "\" fill=\"none\" stroke=\"" << colour
         << "\" stroke-width=\"1\"/>\n";
}

// The scales: speed on the left, temperature on the right, each in its colour.
void write_frame(std::ostream& html, const DailyScale& scale) {
    struct Mark {
        double y;
        std::string text;
        bool left;
    };
    const Mark marks[] = {{kSpeedTop, tick(scale.speed_high) + " m/s", true},
                          {kSpeedBottom, "0", true},
                          {kTemperatureTop, tick(scale.temperature_high) + " &#176;C", false},
                          {kTemperatureBottom, tick(scale.temperature_low), false}};
    for (const Mark& mark : marks) {
        html << "<line x1=\"" << kLeft << "\" y1=\"" << mark.y << "\" x2=\"" << kRight << "\" y2=\""
             << mark.y << "\" stroke=\"#ccc\" stroke-width=\"0.6\"/>\n<text x=\""
             << (mark.left ? kLeft - 4 : kRight + 4) << "\" y=\"" << mark.y + 4 << "\""
             << (mark.left ? " text-anchor=\"end\"" : "") << " font-size=\"10\" fill=\""
             << (mark.left ? kSpeedColour : kTemperatureColour) << "\">" << mark.text
             << "</text>\n";
    }
}

void write_months(std::ostream& html, int year) {
    int day = 0;
    for (int month = 1; month <= kMonthsInYear; ++month) {
        const double x = kLeft + day * kDayWidth;
        html << "<line x1=\"" << coordinate(x) << "\" y1=\"" << kSpeedTop << "\" x2=\""
             << coordinate(x) << "\" y2=\"" << kTemperatureBottom
             << "\" stroke=\"#ddd\" stroke-width=\"0.6\"/>\n<text x=\"" << coordinate(x + 2)
             << "\" y=\"" << kHeight - 4 << "\" font-size=\"10\">"
             << kMonthNames[static_cast<std::size_t>(month - 1)].substr(0, 3) << "</text>\n";
        day += days_in_month(year, month);
    }
}

// The runs of days without any hour written, shaded over both lines.
void write_missing_days(std::ostream& html, const std::vector<HourSums>& days) {
    for (std::size_t d = 0; d < days.size();) {
        if (days[d].hours > 0) {
            ++d;
            continue;
        }
        std::size_t end = d;
        while (end < days.size() && days[end].hours == 0) ++end;
        html << "<rect class=\"day-missing\" x=\""
             << coordinate(kLeft + static_cast<double>(d) * kDayWidth) << "\" y=\"" << kSpeedTop
             << "\" width=\"" << coordinate(static_cast<double>(end - d) * kDayWidth)
             << "\" height=\"" << kTemperatureBottom - kSpeedTop << "\" fill=\"#bbb\"/>\n";
        d = end;
    }
}

}  // namespace

DailyScale daily_scale(const Report& report) {
    double speed = 0, low = 0, high = 0;
    bool any = false;
    for (const YearSection& section : report.years) {
        for (const HourSums& day : section.figures.daily) {
            if (day.speed_hours > 0) speed = std::max(speed, speed_mean(day));
            if (day.temperature_hours == 0) continue;
            const double t = temperature_mean(day);
            low = any ? std::min(low, t) : t;
            high = any ? std::max(high, t) : t;
            any = true;
        }
    }
    DailyScale scale;
    const double speed_step = nice_step(std::max(speed, 1e-9), 4);
    scale.speed_high = std::max(std::ceil(speed / speed_step), 1.0) * speed_step;
    const double step = nice_step(std::max(high - low, 1e-9), 4);
    scale.temperature_low = std::floor(low / step) * step;
    scale.temperature_high = std::max(std::ceil(high / step) * step, scale.temperature_low + step);
    return scale;
}

void write_daily_strip(std::ostream& html, const YearSection& section, const DailyScale& scale) {
    if (!section.stats.year) return;
    const int year = *section.stats.year;
    const std::vector<HourSums>& days = section.figures.daily;
    html << "<svg class=\"daily\" id=\"daily-" << anchor(section) << "\" " << kSvgOpening
         << " width=\"" << kWidth << "\" height=\"" << kHeight << "\" viewBox=\"0 0 " << kWidth
         << " " << kHeight << "\">\n<title>Daily means of " << title_of(section)
         << "</title>\n<rect width=\"" << kWidth << "\" height=\"" << kHeight
         << "\" fill=\"#fff\"/>\n<text x=\"4\" y=\"13\" font-size=\"12\" font-weight=\"bold\">"
         << title_of(section) << "</text>\n";
    write_missing_days(html, days);
    write_frame(html, scale);
    write_months(html, year);
    write_series(
        html, days, [](const HourSums& d) { return d.speed_hours > 0; },
        [](const HourSums& d) { return speed_mean(d); }, 0.0, scale.speed_high, kSpeedTop,
        kSpeedBottom, kSpeedColour, "speed-line");
    write_series(
        html, days, [](const HourSums& d) { return d.temperature_hours > 0; },
        [](const HourSums& d) { return temperature_mean(d); }, scale.temperature_low,
        scale.temperature_high, kTemperatureTop, kTemperatureBottom, kTemperatureColour,
        "temperature-line");
    html << "</svg>\n";
}

}  // namespace obs2met::report::page
