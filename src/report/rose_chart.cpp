// The wind roses: the year's rose with its legend, and the small roses of the seasons and
// of the stability groups on one shared scale.
#include <algorithm>
#include <cmath>
#include <optional>

#include "report/daylight.hpp"
#include "report/page_parts.hpp"
#include "report/statistics.hpp"
#include "report/views.hpp"

namespace obs2met::report::page {

namespace {

// Sector k is centred on the bearing k times 22.5 degrees, so sector 0 is centred on north and
// reaches 11.25 degrees to either side of it. Sixteen sectors of this width close the circle, so
// the width must change together with kSectors.
constexpr double kSectorWidth = 22.5;
constexpr double kHalfSector = 11.25;
constexpr double kWedgeGap = 1.0;  // degrees left between neighbouring wedges
// The calm circle and the outermost ring of a small rose, pixels.
constexpr double kSmallInner = 22, kSmallOuter = 84;

// Where a rose is drawn and how far out a percent reaches.
struct RoseFrame {
    // Centre and radii are in pixels. The band between inner and outer holds the wedges; the disc
    // inside inner is kept for the calms.
    double cx = 0, cy = 0, inner = 0, outer = 0;
    double step = 1;  // percent per ring
    int rings = 1;
    double scale = 1;  // pixels per percent

