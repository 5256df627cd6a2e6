/*
 * Turns the finished screening result into HTML on the output stream: a section for the whole
 * observation file, and a short paragraph for a single year. It runs no checks itself; screen()
 * must already have filled report.screening, with the flags sorted by first hour. The section goes
 * from what was screened, or why nothing was, through the settings and a table per check to the
 * full list of flags. The year paragraph links back to that section by its id, so the two must
 * keep the same anchor name.
 */
#include "report/screening_page.hpp"

#include <string>

#include <common/names.hpp>

#include "report/page.hpp"
#include "report/page_parts.hpp"

namespace obs2met::report {

namespace {

using namespace page;

// Where the name of the observation file came from.
std::string_view source_text(ObservationSource source) {
    switch (source) {
        case ObservationSource::given:
            return "given to obs2met-report (--observations)";
        case ObservationSource::log:
            return "the file the log records (input=)";
        case ObservationSource::fallback:
            break;
    }
    return "obs2met's default name";
}

// Only the ends of the list are shown, so it must be in ascending order: 1999, 2000, 2001 gives
// 1999 to 2001 with an en dash, and a single year stands alone.
std::string years_text(const std::vector<int>& years) {
    if (years.empty()) return "none";
    std::string text = std::to_string(years.front());
    if (years.size() > 1) text += "&#8211;" + std::to_string(years.back());
    return text;
}

// What was screened, or the one sentence why nothing was.
void write_what(std::ostream& html, const Report& report) {
    const ObservationFile& file = report.observations;
    const Screening& screening = report.screening;
    // screen() leaves `screened` false when the file was not found or has a problem text, so the
    // two branches below cover both cases. A file not found is asked first, and its problem text
    // is then not shown.
    if (!screening.screened) {
        html << "<p class=\"not-screened\"><strong>The observations were not screened: ";
        if (!file.found) {
            html << "no observation file ("
                 << (!report.other_run_log.empty() ? "the log is of another run"
                     : !report.log_read            ? "there is no substitution log"
                                                   : "the log records none")
                 << ", and " << kObservationFile << " is not in the directory)";
        } else {
            html << html_escape(file.problem);
        }
        html << ".</strong></p>\n";
        return;
    }
    std::vector<int> observed;
    for (const ObservedYear& year : file.years) observed.push_back(year.year);
    std::vector<int> written;
    for (const YearSection& section : report.years) {
        if (section.stats.year) written.push_back(*section.stats.year);
    }
    // The total counts an hour once however many checks flag it, so it can be smaller than the sum
    // of the table's hours column. A 14-hour speed stretch with one out-of-range temperature
    // inside it gives 14 hours in 2 rows.
    html << "<p>Screened: <code>" << html_escape(file.name) << "</code> ("
         << source_text(file.source) << "), " << hours_text(screening.hours)
         << " with a record, of " << years_text(observed) << "; "
         << hours_text(screening.total_flagged_hours()) << " flagged in " << screening.flags.size()
         << (screening.flags.size() == 1 ? " row" : " rows") << " of <code>" << kScreeningFile
         << "</code>.</p>\n";
    if (!report.observations_match)
        html << "<p class=\"note\"><strong>Its years are not those of the yearly files ("
             << years_text(written)
             << "): it is not the file this run read. It is screened as it is.</strong></p>\n";
}

// A one-hour range flag holds its value twice and shows it once. A temperature step is also one
// hour, but low is the hour before's value, so a fall from 16 to 10 reads "16 to 10": the pair is
// in time order, not sorted.
std::string stretch_text(const Flag& flag) {
    std::string text = "<span class=\"date\">" + hour_text(flag.first) + "</span>";
    if (flag.hours > 1) text += " to <span class=\"date\">" + hour_text(flag.last) + "</span>";
    text += " (" + html_escape(flag.low);
    // A longer stretch shows both ends even when they are equal, as with 12 hours at the same
    // speed.
    if (flag.high != flag.low || flag.hours > 1) text += " to " + html_escape(flag.high);
    text += std::string(flag.calm ? ", calm" : "") + ")";
    return text;
}

void write_table(std::ostream& html, const Report& report) {
    const Screening& screening = report.screening;
    html << "<table class=\"screening\">\n<tr><th class=\"l\">Check</th><th class=\"l\">Flags"
            "</th><th>Hours flagged</th><th>Rows</th><th class=\"l\">First three</th></tr>\n";
    if (screening.screened) {
        // The index serves as enum value, name index and counter index at once, so the enum and
        // kCheckNames must keep the same order. The default set is a prefix of it: 7 of the 9
        // checks, the two strict ones last.
        for (std::size_t c = 0; c < checks_in_use(screening.options); ++c) {
            const auto check = static_cast<Check>(c);
            html << "<tr><td class=\"l\"><code>" << kCheckNames[c] << "</code></td><td class=\"l\">"
                 << rule_text(check, screening.options) << "</td><td>" << screening.flagged_hours[c]
                 << "</td><td>" << screening.flag_rows[c] << "</td><td class=\"l\">";
            int shown = 0;
            for (const Flag& flag : screening.flags) {
                // The flags are in time order, so the three shown are the check's earliest.
                if (flag.check != check || shown == 3) continue;
                html << (shown++ > 0 ? "; " : "") << stretch_text(flag);
            }
            html << "</td></tr>\n";
        }
    }
    html << "</table>\n";
}

}  // namespace

void write_screening_section(std::ostream& html, const Report& report) {
    const Screening& screening = report.screening;
    html << "<section id=\"screening\">\n<h2>Screening of the observations</h2>\n";
    write_what(html, report);
    // screen() copies the options before it can give up on the file, so the set and limits printed
    // here hold even when nothing was screened.
    html << "<p class=\"note\">Range, rate-of-change and persistence checks of the hourly "
            "speed, direction and temperature as obs2met read them, before any substitution: "
         << (screening.options.strict
                 ? "the strict set, with the two 3-hour checks"
                 : "the default set, without the two 3-hour checks (meant for instruments "
                   "that report tenths; <code>--screening strict</code>)")
         << "; temperature limits " << shortest(screening.options.low_limit) << " and "
         << shortest(screening.options.high_limit)
         << "&#160;&#176;C. A stretch is a run of consecutive hours, which a missing hour "
            "ends; a direction stretch needs a direction and a speed of at least 0.5 m/s at "
            "every hour. Values are compared as the decimals obs2met read, a difference "
            "exactly at a limit not flagged. A flag changes nothing obs2met wrote: these are "
            "hours for a person to look at.</p>\n";
    write_table(html, report);
    if (!screening.flags.empty()) {
        html << "<details>\n<summary>Every flag (" << screening.flags.size()
             << "), oldest first</summary>\n<ol class=\"flags\">\n";
        for (const Flag& flag : screening.flags)
            html << "<li><code>" << kCheckNames[static_cast<std::size_t>(flag.check)] << "</code> "
                 << stretch_text(flag) << "</li>\n";
        html << "</ol>\n</details>\n";
    }
    html << "</section>\n";
}

void write_year_screening(std::ostream& html, const Report& report, const YearSection& section) {
    const Screening& screening = report.screening;
    if (!screening.screened || !section.stats.year) return;
    const int year = *section.stats.year;
    std::array<long long, kCheckCount> hours{};
    std::array<int, kCheckCount> rows{};
    // A stretch counts with its full length under the year it starts in: one from 1999-12-31 20 to
    // 2000-01-01 07 adds 12 hours to 1999 and none to 2000. The totals in Screening cover the
    // whole file, hence the separate sums.
    for (const Flag& flag : screening.flags) {
        if (flag.first.year != year) continue;
        hours[static_cast<std::size_t>(flag.check)] += flag.hours;
        ++rows[static_cast<std::size_t>(flag.check)];
    }
    std::string text;
    for (std::size_t c = 0; c < kCheckCount; ++c) {
        if (rows[c] == 0) continue;
        text += std::string(text.empty() ? "" : "; ") + "<code>" + std::string(kCheckNames[c]) +
                "</code> " + hours_text(hours[c]);
        // A flag spans at least one hour, so equal counts mean that each was a single hour and the
        // row count would add nothing. Stretches of 14 and 12 hours give 26 hours in 2 stretches.
        if (hours[c] != rows[c]) text += " in " + std::to_string(rows[c]) + " stretches";
    }
    // The list of every flag is on the first page, which a year of its own links to.
    const std::string all_flags =
        (has_own_page(report, section) ? std::string(kPageFile) : std::string()) + "#screening";
    html << "<p class=\"screened\" id=\"" << anchor(section) << "-screening\">"
         << (text.empty() ? "Screening: no hour of " + std::to_string(year) + " is flagged."
                          : "Screening, flags starting in " + std::to_string(year) + ": " + text +
                                " (<a href=\"" + all_flags + "\">all flags</a>).")
         << "</p>\n";
}

}  // namespace obs2met::report
