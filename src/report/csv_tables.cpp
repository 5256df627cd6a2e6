/*
 * Turns a finished report into seven CSV tables, each written by one function to the caller's
 * stream with its header line first. Most figures were summed beforehand in the sections; the code
 * here picks them, chooses the base of each percent and leaves a field empty where there is none.
 * Both joint-frequency tables start from the same per-file and all-file roses, and the monthly and
 * diurnal tables share the writers of their sums and mixing heights. Helpers pass commas between
 * them by convention: a file key ends in one, while the sums begin with one.
 */
#include "report/csv_tables.hpp"

#include <optional>
#include <vector>

#include <common/calendar.hpp>

#include "report/gaps.hpp"
#include "report/mixing.hpp"
#include "report/number_text.hpp"
#include "report/statistics.hpp"

namespace obs2met::report {

namespace {

// A speed class as the tables name it: "0.5-2.1", .., "11.1+".
std::string speed_label(int speed_class) {
    // Used for the rows of the long table and for the column heads of the wide one, so that a
    // class has the same name in both.
    return speed_class_text(speed_class, "-", "", "+");
}

// part / whole in percent with three decimals; empty for a part of nothing.
std::string thousandths_percent(long long part, long long whole) {
    // Guards the division. Scaling by 100000 gives percent in thousandths: 1 of 8 hours becomes
    // 12500 and is written as 12.500.
    if (whole == 0) return {};
    return decimal_text(rounded_mean(part * 100000, whole), 3);
}

// The rows of one file (or of all): class by class, every sector and speed class, then
// the calms and the hours without wind; each class's rows built in one text.
void write_frequency_rows(std::ostream& csv, const std::string& key,
                          const std::array<Rose, kClassSlots>& by_class, int hours) {
    // The labels do not depend on class or sector, so they are built once per call and not again
    // for each row.
    std::array<std::string, kSpeedClasses> labels;
    for (int speed = 0; speed < kSpeedClasses; ++speed)
        labels[static_cast<std::size_t>(speed)] = speed_label(speed);
    std::string rows;
    // Appends to the shared text and not to the stream; the percent is taken of the hours passed
    // in for the whole file, not of the class.
    const auto add_row = [&](const std::string& prefix, std::string_view sector,
                             std::string_view speed, int count) {
        rows += prefix;
        rows += ',';
        rows += sector;
        rows += ',';
        rows += speed;
        rows += ',';
        append_integer(rows, count);
        rows += ',';
        rows += thousandths_percent(count, hours);
        rows += '\n';
    };
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const Rose& rose = by_class[static_cast<std::size_t>(slot)];
        const std::string prefix = key + std::string(kClassNames[static_cast<std::size_t>(slot)]);
        // Needed because the text is sent to the stream at the end of each pass: without it the
        // rows of earlier classes would be written again.
        rows.clear();
        for (int sector = 0; sector < kSectors; ++sector) {
            for (int speed = 0; speed < kSpeedClasses; ++speed) {
                add_row(
                    prefix, kSectorNames[static_cast<std::size_t>(sector)],
                    labels[static_cast<std::size_t>(speed)],
                    rose.hours[static_cast<std::size_t>(sector)][static_cast<std::size_t>(speed)]);
            }
        }
        add_row(prefix, "calm", "calm", rose.calms());
        add_row(prefix, "missing", "missing", rose.missing);
        csv << rows;
    }
}

std::string year_field(const YearSection& section) {
    return section.stats.year ? std::to_string(*section.stats.year) : "unknown";
}

// The rows of the wide table of one file (or of all): class by class, a row per sector
// with the hours of each speed class and of the sector, then the calms and the hours
// without wind in the last column.
void write_wide_rows(std::ostream& csv, const std::string& key,
                     const std::array<Rose, kClassSlots>& by_class) {
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const Rose& rose = by_class[static_cast<std::size_t>(slot)];
        const std::string prefix = key + std::string(kClassNames[static_cast<std::size_t>(slot)]);
        for (int sector = 0; sector < kSectors; ++sector) {
            csv << prefix << ',' << kSectorNames[static_cast<std::size_t>(sector)];
            // Relies on the stored order of the speed classes being that of the header's speed
            // columns.
            for (const int count : rose.hours[static_cast<std::size_t>(sector)])
                csv << ',' << count;
            csv << ',' << rose.sector_total(sector) << '\n';
        }
        // One comma per speed class. With the comma before the count, a calm row reads
        // "calm,,,,,,,5": six empty fields, then the total. The parentheses matter, since braces
        // would make a string of two characters.
        const std::string no_speeds(kSpeedClasses, ',');
        csv << prefix << ",calm" << no_speeds << ',' << rose.calms() << '\n';
        csv << prefix << ",missing" << no_speeds << ',' << rose.missing << '\n';
    }
}

