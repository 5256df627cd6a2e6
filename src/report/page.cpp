#include "report/page.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/names.hpp"
#include "report/text.hpp"

namespace obs2met::report {

namespace {

// Sequential palettes whose lightness falls step by step, so that the classes stay
// apart in greyscale print: light for slow winds and for the unstable classes (sunny
// days), dark for strong winds and for the stable classes (clear nights).
constexpr std::array<std::string_view, kSpeedClasses> kSpeedColours{
    "#fde725", "#7ad151", "#22a884", "#2a788e", "#414487", "#440154"};
constexpr std::array<std::string_view, 7> kClassColours{"#fee838", "#d3c164", "#a69d75", "#7c7b78",
                                                        "#575c6d", "#2d3f6c", "#00204c"};
constexpr std::array<std::string_view, kSpeedClasses> kSpeedClassNames{
    "0.5 &#8211; 2.1", "2.1 &#8211; 3.6",  "3.6 &#8211; 5.7",
    "5.7 &#8211; 8.8", "8.8 &#8211; 11.1", "&#8805; 11.1"};
constexpr std::array<std::string_view, kClassSlots> kClassNames{"A", "B", "C", "D", "E",
                                                                "F", "G", "9", "-9"};
constexpr std::array<std::string_view, kClassSlots> kClassMeanings{
    "very unstable",   "unstable", "slightly unstable", "neutral",
    "slightly stable", "stable",   "very stable",       "declined by the classification",
    "never classified"};

constexpr double kDegreesPerRadian = 57.29577951308232;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string point(double cx, double cy, double radius, double bearing) {
    const double angle = bearing / kDegreesPerRadian;
    return number(cx + radius * std::sin(angle)) + "," + number(cy - radius * std::cos(angle));
}

std::string hours_text(long long hours) {
    return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
}

// "12.5&#160;%"; "-" for a part of nothing.
std::string percent(long long part, long long whole) {
    return whole == 0 ? "-" : percent_text(part, whole) + "&#160;%";
}

// "12.5%" in the summary; "-" for a part of nothing.
std::string summary_percent(long long part, long long whole) {
    return whole == 0 ? "-" : percent_text(part, whole) + "%";
}

// The section's anchor: the file name's stem in lower case ("rez99").
std::string anchor(const YearSection& section) {
    std::string id;
    for (const char c : section.file) {
        if (c == '.') break;
        id += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return html_escape(id);
}

std::string year_text(const YearSection& section) {
    return section.stats.year ? std::to_string(*section.stats.year) : "year unknown";
}

std::string title_of(const YearSection& section) {
    return year_text(section) + " &#8212; " + html_escape(section.file);
}

int rose_total(const YearStats& stats, int sector) {
    int total = 0;
    for (const int hours : stats.rose[static_cast<std::size_t>(sector)]) total += hours;
    return total;
}

int speed_class_total(const YearStats& stats, int speed_class) {
    int total = 0;
    for (const auto& sector : stats.rose) total += sector[static_cast<std::size_t>(speed_class)];
    return total;
}

// The ring step of a rose or the grid step of a chart: the smallest of the usual steps
// that covers `largest` percent in at most `most` steps.
double nice_step(double largest, int most) {
    constexpr std::array<double, 8> kSteps{1, 2, 5, 10, 20, 25, 50, 100};
    for (const double step : kSteps) {
        if (std::ceil(largest / step) <= most) return step;
    }
    return kSteps.back();
}

void write_style(std::ostream& html) {
    html << "<style>\n"
            "body{font-family:\"DejaVu Sans\",Arial,Helvetica,sans-serif;color:#111;"
            "background:#fff;max-width:64em;margin:1.5em auto;padding:0 1em;line-height:1.4}\n"
            "h1{font-size:1.6em;margin:0 0 .2em}\n"
            "h2{font-size:1.3em;border-bottom:2px solid #333;padding-bottom:.15em;"
            "margin-top:2em}\n"
            "h3{font-size:1.05em;margin:1.2em 0 .4em}\n"
            "table{border-collapse:collapse;margin:.4em 0 1em}\n"
            "th,td{border:1px solid #999;padding:.15em .5em;text-align:right;"
            "vertical-align:top}\n"
            "th{background:#eee}\n"
            ".l{text-align:left}\n"
            ".figures{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}\n"
            "figure{margin:0}\n"
            "figcaption{font-size:.9em;max-width:40em}\n"
            "figure.chart{max-width:460px}\n"
            "svg{max-width:100%;height:auto}\n"
            ".note{font-size:.9em}\n"
            "nav ol{margin:.2em 0}\n"
            "@media print{body{max-width:none;margin:0}section.year{break-before:page}"
            "figure,table{break-inside:avoid}a{color:inherit;text-decoration:none}}\n"
            "</style>\n";
}

void write_rose(std::ostream& html, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    constexpr double cx = 230, cy = 262, inner = 30, outer = 190;
    constexpr double half_sector = 11.25, gap = 1.0;
    double largest = 0;
    for (int sector = 0; sector < kSectors; ++sector) {
        if (hours > 0) largest = std::max(largest, 100.0 * rose_total(stats, sector) / hours);
    }
    const double step = nice_step(largest, 4);
    const int rings = std::max(1, static_cast<int>(std::ceil(largest / step)));
    const double scale = (outer - inner) / (rings * step);  // pixels per percent

    html << "<svg class=\"rose\" id=\"rose-" << anchor(section)
         << "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"660\" height=\"490\" "
            "viewBox=\"0 0 660 490\" role=\"img\" font-family=\"DejaVu Sans,Arial,sans-serif\">\n"
         << "<title>Wind rose " << title_of(section) << "</title>\n"
         << "<rect width=\"660\" height=\"490\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Wind rose "
         << title_of(section) << "</text>\n"
         << "<text x=\"12\" y=\"42\" font-size=\"11\">direction the wind blows from; "
            "percent of the "
         << hours << " hours written</text>\n";

    // Spokes between the sectors, rings, compass points.
    for (int sector = 0; sector < kSectors; ++sector) {
        const double edge = sector * 22.5 + half_sector;
        html << "<line x1=\"" << number(cx + inner * std::sin(edge / kDegreesPerRadian))
             << "\" y1=\"" << number(cy - inner * std::cos(edge / kDegreesPerRadian)) << "\" x2=\""
             << number(cx + outer * std::sin(edge / kDegreesPerRadian)) << "\" y2=\""
             << number(cy - outer * std::cos(edge / kDegreesPerRadian))
             << "\" stroke=\"#ccc\" stroke-width=\"0.6\"/>\n";
    }
    for (int ring = 1; ring <= rings; ++ring) {
        html << "<circle class=\"ring\" cx=\"" << number(cx) << "\" cy=\"" << number(cy)
             << "\" r=\"" << number(inner + ring * step * scale)
             << "\" fill=\"none\" stroke=\"#888\" stroke-width=\"0.7\" "
                "stroke-dasharray=\"3 3\"/>\n";
    }
    for (int sector = 0; sector < kSectors; ++sector) {
        const bool cardinal = sector % 4 == 0;
        const double bearing = sector * 22.5;
        const double radius = outer + (cardinal ? 16 : 13);
        const double x = cx + radius * std::sin(bearing / kDegreesPerRadian);
        const double y = cy - radius * std::cos(bearing / kDegreesPerRadian);
        html << "<text x=\"" << number(x) << "\" y=\"" << number(y + 4)
             << "\" text-anchor=\"middle\" font-size=\"" << (cardinal ? 14 : 10) << "\""
             << (cardinal ? " font-weight=\"bold\"" : "") << ">"
             << kSectorNames[static_cast<std::size_t>(sector)] << "</text>\n";
    }

    // The stacked wedges: one per sector and speed class that has hours.
    for (int sector = 0; sector < kSectors; ++sector) {
        const double centre = sector * 22.5;
        const double from = centre - half_sector + gap, to = centre + half_sector - gap;
        int below = 0;
        for (int speed_class = 0; speed_class < kSpeedClasses; ++speed_class) {
            const int count =
                stats.rose[static_cast<std::size_t>(sector)][static_cast<std::size_t>(speed_class)];
            if (count == 0) continue;
            const double r0 = inner + scale * 100.0 * below / hours;
            const double r1 = inner + scale * 100.0 * (below + count) / hours;
            below += count;
            html << "<path class=\"wedge\" d=\"M" << point(cx, cy, r0, from) << " L"
                 << point(cx, cy, r1, from) << " A" << number(r1) << "," << number(r1) << " 0 0 1 "
                 << point(cx, cy, r1, to) << " L" << point(cx, cy, r0, to) << " A" << number(r0)
                 << "," << number(r0) << " 0 0 0 " << point(cx, cy, r0, from) << " Z\" fill=\""
                 << kSpeedColours[static_cast<std::size_t>(speed_class)]
                 << "\" stroke=\"#222\" stroke-width=\"0.6\"><title>"
                 << kSectorNames[static_cast<std::size_t>(sector)] << ", "
                 << kSpeedClassNames[static_cast<std::size_t>(speed_class)]
                 << " m/s: " << hours_text(count) << ", " << percent(count, hours)
                 << "</title></path>\n";
        }
    }

    // Ring labels on the gap east of north-east, with a white halo over the wedges.
    for (int ring = 1; ring <= rings; ++ring) {
        const double radius = inner + ring * step * scale;
        const double bearing = 56.25;
        html << "<text x=\"" << number(cx + radius * std::sin(bearing / kDegreesPerRadian) + 2)
             << "\" y=\"" << number(cy - radius * std::cos(bearing / kDegreesPerRadian))
             << "\" font-size=\"10\" fill=\"#333\" stroke=\"#fff\" stroke-width=\"3\" "
                "paint-order=\"stroke\">"
             << static_cast<int>(ring * step) << "&#160;%</text>\n";
    }

    // Calms in the centre.
    const int calms = stats.calm_hours + stats.light_hours;
    html << "<circle class=\"calm\" cx=\"" << number(cx) << "\" cy=\"" << number(cy) << "\" r=\""
         << number(inner) << "\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"0.8\"/>\n"
         << "<text x=\"" << number(cx) << "\" y=\"" << number(cy - 4)
         << "\" text-anchor=\"middle\" font-size=\"10\">Calm</text>\n"
         << "<text x=\"" << number(cx) << "\" y=\"" << number(cy + 10)
         << "\" class=\"calm-percent\" text-anchor=\"middle\" font-size=\"11\" "
            "font-weight=\"bold\">"
         << percent(calms, hours) << "</text>\n";

    // Legend.
    constexpr double lx = 470, ly = 80;
    html << "<text x=\"" << lx << "\" y=\"" << ly - 14
         << "\" font-size=\"12\" font-weight=\"bold\">Wind speed (m/s)</text>\n";
    for (int speed_class = 0; speed_class < kSpeedClasses; ++speed_class) {
        const double y = ly + speed_class * 24;
        html << "<rect class=\"key\" x=\"" << lx << "\" y=\"" << y
             << "\" width=\"22\" height=\"16\" fill=\""
             << kSpeedColours[static_cast<std::size_t>(speed_class)]
             << "\" stroke=\"#222\" stroke-width=\"0.6\"/>\n"
             << "<text x=\"" << lx + 30 << "\" y=\"" << y + 12 << "\" font-size=\"12\">"
             << kSpeedClassNames[static_cast<std::size_t>(speed_class)] << "</text>\n"
             << "<text x=\"" << lx + 180 << "\" y=\"" << y + 12
             << "\" font-size=\"12\" text-anchor=\"end\">"
             << percent(speed_class_total(stats, speed_class), hours) << "</text>\n";
    }
    const double calm_y = ly + kSpeedClasses * 24;
    html << "<circle cx=\"" << lx + 11 << "\" cy=\"" << calm_y + 8
         << "\" r=\"8\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"0.8\"/>\n"
         << "<text x=\"" << lx + 30 << "\" y=\"" << calm_y + 12
         << "\" font-size=\"12\">calm (&lt; 0.5)</text>\n"
         << "<text x=\"" << lx + 180 << "\" y=\"" << calm_y + 12
         << "\" font-size=\"12\" text-anchor=\"end\">" << percent(calms, hours) << "</text>\n"
         << "<text x=\"" << lx << "\" y=\"" << calm_y + 44 << "\" font-size=\"10\">rings every "
         << static_cast<int>(step) << "&#160;% of the hours</text>\n";
    if (stats.missing_wind_hours > 0) {
        html << "<text x=\"" << lx << "\" y=\"" << calm_y + 60 << "\" font-size=\"10\">"
             << stats.missing_wind_hours << " hours without wind not drawn</text>\n";
    }
    if (hours == 0) {
        html << "<text x=\"" << number(cx) << "\" y=\"" << number(cy + 60)
             << "\" text-anchor=\"middle\" font-size=\"14\">no hour written</text>\n";
    }
    html << "</svg>\n";
}

void write_stability_chart(std::ostream& html, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    constexpr double left = 56, right = 440, top = 50, bottom = 250;
    double largest = 0;
    for (int slot = 0; slot < 7; ++slot) {
        if (hours > 0)
            largest = std::max(largest,
                               100.0 * stats.class_hours[static_cast<std::size_t>(slot)] / hours);
    }
    const double step = nice_step(largest, 5);
    const int lines = std::max(1, static_cast<int>(std::ceil(largest / step)));
    const double scale = (bottom - top) / (lines * step);

    html << "<svg class=\"stability\" id=\"stability-" << anchor(section)
         << "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"460\" height=\"300\" "
            "viewBox=\"0 0 460 300\" role=\"img\" font-family=\"DejaVu Sans,Arial,sans-serif\">\n"
         << "<title>Stability classes " << title_of(section) << "</title>\n"
         << "<rect width=\"460\" height=\"300\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Stability classes "
         << year_text(section) << "</text>\n";
    for (int line = 0; line <= lines; ++line) {
        const double y = bottom - line * step * scale;
        html << "<line x1=\"" << left << "\" y1=\"" << number(y) << "\" x2=\"" << right
             << "\" y2=\"" << number(y) << "\" stroke=\"" << (line == 0 ? "#222" : "#bbb")
             << "\" stroke-width=\"" << (line == 0 ? "1" : "0.6") << "\"/>\n"
             << "<text x=\"" << left - 6 << "\" y=\"" << number(y + 4)
             << "\" text-anchor=\"end\" font-size=\"10\">" << static_cast<int>(line * step)
             << "&#160;%</text>\n";
    }
    html << "<text x=\"14\" y=\"" << number((top + bottom) / 2)
         << "\" font-size=\"10\" text-anchor=\"middle\" transform=\"rotate(-90 14 "
         << number((top + bottom) / 2) << ")\">percent of the hours written</text>\n";
    const double slot_width = (right - left) / 7;
    for (int slot = 0; slot < 7; ++slot) {
        const int count = stats.class_hours[static_cast<std::size_t>(slot)];
        const double height = hours > 0 ? scale * 100.0 * count / hours : 0;
        const double x = left + slot * slot_width + 10;
        const double width = slot_width - 20;
        html << "<rect class=\"bar\" x=\"" << number(x) << "\" y=\"" << number(bottom - height)
             << "\" width=\"" << number(width) << "\" height=\"" << number(height) << "\" fill=\""
             << kClassColours[static_cast<std::size_t>(slot)]
             << "\" stroke=\"#222\" stroke-width=\"0.6\"><title>class "
             << kClassNames[static_cast<std::size_t>(slot)] << " (" << slot + 1
             << "): " << hours_text(count) << ", " << percent(count, hours) << "</title></rect>\n"
             << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(bottom - height - 4)
             << "\" text-anchor=\"middle\" font-size=\"10\">" << percent(count, hours)
             << "</text>\n"
             << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(bottom + 16)
             << "\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"bold\">"
             << kClassNames[static_cast<std::size_t>(slot)] << "</text>\n"
             << "<text x=\"" << number(x + width / 2) << "\" y=\"" << number(bottom + 30)
             << "\" text-anchor=\"middle\" font-size=\"9\">" << slot + 1 << "</text>\n";
    }
    html << "<text x=\"" << left << "\" y=\"292\" font-size=\"10\">unstable</text>\n"
         << "<text x=\"" << right << "\" y=\"292\" font-size=\"10\" text-anchor=\"end\">stable"
         << "</text>\n"
         << "</svg>\n";
}

void write_completeness(std::ostream& html, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    const std::string id = anchor(section);
    html << "<h3 id=\"" << id << "-completeness\">Completeness</h3>\n<table>\n";
    const auto row = [&](std::string_view name, const std::string& value) {
        html << "<tr><th class=\"l\">" << name << "</th><td class=\"l\">" << value
             << "</td></tr>\n";
    };
    const std::string in_year = stats.year ? std::to_string(hours_in_year(*stats.year)) : "-";
    row("Hours in the year", in_year);
    row("Hours written",
        std::to_string(hours) +
            (stats.year ? " (" + percent(hours, hours_in_year(*stats.year)) + " complete)" : ""));
    row("Days left out", std::to_string(stats.days_left_out.size()) +
                             (stats.year ? ": " + date_ranges_text(stats.days_left_out) : ""));
    if (!stats.partial_days.empty()) {
        row("Days with only some hours", std::to_string(stats.partial_days.size()) + ": " +
                                             date_ranges_text(stats.partial_days));
    }
    row("Calm hours (speed 0)",
        std::to_string(stats.calm_hours) + " (" + percent(stats.calm_hours, hours) + ")");
    if (stats.light_hours > 0) {
        row("Hours below 0.5 m/s, not 0 (counted with the calms in the rose)",
            std::to_string(stats.light_hours) + " (" + percent(stats.light_hours, hours) + ")");
    }
    if (stats.missing_wind_hours > 0) {
        row("Hours whose wind speed or flow vector is missing (not in the rose)",
            std::to_string(stats.missing_wind_hours));
    }
    if (hours > 0) {
        row("Temperature, &#176;C: minimum / mean / maximum",
            tenths_text(stats.temp_min) + " / " + tenths_text(rounded_mean(stats.temp_sum, hours)) +
                " / " + tenths_text(stats.temp_max));
    } else {
        row("Temperature, &#176;C", "no hour written");
    }
    html << "</table>\n";
    if (section.year_from_log) {
        html << "<p class=\"note\">The file holds no record: its year is the log's year "
                "whose every day was left out.</p>\n";
    }
    if (!stats.year) {
        html << "<p class=\"note\">The file holds no record and the log names no year "
                "for it: its year is not known.</p>\n";
    }
}

void write_stability(std::ostream& html, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    const std::string id = anchor(section);
    html << "<h3 id=\"" << id << "-stability\">Stability classes</h3>\n"
         << "<div class=\"figures\">\n<table>\n"
            "<tr><th>Class</th><th class=\"l\">Meaning</th><th>Hours</th><th>Percent</th></tr>\n";
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const int count = stats.class_hours[static_cast<std::size_t>(slot)];
        html << "<tr><td>" << kClassNames[static_cast<std::size_t>(slot)];
        if (slot < 7) html << " (" << slot + 1 << ")";
        html << "</td><td class=\"l\">" << kClassMeanings[static_cast<std::size_t>(slot)]
             << "</td><td>" << count << "</td><td>" << percent(count, hours) << "</td></tr>\n";
    }
    html << "</table>\n<figure class=\"chart\">\n";
    write_stability_chart(html, section);
    html << "<figcaption>Hours per class A to G as percent of the hours written. Not drawn: "
         << stats.class_hours[kDeclinedSlot] << " hours declined (9), "
         << stats.class_hours[kUnclassifiedSlot] << " hours never classified (-9)."
         << "</figcaption>\n</figure>\n</div>\n";
}

void write_wind(std::ostream& html, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    const std::string id = anchor(section);
    html << "<h3 id=\"" << id << "-rose\">Wind rose</h3>\n<figure>\n";
    write_rose(html, section);
    html << "<figcaption>Sectors of 22.5&#176; centred on N, NNE, &#8230;; the speed classes "
            "stacked outward, each as percent of all hours written; calms (below 0.5 m/s) in "
            "the centre.</figcaption>\n</figure>\n";
    html << "<table class=\"frequencies\">\n<tr><th class=\"l\">From</th>";
    for (const std::string_view name : kSpeedClassNames) html << "<th>" << name << "</th>";
    html << "<th>All</th></tr>\n";
    for (int sector = 0; sector < kSectors; ++sector) {
        html << "<tr><td class=\"l\">" << kSectorNames[static_cast<std::size_t>(sector)] << "</td>";
        for (const int count : stats.rose[static_cast<std::size_t>(sector)])
            html << "<td>" << percent_text(count, hours) << "</td>";
        html << "<td>" << percent_text(rose_total(stats, sector), hours) << "</td></tr>\n";
    }
    html << "<tr><th class=\"l\">All</th>";
    for (int speed_class = 0; speed_class < kSpeedClasses; ++speed_class)
        html << "<th>" << percent_text(speed_class_total(stats, speed_class), hours) << "</th>";
    int drawn = 0;
    for (int sector = 0; sector < kSectors; ++sector) drawn += rose_total(stats, sector);
    html << "<th>" << percent_text(drawn, hours) << "</th></tr>\n</table>\n"
         << "<p class=\"note\">Percent of the hours written, by the direction the wind blows "
            "from and the speed in m/s; calms: "
         << percent(stats.calm_hours + stats.light_hours, hours) << ".</p>\n";
}

void write_log_part(std::ostream& html, const Report& report, const YearSection& section) {
    const std::string id = anchor(section);
    html << "<h3 id=\"" << id << "-log\">Substitutions and incomplete days</h3>\n";
    if (!report.log_read) {
        html << "<p class=\"note\">No substitution log in the directory.</p>\n";
        return;
    }
    const LogYear empty{};
    const LogYear& log = section.log ? *section.log : empty;
    html << "<table>\n<tr><th class=\"l\">Variable</th>";
    for (const std::string_view method : kMethodNames) html << "<th>" << method << "</th>";
    html << "<th>All</th></tr>\n";
    std::array<int, kMethods> by_method{};
    for (int variable = 0; variable < kVariables; ++variable) {
        html << "<tr><td class=\"l\">" << kVariableNames[static_cast<std::size_t>(variable)]
             << "</td>";
        int all = 0;
        for (int method = 0; method < kMethods; ++method) {
            const int count = log.substitutions[static_cast<std::size_t>(variable)]
                                               [static_cast<std::size_t>(method)];
            by_method[static_cast<std::size_t>(method)] += count;
            all += count;
            html << "<td>" << count << "</td>";
        }
        html << "<td>" << all << "</td></tr>\n";
    }
    html << "<tr><th class=\"l\">All</th>";
    for (const int count : by_method) html << "<th>" << count << "</th>";
    html << "<th>" << substitution_total(log) << "</th></tr>\n</table>\n"
         << "<p>Incomplete days reported in the log: " << log.incomplete_days.size();
    if (!log.incomplete_days.empty()) html << ": " << date_ranges_text(log.incomplete_days);
    html << ".</p>\n";
    if (section.stats.year && log.incomplete_days != section.stats.days_left_out) {
        html << "<p class=\"note\"><strong>These differ from the days missing in the yearly "
                "file.</strong></p>\n";
    }
}

void write_contents(std::ostream& html, const Report& report) {
    html << "<nav id=\"contents\">\n<h2>Contents</h2>\n<ol>\n"
            "<li><a href=\"#run\">The run</a></li>\n";
    for (const YearSection& section : report.years) {
        const std::string id = anchor(section);
        html << "<li><a href=\"#" << id << "\">" << title_of(section) << "</a>: <a href=\"#" << id
             << "-completeness\">completeness</a>, <a href=\"#" << id
             << "-stability\">stability classes</a>, <a href=\"#" << id
             << "-rose\">wind rose</a>, <a href=\"#" << id << "-log\">substitutions</a></li>\n";
    }
    html << "<li><a href=\"#counting\">How the figures are counted</a></li>\n</ol>\n</nav>\n";
}

void write_run_table(std::ostream& html, const Report& report) {
    html << "<section id=\"run\">\n<h2>The run</h2>\n<table>\n"
            "<tr><th class=\"l\">File</th><th>Year</th><th>Hours in year</th>"
            "<th>Hours written</th><th>Complete</th><th>Days left out</th><th>Calm</th>"
            "<th>Substitutions</th><th>Incomplete days in the log</th></tr>\n";
    for (const YearSection& section : report.years) {
        const YearStats& stats = section.stats;
        html << "<tr><td class=\"l\"><a href=\"#" << anchor(section) << "\">"
             << html_escape(section.file) << "</a></td><td>"
             << (stats.year ? std::to_string(*stats.year) : "-") << "</td><td>"
             << (stats.year ? std::to_string(hours_in_year(*stats.year)) : "-") << "</td><td>"
             << stats.hours_written << "</td><td>"
             << (stats.year ? percent(stats.hours_written, hours_in_year(*stats.year)) : "-")
             << "</td><td>" << stats.days_left_out.size() << "</td><td>"
             << percent(stats.calm_hours, stats.hours_written) << "</td>";
        if (report.log_read) {
            html << "<td>" << (section.log ? substitution_total(*section.log) : 0) << "</td><td>"
                 << (section.log ? section.log->incomplete_days.size() : 0) << "</td>";
        } else {
            html << "<td>-</td><td>-</td>";
        }
        html << "</tr>\n";
    }
    html << "</table>\n";
    if (!report.log_read) {
        html << "<p class=\"note\">No substitution log (" << kLogFile
             << ") in the directory: substitutions and incomplete days are not counted.</p>\n";
    }
    if (!report.log_years_without_file.empty()) {
        html << "<p class=\"note\">The log also names years without a yearly file here:";
        for (const int year : report.log_years_without_file) html << " " << year;
        html << ".</p>\n";
    }
    html << "</section>\n";
}

void write_counting(std::ostream& html) {
    html << "<section id=\"counting\">\n<h2>How the figures are counted</h2>\n<ul>\n"
            "<li>The year of a yearly file is the year of its records: 99 is 1999, 00 to 98 "
            "are 2000 to 2098. Hours in the year follow the Gregorian calendar (8760, or 8784 "
            "in a leap year).</li>\n"
            "<li>A day left out is a day of the year without any record; obs2met writes a "
            "day whole or not at all.</li>\n"
            "<li>Percents of classes, calms and the wind rose are of the hours written; the "
            "percent complete is of the hours in the year. Percents are rounded to one "
            "decimal, halves away from zero.</li>\n"
            "<li>Calm hours are those written with the speed 0. A speed above 0 but below "
            "0.5 m/s, below the first speed class, is shown with the calms in the centre of "
            "the rose and counted on its own line.</li>\n"
            "<li>The direction the wind blows from is the flow vector plus 180&#176;, brought "
            "into 0 to 360&#176;. Sector N holds 348.75&#176; (included) to 11.25&#176; "
            "(excluded), NNE 11.25&#176; to 33.75&#176;, and so on.</li>\n"
            "<li>Speed classes in m/s: 0.5 to 2.1, 2.1 to 3.6, 3.6 to 5.7, 5.7 to 8.8, 8.8 to "
            "11.1, and 11.1 and above, each with its lower edge.</li>\n"
            "<li>Temperatures in &#176;C are the kelvin of the file less 273.0, as obs2met "
            "added them.</li>\n"
            "<li>Substitutions and incomplete days come from the lines of the substitution "
            "log that name the file's year.</li>\n"
            "</ul>\n</section>\n";
}

}  // namespace

std::string html_escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void write_page(std::ostream& html, const Report& report) {
    std::string first, last;
    for (const YearSection& section : report.years) {
        if (!section.stats.year) continue;
        if (first.empty()) first = std::to_string(*section.stats.year);
        last = std::to_string(*section.stats.year);
    }
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>obs2met report: data completeness";
    if (!first.empty()) html << ", " << first;
    if (last != first) html << " to " << last;
    html << "</title>\n";
    write_style(html);
    html << "</head>\n<body>\n<header>\n<h1>Data completeness of the yearly meteorological "
            "files</h1>\n<p>Directory: <code>"
         << html_escape(report.directory) << "</code><br>\nRead: ";
    for (const YearSection& section : report.years) html << html_escape(section.file) << ", ";
    html << (report.log_read ? kLogFile : "no substitution log")
         << ".<br>\nWritten by obs2met-report " << OBS2MET_VERSION << ".</p>\n</header>\n";
    write_contents(html, report);
    write_run_table(html, report);
    for (const YearSection& section : report.years) {
        html << "<section class=\"year\" id=\"" << anchor(section) << "\">\n<h2>"
             << title_of(section) << "</h2>\n";
        write_completeness(html, section);
        write_stability(html, section);
        write_wind(html, section);
        write_log_part(html, report, section);
        html << "</section>\n";
    }
    write_counting(html);
    html << "</body>\n</html>\n";
}

void write_summary(std::ostream& out, const Report& report) {
    char line[200];
    out << "obs2met-report: wrote " << kPageFile << "\n";
    std::snprintf(line, sizeof line, "%-10s %4s %6s %7s %9s %9s %7s %6s %10s\n", "file", "year",
                  "hours", "written", "complete", "days out", "calm", "subs", "incomplete");
    out << line;
    for (const YearSection& section : report.years) {
        const YearStats& stats = section.stats;
        const std::string year = stats.year ? std::to_string(*stats.year) : "-";
        const std::string in_year = stats.year ? std::to_string(hours_in_year(*stats.year)) : "-";
        const std::string complete =
            stats.year ? summary_percent(stats.hours_written, hours_in_year(*stats.year)) : "-";
        const std::string calm = summary_percent(stats.calm_hours, stats.hours_written);
        const std::string subs = !report.log_read ? "-"
                                 : section.log    ? std::to_string(substitution_total(*section.log))
                                                  : "0";
        const std::string incomplete = !report.log_read ? "-"
                                       : section.log
                                           ? std::to_string(section.log->incomplete_days.size())
                                           : "0";
        std::snprintf(line, sizeof line, "%-10s %4s %6s %7d %9s %9zu %7s %6s %10s\n",
                      section.file.c_str(), year.c_str(), in_year.c_str(), stats.hours_written,
                      complete.c_str(), stats.days_left_out.size(), calm.c_str(), subs.c_str(),
                      incomplete.c_str());
        out << line;
    }
    if (!report.log_read) {
        out << "no substitution log (" << kLogFile
            << "): substitutions and incomplete days not counted\n";
    }
    for (const int year : report.log_years_without_file) {
        out << "the log names " << year << ", for which there is no yearly file\n";
    }
}

}  // namespace obs2met::report