    // Zero percent lies on the calm circle, not at the centre, so a wedge's length is proportional
    // to its share but its area is not.
    double radius(double percent) const { return inner + scale * percent; }
};

// The largest sector of a rose, in percent of its hours.
double largest_sector(const Rose& rose) {
    // An empty rose gives 0 instead of a division by zero, so it can take part in a shared maximum
    // without changing it.
    double largest = 0;
    for (int sector = 0; sector < kSectors; ++sector) {
        if (rose.total > 0)
            largest = std::max(largest, 100.0 * rose.sector_total(sector) / rose.total);
    }
    return largest;
}

// Fits whole rings into the space between the two radii, so that the outermost ring lies exactly
// on outer and no sector up to largest passes it. With inner 22, outer 84, largest 12 and a step
// of 5, ceil(2.4) gives 3 rings and the scale is 62 / 15, about 4.13 pixels per percent.
RoseFrame frame_for(double cx, double cy, double inner, double outer, double largest) {
    RoseFrame frame{cx, cy, inner, outer};
    frame.step = nice_step(largest, 4);
    // A largest of 0, from roses without hours, would give no ring and a zero divisor in the scale
    // below; at least one ring is kept.
    frame.rings = std::max(1, static_cast<int>(std::ceil(largest / frame.step)));
    frame.scale = (outer - inner) / (frame.rings * frame.step);
    return frame;
}

// Spokes between the sectors and the dashed rings.
void write_grid(std::ostream& html, const RoseFrame& f) {
    for (int sector = 0; sector < kSectors; ++sector) {
        // The half sector puts the spoke on the border between two sectors: 11.25 degrees for
        // sector 0, between N and NNE. The wedges lie between the spokes, never on them.
        const double edge = sector * kSectorWidth + kHalfSector;
        const Point from = polar(f.cx, f.cy, f.inner, edge);
        const Point to = polar(f.cx, f.cy, f.outer, edge);
        html << "<line x1=\"" << number(from.x) << "\" y1=\"" << number(from.y) << "\" x2=\""
             << number(to.x) << "\" y2=\"" << number(to.y)
             << "\" stroke=\"#ccc\" stroke-width=\"0.6\"/>\n";
    }
    // Counting starts at 1 because ring 0 would be the calm circle, which write_calm_centre draws.
    for (int ring = 1; ring <= f.rings; ++ring) {
        html << "<circle class=\"ring\" cx=\"" << number(f.cx) << "\" cy=\"" << number(f.cy)
             << "\" r=\"" << number(f.radius(ring * f.step))
             << "\" fill=\"none\" stroke=\"#888\" stroke-width=\"0.7\" "
                "stroke-dasharray=\"3 3\"/>\n";
    }
}

// The compass points: all sixteen, or the four cardinal ones.
void write_compass(std::ostream& html, const RoseFrame& f, bool all_points) {
    // A step of 4 sectors gives the bearings 0, 90, 180 and 270, so the small roses carry the
    // cardinal points alone.
    for (int sector = 0; sector < kSectors; sector += all_points ? 1 : 4) {
        const bool cardinal = sector % 4 == 0;
        // The larger cardinal letters of the full rose stand 3 pixels further out than the others.
        // Callers must leave this margin around the outer radius: 16 pixels plus the text in the
        // full rose, 9 plus the text in a small one.
        const double radius = f.outer + (all_points ? (cardinal ? 16 : 13) : 9);
        const Point at = polar(f.cx, f.cy, radius, sector * kSectorWidth);
        // SVG places text by its baseline, so y is moved down by 4 pixels to centre the letters
        // roughly on the point.
        html << "<text x=\"" << number(at.x) << "\" y=\"" << number(at.y + 4)
             << "\" text-anchor=\"middle\" font-size=\"" << (all_points ? (cardinal ? 14 : 10) : 10)
             << "\"" << (cardinal ? " font-weight=\"bold\"" : "") << ">"
             << kSectorNames[static_cast<std::size_t>(sector)] << "</text>\n";
    }
}

// The edges of a sector's wedges, a degree inside the sector's own.
struct WedgeEdges {
    Bearing from, to;
};

// Sector 1, centred on 22.5 degrees, gets edges at 12.25 and 32.75. Sector 0 starts at -10.25, a
// negative bearing, because its wedge straddles north. The edges depend on the sector alone, so
// write_wedges works them out once and uses them for each speed class.
WedgeEdges wedge_edges(int sector) {
    const double centre = sector * kSectorWidth;
    return {bearing_of(centre - kHalfSector + kWedgeGap),
            bearing_of(centre + kHalfSector - kWedgeGap)};
}

// One wedge from radius r0 to r1 between the edges of its sector.
void write_wedge(SvgText& svg, const RoseFrame& f, const WedgeEdges& edges, double r0, double r1,
                 int speed_class) {
    // Kept because the outline both starts here and returns here at the end of the inner arc.
    const Point start = polar(f.cx, f.cy, r0, edges.from);
    // The outline runs out along the first edge, clockwise along the outer arc (sweep flag 1), in
    // along the second edge and back along the inner arc (sweep flag 0). The large-arc flag is 0
    // because a wedge spans far less than 180 degrees. The path element is left open: the caller
    // adds the tooltip and must close it.
    svg << "<path class=\"wedge\" d=\"M" << start << " L" << polar(f.cx, f.cy, r1, edges.from)
        << " A" << Coordinate{r1} << ',' << Coordinate{r1} << " 0 0 1 "
        << polar(f.cx, f.cy, r1, edges.to) << " L" << polar(f.cx, f.cy, r0, edges.to) << " A"
        << Coordinate{r0} << ',' << Coordinate{r0} << " 0 0 0 " << start << " Z\" fill=\""
        << kSpeedColours[static_cast<std::size_t>(speed_class)]
        << "\" stroke=\"#222\" stroke-width=\"0.6\">";
}

// The stacked wedges: one per sector and speed class that has hours, each in percent of
// the rose's hours.
void write_wedges(std::ostream& html, const RoseFrame& f, const Rose& rose) {
    // The names are built once here, as each one is needed again in sector after sector.
    std::array<std::string, kSpeedClasses> class_names;
    for (int c = 0; c < kSpeedClasses; ++c)
        class_names[static_cast<std::size_t>(c)] = speed_class_name(c);
    SvgText svg;
    for (int sector = 0; sector < kSectors; ++sector) {
        const WedgeEdges edges = wedge_edges(sector);
        // Hours of the slower classes already stacked in this sector; it starts again at 0 for
        // each sector.
        int below = 0;
        for (int speed_class = 0; speed_class < kSpeedClasses; ++speed_class) {
            const int count =
                rose.hours[static_cast<std::size_t>(sector)][static_cast<std::size_t>(speed_class)];
            // A class without hours would give a wedge of no thickness, with a visible outline and
            // a tooltip. Skipping it leaves the stack as it is.
            if (count == 0) continue;
            // The radii come from the running sum of hours, so each wedge starts exactly where the
            // one below it ended. With 200 hours in the rose and counts of 10, 0 and 6, the first
            // wedge covers 0 to 5 % and the third 5 to 8 %. The total must not be 0; callers check
            // that before calling.
            const double r0 = f.radius(100.0 * below / rose.total);
            const double r1 = f.radius(100.0 * (below + count) / rose.total);
            below += count;
            write_wedge(svg, f, edges, r0, r1, speed_class);
            // A title element inside a path is shown by browsers as its tooltip, so it has to come
            // before the closing tag.
            svg << "<title>" << kSectorNames[static_cast<std::size_t>(sector)] << ", "
                << class_names[static_cast<std::size_t>(speed_class)]
                << " m/s: " << hours_text(count) << ", " << percent(count, rose.total)
                << "</title></path>\n";
        }
    }
    html << svg.text();
}

// The bearing of the ring labels: of the spokes within 34 degrees of north or south
// (along which the labels of neighbouring rings stand one above the other, not side by
// side), the one between the two sectors with the fewest hours together, so that the
// labels stand clear of the wedges wherever the rings reach past those sectors' wedges,
// and of the compass points, which stand at the sector centres. Of spokes alike, the
// first clockwise from the one between NNE and NE.
double ring_label_bearing(const Rose& rose) {
    // Spoke k lies at k times 22.5 plus 11.25 degrees: 1 is at 33.75, 6 at 146.25 and 0 at 11.25.
    // The order settles ties, which is why 0 comes last although its bearing is the smallest.
    constexpr std::array<int, 8> kSpokes{1, 6, 7, 8, 9, 14, 15, 0};  // after sector k
    // The remainder lets spoke 15 take sector 0 as its second neighbour.
    const auto hours_beside = [&](int spoke) {
        return rose.sector_total(spoke) + rose.sector_total((spoke + 1) % kSectors);
    };
    int best = kSpokes.front();
    for (const int spoke : kSpokes) {
        // The strict comparison keeps the earlier spoke when two are equal. A rose without hours
        // therefore has its labels at 33.75 degrees.
        if (hours_beside(spoke) < hours_beside(best)) best = spoke;
    }
    return best * kSectorWidth + kHalfSector;
}

// Ring labels centred on the rings along the emptiest spoke, with a white halo.
void write_ring_labels(std::ostream& html, const RoseFrame& f, int font_size, const Rose& rose) {
    // One bearing serves all the rings of a rose, but it is chosen from that rose's own hours, so
    // roses on a shared scale can carry their labels on different spokes.
    const double bearing = ring_label_bearing(rose);
    for (int ring = 1; ring <= f.rings; ++ring) {
        const double radius = f.radius(ring * f.step);
        const Point at = polar(f.cx, f.cy, radius, bearing);
        // About a third of the font size is added to y so that the ring runs through the middle of
        // the digits. With paint-order set to stroke the white outline is painted first, behind
        // the letters instead of over them. The percent is cast to int, so the label is exact only
        // for steps that are whole numbers.
        html << "<text class=\"ring-label\" x=\"" << number(at.x) << "\" y=\""
             << number(at.y + font_size * 0.35) << "\" text-anchor=\"middle\" font-size=\""
             << font_size
             << "\" fill=\"#333\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\">"
             << static_cast<int>(ring * f.step) << "&#160;%</text>\n";
    }
}

// The calms in the centre: the word, when there is room, and the percent.
void write_calm_centre(std::ostream& html, const RoseFrame& f, const Rose& rose, bool word) {
    // The white disc covers what was drawn before it inside the inner radius, so it has to follow
    // the grid, the wedges and the ring labels.
    html << "<circle class=\"calm\" cx=\"" << number(f.cx) << "\" cy=\"" << number(f.cy)
         << "\" r=\"" << number(f.inner)
         << "\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"0.8\"/>\n";
    if (word) {
        html << "<text x=\"" << number(f.cx) << "\" y=\"" << number(f.cy - 4)
             << "\" text-anchor=\"middle\" font-size=\"10\">Calm</text>\n";
    }
    // Without the word the percent sits in the middle of the disc; with it, the percent moves down
    // to make a second line. An empty rose comes through here too, passing percent a total of 0.
    html << "<text x=\"" << number(f.cx) << "\" y=\"" << number(f.cy + (word ? 10 : 3))
         << "\" class=\"calm-percent\" text-anchor=\"middle\" font-size=\"" << (word ? 11 : 10)
         << "\" font-weight=\"bold\">" << percent(rose.calms(), rose.total) << "</text>\n";
}

// Draws one row for each speed class, in the order in which the wedges are stacked outwards, then
// a row for the calms and the ring step. All shares are taken of the rose's total, as the wedges
// are, so the figures can be compared with the drawing.
void write_legend(std::ostream& html, const RoseFrame& f, const Rose& rose) {
    // The full rose reaches to x = 436 with its compass points (230 + 190 + 16), so the legend
    // starts clear of it. The shares end at lx + 180 = 650, just inside the drawing's width of
    // 660.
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
             << speed_class_name(speed_class) << "</text>\n"
             << "<text x=\"" << lx + 180 << "\" y=\"" << y + 12
             << "\" font-size=\"12\" text-anchor=\"end\">"
             << percent(rose.speed_class_total(speed_class), rose.total) << "</text>\n";
    }
    // The calm row follows the last speed class and the lines below hang from it, so another class
    // moves them down by 24 pixels; the drawing's height does not follow.
    const double calm_y = ly + kSpeedClasses * 24;
    html << "<circle cx=\"" << lx + 11 << "\" cy=\"" << calm_y + 8
         << "\" r=\"8\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"0.8\"/>\n"
         << "<text x=\"" << lx + 30 << "\" y=\"" << calm_y + 12 << "\" font-size=\"12\">calm (&lt; "
         << speed_edge_text(0) << ")</text>\n"
         << "<text x=\"" << lx + 180 << "\" y=\"" << calm_y + 12
         << "\" font-size=\"12\" text-anchor=\"end\">" << percent(rose.calms(), rose.total)
         << "</text>\n"
         << "<text x=\"" << lx << "\" y=\"" << calm_y + 44 << "\" font-size=\"10\">rings every "
         << static_cast<int>(f.step) << "&#160;% of the hours</text>\n";
    // Hours without wind have no direction or speed to draw, so they are told in words, and only
    // when there are some.
    if (rose.missing > 0) {
        html << "<text x=\"" << lx << "\" y=\"" << calm_y + 60 << "\" font-size=\"10\">"
             << hours_text(rose.missing) << " without wind not drawn</text>\n";
    }
}

// One small rose: its title, the number of its hours and the share of the hours it
// could have had (`whole`; 0 when the year is not known), marked under 75 %, and the rose
// on the shared scale.
void write_small_rose(std::ostream& html, const std::string& id, std::string_view title,
                      const Rose& rose, long long whole, double largest,
                      const std::string& months = {}) {
    // The compass points reach 93 pixels from the centre, so the rose spans y from 49 to 235. That
    // leaves room above it for three lines of text at 16, 30 and 43.
    const RoseFrame f = frame_for(110, 142, kSmallInner, kSmallOuter, largest);
    const bool partial = under_three_quarters(rose.total, whole);
    html << "<svg class=\"small-rose\" id=\"" << id << "\" " << kSvgOpening
         << " width=\"220\" height=\"250\" viewBox=\"0 0 220 250\">\n"
         << "<title>" << title << "</title>\n"
         << "<rect width=\"220\" height=\"250\" fill=\"#fff\"/>\n";
    // The stroke is 2 pixels wide and centred on its rectangle, so an inset of 1 keeps the whole
    // frame inside the drawing.
    if (partial) {
        html << "<rect class=\"partial-frame\" x=\"1\" y=\"1\" width=\"218\" height=\"248\" "
                "fill=\"none\" stroke=\"#b00\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>\n";
    }
    html << "<text x=\"6\" y=\"16\" font-size=\"12\" font-weight=\"bold\">" << title << "</text>\n"
         << "<text x=\"6\" y=\"30\" font-size=\"10\">" << hours_text(rose.total);
    // With whole at 0 there is nothing to compare with, and only the number of hours is written.
    if (whole > 0) html << ", " << percent(rose.total, whole) << " of its " << whole;
    html << "</text>\n";
    if (partial) {
        html << "<text class=\"partial-mark\" x=\"6\" y=\"43\" font-size=\"10\" "
                "font-weight=\"bold\" fill=\"#b00\">under 75&#160;%"
             << (months.empty() ? " of its hours" : ": " + months) << "</text>\n";
    }
    // SVG paints in document order: wedges go over the grid, labels over the wedges, and the calm
    // disc over the centre. An empty rose skips the wedges, which would divide by its total, but
    // keeps the rest.
    write_grid(html, f);
    write_compass(html, f, false);
    if (rose.total > 0) write_wedges(html, f, rose);
    write_ring_labels(html, f, 10, rose);
    write_calm_centre(html, f, rose, false);
    html << "</svg>\n";
}

}  // namespace

