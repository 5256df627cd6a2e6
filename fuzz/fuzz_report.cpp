// libFuzzer target: arbitrary bytes read as a substitution log and a yearly file, as
// obs2met-report reads them, then the page and its tables written for them. The input
// is  OPTIONS LOG \0 YEARLY : the first byte chooses what the report knows beforehand
// (bit 0: the settings' mixing heights 300,300; bit 1: a name that gives 1998), the log
// runs to the first NUL (no NUL: no log, all the rest is the yearly file).
//
// Besides crashes and sanitizer reports it traps when the counts disagree: hours written
// against the file's lines, the classes and the rose against the hours, days left out
// and partial against the year, the capture calendar and its quarters against the hours
// of the year, the fills against the substitution counts, the tables' rows and sums
// against the counts, or a drawing that is not there or holds a number that is none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <report/capture.hpp>
#include <report/csv_tables.hpp>
#include <report/figures.hpp>
#include <report/gaps.hpp>
#include <report/log.hpp>
#include <report/page.hpp>
#include <report/report.hpp>
#include <report/statistics.hpp>
#include <report/yearly_reader.hpp>

namespace {

using namespace obs2met;
using namespace obs2met::report;

void check(bool holds) {
    if (!holds) std::abort();
}

std::size_t count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1))
        ++n;
    return n;
}

