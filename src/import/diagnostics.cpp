/*
 * Words the messages of an import as strings and leaves the writing of them to the caller.
 * station_summary and lines_summary build their text from ImportCounts, the first for one station
 * and the second for all lines read. Both go through append_phrases for the leading counts and
 * append_skipped for the list of reasons, so the two kinds of summary read alike. line_diagnostic
 * and utc_text stand apart from these and keep no state either.
 */
#include "import/diagnostics.hpp"

#include <span>

#include "common/calendar.hpp"
#include "common/settings.hpp"
#include "common/utc_offset.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

constexpr std::string_view kProgram = "obs2met-import: ";

// Indexed by the value of Skip, so the order must be that of the enumeration. A label left out at
// the end would not stop the compiler: the array would be filled up with an empty text.
constexpr std::array<std::string_view, kSkipReasons> kSkipLabels{
    "too long",
    "unreadable",
    "with a bad time",
    "not a report",
    "NIL",
    "of other stations",
    "replaced by a report of the same time",
    "not chosen for their hour",
    "outside --years",
    "of report types not used",
};

// The words of the summary that name what an archive holds: METAR reports or ISD records.
struct Nouns {
    std::string_view read_one;
    std::string_view read_many;
    std::string_view without;
};
constexpr Nouns kReportNouns{"report read", "reports read", "without a report"};
constexpr Nouns kRecordNouns{"record read", "records read", "without a record"};

// One count of a summary line: the count, its words for one and for more, and what
// follows it.
struct Phrase {
    std::int64_t count;
    std::string_view one;
    std::string_view many;
    // Added whatever the count is, so it carries the separator to the next phrase or to the list
    // of skipped lines.
    std::string_view after;
};

// Two digits with a leading zero, 7 becoming "07"; only values from 0 to 99 come out as digits.
std::string two(int value) {
    std::string text(1, static_cast<char>('0' + value / 10));
    text += static_cast<char>('0' + value % 10);
    return text;
}

void append_phrases(std::string& text, std::span<const Phrase> phrases) {
    for (const Phrase& phrase : phrases) {
        append_counted(text, phrase.count, phrase.one, phrase.many);
        text += phrase.after;
    }
}

// "skipped: 3 NIL, 2 of report types not used (1 FM-16, 1 without a type)", or "skipped:
// none".
void append_skipped(std::string& text, const ImportCounts& counts) {
    text += "skipped: ";
    bool any = false;
    for (std::size_t i = 0; i < kSkipReasons; ++i) {
        // Reasons with a count of zero are left out, so the comma depends on whether something was
        // written before and not on the index.
        if (counts.skipped[i] == 0) continue;
        if (any) text += ", ";
        append_count(text, counts.skipped[i]);
        text += ' ';
        text += skip_label(static_cast<Skip>(i));
        // This reason alone is broken down by type, in the order in which skipped_types yields
        // them.
        if (static_cast<Skip>(i) == Skip::report_type) {
            text += " (";
            bool first = true;
            for (const auto& [type, count] : counts.skipped_types) {
                if (!first) text += ", ";
                append_count(text, count);
                text += ' ';
                text += type.empty() ? std::string_view("without a type") : type;
                first = false;
            }
            text += ')';
        }
        any = true;
    }
    if (!any) text += "none";
}

// ISD: the values the quality codes made missing, the suspect values kept, the records
// read in part.
void append_quality(std::string& text, const StationSummary& summary) {
    const ImportCounts& counts = summary.counts;
    text += "; values made missing by their quality code: ";
    append_count(text, counts.erroneous);
    text += " erroneous";
    // Suspect values that were dropped are missing too and continue the list after a comma; those
    // that were kept are not, and so start a clause of their own.
    if (summary.drop_suspect) {
        text += ", ";
        append_count(text, counts.suspect_dropped);
        text += " suspect";
    } else {
        text += "; suspect values kept: ";
        append_count(text, counts.suspect_kept);
    }
    if (summary.read_in_part > 0) {
        text += "; ";
        append_counted(text, summary.read_in_part, "record read in part", "records read in part");
    }
}

// "0.150" of thousandths of a degree, 0 or more.
std::string degrees_text(std::int32_t thousandths) {
    std::string text = std::to_string(thousandths / 1000);
    text += '.';
    // Each digit is cut out by division, which keeps the zeros: 25788 gives 25, then 7, 8 and 8,
    // and 150 gives "0.150".
    text += static_cast<char>('0' + thousandths / 100 % 10);
    text += static_cast<char>('0' + thousandths / 10 % 10);
    text += static_cast<char>('0' + thousandths % 10);
    return text;
}

// "0.01" of thousandths of a degree: degrees_text without the zeros that end it.
std::string short_degrees_text(std::int32_t thousandths) {
    // 10 becomes "0.010" and then "0.01". The loop stops at the point at the latest, so no zero of
    // the whole degrees is lost.
    std::string text = degrees_text(thousandths);
    while (text.ends_with('0')) text.pop_back();
    return text;
}