// Takes rose, anchor and title from the section and passes them to the overload below, which puts
// "rose-" before the anchor to form the element's id.
void write_rose(std::ostream& html, const YearSection& section) {
    write_rose(html, section.stats.rose, anchor(section), title_of(section));
}

void write_rose(std::ostream& html, const Rose& rose, const std::string& id,
                const std::string& title) {
    // The scale comes from this rose alone, so its ring step can differ from that of the small
    // roses.
    const RoseFrame f = frame_for(230, 262, 30, 190, largest_sector(rose));
    html << "<svg class=\"rose\" id=\"rose-" << id << "\" " << kSvgOpening
         << " width=\"660\" height=\"490\" viewBox=\"0 0 660 490\">\n"
         << "<title>Wind rose " << title << "</title>\n"
         << "<rect width=\"660\" height=\"490\" fill=\"#fff\"/>\n"
         << "<text x=\"12\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Wind rose " << title
         << "</text>\n"
         << "<text x=\"12\" y=\"42\" font-size=\"11\">direction the wind blows from; "
            "percent of the "
         << rose.total << " hours written</text>\n";
    write_grid(html, f);
    write_compass(html, f, true);
    if (rose.total > 0) write_wedges(html, f, rose);
    write_ring_labels(html, f, 11, rose);
    write_calm_centre(html, f, rose, true);
    write_legend(html, f, rose);
    // The empty grid stays, with the message 60 pixels below the centre, clear of the calm
    // circle's radius of 30.
    if (rose.total == 0) {
        html << "<text x=\"" << number(f.cx) << "\" y=\"" << number(f.cy + 60)
             << "\" text-anchor=\"middle\" font-size=\"14\">no hour written</text>\n";
    }
    html << "</svg>\n";
}

