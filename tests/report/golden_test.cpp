// The page and the tables of a tiny fixed run, byte for byte: tests/report/golden/run
// holds two yearly files and a log (a day of changing wind and classes, a 23-hour day, a
// missing flow vector, the 25.0 C stand-in, fills of one to three quantities, a fill of
// an hour not written, a settings line) and an observation file of their years (a jump
// of the temperature, a stuck sensor, values out of range, a variable wind, a measured
// 25.0 C); tests/report/golden/ holds what the report makes of them.
//
// When the page changes on purpose, regenerate the expected files and review the diff:
//   OBS2MET_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
// The expected files are written by the report itself, so every figure of the tables is
// also counted a second time here, from the run's files with none of the report's code
// (golden_count.hpp; the observation file only for which hours at 25.0 C were measured),
// and checked against the expected files: a fault baked into them
// when they are regenerated disagrees with that count. The page's figures are those of
// the same counts; its expected file is kept for its layout, and page_test.cpp checks its
// numbers by hand-derived values. The gaps table is checked by gaps_test.cpp the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "golden_count.hpp"
#include "report/csv_tables.hpp"
#include "report/hours_csv.hpp"
#include "report/observed.hpp"
#include "report/page.hpp"
#include "report/report.hpp"
#include "support/run_program.hpp"

namespace obs2met::report {
namespace {

const std::filesystem::path kGolden =
    std::filesystem::path(OBS2MET_SOURCE_DIR) / "tests" / "report" / "golden";

bool updating() {
    const char* update = std::getenv("OBS2MET_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// The first line where two texts differ, to point at the change.
std::string first_difference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string line_a, line_b;
    for (int number = 1;; ++number) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b) return "no line differs";
        if (line_a != line_b || more_a != more_b)
            return "line " + std::to_string(number) + ":\n want: " + line_a + "\n  got: " + line_b;
    }
}

TEST(Golden, ThePageAndTablesOfATinyRun) {
    ReportOptions options;
    options.directory = kGolden / "run";
    Report report;
    std::string error;
    ASSERT_TRUE(read_report(options, report, error)) << error;
    // What depends on the machine or the release is fixed here.
    report.directory = "/golden/run";
    report.version = "golden";

    using Writer = void (*)(std::ostream&, const Report&);
    const std::pair<const char*, Writer> outputs[] = {
        {"obs2met-report.html", write_page},
        {"obs2met-jfd.csv", write_joint_frequency},
        {"obs2met-jfd-wide.csv", write_wide_joint_frequency},
        {"obs2met-capture.csv", write_capture},
        {"obs2met-monthly.csv", write_monthly},
        {"obs2met-diurnal.csv", write_diurnal},
        {"obs2met-gaps.csv", write_gaps},
        {"obs2met-years.csv", write_years},
        {"obs2met-observed.csv", write_observed},
        {"obs2met-hours.csv", write_hours},
        {"obs2met-screening.csv",
         [](std::ostream& csv, const Report& r) { write_screening(csv, r.screening); }},
    };
    for (const auto& [name, write] : outputs) {
        std::ostringstream got;
        write(got, report);
        const std::filesystem::path expected = kGolden / name;
        if (updating()) {
            std::ofstream(expected, std::ios::binary) << got.str();
            continue;
        }
        const std::string want = obs2met::testing::slurp(expected);
        ASSERT_FALSE(want.empty()) << expected << " is missing: regenerate it (see above)";
        EXPECT_TRUE(want == got.str())
            << name << " differs from " << expected << ", " << first_difference(want, got.str());
    }
    if (updating()) GTEST_SKIP() << "wrote the expected files in " << kGolden;
}

// ---- The second count ----

std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
             start = comma + 1)
            fields.push_back(line.substr(start, comma - start));
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

struct GoldenRun {
    std::map<std::string, std::vector<golden::Hour>> files;  // by name
    std::map<std::string, int> years;                        // by name
    std::map<std::string, std::vector<std::string>> fills;
};

GoldenRun golden_run() {
    GoldenRun run;
    run.files["REZ99.dat"] = golden::hours_of(testing::slurp(kGolden / "run" / "REZ99.dat"), 1900);
    run.files["REZ00.dat"] = golden::hours_of(testing::slurp(kGolden / "run" / "REZ00.dat"), 2000);
    run.years = {{"REZ99.dat", 1999}, {"REZ00.dat", 2000}};
    run.fills = golden::fills_of(testing::slurp(kGolden / "run" / "Dovudivadav_subs.out"));
    const std::vector<std::string> measured =
        golden::measured_of(testing::slurp(kGolden / "run" / "Dovudivadav_QUIL_9903.out"));
    for (auto& [name, hours] : run.files) {
        for (golden::Hour& h : hours)
            h.measured =
                std::find(measured.begin(), measured.end(), golden::key_of(h)) != measured.end();
    }
    return run;
}