// "25.788N 80.317W" of thousandths of a degree, east positive.
std::string position_text(const IsdPosition& position) {
    constexpr float kThousandths = 1000.0f;
    // longitude_text takes west as positive, hence the sign: -80317 is passed as 80.317 and reads
    // "80.317W".
    return latitude_text(static_cast<float>(position.latitude) / kThousandths) + ' ' +
           longitude_text(-static_cast<float>(position.longitude) / kThousandths);
}

// The line before the summary when records used lie apart from the station's position.
std::string apart_line(std::string_view station, const IsdSite& site) {
    std::string text(kProgram);
    text += "station ";
    text += station;
    text += ": ";
    append_counted(text, site.elsewhere, "record used lies", "records used lie");
    text += " more than ";
    // Taken from the constant that station_summary compares with, so the text follows a change of
    // the tolerance.
    text += short_degrees_text(kIsdPositionTolerance);
    text += " degree from the position most of them carry, ";
    text += position_text(site.position);
    text += " (the farthest ";
    text += degrees_text(site.farthest);
    text += " degree away), as when a neighbouring site's reports are merged in\n";
    return text;
}

}  // namespace

std::string_view skip_label(Skip reason) {
    // The index is not checked, so the value must be one of the reasons that have a label.
    return kSkipLabels[static_cast<std::size_t>(reason)];
}

std::string line_diagnostic(std::string_view name, std::int64_t line, std::string_view reason) {
    std::string message(name);
    message += ':';
    append_count(message, line);
    message += ": ";
    message += reason;
    // Ends without a line break, unlike the summaries below.
    return message;
}

std::string utc_text(std::int64_t utc_minutes) {
    std::int64_t days = utc_minutes / kMinutesPerDay;
    std::int64_t minutes = utc_minutes % kMinutesPerDay;
    // Division rounds toward zero, so a time before day 0 needs a correction: -1 gives day 0 and
    // minute -1, which become day -1 and minute 1439, that is 23:59 of the day before.
    if (minutes < 0) {
        minutes += kMinutesPerDay;
        --days;
    }
    const Date date = civil_from_days(days);
    std::string text = std::to_string(date.year) + '-' + two(date.month) + '-' + two(date.day);
    text += ' ';
    text += two(static_cast<int>(minutes / kMinutesPerHour));
    text += ':';
    text += two(static_cast<int>(minutes % kMinutesPerHour));
    return text;
}

void append_counted(std::string& text, std::int64_t count, std::string_view one,
                    std::string_view many) {
    append_count(text, count);
    text += ' ';
    // Only a count of exactly 1 takes the singular; 0 takes the plural, as in "0 hours written".
    text += count == 1 ? one : many;
}

std::int64_t ImportCounts::skipped_total() const {
    std::int64_t total = 0;
    for (const std::int64_t count : skipped) total += count;
    return total;
}

std::string station_summary(const StationSummary& summary) {
    const ImportCounts& counts = summary.counts;
    std::string text;
    // A distance equal to the tolerance still counts as near. When the extra line is written it
    // ends with its own line break, so the result holds two lines.
    if (summary.site && summary.site->farthest > kIsdPositionTolerance)
        text = apart_line(summary.station, *summary.site);
    text += kProgram;
    text += "station ";
    text += summary.station;
    if (!summary.call_letters.empty()) {
        text += " (";
        text += summary.call_letters;
        text += ')';
    }
    text += ", ";
    text += utc_offset_text(summary.offset_minutes);
    text += ": ";
    // The same flag picks the nouns here and adds the part on quality codes at the end, which
    // METAR summaries do not have.
    const Nouns& nouns = summary.isd ? kRecordNouns : kReportNouns;
    const std::array<Phrase, 4> phrases{{
        {summary.read, nouns.read_one, nouns.read_many, ", "},
        {counts.used, "used", "used", "; "},
        {counts.hours_written, "hour written", "hours written", ", "},
        {counts.hours_without_report, nouns.without, nouns.without, "; "},
    }};
    append_phrases(text, phrases);
    append_skipped(text, counts);
    if (summary.isd) append_quality(text, summary);
    text += '\n';
    return text;
}

std::string lines_summary(const ImportCounts& lines, std::size_t stations) {
    std::string text(kProgram);
    const std::array<Phrase, 2> phrases{{
        {lines.read, "line read", "lines read", ", "},
        {static_cast<std::int64_t>(stations), "station", "stations", "; "},
    }};
    append_phrases(text, phrases);
    // Changed in a copy, so the caller's counts stay as they are. append_skipped leaves out a
    // zero, so lines of other stations are not listed here, and "none" appears if they were the
    // only ones skipped.
    ImportCounts shown = lines;
    shown.skipped[static_cast<std::size_t>(Skip::other_station)] = 0;
    append_skipped(text, shown);
    text += '\n';
    return text;
}

}  // namespace obs2met::import