namespace {

// "Dec only", "Jan, Feb only": the months of a season that have hours written, when some
// of its months have none; empty when all have some or none has.
std::string months_held(const std::array<HourSums, kMonthsInYear>& months, int season) {
    std::string held;
    int missing = 0;
    // Months are visited in calendar order, so in a season that spans the turn of the year
    // December is named last.
    for (int month = 1; month <= kMonthsInYear; ++month) {
        if (season_of(month) != season) continue;
        if (months[static_cast<std::size_t>(month - 1)].hours == 0) {
            ++missing;
            continue;
        }
        if (!held.empty()) held += ", ";
        held.append(kMonthNames[static_cast<std::size_t>(month - 1)].substr(0, 3));
    }
    // With hours in January and February and none in December the result is "Jan, Feb only". An
    // empty result makes write_small_rose fall back to its general wording.
    if (missing == 0 || held.empty()) return {};
    return held + " only";
}

}  // namespace

void write_small_roses(std::ostream& html, const YearSection& section) {
    const std::array<Rose, kSeasons>& seasons = section.figures.seasons;
    const std::array<Rose, kStabilityGroups>& groups = section.figures.stability;
    // The maximum over all the roses has to be known before the first one is drawn, since it sets
    // the scale of every frame below.
    double largest = 0;
    for (const Rose& rose : seasons) largest = std::max(largest, largest_sector(rose));
    for (const Rose& rose : groups) largest = std::max(largest, largest_sector(rose));
    const std::string id = anchor(section);
    const std::optional<int> year = section.stats.year;
    const auto& months = section.figures.monthly;
    html << "<div class=\"figures small-roses seasons\">\n";
    for (int s = 0; s < kSeasons; ++s) {
        write_small_rose(
            html, "rose-" + id + "-" + std::string(kSeasonIds[static_cast<std::size_t>(s)]),
            kSeasonNames[static_cast<std::size_t>(s)], seasons[static_cast<std::size_t>(s)],
            year ? season_hours(*year, s) : 0, largest, months_held(months, s));
    }
    html << "</div>\n<div class=\"figures small-roses stability-groups\">\n";
    // The groups get a whole of 0, as there is no fixed number of hours a stability group could
    // have had. They therefore show no share.
    for (int g = 0; g < kStabilityGroups; ++g) {
        std::string title = "Stability: ";
        title.append(kStabilityGroupNames[static_cast<std::size_t>(g)]);
        write_small_rose(
            html, "rose-" + id + "-" + std::string(kStabilityGroupIds[static_cast<std::size_t>(g)]),
            title, groups[static_cast<std::size_t>(g)], 0, largest);
    }
    // The step depends on largest alone, so a frame at 0, 0 gives the ring step the roses were
    // drawn with. The "seven" is fixed text and must follow the number of seasons and groups.
    html << "</div>\n<p class=\"note\">Each rose in percent of its own hours, all seven on one "
            "scale: rings every "
         << static_cast<int>(frame_for(0, 0, kSmallInner, kSmallOuter, largest).step)
         << "&#160;%. A season rose gives the share of the season's hours it is built on, and is "
            "framed and marked when that is under 75&#160;%: it then shows part of a season, not "
            "a season. The stability roses rest on the year's hours written, "
         << (year ? percent(section.stats.hours_written, hours_in_year(*year)) + " of the year"
                  : std::string("of a year not known"))
         << ". Speed classes and calms as in the year's rose; hours of class 9 or -9 are in "
            "no stability rose.</p>\n";
}