// The hours of each file by class, and of all files together.
struct FrequencyTables {
    // Entry i belongs to report.years[i]; the writers walk the two side by side by index.
    std::vector<std::array<Rose, kClassSlots>> files;  // in the report's order
    std::array<Rose, kClassSlots> all{};
    int all_hours = 0;
};

FrequencyTables frequency_tables(const Report& report) {
    FrequencyTables tables;
    for (const YearSection& section : report.years) {
        // Refers to the copy just stored in the vector. The next emplace_back may move the
        // elements, so the reference must not be kept beyond this pass.
        const std::array<Rose, kClassSlots>& by_class =
            tables.files.emplace_back(section.figures.by_class);
        for (std::size_t slot = 0; slot < by_class.size(); ++slot)
            tables.all[slot].add(by_class[slot]);
        // The base for the percents of the "all" rows, summed from the same sections as the roses.
        tables.all_hours += section.stats.hours_written;
    }
    return tables;
}

std::string file_key(const YearSection& section) {
    // Ends in a comma because the row writers append the class name to it directly.
    return year_field(section) + "," + csv_field(section.file) + ",";
}

// The figures of one month or hour of day after the file's key: hours written, calm
// percent, the speeds and the temperatures.
void write_sums(std::ostream& csv, const HourSums& sums, bool extremes) {
    csv << ',' << percent_field(sums.calms, sums.hours) << ',' << speed_mean_text(sums);
    if (extremes) csv << ',' << speed_max_text(sums);
    csv << ',' << temperature_mean_text(sums);
    if (extremes) {
        csv << ',' << temperature_min_text(sums) << ',' << temperature_max_text(sums) << ','
            << sums.stand_in_hours;
    }
}

// With soundings, the monthly and diurnal tables end with the mean heights, m.
constexpr std::string_view kMixingColumns = ",rural_height_mean,urban_height_mean";

void write_mixing_means(std::ostream& csv, const MixingSums& sums) {
    csv << ',' << rural_mean_text(sums) << ',' << urban_mean_text(sums);
}

}  // namespace

std::string csv_field(std::string_view text) {
    // Plain names pass through unchanged. A name such as a,b is wrapped in quotes, since its comma
    // would otherwise shift the columns after it.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        // The quote is added twice, once here and once below, which is how CSV marks a quote
        // within a quoted field.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void write_joint_frequency(std::ostream& csv, const Report& report) {
    csv << "year,file,stability,sector,speed,hours,percent\n";
    const FrequencyTables tables = frequency_tables(report);
    for (std::size_t i = 0; i < report.years.size(); ++i) {
        // Each file's percents are of its own written hours, while the closing "all" rows use the
        // sum over the files.
        write_frequency_rows(csv, file_key(report.years[i]), tables.files[i],
                             report.years[i].stats.hours_written);
    }
    write_frequency_rows(csv, "all,all,", tables.all, tables.all_hours);
}

void write_wide_joint_frequency(std::ostream& csv, const Report& report) {
    csv << "year,file,stability,sector";
    for (int speed = 0; speed < kSpeedClasses; ++speed) csv << ',' << speed_label(speed);
    csv << ",all\n";
    const FrequencyTables tables = frequency_tables(report);
    for (std::size_t i = 0; i < report.years.size(); ++i)
        write_wide_rows(csv, file_key(report.years[i]), tables.files[i]);
    write_wide_rows(csv, "all,all,", tables.all);
}