std::size_t lines_of(std::string_view text) {
    return count(text, "\n") + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

void check_log(const std::optional<LogReading>& read, const std::string& error) {
    if (!read) {
        check(error.rfind("line ", 0) == 0 || error.rfind("empty", 0) == 0);
        return;
    }
    const LogReading& log = *read;
    for (std::size_t i = 0; i < log.years.size(); ++i) {
        const LogYear& year = log.years[i];
        for (std::size_t j = i + 1; j < log.years.size(); ++j)
            check(log.years[j].year != year.year);
        check(substitution_total(year) == static_cast<int>(year.fills.size()));
        for (const Fill& fill : year.fills) {
            check(is_date(year.year, fill.month, fill.day) && fill.hour >= 1 && fill.hour <= 24);
            check(fill.quantity >= 0 && fill.quantity < kQuantityCount);
            check(fill.method >= 0 && fill.method < kMethodCount);
        }
        for (const Date& day : year.incomplete_days)
            check(day.year == year.year && is_date(day.year, day.month, day.day));
    }
}

void check_yearly(const std::optional<YearStats>& reading, const std::string& error,
                  std::string_view text) {
    if (!reading) {
        check(error.rfind("line ", 0) == 0);
        return;
    }
    const YearStats& stats = *reading;
    check(static_cast<std::size_t>(stats.hours_written) == lines_of(text));
    check(stats.written.size() == static_cast<std::size_t>(stats.hours_written));
    check(stats.year.has_value() == (stats.hours_written > 0));
    int classes = 0;
    for (const int hours : stats.class_hours) classes += hours;
    check(classes == stats.hours_written);
    check(stats.rose.total == stats.hours_written);
    check(stats.rose.drawn() + stats.rose.calms() + stats.rose.missing == stats.rose.total);
    const HourSums sums = figures_of(stats).year;
    check(sums.stand_in_hours <= stats.hours_written);
    if (!stats.year) return;
    check(stats.hours_written <= hours_in_year(*stats.year));
    check(sums.temperature_min <= sums.temperature_max);
    check(stats.days_left_out.size() + stats.partial_days.size() <=
          static_cast<std::size_t>(days_in_year(*stats.year)));
    check(static_cast<int>(stats.days_left_out.size()) * 24 + stats.hours_written <=
          hours_in_year(*stats.year));
}

void check_report(const Report& report) {
    const YearSection& section = report.years.front();
    if (section.capture) {
        const CaptureCalendar& calendar = *section.capture;
        const int year_hours = hours_in_year(calendar.year);
        int states = 0;
        for (const int hours : calendar.hours) states += hours;
        check(states == year_hours);
        check(calendar.hours[static_cast<std::size_t>(HourState::not_written)] ==
              year_hours - section.stats.hours_written);
        check(calendar.days_left_out == static_cast<int>(section.stats.days_left_out.size()));
        int quarter_hours = 0, quarter_written = 0;
        for (const QuarterCapture& quarter : quarterly_capture(calendar)) {
            quarter_hours += quarter.hours;
            quarter_written += quarter.written;
            for (const int filled : quarter.filled) check(filled >= 0 && filled <= quarter.written);
            check(quarter.no_temperature >= 0 && quarter.no_temperature <= quarter.written);
        }
        check(quarter_hours == year_hours && quarter_written == section.stats.hours_written);
        // The runs of hours not written hold every hour not written, each run apart from
        // the next.
        const YearGaps gaps = gaps_of(calendar);
        int not_written = 0, end = -1;
        for (const HourRun& run : gaps.runs[kNotWrittenKind]) {
            check(run.hours > 0 && run.first > end);
            not_written += run.hours;
            end = run.first + run.hours;
        }
        check(not_written == calendar.hours[static_cast<std::size_t>(HourState::not_written)]);
    }

    std::ostringstream page, jfd, wide, capture, monthly, diurnal, gaps;
    write_page(page, report);
    write_joint_frequency(jfd, report);
    write_wide_joint_frequency(wide, report);
    write_capture(capture, report);
    write_monthly(monthly, report);
    write_diurnal(diurnal, report);
    write_gaps(gaps, report);
    const std::string html = page.str();
    check(html.size() > 14 && html.compare(html.size() - 8, 8, "</html>\n") == 0);
    // The year's rose and the rose of all years.
    check(count(html, "<svg class=\"rose\"") == 2 && count(html, "<svg class=\"stability\"") == 1);
    check(count(html, "<svg class=\"profile\"") == 2);
    // Seven small roses of the year, its two of day and night when its sun is known, and the
    // year's among the roses of the years.
    const std::size_t day_night = section.daylight.source == DaylightSource::none ? 0 : 2;
    check(count(html, "<svg class=\"hours\"") == 1 &&
          count(html, "<svg class=\"small-rose\"") == 7 + day_night + 1);
    check(count(html, "<svg class=\"calendar\"") == (section.capture ? 1u : 0u));
    // The drawings hold no echoed input, so any "nan" or "inf" in them is a number.
    for (std::size_t at = html.find("<svg"); at != std::string::npos;
         at = html.find("<svg", at + 1)) {
        const std::string_view svg =
            std::string_view(html).substr(at, html.find("</svg>", at) - at);
        check(count(svg, "nan") == 0 && count(svg, "inf") == 0);
    }

    // The joint frequency: a header, 9 x 98 rows for the file and as many for all; the
    // file's hours add up to its hours written.
    const std::string table = jfd.str();
    check(lines_of(table) == 1 + 2 * 9 * 98);
    std::istringstream rows(table);
    std::string row;
    std::getline(rows, row);
    long long hours = 0;
    for (int i = 0; i < 9 * 98 && std::getline(rows, row); ++i) {
        const std::size_t end = row.rfind(',');
        const std::size_t start = row.rfind(',', end - 1) + 1;
        hours += std::stoll(row.substr(start, end - start));
    }
    check(hours == section.stats.hours_written);
    check(lines_of(capture.str()) == 1 + (section.capture ? 20u : 0u));
    check(lines_of(wide.str()) == 1 + 2 * 9 * 18);
    check(lines_of(monthly.str()) == 1 + 12 && lines_of(diurnal.str()) == 1 + 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned options = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const bool with_log = nul != std::string_view::npos;
    const std::string_view log_text = with_log ? rest.substr(0, nul) : std::string_view{};
    const std::string_view yearly_text = with_log ? rest.substr(nul + 1) : rest;

    LogReading log;
    if (with_log) {
        std::istringstream in{std::string(log_text)};
        std::string error;
        const std::optional<LogReading> read = read_log(in, error);
        check_log(read, error);
        if (!read) return 0;
        log = *read;
    }
    SettingsInEffect settings =
        settings_in_effect({}, with_log ? log.settings : std::nullopt, with_log);
    check(settings.shown.size() >= 6);

    YearlyContext context;
    for (const LogYear& year : log.years) context.log_years.push_back(year.year);
    if ((options & 1) != 0) context.heights = Heights{3000, 3000};
    if ((options & 2) != 0) context.years_of_name = {1998};
    std::istringstream in{std::string(yearly_text)};
    std::string error;
    std::optional<YearStats> reading = read_yearly(in, context, error);
    check_yearly(reading, error, yearly_text);
    if (!reading) return 0;

    std::vector<YearlyFile> files{{"REZ99.dat", std::move(*reading)}};
    const Report report =
        assemble(std::move(files), with_log ? &log : nullptr, std::move(settings), "/fuzz");
    check_report(report);
    return 0;
}