int days_in(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// A figure of the table: within half a unit of its last decimal of the value counted here,
// or empty when no hour is behind it.
void expect_figure(const std::string& shown, bool known, double value, double half_unit,
                   const std::string& where) {
    if (!known) {
        EXPECT_EQ(shown, "") << where;
        return;
    }
    ASSERT_FALSE(shown.empty()) << where;
    EXPECT_NEAR(std::stod(shown), value, half_unit + 1e-9) << where;
}

void expect_figures(const std::vector<std::string>& row, std::size_t at, const golden::Figures& f,
                    bool diurnal, const std::string& where) {
    expect_figure(row[at], f.written > 0, 100.0 * f.calm / std::max(f.written, 1), 0.05,
                  where + " calm");
    expect_figure(row[at + 1], f.speeds > 0,
                  static_cast<double>(f.speed_sum) / 1e4 / std::max(f.speeds, 1), 0.005,
                  where + " speed mean");
    const std::size_t t = at + (diurnal ? 2 : 3);
    const double mean =
        static_cast<double>(f.kelvin_sum) / 10.0 / std::max(f.temperatures, 1) - 273.0;
    expect_figure(row[t], f.temperatures > 0, mean, 0.05, where + " temperature mean");
    if (diurnal) return;
    expect_figure(row[at + 2], f.speeds > 0, static_cast<double>(f.speed_max) / 1e4, 0.005,
                  where + " speed max");
    expect_figure(row[t + 1], f.temperatures > 0, f.kelvin_min / 10.0 - 273.0, 0.05,
                  where + " temperature min");
    expect_figure(row[t + 2], f.temperatures > 0, f.kelvin_max / 10.0 - 273.0, 0.05,
                  where + " temperature max");
    EXPECT_EQ(std::stoi(row[t + 3]), f.stand_in) << where << " stand-in hours";
}

TEST(Golden, TheMonthlyAndDiurnalTablesAgreeWithASecondCount) {
    const GoldenRun run = golden_run();
    const auto monthly = rows_of(testing::slurp(kGolden / "obs2met-monthly.csv"));
    ASSERT_EQ(monthly.size(), 24u);
    for (const auto& row : monthly) {
        const std::string where = row[0] + " month " + row[2];
        const int year = std::stoi(row[1]), month = std::stoi(row[2]);
        EXPECT_EQ(year, run.years.at(row[0])) << where;
        golden::Figures f;
        for (const golden::Hour& h : run.files.at(row[0]))
            if (h.month == month) f.add(h);
        EXPECT_EQ(std::stoi(row[3]), days_in(year, month) * 24) << where;
        EXPECT_EQ(std::stoi(row[4]), f.written) << where;
        expect_figure(row[5], true, 100.0 * f.written / (days_in(year, month) * 24), 0.05,
                      where + " percent written");
        expect_figures(row, 6, f, false, where);
    }
    const auto diurnal = rows_of(testing::slurp(kGolden / "obs2met-diurnal.csv"));
    ASSERT_EQ(diurnal.size(), 48u);
    for (const auto& row : diurnal) {
        const std::string where = row[0] + " hour " + row[2];
        golden::Figures f;
        for (const golden::Hour& h : run.files.at(row[0]))
            if (h.hour == std::stoi(row[2])) f.add(h);
        EXPECT_EQ(std::stoi(row[3]), f.written) << where;
        expect_figures(row, 4, f, true, where);
    }
}

// The joint frequency: the hours of each file (and of all) by class, sector and speed
// class, calms and missing hours apart; its wide form the same hours.
TEST(Golden, TheJointFrequencyAgreesWithASecondCount) {
    const GoldenRun run = golden_run();
    constexpr std::array<const char*, 16> kSectors{"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                   "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                   "W",  "WNW", "NW", "NNW"};
    constexpr std::array<const char*, 6> kSpeeds{"0.5-2.1", "2.1-3.6",  "3.6-5.7",
                                                 "5.7-8.8", "8.8-11.1", "11.1+"};
    // file, class, sector, speed -> hours
    std::map<std::array<std::string, 4>, int> counted;
    std::map<std::string, int> written;
    for (const auto& [name, hours] : run.files) {
        for (const golden::Hour& h : hours) {
            const int sector = golden::sector_of(h);
            const int speed = golden::speed_class_of(h);
            const std::string where = sector < 0  ? "missing"
                                      : speed < 0 ? "calm"
                                                  : kSectors[static_cast<std::size_t>(sector)];
            const std::string speed_name = sector < 0  ? "missing"
                                           : speed < 0 ? "calm"
                                                       : kSpeeds[static_cast<std::size_t>(speed)];
            for (const std::string& file : {name, std::string("all")}) {
                ++counted[{file, golden::class_name(h.stability), where, speed_name}];
                ++written[file];
            }
        }
    }
    const auto jfd = rows_of(testing::slurp(kGolden / "obs2met-jfd.csv"));
    ASSERT_EQ(jfd.size(), 3u * 9u * (16u * 6u + 2u));
    std::map<std::string, int> sums;
    for (const auto& row : jfd) {
        const std::array<std::string, 4> key{row[1], row[2], row[3], row[4]};
        const auto found = counted.find(key);
        const int hours = found == counted.end() ? 0 : found->second;
        const std::string where = row[1] + " " + row[2] + " " + row[3] + " " + row[4];
        EXPECT_EQ(std::stoi(row[5]), hours) << where;
        expect_figure(row[6], true, 100.0 * hours / written.at(row[1]), 0.0005, where);
        sums[row[1]] += std::stoi(row[5]);
    }
    for (const auto& [file, hours] : written) EXPECT_EQ(sums[file], hours) << file;

    const auto wide = rows_of(testing::slurp(kGolden / "obs2met-jfd-wide.csv"));
    ASSERT_EQ(wide.size(), 3u * 9u * (16u + 2u));
    for (const auto& row : wide) {
        const std::string where = row[1] + " " + row[2] + " " + row[3];
        if (row[3] == "calm" || row[3] == "missing") {
            const auto found = counted.find({row[1], row[2], row[3], row[3]});
            EXPECT_EQ(std::stoi(row[10]), found == counted.end() ? 0 : found->second) << where;
            continue;
        }
        int all = 0;
        for (std::size_t s = 0; s < kSpeeds.size(); ++s) {
            const auto found = counted.find({row[1], row[2], row[3], kSpeeds[s]});
            const int hours = found == counted.end() ? 0 : found->second;
            EXPECT_EQ(std::stoi(row[4 + s]), hours) << where << " " << kSpeeds[s];
            all += hours;
        }
        EXPECT_EQ(std::stoi(row[10]), all) << where;
    }
}

// The capture of each quarter: its hours, those written, the written hours the log
// filled, the percents before and after substitution and the 90 % mark.
TEST(Golden, TheCaptureAgreesWithASecondCount) {
    const GoldenRun run = golden_run();
    const auto capture = rows_of(testing::slurp(kGolden / "obs2met-capture.csv"));
    ASSERT_EQ(capture.size(), 2u * 4u * 5u);
    for (const auto& row : capture) {
        const std::string where = row[1] + " " + row[2] + " " + row[3];
        const int year = std::stoi(row[0]);
        const int quarter = row[2][1] - '0';
        int hours = 0;
        for (int month = 3 * quarter - 2; month <= 3 * quarter; ++month)
            hours += days_in(year, month) * 24;
        int written = 0, filled = 0, present = 0;
        const auto fills = run.fills.find(row[3]);
        for (const golden::Hour& h : run.files.at(row[1])) {
            if ((h.month - 1) / 3 + 1 != quarter) continue;
            ++written;
            if (row[3] == "TEMP") {
                present += h.kelvin == golden::kStandIn && !h.measured ? 0 : 1;
                continue;
            }
            const bool was_filled =
                fills != run.fills.end() && std::find(fills->second.begin(), fills->second.end(),
                                                      golden::key_of(h)) != fills->second.end();
            filled += was_filled ? 1 : 0;
            present += was_filled ? 0 : 1;
        }
        const int after = row[3] == "TEMP" ? present : written;
        EXPECT_EQ(std::stoi(row[4]), hours) << where;
        EXPECT_EQ(std::stoi(row[5]), written) << where;
        EXPECT_EQ(std::stoi(row[6]), filled) << where;
        expect_figure(row[7], true, 100.0 * present / hours, 0.05, where + " before");
        expect_figure(row[8], true, 100.0 * after / hours, 0.05, where + " after");
        const bool under = present * 10 < hours * 9 || after * 10 < hours * 9;
        EXPECT_EQ(row[9], under ? "yes" : "no") << where;
    }
}

}  // namespace
}  // namespace obs2met::report