void write_monthly(std::ostream& csv, const Report& report) {
    // Decided once for the whole report, so the header and the rows of every section have the same
    // number of columns.
    const bool mixing = from_soundings(report);
    csv << "file,year,month,hours,hours_written,percent_written,calm_percent,speed_mean,"
           "speed_max,temperature_mean,temperature_min,temperature_max,"
           "temperature_standin_hours"
        << (mixing ? kMixingColumns : "") << '\n';
    for (const YearSection& section : report.years) {
        const std::optional<int> year = section.stats.year;
        const auto& months = section.figures.monthly;
        const auto& heights = section.figures.monthly_mixing;
        for (int month = 1; month <= kMonthsInYear; ++month) {
            const HourSums& sums = months[static_cast<std::size_t>(month - 1)];
            // The calendar hours need a year because of February: 28 * 24 = 672 hours in 1999, 696
            // in 2000. With no year the value stays 0, which makes percent_written empty as well.
            const int hours = year ? days_in_month(*year, month) * 24 : 0;
            csv << csv_field(section.file) << ',' << year_field(section) << ',' << month << ',';
            // Leaves the field empty for an unknown year, where the 0 above would read as a real
            // count. The month's sums are still written.
            if (year) csv << hours;
            csv << ',' << sums.hours << ',' << percent_field(sums.hours, hours);
            write_sums(csv, sums, true);
            if (mixing) write_mixing_means(csv, heights[static_cast<std::size_t>(month - 1)]);
            csv << '\n';
        }
    }
}

void write_diurnal(std::ostream& csv, const Report& report) {
    const bool mixing = from_soundings(report);
    csv << "file,year,hour,hours_written,calm_percent,speed_mean,temperature_mean"
        << (mixing ? kMixingColumns : "") << '\n';
    for (const YearSection& section : report.years) {
        const auto& by_hour = section.figures.diurnal;
        const auto& heights = section.figures.diurnal_mixing;
        for (int hour = 1; hour <= 24; ++hour) {
            // Hours run from 1 to 24 in the table and from 0 to 23 in the arrays, so hour 24 is
            // the last element.
            const HourSums& sums = by_hour[static_cast<std::size_t>(hour - 1)];
            csv << csv_field(section.file) << ',' << year_field(section) << ',' << hour << ','
                << sums.hours;
            // Without extremes only the calm percent and the mean speed and temperature follow, as
            // the diurnal header names them.
            write_sums(csv, sums, false);
            if (mixing) write_mixing_means(csv, heights[static_cast<std::size_t>(hour - 1)]);
            csv << '\n';
        }
    }
}

namespace {

// The rows of one quarter: the log's quantities, then the temperature.
void write_quarter_rows(std::ostream& csv, const Report& report, const YearSection& section,
                        const QuarterCapture& quarter) {
    // Writes the six fields that begin each row of the quarter, with a trailing comma so that
    // hours_filled can follow at once. It dereferences the year, so it may only be used for a
    // section that has one.
    const auto key = [&](std::string_view quantity) {
        csv << *section.stats.year << ',' << csv_field(section.file) << ",Q" << quarter.quarter
            << ',' << quantity << ',' << quarter.hours << ',' << quarter.written << ',';
    };
    for (int q = 0; q < kQuantityCount; ++q) {
        const int filled = quarter.filled[static_cast<std::size_t>(q)];
        // The flag looks at both sides of the substitution. With 2184 hours in the quarter, 2100
        // written and 200 filled, 96.2 % is present after but 87.0 % before, so the result is yes.
        // Without a log the fills take no part.
        const bool under =
            under_ninety_percent(quarter.written, quarter.hours) ||
            (report.log_read && under_ninety_percent(quarter.written - filled, quarter.hours));
        key(log_format::kQuantities[static_cast<std::size_t>(q)].name);
        if (report.log_read) {
            csv << filled << ',' << percent_field(quarter.written - filled, quarter.hours);
        } else {
            // Stands for the empty filled and before fields; the comma of the next output
            // completes the pair.
            csv << ',';
        }
        csv << ',' << percent_field(quarter.written, quarter.hours) << ',' << (under ? "yes" : "no")
            << '\n';
    }
    // Never filled: what was present before substitution is present after it.
    const std::string present = percent_field(quarter.temperature_present(), quarter.hours);
    const bool under = under_ninety_percent(quarter.temperature_present(), quarter.hours);
    key(kTemperatureName);
    // The filled field is 0 even without a log, unlike the quantities above, whose field is then
    // empty.
    csv << "0," << present << ',' << present << ',' << (under ? "yes" : "no") << '\n';
}

}  // namespace