void write_day_night_roses(std::ostream& html, const YearSection& section) {
    const Daylight& sun = section.daylight;
    if (sun.source == DaylightSource::none) {
        html << "<p class=\"note\">Neither a check file nor the site is known: the hours with "
                "the sun up are not, so there is no rose of the day and of the night.</p>\n";
        return;
    }
    // Day and night share one maximum, so wedges of equal length mean equal percentages in both.
    const double largest = std::max(largest_sector(sun.day), largest_sector(sun.night));
    const std::string id = anchor(section);
    html << "<div class=\"figures small-roses day-night\">\n";
    write_small_rose(html, "rose-" + id + "-day", "Sun up", sun.day, 0, largest);
    write_small_rose(html, "rose-" + id + "-night", "Sun down", sun.night, 0, largest);
    // The hours in neither rose are what remains of the hours written: with 8760 written, 4300 by
    // day and 4400 by night, 60 are left. This needs both roses to count written hours only.
    html << "</div>\n<p class=\"note\">The hours written with the sun up and with it down, as "
            "the classes by hour of day count the sun (after sunrise and before sunset), each "
            "rose in percent of its own hours, both on one scale: rings every "
         << static_cast<int>(frame_for(0, 0, kSmallInner, kSmallOuter, largest).step)
         << "&#160;%. A valley or a coast shows as winds that turn between day and night; "
         << hours_text(section.stats.hours_written - sun.day.total - sun.night.total)
         << " whose sun is not known are in neither.</p>\n";
}

void write_year_roses(std::ostream& html, const Report& report) {
    // A first pass over the years finds the common scale; without it a change from year to year
    // could not be told from a change of scale.
    double largest = 0;
    for (const YearSection& section : report.years)
        largest = std::max(largest, largest_sector(section.stats.rose));
    html << "<div class=\"figures small-roses\">\n";
    for (const YearSection& section : report.years) {
        const std::optional<int> year = section.stats.year;
        // The prefix "rose-year-" keeps these ids apart from "rose-" plus the anchor, which the
        // full rose uses for the same section.
        write_small_rose(html, "rose-year-" + anchor(section), title_of(section),
                         section.stats.rose, year ? hours_in_year(*year) : 0, largest);
    }
    html << "</div>\n<p class=\"note\">Each year's rose in percent of its own hours written, all "
            "on one scale: rings every "
         << static_cast<int>(frame_for(0, 0, kSmallInner, kSmallOuter, largest).step)
         << "&#160;%. A rose is framed and marked when its year has under 75&#160;% of its hours "
            "written. A sector that grows or shrinks from one year on points to a moved sensor, "
            "a new obstacle or a changed site. Speed classes and calms as in the rose of all years "
            "below.</p>\n";
}

}  // namespace obs2met::report::page
