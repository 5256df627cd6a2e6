/*
 * Turns a finished Report into HTML pages and a plain-text summary for the terminal. write_page
 * writes the overview of the run and, inside it, the years that have no page of their own;
 * write_year_page writes a single year with the same section writers, between links to its
 * neighbours. The writers share nothing but the stream and the report, which they only read, so
 * the order of the calls is the order of the page. The contents and the body of a year ask the
 * same questions, nothing_to_draw above all, and must keep doing so for the links to find their
 * sections.
 */
#include "report/page.hpp"

#include <algorithm>
#include <array>

#include <common/characters.hpp>
#include <common/missing.hpp>
#include <common/names.hpp>

#include "report/gaps.hpp"
#include "report/mixing.hpp"
#include "report/number_text.hpp"
#include "report/observed.hpp"
#include "report/page_parts.hpp"
#include "report/screening_page.hpp"
#include "report/statistics.hpp"

namespace obs2met::report {

namespace {

using namespace page;

// Indexed by the quarter's number less 1. The dashes are character references, so the names go to
// the page as they are: html_escape would turn each `&` into `&amp;` and show the reference as
// text.
constexpr std::array<std::string_view, 4> kQuarterMonths{
    "January&#8211;March", "April&#8211;June", "July&#8211;September", "October&#8211;December"};

// The columns a name takes on a terminal: one per character of its UTF-8 text.
std::size_t shown_width(std::string_view text) {
    // In UTF-8 the second and later bytes of a character have the form 10xxxxxx, which the mask
    // 0xC0 reduces to 0x80. Counting the other bytes counts characters: "Köln" is 5 bytes and
    // gives 4.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// "12.5%" in the summary; "-" for a part of nothing.
std::string summary_percent(long long part, long long whole) {
    // percent_text gives the bare number, so the sign is added here; a whole of 0 is caught before
    // it gets there.
    return whole == 0 ? "-" : percent_text(part, whole) + "%";
}

// The class names are an agreement with the writers: `under` and `low` mark shares, `q` draws the
// rule before a quarter, `keep` holds a block together in print, `figures` sets its children side
// by side. Renaming one on one side loses its format without any error. The print rules have to
// stay after the general ones, since of two rules with equal selectors the later wins; the grid
// and the table of the years keep their own font size in print, because `table.grid` outranks the
// plain `table`.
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
            "td.under{font-weight:bold;background:#fde0c5}\n"
            "td.low{font-weight:bold;background:#f4a582;text-decoration:underline}\n"
            "table.grid,table.years{font-size:.72em}\n"
            "table.grid th,table.grid td,table.years th,table.years td{padding:.1em .3em}\n"
            ".q{border-left:2px solid #333}\n"
            "svg.daily{display:block}\n"
            "code.digest,table.files code{word-break:break-all;font-size:.85em}\n"
            ".caption{font-size:1.05em}\n"
            ".figures{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}\n"
            "figure{margin:0}\n"
            "figcaption{font-size:.9em;max-width:40em}\n"
            "figure.chart{max-width:460px}\n"
            "svg{max-width:100%;height:auto}\n"
            ".note{font-size:.9em}\n"
            ".date{white-space:nowrap}\n"
            "nav ol{margin:.2em 0}\n"
            "h2,h3{break-after:avoid;page-break-after:avoid}\n"
            ".keep{break-inside:avoid;page-break-inside:avoid}\n"
            ".small-roses{gap:.5em}\n"
            "@page{size:210mm 279mm;margin:10mm}\n"
            "@media print{body{max-width:none;margin:0}section.year{break-before:page}"
            "figure,table,svg,.keep{break-inside:avoid;page-break-inside:avoid}"
            ".figures{gap:.5em}a{color:inherit;text-decoration:none}"
            // No printed text under 8 pt: the tables a little smaller, so that none is wider
            // than the paper and shrinks the page; the drawings' smallest labels a little
            // larger on paper, those of the calendar, which prints below its size, more.
            "table{font-size:.8em}code,code.digest,table.files code{font-size:11px}"
            "svg text[font-size=\"10\"]{font-size:11px}"
            "svg.calendar text[font-size=\"10\"],svg.calendar text[font-size=\"11\"]"
            "{font-size:13px}}\n"
            "</style>\n";
}

// A setting listed with an empty value is treated like one not listed, so callers need to test
// only for null. The pointer leads into report.settings.shown and holds as long as that list is
// unchanged.
const SettingShown* shown_setting(const Report& report, std::string_view name) {
    for (const SettingShown& shown : report.settings.shown) {
        if (shown.name == name && !shown.value.empty()) return &shown;
    }
    return nullptr;
}

// The caption under the title: the site and the settings, as far as they are known.
void write_caption(std::ostream& html, const Report& report) {
    const SettingShown* lat = shown_setting(report, kLatitudeKey);
    const SettingShown* lon = shown_setting(report, kLongitudeKey);
    const SettingShown* offset = shown_setting(report, kUtcOffsetKey);
    html << "<p class=\"caption\">";
    if (!report.settings.station.empty())
        html << "Station " << html_escape(report.settings.station) << ". ";
    // A value given to the report that differs from the log's is marked where it shows.
    const auto site_value = [](const SettingShown* shown, std::string_view unknown) {
        // The result is markup: the value and the recorded value are escaped here, while `unknown`
        // is taken as it is. It has to return a string of its own in both cases, because the text
        // is put together locally.
        if (shown == nullptr) return std::string(unknown);
        std::string text = html_escape(shown->value);
        if (!shown->recorded.empty())
            text += " <mark>(given; the log records " + html_escape(shown->recorded) + ")</mark>";
        return text;
    };
    // One sentence stands for the whole site only when all three settings are unknown. With the
    // latitude alone known, the line reads "Site: 48.2, longitude not known, UTC offset not
    // known."
    if (lat == nullptr && lon == nullptr && offset == nullptr) {
        html << "Site not known: no settings line in a log, none given.";
    } else {
        html << "Site: " << site_value(lat, "latitude not known") << ", "
             << site_value(lon, "longitude not known") << ", "
             << site_value(offset, "UTC offset not known") << ".";
    }
    // The labels begin in lower case and end in a blank, as each may come second or third in the
    // sentence; the one that ends up first gets its capital afterwards.
    const std::pair<std::string_view, std::string_view> others[] = {
        {kMixingHeightsKey, "mixing heights "},
        {kCheckYearKey, "check year "},
        {kYearlyNamesKey, "yearly files "}};
    std::string rest;
    for (const auto& [key, label] : others) {
        // A setting without a value is passed over and leaves no stray separator, since "; " is
        // written only before a later entry: with no check year known, the mixing heights and the
        // yearly files stand side by side.
        if (const SettingShown* shown = shown_setting(report, key)) {
            if (!rest.empty()) rest += "; ";
            rest.append(label);
            rest += html_escape(shown->value);
        }
    }
    if (!rest.empty()) {
        // The first character comes from one of the labels above, not from a value. The shift
        // works for the ASCII letters a to z alone, making "mixing heights" into "Mixing heights";
        // a label starting with anything else would come out garbled.
        rest[0] = static_cast<char>(rest[0] - 'a' + 'A');
        html << " " << rest << ".";
    }
    if (from_soundings(report)) {
        html << " Mixing heights from the morning soundings of "
             << html_escape(report.settings.sounding_station) << " ("
             << html_escape(report.settings.soundings)
             << "); the constant heights only on days without values from a sounding.";
    }
    html << "</p>\n";
}

void write_header(std::ostream& html, const Report& report) {
    html << "<header>\n<h1>Data completeness of the yearly meteorological files";
    if (!report.settings.station.empty()) html << " of " << html_escape(report.settings.station);
    html << "</h1>\n";
    write_caption(html, report);
    html << "<p>Directory: <code>" << html_escape(report.directory) << "</code><br>\nRead: ";
    // Each name is followed by a comma because one more item, the state of the log, ends the list
    // in every case.
    for (const YearSection& section : report.years) html << html_escape(section.file) << ", ";
    // Three cases: the log was read; there is none; or there is one that belongs to another run,
    // which is named as not read. The last two are told apart by whether other_run_log is empty.
    html << (report.log_read                ? std::string(kLogFile)
             : report.other_run_log.empty() ? std::string("no substitution log")
                                            : "not " + std::string(kLogFile) + ", of another run")
         << ".<br>\nWritten by "
         << "obs2met-report " << html_escape(report.version) << ", with ";
    // Entry 0 is left out, as the sentence names the files "beside it". The first one listed gets
    // no separator, the last " and ", those between ", ": three of them read "A, B and C". Because
    // i == 1 is tested first, a single file has no " and " before it.
    for (std::size_t i = 1; i < kReportFiles.size(); ++i)
        html << (i == 1                         ? ""
                 : i + 1 == kReportFiles.size() ? " and "
                                                : ", ")
             << "<code>" << kReportFiles[i] << "</code>";
    html << " beside it.</p>\n</header>\n";
}

// Declared ahead because write_contents needs the answer before the definition, which stands
// beside write_year. Both must ask this same function, or the contents would link to charts that
// the year leaves out.
bool nothing_to_draw(const Report& report, const YearSection& section);

// The fixed anchors and the part names given to section_link have to match the ids that the
// section writers put on their headings. A part written only under a condition, such as the daily
// strip, the data capture or the mixing heights, is linked under that same condition. Whoever adds
// a section to write_year or makes one optional has to change this list with it.
void write_contents(std::ostream& html, const Report& report) {
    html << "<nav id=\"contents\">\n<h2>Contents</h2>\n<ol>\n"
            "<li><a href=\"#run\">The run</a></li>\n"
            "<li><a href=\"#screening\">Screening of the observations</a></li>\n"
            "<li><a href=\"#quarters\">Data capture by quarter</a>, <a href=\"#years\">the years "
            "compared</a>, <a href=\"#year-roses\">wind roses of the years</a>, <a "
            "href=\"#daily\">daily means</a></li>\n"
            "<li><a href=\"#all-years\">All years together</a></li>\n";
    for (const YearSection& section : report.years) {
        const auto link = [&](std::string_view part) {
            return section_link(report, section, part);
        };
        // Years on pages of their own are gathered in a single item by the second loop, so here
        // they would appear twice.
        if (has_own_page(report, section)) continue;
        html << "<li><a href=\"" << link("") << "\">" << title_of(section) << "</a>: <a href=\""
             << link("completeness") << "\">completeness</a>, ";
        if (observed_of(report, section) != nullptr)
            html << "<a href=\"" << link("observed") << "\">what the station sent</a>, ";
        // For such a year write_year stops before the monthly summary and goes straight to the
        // substitutions, so a link to any chart would lead nowhere.
        if (nothing_to_draw(report, section)) {
            html << "<a href=\"" << link("log") << "\">substitutions</a></li>\n";
            continue;
        }
        html << "<a href=\"" << link("monthly") << "\">monthly summary</a>, ";
        if (section.stats.year) html << "<a href=\"" << link("daily") << "\">day by day</a>, ";
        if (section.capture)
            html << "<a href=\"" << link("capture") << "\">data capture</a>, <a href=\""
                 << link("gaps") << "\">gaps</a>, ";
        if (from_soundings(report))
            html << "<a href=\"" << link("mixing") << "\">mixing heights</a>, ";
        html << "<a href=\"" << link("diurnal") << "\">diurnal profiles</a>, <a href=\""
             << link("stability") << "\">stability classes</a>, <a href=\"" << link("rose")
             << "\">wind rose</a>, <a href=\"" << link("roses")
             << "\">roses by season and stability</a>, <a href=\"" << link("log")
             << "\">substitutions</a></li>\n";
    }
    // Does two jobs: the first year with its own page opens the list item, and after the loop a
    // flag still true means that no item was opened and none must be closed. Two such years give
    // one item, with ", " between the links.
    bool first = true;
    for (const YearSection& section : report.years) {
        if (!has_own_page(report, section)) continue;
        html << (first ? "<li>The years, each on a page of its own: " : ", ") << "<a href=\""
             << section_link(report, section, "") << "\">" << year_text(section) << "</a>";
        first = false;
    }
    if (!first) html << "</li>\n";
    html << "<li><a href=\"#counting\">How the figures are counted</a></li>\n</ol>\n</nav>\n";
}

// The column "At speed 0" takes rose.calm, the hours at exactly 0, and not rose.calms(), the wider
// count below the first speed edge that the completeness table gives as calm hours.
void write_run_row(std::ostream& html, const Report& report, const YearSection& section) {
    const YearStats& stats = section.stats;
    // The test for a year comes first, since `*stats.year` must not be read without one. The mark
    // follows the exact share and not the printed one: 7883 of 8760 hours print as 90.0 % and are
    // marked all the same.
    const bool under =
        stats.year && under_ninety_percent(stats.hours_written, hours_in_year(*stats.year));
    html << "<tr><td class=\"l\"><a href=\"" << section_link(report, section, "") << "\">"
         << html_escape(section.file) << "</a></td><td>"
         << (stats.year ? std::to_string(*stats.year) : "-") << "</td><td>"
         << (stats.year ? std::to_string(hours_in_year(*stats.year)) : "-") << "</td><td>"
         << stats.hours_written << (under ? "</td><td class=\"under\">" : "</td><td>")
         << (stats.year ? percent(stats.hours_written, hours_in_year(*stats.year)) : "-")
         << "</td><td>" << stats.days_left_out.size() << "</td><td>"
         << percent(stats.rose.calm, stats.hours_written) << "</td>";
    // With a log, a year it does not name has 0 substitutions, which is a known figure. Without a
    // log the number is not known, and "-" says so.
    if (report.log_read) {
        html << "<td>" << (section.log ? substitution_total(*section.log) : 0) << "</td><td>"
             << (section.log ? section.log->incomplete_days.size() : 0) << "</td>";
    } else {
        html << "<td>-</td><td>-</td>";
    }
    html << "</tr>\n";
}

// There is no `default`, so that a compiler can warn when a new source is added without a text.
// `unknown` leaves the switch and shares the last text with any value outside the enumeration.
std::string_view source_text(SettingSource source) {
    switch (source) {
        case SettingSource::given:
            return "given to obs2met-report";
        case SettingSource::log:
            return "the log's settings line";
        case SettingSource::defaults:
            return "obs2met's default: the log records no setting";
        case SettingSource::assumed:
            return "the fixed names: no log, none given";
        case SettingSource::unknown:
            break;
    }
    return "not known: no log, none given";
}

// Lists the settings that have no value too, with "-", whereas the caption passes over them or
// names them as not known. A value that departs from the log's carries the recorded one beside its
// source.
void write_settings_table(std::ostream& html, const Report& report) {
    html << "<div class=\"keep\">\n<h3 id=\"settings\">Settings of the run</h3>\n<table>\n"
            "<tr><th class=\"l\">Setting</th><th class=\"l\">Value</th><th class=\"l\">From</th>"
            "</tr>\n";
    for (const SettingShown& shown : report.settings.shown) {
        html << "<tr><td class=\"l\">" << html_escape(shown.name) << "</td><td class=\"l\">"
             << (shown.value.empty() ? "-" : html_escape(shown.value)) << "</td><td class=\"l\">"
             << source_text(shown.source);
        if (!shown.recorded.empty())
            html << "; <strong>the log records " << html_escape(shown.recorded) << "</strong>";
        html << "</td></tr>\n";
    }
    html << "</table>\n</div>\n";
}

// "395,328": a count of bytes with its thousands apart.
std::string bytes_text(std::uintmax_t bytes) {
    const std::string digits = std::to_string(bytes);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The comma goes before a digit when the number of digits still to come, this one
        // included, is a multiple of 3: of the six digits of 395328 that is so at i = 3. At i = 0
        // it is so as well, and the first test keeps the text from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// Looks for the exact name and returns null when no such file was read, which both callers use:
// write_files_read to say that the observation file is not listed, write_completeness to leave out
// the row with the checksum. The pointer leads into report.files_read.
const FileRead* file_read(const Report& report, std::string_view name) {
    for (const FileRead& file : report.files_read) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

// Provenance: every file read with its size and checksum.
void write_files_read(std::ostream& html, const Report& report) {
    html << "<div class=\"keep\">\n<h3 id=\"files-read\">Files read</h3>\n<table "
            "class=\"files\">\n<tr><th class=\"l\">File</th><th>Bytes</th><th "
            "class=\"l\">SHA-256</th></tr>\n";
    for (const FileRead& file : report.files_read) {
        html << "<tr><td class=\"l\">" << html_escape(file.name) << "</td><td>"
             << bytes_text(file.bytes) << "</td><td class=\"l\"><code>" << file.sha256
             << "</code></td></tr>\n";
    }
    html << "</table>\n</div>\n<p class=\"note\">As read by this report: a copy whose size and "
            "SHA-256 (<code>sha256sum FILE</code>) agree is the file these pages describe.";
    if (file_read(report, kObservationFile) == nullptr)
        html << " The observation file " << kObservationFile
             << " is not in the directory as a file, so it is not listed.";
    html << "</p>\n";
}

void write_run(std::ostream& html, const Report& report) {
    html << "<section id=\"run\">\n<div class=\"keep\">\n<h2>The run</h2>\n<table>\n"
            "<tr><th class=\"l\">File</th><th>Year</th><th>Hours in year</th>"
            "<th>Hours written</th><th>Complete</th><th>Days left out</th><th>At speed 0</th>"
            "<th>Substitutions</th><th>Incomplete days in the log</th></tr>\n";
    for (const YearSection& section : report.years) write_run_row(html, report, section);
    html << "</table>\n</div>\n<p class=\"note\">Complete: the hours written of the year's "
            "hours, marked under 90&#160;%, exactly, before rounding.</p>\n";
    // Asked before the plain lack of a log, because a log of another run also leaves log_read
    // false: in the other order the page would claim that the directory holds none. write_summary
    // keeps the same order.
    if (!report.other_run_log.empty()) {
        html << "<p class=\"note\"><strong>" << html_escape(report.other_run_log)
             << ".</strong> Substitutions and incomplete days are not counted; the site is not "
                "known unless given to obs2met-report.</p>\n";
    } else if (!report.log_read) {
        html << "<p class=\"note\">No substitution log (" << kLogFile
             << ") in the directory: substitutions and incomplete days are not counted.</p>\n";
    }
    if (!report.log_years_without_file.empty()) {
        html << "<p class=\"note\">The log also names years without a yearly file here:";
        for (const int year : report.log_years_without_file) html << " " << year;
        html << ".</p>\n";
    }
    write_settings_table(html, report);
    write_files_read(html, report);
    html << "</section>\n";
}

// The rose of every hour of every file together.
void write_all_years(std::ostream& html, const Report& report) {
    // Starts empty and takes in the rose of each year, so that the figure rests on the hours
    // themselves and a long year weighs more than a short one.
    Rose rose;
    long long hours_in_years = 0;
    bool years_known = true;
    for (const YearSection& section : report.years) {
        rose.add(section.stats.rose);  // every hour written of the year
        if (section.stats.year) {
            hours_in_years += hours_in_year(*section.stats.year);
        } else {
            // A file of unknown year adds its hours to the rose but none to the hours of the
            // years. Two full files of 8760 hours with only one year known would come out at 200
            // %, so one unknown year is enough to drop the percentage.
            years_known = false;
        }
    }
    html << "<section id=\"all-years\">\n<div class=\"keep\">\n<h2>All years "
            "together</h2>\n<figure>\n";
    write_rose(html, rose, "all",
               std::string(report.years.size() == 1 ? "of the file" : "of all files"));
    html << "<figcaption>Every hour written of every file: " << hours_text(rose.total);
    // With no file at all years_known is still true, and the second test keeps the share from
    // being taken of 0 hours.
    if (years_known && hours_in_years > 0)
        html << ", " << percent(rose.total, hours_in_years) << " of the hours of their years";
    html << ". Counted as each year's rose; the same hours by class, for all files together, "
            "are the rows <code>all</code> of <code>"
         << kJointFrequencyFile << "</code> and <code>" << kWideJointFrequencyFile
         << "</code>.</figcaption>\n</figure>\n</div>\n</section>\n";
}

// Fills the row "Year taken from" of the completeness table. As in source_text, the unknown case
// leaves the switch and takes the last text.
std::string_view year_source_text(YearSource source) {
    switch (source) {
        case YearSource::name:
            return "the file name";
        case YearSource::log:
            return "the log, which names this year";
        case YearSource::century:
            return "the two-digit year alone (50 to 99: 19xx, 00 to 49: 20xx)";
        case YearSource::log_left_out:
            return "the log: the file holds no record, and the log reports every day of this "
                   "year missing";
        case YearSource::unknown:
            break;
    }
    return "not known: the file holds no record and the log names no year for it";
}

// Dates as the page writes them: each date kept on one line ("1999-03-01" is never
// broken at a hyphen).
std::string dates_html(const std::vector<Date>& dates) {
    const std::string text = date_ranges_text(dates);
    // Has no bounds check of its own; the test below compares the remaining length first, and the
    // order of the `&&` terms relies on that.
    const auto digit = [&](std::size_t at) { return is_digit(text[at]); };
    std::string html;
    for (std::size_t at = 0; at < text.size();) {
        // Dates are found in the finished text by their shape: at least 10 characters left, a
        // digit here, hyphens 4 and 7 places on. With fewer than 10 left the other tests are not
        // reached, so no read goes past the end.
        const bool date =
            at + 10 <= text.size() && digit(at) && text[at + 4] == '-' && text[at + 7] == '-';
        if (!date) {
            // Whatever stands between two dates is copied one character at a time. The loop head
            // has no step, so both branches must move `at`: this one by 1, a date by its 10
            // characters, which also keeps the rest of a date from being looked at again.
            html += text[at++];
            continue;
        }
        html += "<span class=\"date\">" + text.substr(at, 10) + "</span>";
        at += 10;
    }
    return html;
}

// "April to July, October": runs of the months of `sums` without any hour written, or
// without any hour that `counted` takes.
std::string months_without_hours(const std::array<HourSums, kMonthsInYear>& sums,
                                 int HourSums::*counted = &HourSums::hours) {
    std::string text;
    // `.*` reads whichever counter the caller chose: the hours written by default, speed_hours for
    // the wind row. One search thus serves both questions.
    const auto none = [&](int month) {
        return sums[static_cast<std::size_t>(month)].*counted == 0;
    };
    for (int month = 0; month < kMonthsInYear; ++month) {
        if (!none(month)) continue;
        // Runs ahead to the end of the gap. With nothing in months 3 to 6 and 9, counted from 0,
        // `last` stops at 6 and then at 9, which gives "April to July, October". The year is not
        // closed into a ring: an empty January and an empty December are two entries.
        int last = month;
        while (last + 1 < kMonthsInYear && none(last + 1)) ++last;
        if (!text.empty()) text += ", ";
        text.append(kMonthNames[static_cast<std::size_t>(month)]);
        if (last > month) {
            text += " to ";
            text.append(kMonthNames[static_cast<std::size_t>(last)]);
        }
        // Goes on behind the run. Without this, an empty April to July would be followed by "May
        // to July", "June to July" and "July".
        month = last;
    }
    return text;
}

// The temperature rows of the completeness table, written by `row`: the figures of the
// hours not at the stand-in, with the hours they rest on.
void write_temperature_rows(const Report& report, const YearSection& section, const auto& row) {
    const YearStats& stats = section.stats;
    if (stats.hours_written == 0) {
        row("Temperature, &#176;C", "no hour written");
        return;
    }
    const HourSums& sums = section.figures.year;
    const std::string missing_months = months_without_hours(section.figures.monthly);
    std::string rests_on = "of " + hours_text(sums.temperature_hours);
    if (stats.year) {
        rests_on += ", " + percent(sums.temperature_hours, hours_in_year(*stats.year)) +
                    " of the year's hours";
    }
    // Added only when some hours were left out for this reason, so that the sentence never speaks
    // of an omission that did not happen.
    if (sums.stand_in_hours > 0) rests_on += "; the hours at 25.0&#160;&#176;C left out";
    if (!missing_months.empty())
        rests_on +=
            "; <strong>no hour in " + missing_months + ": not a mean of the whole year</strong>";
    // When no hour has a usable temperature there is no minimum, mean or maximum to show, and the
    // text built up in `rests_on` is dropped.
    row("Temperature, &#176;C: minimum / mean / maximum",
        sums.temperature_hours == 0
            ? "no hour but at 25.0&#160;&#176;C"
            : temperature_min_text(sums) + " / " + temperature_mean_text(sums) + " / " +
                  temperature_max_text(sums) + " (" + rests_on + ")");
    // Counts by speed_hours and not by hours: a month written in full whose speeds all hold the
    // missing code has no speed either, and the yearly mean does not cover it.
    const std::string no_speed =
        months_without_hours(section.figures.monthly, &HourSums::speed_hours);
    row("Wind speed, m/s: mean / maximum",
        sums.speed_hours == 0
            ? "no speed written"
            : speed_mean_text(sums) + " / " + speed_max_text(sums) + " (of " +
                  hours_text(sums.speed_hours) +
                  (no_speed.empty() ? std::string()
                                    : "; <strong>no speed in " + no_speed +
                                          ": not a mean of the whole year</strong>") +
                  ")");
    if (report.observations_match) {
        row("Hours at 25.0&#160;&#176;C standing in for a missing temperature (the "
            "observation file gives none for them)",
            std::to_string(sums.stand_in_hours));
        row("Hours measured at 25.0&#160;&#176;C (the observation file gives their "
            "temperature; in the figures)",
            std::to_string(section.measured_at_stand_in));
    } else if (sums.stand_in_hours > 0) {
        row("Hours at exactly 25.0&#160;&#176;C (standing in for a missing temperature, or "
            "measured: the file cannot tell)",
            std::to_string(sums.stand_in_hours));
    }
    // The texts spell the value out instead of taking it from the constant. A changed constant
    // therefore stops the build here, until the wording has been changed in all places that name
    // it.
    static_assert(kDefaultTemperature == 25.0f, "the texts above name the stand-in");
}

// The monthly summary: a row per month, and the monthly means beside it.
void write_monthly_summary(std::ostream& html, const YearSection& section) {
    const auto& months = section.figures.monthly;
    const std::optional<int> year = section.stats.year;
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-monthly\">Monthly summary</h3>\n"
         << "<div class=\"figures\">\n<table class=\"monthly\">\n<tr><th class=\"l\">Month"
            "</th><th>Hours</th><th>Written</th><th>Written, %</th><th>Calm</th><th>Speed "
            "mean</th><th>Speed "
            "max</th><th>T mean</th><th>T min</th><th>T max</th><th>At 25.0&#160;&#176;C</th>"
            "</tr>\n";
    // All twelve months get a row, those without hours too, so that a gap in the year shows as a
    // row of "-" and 0 and not as a missing line.
    for (int month = 1; month <= kMonthsInYear; ++month) {
        const HourSums& sums = months[static_cast<std::size_t>(month - 1)];
        // April gives 30 * 24 = 720 hours and February 672 or 696, which is why the year is
        // needed. For an unknown year the 0 only fills the variable: each use below tests `year`
        // first and writes "-".
        const int hours = year ? days_in_month(*year, month) * 24 : 0;
        const auto cell = [](const std::string& text) { return text.empty() ? "-" : text; };
        html << "<tr><td class=\"l\">" << kMonthNames[static_cast<std::size_t>(month - 1)]
             << "</td><td>" << (year ? std::to_string(hours) : "-") << "</td><td>" << sums.hours
             << "</td>"
             << (year && under_ninety_percent(sums.hours, hours) ? "<td class=\"under\">" : "<td>")
             << (year ? percent_text(sums.hours, hours) : "-") << "</td><td>"
             << percent(sums.calms, sums.hours) << "</td><td>" << cell(speed_mean_text(sums))
             << "</td><td>" << cell(speed_max_text(sums)) << "</td><td>"
             << cell(temperature_mean_text(sums)) << "</td><td>" << cell(temperature_min_text(sums))
             << "</td><td>" << cell(temperature_max_text(sums)) << "</td><td>"
             << sums.stand_in_hours << "</td></tr>\n";
    }
    html << "</table>\n<figure>\n";
    write_monthly_chart(html, section);
    html << "</figure>\n</div>\n</div>\n<p class=\"note\">Hours written of the month's hours "
            "(marked "
            "under 90&#160;%); calm: below "
         << speed_edge_text(0)
         << " m/s, as the roses count it, of the hours written; "
            "speeds in m/s; temperatures in &#176;C of the hours not at the 25.0&#160;&#176;C "
            "that obs2met writes for a missing temperature, which are counted in the last "
            "column. The same figures are in <code>"
         << kMonthlyFile << "</code>.</p>\n";
}

// Three charts in two blocks kept whole in print: the means alone, then the band and the seasons
// together. A printed page may thus break between the blocks, but not between a chart and its
// caption.
void write_diurnal_section(std::ostream& html, const YearSection& section) {
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-diurnal\">Diurnal profiles</h3>\n<figure>\n";
    write_diurnal_chart(html, section);
    html << "<figcaption>Mean wind speed and temperature at each hour of the day, with the "
            "hours written behind each point. Speed should rise in the afternoon and "
            "temperature peak a few hours after noon: a peak shifted by hours points to a "
            "wrong UTC offset, a flat or jumping line to a bad sensor. By hour in <code>"
         << kDiurnalFile << "</code>.</figcaption>\n</figure>\n</div>\n"
         << "<div class=\"keep\">\n<figure>\n";
    write_spread_chart(html, section);
    html << "<figcaption>The same means with the band from the first to the third quartile of "
            "the hours at each hour of the day (quartiles interpolated between the ordered "
            "values), speeds of the hours with a speed, temperatures of the hours not at the "
            "25.0&#160;&#176;C stand-in. A band that narrows to nothing points to a stuck "
            "sensor.</figcaption>\n</figure>\n<figure>\n";
    write_season_profile_chart(html, section);
    html << "<figcaption>The means of each season apart (December&#8211;February is January, "
            "February and the December of the same year). The temperature should peak a few "
            "hours after noon in every season: a peak away from the afternoon in all of them "
            "points to a wrong UTC offset.</figcaption>\n</figure>\n</div>\n";
}

// "2: 1999-07-15 hour 12 (flow vector), 1999-07-16 hour 3 (wind speed, temperature)".
std::string missing_codes_text(const YearStats& stats) {
    // The order of this list is the order of the names in the brackets, whatever the values of the
    // bits.
    static constexpr std::pair<unsigned, std::string_view> kFields[] = {
        {kMissingVectorBit, "flow vector"},
        {kMissingSpeedBit, "wind speed"},
        {kMissingTemperatureBit, "temperature"}};
    std::string text = std::to_string(stats.missing_codes.size()) + ":";
    for (std::size_t i = 0; i < stats.missing_codes.size(); ++i) {
        const MissingCodeHour& at = stats.missing_codes[i];
        text += i == 0 ? " " : ", ";
        text += "<span class=\"date\">";
        // A file with records always has its year.
        text += date_text({stats.year.value_or(0), at.month, at.day});
        text += "</span> hour " + std::to_string(at.hour) + " (";
        // Separates the names within one pair of brackets; the comma between two hours is decided
        // by `i` above, so the two lists do not disturb each other.
        bool first = true;
        for (const auto& [bit, name] : kFields) {
            // The bits are tested one by one, as several quantities can be missing in the same
            // hour: with the speed and the temperature bit set the text is "(wind speed,
            // temperature)".
            if ((at.fields & bit) == 0) continue;
            text += first ? "" : ", ";
            text.append(name);
            first = false;
        }
        text += ")";
    }
    return text;
}

void write_completeness(std::ostream& html, const Report& report, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-completeness\">Completeness</h3>\n<table>\n";
    // Both name and value go into the table as markup, because rows carry entities, `strong` and
    // date spans. Text that comes from outside has to be escaped by the caller, as the row "File
    // read" does with the name. write_temperature_rows writes through this same function.
    const auto row = [&](std::string_view name, const std::string& value) {
        html << "<tr><th class=\"l\">" << name << "</th><td class=\"l\">" << value
             << "</td></tr>\n";
    };
    row("Year taken from", std::string(year_source_text(stats.year_source)));
    row("Hours in the year", stats.year ? std::to_string(hours_in_year(*stats.year)) : "-");
    row("Hours written",
        std::to_string(hours) +
            (stats.year ? " (" + percent(hours, hours_in_year(*stats.year)) + " complete)" : ""));
    row("Days left out", std::to_string(stats.days_left_out.size()) +
                             (stats.year ? ": " + dates_html(stats.days_left_out) : ""));
    // Rows for what a regular file does not have, such as days in part, light winds, missing codes
    // or missing winds, are written only when there is something to count.
    if (!stats.partial_days.empty()) {
        row("Days with only some hours",
            std::to_string(stats.partial_days.size()) + ": " + dates_html(stats.partial_days));
    }
    // Three rows divide the weak winds: `calm` is speed 0, `light` is above 0 and below the first
    // edge, calms() is the two together. With 100 hours at 0 and 50 light ones the last row gives
    // 150. The percentages of all three are of the hours written.
    row("Hours at speed 0",
        std::to_string(stats.rose.calm) + " (" + percent(stats.rose.calm, hours) + ")");
    if (stats.rose.light > 0) {
        row("Hours above 0 and below " + speed_edge_text(0) + " m/s",
            std::to_string(stats.rose.light) + " (" + percent(stats.rose.light, hours) + ")");
    }
    row("Calm hours (below " + speed_edge_text(0) + " m/s, speed 0 included)",
        std::to_string(stats.rose.calms()) + " (" + percent(stats.rose.calms(), hours) + ")");
    if (stats.rose.missing > 0) {
        row("Hours whose wind speed or flow vector is missing (not in the rose)",
            std::to_string(stats.rose.missing));
    }
    if (!stats.missing_codes.empty())
        row("Hours written holding the missing code 999.0 (left out of the figures of that "
            "quantity)",
            missing_codes_text(stats));
    write_temperature_rows(report, section, row);
    // The pair holds the rural height first and the urban second; without a pair there is no row.
    if (stats.heights) {
        row("Mixing heights on every record, m", tenths_text(stats.heights->first) + " rural, " +
                                                     tenths_text(stats.heights->second) + " urban");
    }
    if (const FileRead* file = file_read(report, section.file)) {
        row("File read", html_escape(file->name) + ", " + bytes_text(file->bytes) +
                             " bytes, SHA-256 <code class=\"digest\">" + file->sha256 + "</code>");
    }
    html << "</table>\n</div>\n";
}

// A percent of the quarter's hours, marked when under 90 %.
void write_capture_cell(std::ostream& html, long long part, long long whole) {
    // Takes the number of hours and not a percentage, so that the mark is decided on exact figures
    // and the rounding affects the printed text alone.
    html << (under_ninety_percent(part, whole) ? "<td class=\"under\">" : "<td>")
         << percent(part, whole) << "</td>";
}

void write_quarters(std::ostream& html, const Report& report, const YearSection& section) {
    html << "<table class=\"quarters\">\n<tr><th class=\"l\">Quarter</th><th>Hours</th>"
            "<th>Written</th>";
    // These headings and the loop over quarter.filled below must run in the same order and be
    // equally many, as nothing but the position ties a figure to its quantity.
    for (const auto& quantity : log_format::kQuantities)
        html << "<th>" << quantity.name << " before</th>";
    html << "<th>" << kTemperatureName << "</th><th class=\"l\">Under 90&#160;%</th></tr>\n";
    for (const QuarterCapture& quarter : section.quarters) {
        // The quarter's number runs from 1 to 4. Less 1 it is the index into the names of the
        // months, with no further check.
        html << "<tr><td class=\"l\">Q" << quarter.quarter << " "
             << kQuarterMonths[static_cast<std::size_t>(quarter.quarter - 1)] << "</td><td>"
             << quarter.hours << "</td>";
        html << (under_ninety_percent(quarter.written, quarter.hours) ? "<td class=\"under\">"
                                                                      : "<td>")
             << percent(quarter.written, quarter.hours);
        // Comes on top of the colour of the cell, which the test for 90 % has already set: 1600 of
        // 2160 hours are 74.1 % and get both, 1800 are 83.3 % and get the colour alone.
        if (under_three_quarters(quarter.written, quarter.hours))
            html << "<br><strong class=\"partial-mark\">under 75&#160;%</strong>";
        html << "</td>";
        for (const int filled : quarter.filled) {
            // Of 2160 hours with 2000 written and 100 of them filled, 1900 were present: 88.0 %
            // and marked, although 92.6 % were written. Without a log the cell is "-", unlike the
            // grid of the overview, which shows the hours written there.
            if (report.log_read) {
                write_capture_cell(html, quarter.written - filled, quarter.hours);
            } else {
                html << "<td>-</td>";
            }
        }
        write_capture_cell(html, quarter.temperature_present(), quarter.hours);
        const bool flagged = quarter_flagged(quarter, report.log_read);
        html << "<td class=\"l\">" << (flagged ? "<strong>yes</strong>" : "no") << "</td></tr>\n";
    }
    html << "</table>\n<p class=\"note\">Percent of the quarter's hours: written, and for each "
            "quantity present before substitution (written less the hours the log filled); after "
            "substitution every written hour has all four. "
         << kTemperatureName
         << ": the hours written with a temperature, neither at the 25.0&#160;&#176;C that "
            "stands in for a missing one nor holding the missing code; a temperature is never "
            "filled. Marked: under 90&#160;%, exactly, "
            "before rounding; a quarter written for under 75&#160;% of its hours is named so, "
            "as its figures then rest on part of it.";
    if (!report.log_read) html << " Without a log the fills are not known.";
    html << "</p>\n";
}

// The longest run of a kind as its hours and its first and last hour.
std::string longest_text(int year, const RunCounts& counts) {
    // Without any run, `longest` describes nothing that could be shown.
    if (counts.runs == 0) return "-";
    const HourRun& run = counts.longest;
    // Both ends belong to the run, hence the less 1: a run of 3 hours whose first has index 10
    // ends at index 12. With a single hour, first and last are the same.
    return hours_text(run.hours) + ", <span class=\"date\">" + run_hour_text(year, run.first) +
           "</span> to <span class=\"date\">" + run_hour_text(year, run.first + run.hours - 1) +
           "</span>";
}

// The runs of hours not written and of each quantity filled, counted by length.
void write_gaps_table(std::ostream& html, const Report& report, const YearSection& section) {
    // Reads the capture without a test of its own. That holds because write_capture_section, its
    // caller, has already returned when there is none.
    const int year = section.capture->year;
    const YearGaps& gaps = section.gaps;
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-gaps\">Gaps</h3>\n<table class=\"gaps\">\n<tr><th class=\"l\">Run of hours</th>"
            "<th>Runs</th><th>Hours</th>";
    for (const std::string_view name : kRunLengthNames) html << "<th>" << name << " h</th>";
    html << "<th class=\"l\">Longest</th></tr>\n";
    for (int kind = 0; kind < kGapKinds; ++kind) {
        html << "<tr><td class=\"l\">"
             << (kind == kNotWrittenKind ? std::string("not written")
                                         : std::string(gap_kind_name(kind)) + " filled")
             << "</td>";
        // Hours not written show in the yearly file itself, while fills are known from the log
        // alone; without it each of the filled kinds gets one wide cell in place of figures.
        if (kind != kNotWrittenKind && !report.log_read) {
            // The cell spans all columns but the first: Runs, Hours and Longest, which are the 3,
            // and one for each class of length. A column added to the heading has to be added
            // here.
            html << "<td colspan=\"" << kRunLengthClasses + 3 << "\" class=\"l\">not known "
                 << "without a log</td></tr>\n";
            continue;
        }
        const RunCounts counts = count_runs(gaps.runs[static_cast<std::size_t>(kind)]);
        html << "<td>" << counts.runs << "</td><td>" << counts.hours << "</td>";
        for (const int runs : counts.by_length) html << "<td>" << runs << "</td>";
        html << "<td class=\"l\">" << longest_text(year, counts) << "</td></tr>\n";
    }
    html << "</table>\n<p class=\"note\">Runs of consecutive hours: not written, and written "
            "with the quantity filled by the log; counted by their length in hours, the "
            "longest with its first and last hour (hours 01 to 24 as in the yearly file). A "
            "long run filled from neighbouring hours or days rests on little. Every run is a "
            "row of <code>"
         << kGapsFile << "</code>.</p>\n</div>\n";
}

void write_capture_section(std::ostream& html, const Report& report, const YearSection& section) {
    // write_contents links to the capture and the gaps under the same condition. The return also
    // protects the reads of `*section.capture` here and in write_gaps_table.
    if (!section.capture) return;
    const CaptureCalendar& calendar = *section.capture;
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-capture\">Data capture</h3>\n<figure>\n";
    write_capture_calendar(html, section);
    html << "<figcaption>Each hour of the year: written as observed, written after the log's "
            "fills (by how many of WS, COVER, HEIGHT and WD were filled), or not written.";
    if (calendar.fills_not_written > 0)
        html << " " << calendar.fills_not_written
             << " fill lines of the log are for hours that were not written.";
    html << "</figcaption>\n</figure>\n</div>\n";
    write_quarters(html, report, section);
    write_gaps_table(html, report, section);
}

// What the hour chart's strip shows and where its sun comes from, and the unstable hours
// with the sun down.
std::string sun_caption(const Daylight& daylight) {
    std::string text;
    // Without a source for the sun the text is complete at once, as there is no strip to explain
    // and no count of hours with the sun down to give. The other three cases only begin a sentence
    // and leave it without a full stop, since the shared ending after the switch goes on with it.
    switch (daylight.source) {
        case DaylightSource::none:
            return "Neither a check file nor the site is known, so the hours with the sun up are "
                   "not: the unstable classes A to C need the sun up.";
        case DaylightSource::check_file:
            text =
                "Under the bars, the percent of each hour's hours with the sun up, from the "
                "sunrise and sunset of " +
                std::string(kCheckFile);
            break;
        case DaylightSource::site:
            text =
                "Under the bars, the percent of each hour's hours with the sun up, computed "
                "for the site of the caption as obs2met computes it";
            break;
        case DaylightSource::both:
            text =
                "Under the bars, the percent of each hour's hours with the sun up, from the "
                "sunrise and sunset of " +
                std::string(kCheckFile) +
                " for its days and computed for the site of the caption for the others";
            break;
    }
    text +=
        " (after sunrise and before sunset, as the classification counts daylight). The "
        "unstable classes A to C need the sun up; ";
    // No such hour ends the caption here, so the words about a wrong site or offset appear only
    // when there is something to explain.
    if (daylight.unstable_sun_down == 0) return text + "no hour of them has the sun down.";
    // The verb follows the count: 1 takes "has", 2 or more take "have". The blank belongs to the
    // verb, because it is set directly behind "of them".
    const char* const verb = daylight.unstable_sun_down == 1 ? " has" : " have";
    return text + "<strong>" + hours_text(daylight.unstable_sun_down) + " of them" + verb +
           " the sun down</strong>: a few beside sunrise and sunset follow from "
           "the limit of one class of change per hour, many point to a wrong site or UTC "
           "offset.";
}

void write_stability(std::ostream& html, const YearSection& section) {
    const YearStats& stats = section.stats;
    const int hours = stats.hours_written;
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-stability\">Stability classes</h3>\n"
         << "<div class=\"figures\">\n<table>\n"
            "<tr><th>Class</th><th class=\"l\">Meaning</th><th>Hours</th><th>Percent</th></tr>\n";
    // The table goes through all slots, the letter classes first and then the hours declined and
    // never classified, so that its counts cover what the chart leaves out. The percentages share
    // one base, the hours written.
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const int count = stats.class_hours[static_cast<std::size_t>(slot)];
        html << "<tr><td>" << kClassNames[static_cast<std::size_t>(slot)];
        // Only the letter classes have their digit in brackets, the slot counted from 1: slot 0
        // shows "(1)".
        if (slot < kLetterClasses) html << " (" << slot + 1 << ")";
        html << "</td><td class=\"l\">" << kClassMeanings[static_cast<std::size_t>(slot)]
             << "</td><td>" << count << "</td><td>" << percent(count, hours) << "</td></tr>\n";
    }
    html << "</table>\n<figure class=\"chart\">\n";
    write_stability_chart(html, section);
    html << "<figcaption>Hours per class A to G as percent of the hours written. Not drawn: "
         << stats.class_hours[kDeclinedSlot] << " hours declined (9), "
         << stats.class_hours[kUnclassifiedSlot] << " hours never classified (-9)."
         << "</figcaption>\n</figure>\n</div>\n</div>\n<figure>\n";
    write_hour_chart(html, section);
    html << "<figcaption>Classes A to G at each hour of the day, as percent of the hours "
            "written at that hour; the gap above a bar is its hours of class 9 and -9. "
         << sun_caption(section.daylight) << "</figcaption>\n</figure>\n";
}

void write_wind(std::ostream& html, const YearSection& section) {
    const Rose& rose = section.stats.rose;
    // The base of all percentages of the table and of the calms is the hours written, not the
    // hours drawn in the rose. This lets the cells be compared with the calms, and with the other
    // tables that count in the same way.
    const int hours = section.stats.hours_written;
    const std::string id = anchor(section);
    html << "<div class=\"keep\">\n<h3 id=\"" << id << "-rose\">Wind rose</h3>\n<figure>\n";
    write_rose(html, section);
    html << "<figcaption>Sectors of 22.5&#176; centred on N, NNE, &#8230;; the speed classes "
            "stacked outward, each as percent of all hours written; calms (below "
         << speed_edge_text(0) << " m/s) in the centre.</figcaption>\n</figure>\n</div>\n";
    html << "<table class=\"frequencies\">\n<tr><th class=\"l\">From</th>";
    for (int speed = 0; speed < kSpeedClasses; ++speed)
        html << "<th>" << speed_class_name(speed) << "</th>";
    html << "<th>All</th></tr>\n";
    // The totals are taken from the hours and then rounded, not added up from rounded cells. Two
    // cells of 2 hours in 5000 each print as 0.0, while their sum of 4 hours prints as 0.1, so a
    // row may seem not to add up.
    for (int sector = 0; sector < kSectors; ++sector) {
        html << "<tr><td class=\"l\">" << kSectorNames[static_cast<std::size_t>(sector)] << "</td>";
        // The counts of a sector stand in the order of the speed classes, so they fall under the
        // headings written above from the same classes. The bottom row keeps that order too.
        for (const int count : rose.hours[static_cast<std::size_t>(sector)])
            html << "<td>" << percent_text(count, hours) << "</td>";
        html << "<td>" << percent_text(rose.sector_total(sector), hours) << "</td></tr>\n";
    }
    html << "<tr><th class=\"l\">All</th>";
    for (int speed_class = 0; speed_class < kSpeedClasses; ++speed_class)
        html << "<th>" << percent_text(rose.speed_class_total(speed_class), hours) << "</th>";
    html << "<th>" << percent_text(rose.drawn(), hours) << "</th></tr>\n</table>\n"
         << "<p class=\"note\">Percent of the hours written, by the direction the wind blows "
            "from and the speed in m/s; calms: "
         << percent(rose.calms(), hours) << ". The same hours by class are in <code>"
         << kJointFrequencyFile << "</code>.</p>\n";
    html << "<div class=\"keep\">\n<h3 id=\"" << id
         << "-roses\">Wind roses by season and by stability</h3>\n";
    write_small_roses(html, section);
    html << "</div>\n<div class=\"keep\">\n<h3 id=\"" << id
         << "-day-night\">Wind roses by day and by night</h3>\n";
    write_day_night_roses(html, section);
    html << "</div>\n";
}

void write_log_part(std::ostream& html, const Report& report, const YearSection& section) {
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-log\">Substitutions and incomplete days</h3>\n";
    // This path leaves early and therefore closes the paragraph and the `keep` block itself; the
    // other path closes the block after the list of days.
    if (!report.log_read) {
        html << "<p class=\"note\">"
             << (report.other_run_log.empty() ? "No substitution log in the directory."
                                              : "The substitution log is of another run.")
             << "</p>\n</div>\n";
        return;
    }
    // Stands in for a year that the log does not name. With its braces the counts start at 0, so
    // the table is written in full with zeros. It has to be a named object, as `log` is a
    // reference to it or to the section's own entry and is used until the end of the function.
    const LogYear empty{};
    const LogYear& log = section.log ? *section.log : empty;
    html << "<table>\n<tr><th class=\"l\">Variable</th>";
    for (int method = 0; method < kMethodCount; ++method)
        html << "<th>" << method_name(method) << "</th>";
    html << "<th>All</th></tr>\n";
    // Collects the sums of the columns while the rows are being written, so the table is gone
    // through once; the braces set them to 0. The figure in the corner comes from
    // substitution_total, the function that the table of the run and the terminal summary use too.
    std::array<int, kMethodCount> by_method{};
    for (int quantity = 0; quantity < kQuantityCount; ++quantity) {
        html << "<tr><td class=\"l\">"
             << log_format::kQuantities[static_cast<std::size_t>(quantity)].name << "</td>";
        int all = 0;
        for (int method = 0; method < kMethodCount; ++method) {
            const int count = log.substitutions[static_cast<std::size_t>(quantity)]
                                               [static_cast<std::size_t>(method)];
            by_method[static_cast<std::size_t>(method)] += count;
            all += count;
            html << "<td>" << count << "</td>";
        }
        html << "<td>" << all << "</td></tr>\n";
    }
    html << "<tr><th class=\"l\">All</th>";
    for (const int count : by_method) html << "<th>" << count << "</th>";
    // The list of days stays with the table: printed, it is never cut onto a page of its own.
    html << "<th>" << substitution_total(log) << "</th></tr>\n</table>\n"
         << "<p class=\"note\">" << method_name(0)
         << ": filled with the mean of the neighbouring hours; " << method_name(1)
         << ": where those were missing too, with the mean of the same hour on the "
            "neighbouring days (directions averaged as unit vectors in both).</p>\n"
         << "<p class=\"incomplete-days\">Incomplete days reported in the log: "
         << log.incomplete_days.size();
    if (!log.incomplete_days.empty()) html << ": " << dates_html(log.incomplete_days);
    html << ".</p>\n</div>\n";
    // Compares the two lists element by element, so both must be in the same order. A log that
    // names 1 March while the file lacks 1 and 2 March brings the note, and so does a log that
    // says nothing of the year when the file has days left out. Without a known year there is
    // nothing to compare with.
    if (section.stats.year && log.incomplete_days != section.stats.days_left_out) {
        html << "<p class=\"note\"><strong>These differ from the days missing in the yearly "
                "file.</strong></p>\n";
    }
}

// The speed edges and classes are taken from the functions that name them elsewhere on the page.
// The rounding, the edges of the sectors, the seasons and the 273.0 are written out as text, so a
// change to one of those rules has to be repeated here by hand.
void write_counting(std::ostream& html, const Report& report) {
    html << "<section id=\"counting\">\n<h2>How the figures are counted</h2>\n<ul class=\"keep\">\n"
            "<li>The year of a yearly file: from its name when the names hold a four-digit "
            "year, else the year of the log that ends in the records' two digits, else 50 to 99 "
            "are 1950 to 1999 and 00 to 49 are 2000 to 2049. Hours in the year follow the "
            "Gregorian calendar (8760, or 8784 in a leap year).</li>\n"
            "<li>A day left out is a day of the year without any record; obs2met writes a "
            "day whole or not at all.</li>\n"
            "<li>Percents of classes, calms and the wind rose are of the hours written; the "
            "percent complete is of the hours in the year. Percents are rounded to one "
            "decimal, halves away from zero.</li>\n"
            "<li>Calm hours are those written below "
         << speed_edge_text(0)
         << " m/s, the first speed class, speed 0 included: the centre of the roses, the calm "
            "rows of the tables and the calm percents of the monthly summary and of the years "
            "count them. The table of the run and the completeness table also give the hours "
            "at speed 0 exactly.</li>\n"
            "<li>The direction the wind blows from is the flow vector plus 180&#176;, brought "
            "into 0 to 360&#176;. Sector N holds 348.75&#176; (included) to 11.25&#176; "
            "(excluded), NNE 11.25&#176; to 33.75&#176;, and so on.</li>\n"
            "<li>Speed classes in m/s: ";
    // Stops one short of the last class, which has no upper edge and is written after the loop as
    // "and above".
    for (int speed = 0; speed + 1 < kSpeedClasses; ++speed)
        html << speed_class_text(speed, " to ", "", "") << ", ";
    html << "and " << speed_class_text(kSpeedClasses - 1, "", "", " and above")
         << ", each with its lower edge.</li>\n"
            "<li>Seasons are of the calendar year: December&#8211;February is January, February "
            "and the December of the same year.</li>\n"
            "<li>Temperatures in &#176;C are the kelvin of the file less 273.0, as obs2met "
            "added them. An hour whose temperature was missing is written as 25.0&#160;&#176;C; "
            "such hours are counted apart and left out of the temperature figures, "
         << (report.observations_match
                 ? "told from a measured 25.0&#160;&#176;C by the observation file: an hour at "
                   "25.0&#160;&#176;C is a stand-in only when the file gives no temperature for "
                   "it. "
                 : "and so is a measured 25.0&#160;&#176;C, which the yearly file cannot tell "
                   "from them (the observation file of the run is not read). ")
         << "Speed figures leave out the hours whose speed holds the missing code.</li>\n"
            "<li>Substitutions, fills and incomplete days come from the lines of the "
            "substitution log that name the file's year.</li>\n"
            "</ul>\n</section>\n";
}

// The year day by day, on the scales of every year of the run.
void write_daily_section(std::ostream& html, const YearSection& section, const DailyScale& scale) {
    // The contents make the same test before linking to this part, so a file of unknown year has
    // neither the link nor the section.
    if (!section.stats.year) return;
    html << "<div class=\"keep\">\n<h3 id=\"" << anchor(section)
         << "-daily\">Day by day</h3>\n<figure>\n";
    write_daily_strip(html, section, scale);
    html << "<figcaption>The mean wind speed (upper line, m/s) and temperature (lower line, "
            "&#176;C) of each day, on the scales of every year of the run; shaded: days without "
            "any hour written. A flat run points to a stuck sensor, a lone day far from its "
            "neighbours to a spike.</figcaption>\n</figure>\n</div>\n";
}

// A year without any hour written whose observations say why: no chart of it has an hour
// to draw.
bool nothing_to_draw(const Report& report, const YearSection& section) {
    // The sentence is empty when an hour was written, but also when the year has no observations
    // to explain the gap. A year without hours and without observations therefore still gets all
    // its sections, with "-" and zeros in them.
    return !why_nothing_written(report, section).empty();
}

// The completeness, the screening and the observations come first because they have something to
// say even about a year without hours. A section added behind the test below is left out for such
// a year, and its link in write_contents has to stand behind the test there as well.
void write_year(std::ostream& html, const Report& report, const YearSection& section,
                const DailyScale& scale) {
    html << "<section class=\"year\" id=\"" << anchor(section) << "\">\n<h2>" << title_of(section)
         << "</h2>\n";
    write_completeness(html, report, section);
    write_year_screening(html, report, section);
    write_observed_section(html, report, section);
    // The short way out still owes the substitutions, which may explain the gap, and the closing
    // tag of the section.
    if (nothing_to_draw(report, section)) {
        write_log_part(html, report, section);
        html << "</section>\n";
        return;
    }
    write_monthly_summary(html, section);
    write_daily_section(html, section, scale);
    write_capture_section(html, report, section);
    write_diurnal_section(html, section);
    if (from_soundings(report)) write_mixing_section(html, report, section);
    write_stability(html, section);
    write_wind(html, section);
    write_log_part(html, report, section);
    html << "</section>\n";
}

}  // namespace

// Works byte by byte, which suits UTF-8: the bytes of a longer character are all 0x80 or above and
// match none of the cases. Both kinds of quotes are replaced, so the result can also stand inside
// an attribute. Each text has to pass through once only: a second pass would turn `&lt;` into
// `&amp;lt;` and show it as text.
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

namespace {

// The document's opening up to its body, titled "obs2met report: STATION, data
// completeness, PERIOD".
void write_opening(std::ostream& html, const Report& report, const std::string& period) {
    // Leaves the body open; write_page and write_year_page close it as their last step. An empty
    // `period` is left out together with its comma, as is an unknown station.
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>obs2met report: ";
    if (!report.settings.station.empty()) html << html_escape(report.settings.station) << ", ";
    html << "data completeness";
    if (!period.empty()) html << ", " << period;
    html << "</title>\n";
    write_style(html);
    html << "</head>\n<body>\n";
}

// The years of the run side by side: their roses on one scale and their daily means.
void write_year_views(std::ostream& html, const Report& report, const DailyScale& scale) {
    html << "<section id=\"year-roses\">\n<h2>Wind roses of the years</h2>\n";
    write_year_roses(html, report);
    html << "</section>\n<section id=\"daily\">\n<h2>Daily means</h2>\n";
    html << "<div class=\"daily-strips\">\n";
    // Goes over all years, those with a page of their own too, since the point of this section is
    // to compare them on one scale.
    for (const YearSection& section : report.years) write_daily_strip(html, section, scale);
    html << "</div>\n<p class=\"note\">The mean wind speed (upper line, m/s) and temperature "
            "(lower line, &#176;C) of each day, of the hours written with a speed and with a "
            "temperature not at the 25.0&#160;&#176;C stand-in; every year on the same scales. "
            "Shaded: days without any hour written. A flat run points to a stuck sensor, a "
            "lone day far from its neighbours to a spike, a step between years to a changed "
            "sensor or site.</p>\n</section>\n";
}

// The link between the pages of a split report: the overview, the year before and after.
void write_page_links(std::ostream& html, const Report& report, const YearSection& section) {
    // `section` has to be an element of report.years itself, because it is found by its address.
    // For a copy both neighbours would stay null, and only the link to the overview would be
    // written.
    html << "<nav class=\"pages\"><a href=\"" << kPageFile << "\">Overview of the run</a>";
    const YearSection* before = nullptr;
    const YearSection* after = nullptr;
    for (std::size_t i = 0; i < report.years.size(); ++i) {
        if (&report.years[i] != &section) continue;
        // The test looks at `j` before lowering it, so from i = 2 the body sees 1 and then 0, and
        // from i = 0 it does not run. A loop on `j >= 0` would never end, as the counter is
        // unsigned.
        for (std::size_t j = i; j-- > 0;) {
            // Years that live in the overview are stepped over. If 2001 has no page, that of 2002
            // links back to 2000.
            if (has_own_page(report, report.years[j])) {
                before = &report.years[j];
                break;
            }
        }
        for (std::size_t j = i + 1; j < report.years.size(); ++j) {
            if (has_own_page(report, report.years[j])) {
                after = &report.years[j];
                break;
            }
        }
    }
    if (before != nullptr)
        html << " &#183; <a href=\"" << section_link(report, *before, "") << "\">&#8592; "
             << year_text(*before) << "</a>";
    if (after != nullptr)
        html << " &#183; <a href=\"" << section_link(report, *after, "") << "\">"
             << year_text(*after) << " &#8594;</a>";
    html << "</nav>\n";
}

}  // namespace

void write_page(std::ostream& html, const Report& report) {
    // The first and the last known year in the order of report.years; files of unknown year are
    // passed over. They are texts because nothing but the title uses them.
    std::string first, last;
    for (const YearSection& section : report.years) {
        if (!section.stats.year) continue;
        if (first.empty()) first = std::to_string(*section.stats.year);
        last = std::to_string(*section.stats.year);
    }
    // Three outcomes: "1999 to 2003" for several years, "1999" when the first is also the last,
    // and an empty text when no year is known, which write_opening leaves out.
    write_opening(html, report, last != first ? first + " to " + last : first);
    write_header(html, report);
    write_contents(html, report);
    write_run(html, report);
    write_screening_section(html, report);
    write_quarter_grid(html, report);
    write_year_table(html, report);
    // Worked out once from the whole report and handed on, so that the strips side by side and the
    // sections of the single years can be read against each other.
    const DailyScale scale = daily_scale(report);
    write_year_views(html, report, scale);
    write_all_years(html, report);
    for (const YearSection& section : report.years) {
        // The contents split the years by the same question, so a year is either linked here as a
        // section or listed as a page.
        if (!has_own_page(report, section)) write_year(html, report, section, scale);
    }
    write_counting(html, report);
    html << "</body>\n</html>\n";
}

// `scale` is expected to be that of the whole run, as daily_scale gives it, since the caption of
// the strip promises the scales of every year. `section` must be an element of report.years for
// the links before and after to be found. The links stand at the top and again at the bottom.
void write_year_page(std::ostream& html, const Report& report, const YearSection& section,
                     const DailyScale& scale) {
    write_opening(html, report, year_text(section));
    write_page_links(html, report, section);
    write_header(html, report);
    write_year(html, report, section, scale);
    write_counting(html, report);
    write_page_links(html, report, section);
    html << "</body>\n</html>\n";
}

namespace {

// "obs2met-report: wrote obs2met-report.html, .., and the pages of 31 years, A .. B".
void write_files_written(std::ostream& out, const Report& report) {
    out << "obs2met-report: wrote";
    for (std::size_t i = 0; i < kReportFiles.size(); ++i)
        out << (i ? ", " : " ") << kReportFiles[i];
    std::vector<int> pages;
    for (const YearSection& section : report.years) {
        // Reads the year without a test, which relies on has_own_page being true for years that
        // are known only.
        if (has_own_page(report, section)) pages.push_back(*section.stats.year);
    }
    // Only the first and the last page are named, however many there are; the test also guards
    // front() and back(), which need at least one entry.
    if (!pages.empty()) {
        out << ", and the pages of " << pages.size() << " years, " << year_page_name(pages.front())
            << " .. " << year_page_name(pages.back());
    }
    out << "\n";
}

}  // namespace

void write_summary(std::ostream& out, const Report& report) {
    write_files_written(out, report);
    // One label per column, each over its own figures; the file column as wide as the
    // longest name, so that the figures stay under their labels.
    std::size_t file_width = std::string_view("file").size();
    // Taking the widest of all names and of the heading "file" also keeps the padding in write_row
    // from going wrong: the subtraction there is unsigned and must not fall below 0. A row with
    // any other name would have to be measured here too.
    for (const YearSection& section : report.years)
        file_width = std::max(file_width, shown_width(section.file));
    const auto write_row = [&](std::string_view file, const std::array<std::string, 8>& cells) {
        // Padded by characters shown and not by bytes, as a name with accented letters has more
        // bytes than columns and would pull its figures to the left.
        out << file << std::string(file_width - shown_width(file), ' ');
        // One width per cell, in the order of the headings, and none narrower than its heading: 10
        // is the length of "incomplete", while the 6 for "calm" leaves room for "100.0%".
        constexpr std::array<int, 8> kWidths{4, 7, 7, 8, 8, 6, 5, 10};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Right-aligned in its width, after two blanks.
            const auto width = static_cast<std::size_t>(kWidths[c]);
            // A cell longer than its column is written in full and pushes the rest of its row to
            // the right. The comparison is needed because the difference of two unsigned sizes
            // would otherwise wrap to a huge count of blanks.
            out << "  " << std::string(width > cells[c].size() ? width - cells[c].size() : 0, ' ')
                << cells[c];
        }
        out << '\n';
    };
    write_row("file",
              {"year", "in_year", "written", "complete", "days_out", "calm", "subs", "incomplete"});
    for (const YearSection& section : report.years) {
        const YearStats& stats = section.stats;
        const std::string year = stats.year ? std::to_string(*stats.year) : "-";
        const std::string in_year = stats.year ? std::to_string(hours_in_year(*stats.year)) : "-";
        const std::string complete =
            stats.year ? summary_percent(stats.hours_written, hours_in_year(*stats.year)) : "-";
        // Counts the hours at exactly speed 0, like the column "At speed 0" of the page. A year
        // without any hour written gives "-".
        const std::string calm = summary_percent(stats.rose.calm, stats.hours_written);
        // Here too "-" means not known, for want of a log, and "0" means that the log was read and
        // does not name the year.
        const std::string subs = !report.log_read ? "-"
                                 : section.log    ? std::to_string(substitution_total(*section.log))
                                                  : "0";
        const std::string incomplete = !report.log_read ? "-"
                                       : section.log
                                           ? std::to_string(section.log->incomplete_days.size())
                                           : "0";
        write_row(section.file,
                  {year, in_year, std::to_string(stats.hours_written), complete,
                   std::to_string(stats.days_left_out.size()), calm, subs, incomplete});
    }
    // At most one of the two lines is written. A log of another run is asked for first, since
    // log_read is false in that case as well.
    if (!report.other_run_log.empty()) {
        out << kLogFile << " is of another run: substitutions and incomplete days not counted\n";
    } else if (!report.log_read) {
        out << "no substitution log (" << kLogFile
            << "): substitutions and incomplete days not counted\n";
    }
    for (const int year : report.log_years_without_file) {
        out << "the log names " << year << ", for which there is no yearly file\n";
    }
    const Screening& screening = report.screening;
    // Without a screening there are no counts to report, so the line is left out rather than
    // written with zeros that would read as a clean result.
    if (screening.screened) {
        out << "screening of " << report.observations.name << ": "
            << screening.total_flagged_hours() << " hours flagged of " << screening.hours << " ("
            << kScreeningFile << ")\n";
    }
}

}  // namespace obs2met::report
