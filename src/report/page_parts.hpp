// The pieces of the report page that its drawings share: number texts, palettes, the
// names of the classes, the anchors of a year's section; and the drawings themselves,
// each one inline SVG element.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include <common/calendar.hpp>

#include "report/report.hpp"
#include "report/wind.hpp"

namespace obs2met::report::page {

// Sequential palettes whose lightness falls in even steps (about 13 units of CIE L* from
// one class to the next), so that the classes stay apart in greyscale print, and whose
// hue turns as well, so that neighbours differ for colour-blind readers too: light for
// slow winds and for the unstable classes (sunny days), dark for strong winds and for
// the stable classes (clear nights). The classes run from pale yellow through orange,
// red and magenta to deep violet (B and C: yellow and orange, D and E: red and magenta).
inline constexpr std::array<std::string_view, kSpeedClasses> kSpeedColours{
    "#fde725", "#7ad151", "#22a884", "#2a788e", "#414487", "#440154"};
inline constexpr std::array<std::string_view, kLetterClasses> kClassColours{
    "#fcffa4", "#fac228", "#f57d15", "#d44842", "#9f2a63", "#65156e", "#280b54"};
inline constexpr std::array<std::string_view, kClassSlots> kClassMeanings{
    "very unstable",   "unstable", "slightly unstable", "neutral",
    "slightly stable", "stable",   "very stable",       "declined by the classification",
    "never classified"};

// The months as the tables name them; the charts label them with the first three letters.
inline constexpr std::array<std::string_view, kMonthsInYear> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

inline constexpr std::string_view kSvgOpening =
    "xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" "
    "font-family=\"DejaVu Sans,Arial,sans-serif\"";

// A speed class as the page names it: "0.5 &#8211; 2.1", .., "&#8805; 11.1".
std::string speed_class_name(int speed_class);

// A coordinate with two decimals.
std::string number(double value);
// The point at `radius` and compass `bearing` (degrees) from the centre (y downward).
struct Point {
    double x = 0;
    double y = 0;
};
Point polar(double cx, double cy, double radius, double bearing);
// A compass bearing by its sine and cosine, worked out once for every point drawn along
// it: the point at `radius` from the centre is the one polar gives.
struct Bearing {
    double sine = 0;
    double cosine = 1;
};
Bearing bearing_of(double degrees);
Point polar(double cx, double cy, double radius, const Bearing& bearing);

// A coordinate of a drawing: written with two decimals, as number() writes it.
struct Coordinate {
    double value = 0;
};
// Any other real: written as the page's stream writes a real (general_text).
struct Real {
    double value = 0;
};

// The text of some SVG elements, built in place and then written out with one insert:
// pieces of text as they are, whole numbers in decimal, coordinates with two decimals,
// points as "x,y", other reals as the stream writes them.
class SvgText {
  public:
    SvgText& operator<<(std::string_view piece) {
        text_.append(piece);
        return *this;
    }
    SvgText& operator<<(char c) {
        text_ += c;
        return *this;
    }
    SvgText& operator<<(long long value);
    SvgText& operator<<(int value) { return *this << static_cast<long long>(value); }
    SvgText& operator<<(Coordinate at);
    SvgText& operator<<(Real value);
    SvgText& operator<<(const Point& at);

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The ring step of a rose or the grid step of a chart: the smallest of the usual steps
// that covers `largest` percent in at most `most` steps.
double nice_step(double largest, int most);
// "1 hour", "12 hours".
std::string hours_text(long long hours);
// "12.5&#160;%"; "-" for a part of nothing.
std::string percent(long long part, long long whole);

// The section's anchor: the file name's stem in lower case ("rez99"), any character
// but a letter, a digit, '-' and '_' as '-'.
std::string anchor(const YearSection& section);
// "1999", or "year unknown".
std::string year_text(const YearSection& section);
// "1999 &#8212; REZ99.dat".
std::string title_of(const YearSection& section);

// The year's wind rose with its legend; any rose with its own id ("rose-" before it) and
// title.
void write_rose(std::ostream& html, const YearSection& section);
void write_rose(std::ostream& html, const Rose& rose, const std::string& id,
                const std::string& title);
// The seven small roses of the year: four seasons, three stability groups, on one scale.
void write_small_roses(std::ostream& html, const YearSection& section);
// The roses of the hours with the sun up and down, on one scale; a note when the sun is
// not known.
void write_day_night_roses(std::ostream& html, const YearSection& section);
// Classes A..G as bars of percent of the hours written.
void write_stability_chart(std::ostream& html, const YearSection& section);
// Classes A..G at each hour of the day as stacked bars.
void write_hour_chart(std::ostream& html, const YearSection& section);
// Mean speed and temperature by hour of the day, and by month.
void write_diurnal_chart(std::ostream& html, const YearSection& section);
void write_monthly_chart(std::ostream& html, const YearSection& section);
// The diurnal profiles with the band of the first to the third quartile, and by season.
void write_spread_chart(std::ostream& html, const YearSection& section);
void write_season_profile_chart(std::ostream& html, const YearSection& section);
// Every hour of the year by day and hour of day, coloured by what became of it.
void write_capture_calendar(std::ostream& html, const YearSection& section);

// The scales the daily series of every year share: speed from 0, temperature in degrees
// Celsius.
struct DailyScale {
    double speed_high = 1;
    double temperature_low = 0;
    double temperature_high = 1;
};
DailyScale daily_scale(const Report& report);
// A year's daily mean speed and temperature, the days without any hour shaded; nothing
// for a year not known.
void write_daily_strip(std::ostream& html, const YearSection& section, const DailyScale& scale);
// With more than five years, each year whose year is known and no other file's has a page
// of its own (year_page_name).
inline constexpr std::size_t kYearsOnOnePage = 5;
bool has_own_page(const Report& report, const YearSection& section);
// The link to a part of a year's section ("capture": "#rez99-capture"; empty: the section),
// on its own page when it has one.
std::string section_link(const Report& report, const YearSection& section, std::string_view part);

// The overview: the capture of every quarter of every year, the years side by side.
void write_quarter_grid(std::ostream& html, const Report& report);
void write_year_table(std::ostream& html, const Report& report);
// The wind rose of each year, side by side on one scale.
void write_year_roses(std::ostream& html, const Report& report);

}  // namespace obs2met::report::page
