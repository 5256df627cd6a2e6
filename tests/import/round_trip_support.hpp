// Shared by the round trips of the whole product (an archive made here -> obs2met-import ->
// obs2met -> obs2met-report): the local hours of the year they cover and the hours left
// without a report, the runs of the converter and of the report on what the importer
// wrote, and the account of every local hour of the year.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <common/names.hpp>
#include <support/temp_dir.hpp>

#include "import_support.hpp"

namespace obs2met::import::testing {

// The year of the round trips, in local standard time.
constexpr int kYear = 2001;

// The local hours of the year, each by its number: hour 1 of 1 January to hour 24 of
// 31 December; the 48 hours of 3 and 4 March have no report at all.
struct YearHours {
    std::int64_t first = days_from_civil({kYear, 1, 1}) * 24 + 1;
    std::int64_t last = days_from_civil({kYear + 1, 1, 1}) * 24;
    std::int64_t gap_first = days_from_civil({kYear, 3, 3}) * 24 + 1;
    std::int64_t gap_last = gap_first + 47;

    // The first and the last hour always have a report: the file spans the whole year.
    bool edge(std::int64_t hour) const { return hour == first || hour == last; }

    // Whether `hour` is left without a report: the hours of the gap, and about one in
    // fifty drawn from `random` (never an edge; nothing drawn for an edge or the gap).
    bool without_report(std::int64_t hour, std::mt19937& random) const {
        return !edge(hour) && ((hour >= gap_first && hour <= gap_last) || random() % 50 == 0);
    }
};

// obs2met on the observation file in `dir` (the year checked), then obs2met-report: both
// exit 0, the converter reads every record and every cloud type and says nothing on
// standard error, and the report writes its page.
inline void convert_and_report(const obs2met::testing::TempDir& dir) {
    const auto converted =
        run_command(dir.path(), OBS2MET_EXE, "--check-year " + std::to_string(kYear));
    ASSERT_EQ(converted.exit_status, 0) << converted.out << converted.err;
    EXPECT_EQ(converted.out.find("Unreadable record"), std::string::npos) << converted.out;
    EXPECT_EQ(converted.out.find("Unknown cloud type"), std::string::npos) << converted.out;
    EXPECT_EQ(converted.out.find("Problem with case construct"), std::string::npos);
    EXPECT_EQ(converted.err, "");

    const auto reported = run_command(dir.path(), OBS2MET_REPORT_EXE, "");
    ASSERT_EQ(reported.exit_status, 0) << reported.out << reported.err;
    EXPECT_TRUE(dir.exists("obs2met-report.html"));
}

// Every local hour of the year after convert_and_report: a record of the first yearly file,
// or in a day that the substitution log reports left out; the two days of the gap, which
// nothing can fill, among those left out.
inline void check_every_hour_accounted(const obs2met::testing::TempDir& dir) {
    const std::vector<std::string> yearly = lines_of(dir.read(std::string(kFixedYearlyNames[0])));
    for (const std::string& record : yearly) ASSERT_TRUE(record.starts_with("01")) << record;
    std::vector<std::string> days_left_out;
    for (const std::string& line : lines_of(dir.read(std::string(kLogFile)))) {
        if (line.starts_with(" *** Missing data for : ")) days_left_out.push_back(line.substr(24));
    }
    EXPECT_EQ(static_cast<std::int64_t>(yearly.size() + 24 * days_left_out.size()), 8760)
        << yearly.size() << " hours written, " << days_left_out.size() << " days left out";
    for (const char* day : {"2001  3  3", "2001  3  4"}) {
        EXPECT_NE(std::find(days_left_out.begin(), days_left_out.end(), day), days_left_out.end())
            << day;
    }
}

}  // namespace obs2met::import::testing