void write_capture(std::ostream& csv, const Report& report) {
    csv << "year,file,quarter,quantity,hours_in_quarter,hours_written,hours_filled,"
           "percent_present_before,percent_present_after,under_90\n";
    for (const YearSection& section : report.years) {
        // Skipping these sections is also what keeps the year valid in the quarter rows.
        if (!section.capture) continue;
        for (const QuarterCapture& quarter : section.quarters)
            write_quarter_rows(csv, report, section, quarter);
    }
}

void write_gaps(std::ostream& csv, const Report& report) {
    csv << "file,year,quantity,first,last,hours\n";
    for (const YearSection& section : report.years) {
        if (!section.capture) continue;
        const int year = section.capture->year;
        const YearGaps& gaps = section.gaps;
        // Kind 0 is the hours not written, which need no log; the kinds after it are fills and are
        // left out when no log was read.
        const int kinds = report.log_read ? kGapKinds : 1;
        for (int kind = 0; kind < kinds; ++kind) {
            for (const HourRun& run : gaps.runs[static_cast<std::size_t>(kind)]) {
                // The last hour is inclusive, hence the minus one: a run of 48 hours from index
                // 100 ends at 147, and a run of one hour has the same first and last.
                csv << csv_field(section.file) << ',' << year << ',' << gap_kind_name(kind) << ','
                    << run_hour_text(year, run.first) << ','
                    << run_hour_text(year, run.first + run.hours - 1) << ',' << run.hours << '\n';
            }
        }
    }
}

void write_years(std::ostream& csv, const Report& report) {
    csv << "file,year,hours,hours_written,percent_written,calm_percent,speed_mean,speed_max,"
           "temperature_mean,temperature_min,temperature_max";
    for (int slot = 0; slot < kLetterClasses; ++slot) {
        const char letter = kClassNames[static_cast<std::size_t>(slot)][0];
        // The subtraction and addition are done in int, so without the cast the stream would print
        // a number: for C, 67 - 65 + 97 = 99, written as c.
        csv << ",class_" << static_cast<char>(letter - 'A' + 'a');
    }
    csv << '\n';
    for (const YearSection& section : report.years) {
        const YearStats& stats = section.stats;
        const HourSums& sums = section.figures.year;
        // As in the monthly table, 0 stands for an unknown year and leaves both the hours and
        // percent_written empty.
        const int hours = stats.year ? hours_in_year(*stats.year) : 0;
        csv << csv_field(section.file) << ',' << year_field(section) << ',';
        if (stats.year) csv << hours;
        // Two bases are used here: the written hours are set against the calendar year, the calms
        // against the hours in the year's sums.
        csv << ',' << stats.hours_written << ',' << percent_field(stats.hours_written, hours) << ','
            << percent_field(sums.calms, sums.hours) << ',' << speed_mean_text(sums) << ','
            << speed_max_text(sums) << ',' << temperature_mean_text(sums) << ','
            << temperature_min_text(sums) << ',' << temperature_max_text(sums);
        // Only the letter classes have columns. Hours in the 9 and -9 classes still count in the
        // base, so the shares of a row can add up to less than 100.
        for (int slot = 0; slot < kLetterClasses; ++slot)
            csv << ','
                << percent_field(stats.class_hours[static_cast<std::size_t>(slot)],
                                 stats.hours_written);
        csv << '\n';
    }
}

}  // namespace obs2met::report
