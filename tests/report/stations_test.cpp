// Two stations run one after the other in one directory: the second run's log replaces
// the first's, and a report of the first station's files must not take the second
// station's facts from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "fixtures.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::run_program;
using obs2met::testing::slurp;
using obs2met::testing::TempDir;
using testing::run_report_program;

// Three whole days of January 2014 from a station whose heading names it and its site;
// every `gap`-th hour without a speed (0: none), which the run fills from the hours around.
std::string station_file(const std::string& settings, int gap) {
    std::string file = "year month day hour sky temp ws wd Settings: " + settings + "\n";
    int n = 0;
    for (int day = 1; day <= 3; ++day) {
        for (int hour = 1; hour <= 24; ++hour) {
            ++n;
            const std::string speed = gap > 0 && n % gap == 0 ? "-" : "3.5";
            file += "2014 1 " + std::to_string(day) + " " + std::to_string(hour) + " CLR -2.5 " +
                    speed + " 270\n";
        }
    }
    return file;
}

// How many rows of obs2met-hours.csv give each speed source and each direction source
// ("speed observed", "direction filled", ...).
std::map<std::string, int> wind_sources(const std::string& table) {
    std::map<std::string, int> counts;
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        if (fields.size() != 15) {
            ++counts["malformed"];
            continue;
        }
        ++counts["speed " + fields[12]];
        ++counts["direction " + fields[13]];
    }
    return counts;
}

TEST(Stations, TheLogOfAnotherRunIsLeftOut) {
    TempDir dir;
    dir.write("kord.obs", station_file("station=KORD latitude=41.98N longitude=87.90W "
                                       "utc-offset=-6",
                                       10));
    dir.write("klmo.obs", station_file("station=KLMO latitude=40.16N longitude=105.16W "
                                       "utc-offset=-7",
                                       0));
    for (const char* station : {"kord", "klmo"}) {
        const auto run = run_program(dir.path(), std::string("--input ") + station +
                                                     ".obs --yearly-names " + station + "%Y.dat");
        ASSERT_EQ(run.exit_status, 0) << run.err;
    }
    // The log is KLMO's and records its input and names.
    EXPECT_NE(slurp(dir.path() / "Dovudivadav_subs.out")
                  .find(" yearly-names=klmo%Y.dat input=klmo.obs\n"),
              std::string::npos);

    const auto kord = run_report_program(dir.path(), "--yearly-names kord%Y.dat");
    EXPECT_EQ(kord.exit_status, 0);
    EXPECT_EQ(kord.err,
              "obs2met-report: Dovudivadav_subs.out belongs to another run: it records the yearly "
              "names klmo%Y.dat, which do not name kord2014.dat; its station, site, settings and "
              "substitutions are left out\n");
    const std::string page = slurp(dir.path() / "obs2met-report.html");
    EXPECT_EQ(page.find("KLMO"), std::string::npos);
    EXPECT_EQ(page.find("40.16N"), std::string::npos);
    EXPECT_NE(page.find("Site not known"), std::string::npos);
    EXPECT_NE(page.find("<strong>Dovudivadav_subs.out belongs to another run"), std::string::npos);
    EXPECT_NE(kord.out.find("\nkord2014.dat  2014     8760       72      0.8%       362    "
                            "0.0%      -           -\n"),
              std::string::npos)
        << kord.out;
    EXPECT_NE(kord.out.find("Dovudivadav_subs.out is of another run"), std::string::npos);
    // Without KORD's log its fills are not known: no hour's wind is called observed.
    EXPECT_EQ(wind_sources(slurp(dir.path() / "obs2met-hours.csv")),
              (std::map<std::string, int>{{"speed unknown", 72}, {"direction unknown", 72}}));
    // The screening names why it has no observation file: KLMO's log records its own.
    EXPECT_NE(page.find("not screened: no observation file (the log is of another run, and "
                        "Dovudivadav_QUIL_9903.out is not in the directory)"),
              std::string::npos);

    // The site given to the report is used; the log still is not.
    const auto given =
        run_report_program(dir.path(),
                           "--yearly-names kord%Y.dat --latitude 41.98N --longitude 87.90W "
                           "--utc-offset -6");
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_NE(slurp(dir.path() / "obs2met-report.html").find("Site: 41.98N, 87.9W, UTC-6"),
              std::string::npos);

    // KLMO's own report uses the log: its station, its site, its substitutions.
    const auto klmo = run_report_program(dir.path(), "--yearly-names klmo%Y.dat");
    EXPECT_EQ(klmo.exit_status, 0);
    EXPECT_EQ(klmo.err, "");
    EXPECT_NE(slurp(dir.path() / "obs2met-report.html").find("Station KLMO."), std::string::npos);

    // And a run of KORD again: its log, its 7 fills, no note.
    ASSERT_EQ(run_program(dir.path(), "--input kord.obs --yearly-names kord%Y.dat").exit_status, 0);
    const auto again = run_report_program(dir.path());
    EXPECT_EQ(again.err, "");
    EXPECT_NE(again.out.find("\nkord2014.dat  2014     8760       72      0.8%       362    "
                             "0.0%      7         362\n"),
              std::string::npos)
        << again.out;
    EXPECT_NE(slurp(dir.path() / "obs2met-report.html").find("Station KORD."), std::string::npos);
    EXPECT_EQ(wind_sources(slurp(dir.path() / "obs2met-hours.csv")),
              (std::map<std::string, int>{
                  {"speed filled", 7}, {"speed observed", 65}, {"direction observed", 72}}));

    // No log at all: the fills are not known either.
    std::filesystem::remove(dir.path() / "Dovudivadav_subs.out");
    const auto without = run_report_program(dir.path(), "--yearly-names kord%Y.dat");
    EXPECT_EQ(without.exit_status, 0) << without.err;
    EXPECT_EQ(wind_sources(slurp(dir.path() / "obs2met-hours.csv")),
              (std::map<std::string, int>{{"speed unknown", 72}, {"direction unknown", 72}}));
    EXPECT_NE(slurp(dir.path() / "obs2met-report.html")
                  .find("not screened: no observation file (there is no substitution log, and "
                        "Dovudivadav_QUIL_9903.out is not in the directory)"),
              std::string::npos);
}

}  // namespace
}  // namespace obs2met::report
