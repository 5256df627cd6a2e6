/*
 * Turns numbers, bearings, years and file names into the small pieces of text and geometry that
 * drawings and links are put together from. Coordinates get the same fixed count of decimals
 * through number() and through SvgText, so the two can be mixed in one drawing. Links take their
 * fragment from anchor(), so an id written any other way would not be reached by section_link().
 */
#include "report/page_parts.hpp"

#include <cmath>

#include <common/characters.hpp>
#include <common/names.hpp>
#include <common/sun.hpp>

#include "report/number_text.hpp"
#include "report/page.hpp"

namespace obs2met::report::page {

namespace {

constexpr int kCoordinateDecimals = 2;

}  // namespace

std::string number(double value) {
    return fixed_text(value, kCoordinateDecimals);
}

Bearing bearing_of(double degrees) {
    const double angle = degrees / kDegreesPerRadianDouble;
    return {std::sin(angle), std::cos(angle)};
}

// Bearing 0 points up and bearings grow clockwise, so the cosine is taken from y, which grows
// downward: radius 10 about (50, 50) gives (50, 40) at 0 degrees and (60, 50) at 90.
Point polar(double cx, double cy, double radius, const Bearing& bearing) {
    return {cx + radius * bearing.sine, cy - radius * bearing.cosine};
}

Point polar(double cx, double cy, double radius, double bearing) {
    return polar(cx, cy, radius, bearing_of(bearing));
}

SvgText& SvgText::operator<<(long long value) {
    append_integer(text_, value);
    return *this;
}

SvgText& SvgText::operator<<(Coordinate at) {
    append_fixed(text_, at.value, kCoordinateDecimals);
    return *this;
}

SvgText& SvgText::operator<<(Real value) {
    text_ += general_text(value.value);
    return *this;
}

SvgText& SvgText::operator<<(const Point& at) {
    return *this << Coordinate{at.x} << ',' << Coordinate{at.y};
}

std::string speed_class_name(int speed_class) {
    return speed_class_text(speed_class, " &#8211; ", "&#8805; ", "");
}

double nice_step(double largest, int most) {
    constexpr std::array<double, 8> kSteps{1, 2, 5, 10, 20, 25, 50, 100};
    // For 23 in at most 5 steps, 1 needs 23, 2 needs 12 and 5 needs 5, so 5 is returned.
    for (const double step : kSteps) {
        if (std::ceil(largest / step) <= most) return step;
    }
    // Beyond 100 * most the largest step is returned although it takes more than `most` steps.
    return kSteps.back();
}

std::string hours_text(long long hours) {
    return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
}

std::string percent(long long part, long long whole) {
    return whole == 0 ? "-" : percent_text(part, whole) + "&#160;%";
}

std::string anchor(const YearSection& section) {
    // Letters, digits, '-' and '_' only, so that the id is also a plain link fragment.
    std::string id;
    for (const char c : section.file) {
        // Only the part before the first dot counts.
        if (c == '.') break;
        const bool kept = is_lower(c) || is_digit(c) || c == '_' || c == '-';
        id += is_upper(c) ? to_lower(c) : kept ? c : '-';
    }
    return id;
}

std::string year_text(const YearSection& section) {
    return section.stats.year ? std::to_string(*section.stats.year) : "year unknown";
}

bool has_own_page(const Report& report, const YearSection& section) {
    // A true result implies a known year, which section_link() relies on when it dereferences it.
    if (report.years.size() <= kYearsOnOnePage || !section.stats.year) return false;
    int same_year = 0;
    for (const YearSection& other : report.years)
        same_year += other.stats.year == section.stats.year ? 1 : 0;
    // The section itself is among report.years and counts once, so 1 means that no other file has
    // its year.
    return same_year == 1;
}

std::string section_link(const Report& report, const YearSection& section, std::string_view part) {
    std::string link;
    if (has_own_page(report, section)) link = year_page_name(*section.stats.year);
    link += '#';
    link += anchor(section);
    if (!part.empty()) {
        link += '-';
        link.append(part);
    }
    return link;
}

std::string title_of(const YearSection& section) {
    return year_text(section) + " &#8212; " + html_escape(section.file);
}

}  // namespace obs2met::report::page
