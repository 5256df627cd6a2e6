// The whole product on one station's year: an archive made here (reports of 2001 in local
// standard time at -8, in a CSV and a text archive, shuffled, with SPECIs, corrections,
// NILs, bad lines and gaps) -> obs2met-import -> obs2met -> obs2met-report. Every step
// exits 0 and every local hour of 2001 is accounted for: written to the yearly file, or
// in a day that the substitution log reports left out; and the report's page of the run
// is opened in the browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <common/names.hpp>
#include <report/browser_check.hpp>
#include <support/temp_dir.hpp>

#include "import/local_hours.hpp"
#include "import_support.hpp"
#include "round_trip_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::kYear;
using testing::lines_of;
using testing::run_command;

constexpr int kOffset = -8 * 60;

std::string two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

struct UtcTime {
    Date date;
    int hour, minute;
};

UtcTime utc_of(std::int64_t minutes) {
    const std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
    const int of_day = static_cast<int>(minutes - days * 1440);
    return {civil_from_days(days), of_day / 60, of_day % 60};
}

// One report line of the archives: its UTC time in minutes and the report.
struct Line {
    std::int64_t utc;
    std::string report;
};

// A report of KBFL at `utc` with weather drawn from `random`.
std::string report_at(std::int64_t utc, std::mt19937& random, const std::string& kind = "") {
    const UtcTime t = utc_of(utc);
    std::string report = kind.empty() ? "" : kind + " ";
    report += "KBFL " + two(t.date.day) + two(t.hour) + two(t.minute) + "Z AUTO ";
    const auto wind = static_cast<unsigned>(random() % 20);
    if (wind < 3) {
        report += "00000KT ";
    } else if (wind == 3) {
        report += "VRB03KT ";
    } else {
        const int direction = 10 * static_cast<int>(1 + random() % 36);
        report += std::string(direction < 100 ? "0" : "") + std::to_string(direction) +
                  two(static_cast<int>(4 + random() % 14)) + "KT ";
    }
    report += "10SM ";
    constexpr std::array<const char*, 6> skies{
        "CLR ", "FEW030 ", "SCT040 BKN100 ", "BKN008 OVC015 OVC030 ", "VV002 ", "OVC010 "};
    if (random() % 60 != 0) report += skies[random() % skies.size()];  // else no sky group
    const int celsius = static_cast<int>(random() % 40) - 5;
    std::string temperature(celsius < 0 ? "M" : "");
    temperature += two(std::abs(celsius));
    report += temperature + "/M05 A3001";
    if (random() % 3 == 0) {
        report += " RMK AO2 T" + std::string(celsius < 0 ? "1" : "0") + two(std::abs(celsius)) +
                  std::to_string(random() % 10) + "1050";
    }
    return report;
}

TEST(RoundTrip, ArchiveToImportToConverterToReport) {
    std::mt19937 random(2001);
    std::vector<Line> lines;
    const testing::YearHours hours;
    for (std::int64_t hour = hours.first; hour <= hours.last; ++hour) {
        // The routine report at :53 of the hour before (local), so UTC = local + 8 hours.
        const std::int64_t local = hour * 60 - 7;
        const std::int64_t utc = local - kOffset;
        if (hours.without_report(hour, random)) continue;
        if (!hours.edge(hour) && random() % 200 == 0) {
            lines.push_back({utc, "KBFL " + two(utc_of(utc).date.day) + "0000Z NIL="});
            continue;
        }
        lines.push_back({utc, report_at(utc, random)});
        if (random() % 10 == 0) lines.push_back({utc + 27, report_at(utc + 27, random, "SPECI")});
        if (random() % 100 == 0) lines.push_back({utc, report_at(utc, random, "METAR COR")});
    }
    // A few lines that are not reports.
    lines.push_back({hours.first * 60, "not a report"});
    lines.push_back({hours.first * 60, "KBFL"});
    std::shuffle(lines.begin(), lines.end(), random);
    // Corrections after the reports they correct.
    std::stable_partition(lines.begin(), lines.end(), [](const Line& line) {
        return line.report.find(" COR ") == std::string::npos;
    });

    // January to June as CSV, July to December as text lines; the split is by UTC time.
    const std::int64_t july = days_from_civil({kYear, 7, 1}) * 1440;
    std::string csv = "station,valid,metar\n";
    std::string text;
    for (const Line& line : lines) {
        const UtcTime t = utc_of(line.utc);
        if (line.utc < july) {
            csv += "BFL," + std::to_string(t.date.year) + "-" + two(t.date.month) + "-" +
                   two(t.date.day) + " " + two(t.hour) + ":" + two(t.minute) + ",\"" + line.report +
                   "\"\n";
        } else {
            text += std::to_string(t.date.year) + two(t.date.month) + two(t.date.day) +
                    two(t.hour) + two(t.minute) + " " + line.report + "\n";
        }
    }
    text += "20010705 truncated line\n";

    const TempDir dir;
    dir.write("first-half.csv", csv);
    dir.write("second-half.txt", text);
    const std::string observations(kObservationFile);

    // obs2met-import
    const auto imported = run_command(dir.path(), OBS2MET_IMPORT_EXE,
                                      "--latitude 35.43N --longitude 119.05W -o " + observations +
                                          " first-half.csv second-half.txt");
    ASSERT_EQ(imported.exit_status, 0) << imported.err;
    const std::vector<std::string> records = lines_of(dir.read(observations));
    ASSERT_EQ(records.size(), 1u + 8760u);
    EXPECT_TRUE(records[1].starts_with("2001  1  1  1 ")) << records[1];
    EXPECT_TRUE(records.back().starts_with("2001 12 31 24 ")) << records.back();
    EXPECT_NE(imported.err.find(" 8760 hours written, "), std::string::npos) << imported.err;

    // obs2met and obs2met-report
    ASSERT_NO_FATAL_FAILURE(testing::convert_and_report(dir));

    // Every local hour of 2001: a record of the yearly file, or in a day left out.
    ASSERT_NO_FATAL_FAILURE(testing::check_every_hour_accounted(dir));
    for (std::size_t i = 1; i < kFixedYearlyNames.size(); ++i) {
        EXPECT_FALSE(dir.exists(std::string(kFixedYearlyNames[i]))) << "one year only";
    }

    // The page of the imported run, drawn by a browser: the one year with all its charts.
    report::testing::PageInBrowser page;
    report::testing::check_page_in_browser(dir.path(), "", "imported", page);
    if (page.dom.empty()) return;  // no browser here, and none required
    EXPECT_EQ(page.ids, (std::vector<std::string>{"rez99"}));
}

}  // namespace
}  // namespace obs2met::import
