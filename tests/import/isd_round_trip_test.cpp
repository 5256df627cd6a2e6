// The whole product on a year of ISD records: two yearly files of Miami International made
// here (the local standard year 2001 at UTC-5 spans two UTC years), given in reverse order,
// with a METAR every hour, a SYNOP every three hours, specials, summaries of the day,
// erroneous values and two days without records -> obs2met-import -> obs2met -> the
// report. Every step exits 0 and every local hour of 2001 is accounted for: written to the
// yearly file, or in a day that the substitution log reports left out; the converter takes
// the site from the heading the importer wrote.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <common/names.hpp>
#include <support/temp_dir.hpp>

#include "import_support.hpp"
#include "round_trip_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::kYear;
using testing::lines_of;
using testing::run_command;

constexpr int kOffset = -5 * 60;

// A record of the full format of 722020-12839 (KMIA) at `utc` minutes since 1970.
std::string record_at(std::int64_t utc, const char* type, std::mt19937& random) {
    const std::int64_t days = utc / 1440;
    const Date date = civil_from_days(days);
    const int minute_of_day = static_cast<int>(utc - days * 1440);
    const bool calm = random() % 10 == 0;
    const bool variable = !calm && random() % 20 == 0;
    const int direction = calm || variable ? 999 : 10 * static_cast<int>(1 + random() % 36);
    const int speed = calm ? 0 : static_cast<int>(10 + random() % 120);
    const int temperature = static_cast<int>(random() % 300);
    const char temperature_quality = random() % 100 == 0 ? '3' : '5';
    char line[512];
    int n = std::snprintf(line, sizeof line,
                          "000072202012839%04d%02d%02d%02d%02d7+25788-080317%-5s+0009KMIA "
                          "V030%03d5%c%04d5220005%dN0160935N5+%04d%c+01505101785",
                          date.year, date.month, date.day, minute_of_day / 60, minute_of_day % 60,
                          type, direction,
                          calm       ? 'C'
                          : variable ? 'V'
                                     : 'N',
                          speed, 9, temperature, temperature_quality);
    constexpr std::array<int, 5> kCover{0, 1, 2, 3, 4};  // GD: clear, FEW, SCT, BKN, OVC
    const int sky = static_cast<int>(random() % 6);
    if (sky < 5) {
        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                           "ADDGD1%d991+%05d19", kCover[static_cast<std::size_t>(sky)],
                           sky == 0 ? 99999 : 300 + 30 * static_cast<int>(random() % 100));
        if (sky > 1)
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                               "GD2%d991+%05d19", 4, 4000);
    }
    line[n++] = '\n';
    return {line, static_cast<std::size_t>(n)};
}

TEST(IsdRoundTrip, YearlyFilesToImportToConverterToReport) {
    std::mt19937 random(2001);
    const testing::YearHours hours;
    const std::int64_t new_year = days_from_civil({kYear + 1, 1, 1}) * 1440;  // UTC
    std::string this_year;
    std::string next_year;
    for (std::int64_t hour = hours.first; hour <= hours.last; ++hour) {
        if (hours.without_report(hour, random)) continue;
        const std::int64_t local = hour * 60;
        std::string records = record_at(local - 7 - kOffset, "FM-15", random);
        if (hour % 3 == 0) records += record_at(local - kOffset, "FM-12", random);
        if (random() % 10 == 0) records += record_at(local - 20 - kOffset, "FM-16", random);
        if (hour % 24 == 0) records += record_at(local - 1 - kOffset, "SOD", random);
        (local - kOffset < new_year ? this_year : next_year) += records;
    }

    const TempDir dir;
    dir.write("722020-12839-2001", this_year);
    dir.write("722020-12839-2002", next_year);
    const std::string observations(kObservationFile);

    const auto imported = run_command(dir.path(), OBS2MET_IMPORT_EXE,
                                      "--station KMIA --utc-offset -5 -o " + observations +
                                          " 722020-12839-2002 722020-12839-2001");
    ASSERT_EQ(imported.exit_status, 0) << imported.err;
    const std::vector<std::string> records = lines_of(dir.read(observations));
    ASSERT_EQ(records.size(), 1u + 8760u);
    EXPECT_TRUE(records[0].starts_with("Station 722020-12839,")) << records[0];
    EXPECT_TRUE(records[1].starts_with("2001  1  1  1 ")) << records[1];
    EXPECT_TRUE(records.back().starts_with("2001 12 31 24 ")) << records.back();
    EXPECT_NE(imported.err.find("station 722020-12839 (KMIA), UTC-5: "), std::string::npos)
        << imported.err;
    EXPECT_TRUE(records[0].ends_with(
        " Settings: station=722020-12839 latitude=25.788N longitude=80.317W utc-offset=-5"))
        << records[0];
    EXPECT_NE(imported.err.find(" 8760 hours written, "), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find(" SOD)"), std::string::npos) << imported.err;

    // The site from the heading: no option repeats it.
    ASSERT_NO_FATAL_FAILURE(testing::convert_and_report(dir));
    const std::vector<std::string> log = lines_of(dir.read(std::string(kLogFile)));
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[1].find("latitude=25.788N longitude=80.317W utc-offset=-5"), std::string::npos)
        << log[1];

    ASSERT_NO_FATAL_FAILURE(testing::check_every_hour_accounted(dir));
}

}  // namespace
}  // namespace obs2met::import
