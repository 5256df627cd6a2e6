/*
 * Presents the observation file's counts beside the hours written: an HTML section per year with a
 * monthly table and an SVG chart by hour of the day, a sentence saying why a year has no hours
 * written, and a CSV table. The section and the sentence find their year through one lookup, where
 * null means there is nothing to compare with; the CSV instead walks the observed years and looks
 * for the matching section. Only the counts and the record marks of a year are read here, so all
 * of it works after the hours have been let go.
 */
#include "report/observed.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "report/csv_tables.hpp"
#include "report/page.hpp"
#include "report/page_parts.hpp"
#include "report/statistics.hpp"

namespace obs2met::report {

namespace {

using namespace page;

constexpr std::array<std::string_view, kObservedKinds> kKindNames{"records", "speed", "direction",
                                                                  "temperature", "sky"};

// Hours of a month, or of an hour of the day over the year, by kind.
using KindCounts = std::array<int, kObservedKinds>;

// Adds up the 24 hours of the day for each kind. The result keeps the order of Observed, on which
// the table's and the CSV's columns rely. A full 31-day month gives 31 x 24 = 744.
KindCounts month_total(const ObservedYear& year, int month) {
    KindCounts total{};
    for (const auto& hour : year.counts[static_cast<std::size_t>(month - 1)]) {
        for (std::size_t kind = 0; kind < kObservedKinds; ++kind) total[kind] += hour[kind];
    }
    return total;
}

// Hours with a record at each hour of the day, over the year.
std::array<int, 24> records_by_hour(const ObservedYear& year) {
    // Index 0 is hour 1. Each entry is at most the number of days in the year, because an hour
    // slot counts once however many records it had.
    std::array<int, 24> records{};
    for (const auto& month : year.counts) {
        for (std::size_t hour = 0; hour < 24; ++hour)
            records[hour] += month[hour][static_cast<std::size_t>(Observed::records)];
    }
    return records;
}

// A day of the year whose 24 hours all have a record.
bool some_day_whole(const ObservedYear& year) {
    for (int month = 1; month <= kMonthsInYear; ++month) {
        for (int day = 1; day <= days_in_month(year.year, month); ++day) {
            int hours = 0;
            // The mark adds 0 or 1, so 24 means that no hour of the day is without a record.
            for (int hour = 1; hour <= 24; ++hour) hours += year.has_record(month, day, hour);
            if (hours == 24) return true;
        }
    }
    return false;
}

// "between hours 7 and 16", "at hours 3, 6, 9, 12, 15, 18, 21 and 24": the hours of the
// day that have a record, when they are not all 24.
std::string hours_reported(const std::array<int, 24>& records) {
    // Filled in ascending order without repeats, which the test for a run below needs.
    std::vector<int> hours;
    for (int hour = 1; hour <= 24; ++hour) {
        if (records[static_cast<std::size_t>(hour - 1)] > 0) hours.push_back(hour);
    }
    // Empty in two cases, no hour at all and all 24; the caller then leaves the clause out.
    if (hours.empty() || hours.size() == 24) return {};
    // The span equals the count only when no hour is skipped: 7 to 16 spans 10 and holds 10 hours.
    // Hours 3, 6 and 9 span 7 but are 3, so they are listed. Two neighbouring hours are listed as
    // well, "at hours 7 and 8".
    if (hours.back() - hours.front() + 1 == static_cast<int>(hours.size()) && hours.size() > 2)
        return "between hours " + std::to_string(hours.front()) + " and " +
               std::to_string(hours.back());
    std::string text = hours.size() == 1 ? "at hour " : "at hours ";
    for (std::size_t i = 0; i < hours.size(); ++i) {
        // The last hour is joined by "and", those before it by commas; the first gets neither.
        if (i > 0) text += i + 1 == hours.size() ? " and " : ", ";
        text += std::to_string(hours[i]);
    }
    return text;
}

// Hours written at each hour of the day.
std::array<int, 24> written_by_hour(const YearSection& section) {
    // As with the records, hour 1 goes to index 0, so both arrays can be read with the same index
    // in the chart.
    std::array<int, 24> written{};
    for (const WrittenHour& hour : section.stats.written)
        ++written[static_cast<std::size_t>(hour.hour - 1)];
    return written;
}

// Bars of the hours with a record at each hour of the day, as percent of the days of the
// year; a black mark at the hours written.
void write_observed_chart(std::ostream& html, const YearSection& section,
                          const ObservedYear& year) {
    const std::array<int, 24> records = records_by_hour(year);
    const std::array<int, 24> written = written_by_hour(section);
    const int days = days_in_year(year.year);
    constexpr double left = 48, right = 472, top = 30, bottom = 150;
    // 120 pixels for 100 percent, so 1.2 pixels per percent.
    constexpr double scale = (bottom - top) / 100.0;  // pixels per percent
    const double slot = (right - left) / 24;
    html << "<svg class=\"observed\" id=\"observed-" << anchor(section) << "\" " << kSvgOpening
         << " width=\"480\" height=\"190\" viewBox=\"0 0 480 190\">\n"
         << "<title>Hours with a record by hour of day " << title_of(section) << "</title>\n"
         << "<rect width=\"480\" height=\"190\" fill=\"#fff\"/>\n";
    for (int line = 0; line <= 4; ++line) {
        const double y = bottom - line * 25 * scale;
        html << "<line x1=\"" << left << "\" y1=\"" << number(y) << "\" x2=\"" << right
             << "\" y2=\"" << number(y) << "\" stroke=\"" << (line == 0 ? "#222" : "#bbb")
             << "\" stroke-width=\"0.6\"/>\n<text x=\"" << left - 4 << "\" y=\"" << number(y + 4)
             << "\" text-anchor=\"end\" font-size=\"10\">" << line * 25 << "&#160;%</text>\n";
    }
    for (int hour = 1; hour <= 24; ++hour) {
        const auto at = static_cast<std::size_t>(hour - 1);
        // Two pixels are left free on each side of the slot, hence the bar width of slot - 4.
        const double x = left + (hour - 1) * slot + 2;
        // The real factors come first, so the counts are not divided as integers. With 292 records
        // in 365 days the bar is 120 x 292 / 365 = 96 pixels high and its top is at y 54.
        const double height = scale * 100.0 * records[at] / days;
        html << "<rect class=\"observed-bar\" x=\"" << number(x) << "\" y=\""
             << number(bottom - height) << "\" width=\"" << number(slot - 4) << "\" height=\""
             << number(height) << "\" fill=\"#2a788e\"><title>hour " << hour << ": "
             << hours_text(records[at]) << " with a record, " << hours_text(written[at])
             << " written</title></rect>\n";
        // Same scale as the bar, so a mark below the bar's top shows hours that have a record but
        // were not written. It comes after the bar in the SVG and is therefore painted over it.
        const double mark = bottom - scale * 100.0 * written[at] / days;
        if (written[at] > 0)
            html << "<line x1=\"" << number(x) << "\" y1=\"" << number(mark) << "\" x2=\""
                 << number(x + slot - 4) << "\" y2=\"" << number(mark)
                 << "\" stroke=\"#000\" stroke-width=\"2\"/>\n";
        // Labels hours 1, 3, 6 and so on to 24, as a label in every slot would be crowded.
        if (hour % 3 == 0 || hour == 1)
            html << "<text x=\"" << number(x + (slot - 4) / 2) << "\" y=\"" << bottom + 13
                 << "\" text-anchor=\"middle\" font-size=\"10\">" << hour << "</text>\n";
    }
    html << "<text x=\"" << (left + right) / 2 << "\" y=\"" << bottom + 32
         << "\" text-anchor=\"middle\" font-size=\"11\">hour of the day, local standard time"
            "</text>\n</svg>\n";
}

}  // namespace

// Null when the section has no year, when the observation file had a problem, or when the file
// holds no record of that year. The pointer goes into the report's observations and must not
// outlive them.
const ObservedYear* observed_of(const Report& report, const YearSection& section) {
    if (!section.stats.year || !report.observations.problem.empty()) return nullptr;
    return observed_year(report.observations, *section.stats.year);
}

// Empty when the year has hours written or cannot be looked up. The text is plain, without HTML
// escapes or a closing full stop; the section below adds both.
std::string why_nothing_written(const Report& report, const YearSection& section) {
    const ObservedYear* year = observed_of(report, section);
    if (year == nullptr || section.stats.hours_written > 0) return {};
    const std::string name = std::to_string(year->year);
    // One day with all its records is enough to rule out missing hours as the whole reason, so the
    // sentence turns to missing values.
    if (some_day_whole(*year))
        return "no day of " + name +
               " could be written: each day with all its hours lacks a value that obs2met "
               "could not fill; obs2met left out every day";
    // Taken over the whole year: if each hour of the day occurs on some date, though never all on
    // one day, this is empty and the sentence gives no hours.
    const std::string hours = hours_reported(records_by_hour(*year));
    return "no day of " + name + " has all its hours" +
           (hours.empty() ? "" : ": the station reports " + hours + " only") +
           "; obs2met left out every day";
}

void write_observed_section(std::ostream& html, const Report& report, const YearSection& section) {
    // Nothing is written, not even the heading, when the file had a problem or gave no record; a
    // default file that is not there also has zero records.
    if (!report.observations.problem.empty() || report.observations.records == 0) return;
    const std::string id = anchor(section);
    html << "<div class=\"keep\">\n<h3 id=\"" << id << "-observed\">What the station sent</h3>\n";
    const ObservedYear* year = observed_of(report, section);
    if (year == nullptr) {
        // Closes the "keep" block itself because of the early return.
        html << "<p class=\"note\">The observation file holds no record of this year.</p>\n"
                "</div>\n";
        return;
    }
    const std::string why = why_nothing_written(report, section);
    if (!why.empty()) html << "<p><strong>" << html_escape(why) << ".</strong></p>\n";
    html << "<div class=\"figures\">\n<table class=\"observed\">\n<tr><th class=\"l\">Month"
            "</th><th>Written</th><th>Records</th><th>Speed</th><th>Direction</th>"
            "<th>Temperature</th><th>Sky</th></tr>\n";
    // The Written column comes from the section's own figures, the five columns after it from the
    // observation file.
    const auto& months = section.figures.monthly;
    for (int month = 1; month <= kMonthsInYear; ++month) {
        html << "<tr><td class=\"l\">" << kMonthNames[static_cast<std::size_t>(month - 1)]
             << "</td><td>" << months[static_cast<std::size_t>(month - 1)].hours << "</td>";
        for (const int hours : month_total(*year, month)) html << "<td>" << hours << "</td>";
        html << "</tr>\n";
    }
    html << "</table>\n<figure>\n";
    write_observed_chart(html, section, *year);
    html << "<figcaption>Hours of " << year->year
         << " with a record in the observation file at each hour of the day, as percent of "
            "the year's days; the black mark: the hours written. The table gives per month "
            "the hours written, the hours with a record and those with a value of each "
            "quantity, as obs2met read them; by hour in <code>"
         << kObservedFile << "</code>.</figcaption>\n</figure>\n</div>\n</div>\n";
}

// Writes for each observed year and month one row of totals followed by its 24 hour rows: 25 rows
// a month, 300 a year.
void write_observed(std::ostream& csv, const Report& report) {
    csv << "file,year,month,hour,records,speed,direction,temperature,sky\n";
    // With a problem the table still has its header line, and no rows.
    if (!report.observations.problem.empty()) return;
    for (const ObservedYear& year : report.observations.years) {
        // Stays empty when no section has this year, so the observed year is listed even without a
        // yearly file. If several sections share the year, the last one names it.
        std::string file;
        for (const YearSection& section : report.years) {
            if (section.stats.year == year.year) file = section.file;
        }
        const std::string key = csv_field(file) + "," + std::to_string(year.year) + ",";
        for (int month = 1; month <= kMonthsInYear; ++month) {
            csv << key << month << ',';
            // The month is followed by two commas, so the hour field is blank: that marks a row of
            // monthly totals, as in "1999,1,,620".
            for (const int hours : month_total(year, month)) csv << ',' << hours;
            csv << '\n';
            for (int hour = 1; hour <= 24; ++hour) {
                csv << key << month << ',' << hour;
                for (const int hours : year.counts[static_cast<std::size_t>(month - 1)]
                                                  [static_cast<std::size_t>(hour - 1)])
                    csv << ',' << hours;
                csv << '\n';
            }
        }
    }
}

}  // namespace obs2met::report
