/*
 * Writes two comma-separated tables from a finished report to a stream the caller supplies,
 * keeping nothing between calls. For the joint frequency, the written hours of a section are
 * sorted into one rose per stability slot and also added to a running set for all files, and both
 * sets go through the same row writer. For the capture table, a section's capture is expanded into
 * quarters and then into quantities. The small helpers turn a figure or a name into one field,
 * with empty text where a percent has no base.
 */
#include "report/csv.hpp"

#include "report/text.hpp"

namespace obs2met::report {

namespace {

// Picked by the second index of Rose::hours, so the order must stay that of the speed classes. An
// initialiser too few would still compile and leave an empty label.
constexpr std::array<std::string_view, kSpeedClasses> kSpeedLabels{"0.5-2.1", "2.1-3.6",  "3.6-5.7",
                                                                   "5.7-8.8", "8.8-11.1", "11.1+"};
// Indexed by class slot: the seven letters first, then 9 and -9.
constexpr std::array<std::string_view, kClassSlots> kClassLabels{"A", "B", "C", "D", "E",
                                                                 "F", "G", "9", "-9"};

// part / whole in percent with three decimals; empty for a part of nothing.
std::string thousandths_percent(long long part, long long whole) {
    // Returns before the division when there are no hours. Otherwise 12 of 8760 hours gives
    // 1200000 / 8760, rounded to 137 and written as 0.137. The long long parameters matter, as an
    // int product would overflow above 21474 hours.
    if (whole == 0) return {};
    return decimal_text(rounded_mean(part * 100000, whole), 3);
}

std::string percent_field(long long part, long long whole) {
    return whole == 0 ? std::string() : percent_text(part, whole);
}

// A file name as a CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled, so a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The rows of one file (or of all): class by class, every sector and speed class, then
// the calms and the hours without wind.
void write_frequency_rows(std::ostream& csv, const std::string& key,
                          const std::array<Rose, kClassSlots>& by_class, int hours) {
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const Rose& rose = by_class[static_cast<std::size_t>(slot)];
        // The key already ends in a comma, so "1999,REZ99.dat," and "A" join directly into the
        // first three fields.
        const std::string prefix = key + std::string(kClassLabels[static_cast<std::size_t>(slot)]);
        for (int sector = 0; sector < kSectors; ++sector) {
            for (int speed = 0; speed < kSpeedClasses; ++speed) {
                // Combinations with a count of 0 are written too, so that each class has the same
                // number of rows whatever the data.
                const int count =
                    rose.hours[static_cast<std::size_t>(sector)][static_cast<std::size_t>(speed)];
                csv << prefix << ',' << kSectorNames[static_cast<std::size_t>(sector)] << ','
                    << kSpeedLabels[static_cast<std::size_t>(speed)] << ',' << count << ','
                    << thousandths_percent(count, hours) << '\n';
            }
        }
        csv << prefix << ",calm,calm," << rose.calms() << ','
            << thousandths_percent(rose.calms(), hours) << '\n';
        csv << prefix << ",missing,missing," << rose.missing << ','
            << thousandths_percent(rose.missing, hours) << '\n';
    }
}

std::string year_field(const YearSection& section) {
    return section.stats.year ? std::to_string(*section.stats.year) : "unknown";
}

}  // namespace

void write_joint_frequency(std::ostream& csv, const Report& report) {
    csv << "year,file,stability,sector,speed,hours,percent\n";
    std::array<Rose, kClassSlots> all{};
    int all_hours = 0;
    for (const YearSection& section : report.years) {
        std::array<Rose, kClassSlots> by_class{};
        for (const WrittenHour& hour : section.stats.written) {
            // The slot is used as an index without a range check, so it must lie in 0 to
            // kClassSlots - 1.
            by_class[static_cast<std::size_t>(hour.class_slot)].add(hour.wind);
            all[static_cast<std::size_t>(hour.class_slot)].add(hour.wind);
        }
        all_hours += section.stats.hours_written;
        write_frequency_rows(csv, year_field(section) + "," + csv_field(section.file) + ",",
                             by_class, section.stats.hours_written);
    }
    write_frequency_rows(csv, "all,all,", all, all_hours);
}

void write_capture(std::ostream& csv, const Report& report) {
    csv << "year,file,quarter,quantity,hours_in_quarter,hours_written,hours_filled,"
           "percent_present_before,percent_present_after,under_90\n";
    for (const YearSection& section : report.years) {
        // A section without capture gets no rows. The year is dereferenced below without a further
        // test, so a section with capture must also have its year.
        if (!section.capture) continue;
        for (const QuarterCapture& quarter : quarterly_capture(*section.capture)) {
            for (int q = 0; q < kQuantityCount; ++q) {
                const int filled = quarter.filled[static_cast<std::size_t>(q)];
                // Either side of the substitution can set the flag. With 2160 hours in the
                // quarter, 2000 written and 100 of them filled, 92.6 % is present after but only
                // 88.0 % before, so the row says yes. Without a log only the written hours count.
                const bool under = under_ninety_percent(quarter.written, quarter.hours) ||
                                   (report.log_read &&
                                    under_ninety_percent(quarter.written - filled, quarter.hours));
                csv << *section.stats.year << ',' << csv_field(section.file) << ",Q"
                    << quarter.quarter << ','
                    << log_format::kQuantities[static_cast<std::size_t>(q)].name << ','
                    << quarter.hours << ',' << quarter.written << ',';
                if (report.log_read) {
                    csv << filled << ',' << percent_field(quarter.written - filled, quarter.hours);
                } else {
                    // Together with the comma that opens the next output, this leaves hours_filled
                    // and percent_present_before empty and keeps the later columns in place.
                    csv << ',';
                }
                csv << ',' << percent_field(quarter.written, quarter.hours) << ','
                    << (under ? "yes" : "no") << '\n';
            }
        }
    }
}

}  // namespace obs2met::report
