// The settings of a run through the obs2met executable: every option at its default gives
// the bytes of a run without options; another site, other mixing heights and another
// check year show in the files; yearly files named by pattern for any number of years;
// -C and --input work from another directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::lines_of;
using testing::observation;
using testing::ProgramResult;
using testing::run_program;
using testing::slurp;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";

// Every hour of the given days, with a few gaps and a variable wind, so that fills, days
// left out and drawn directions all show in the outputs.
std::string days(const std::vector<std::tuple<int, int, int>>& dates) {
    std::string file = std::string(testing::kHeading) + "\r\n";
    int n = 0;
    for (const auto& [y, m, d] : dates) {
        for (int h = 1; h <= 24; ++h) {
            ++n;
            const char* ws = n % 17 == 0 ? "-" : "3.5";
            const char* wd = n % 23 == 0 ? "VRB" : n % 29 == 0 ? "---" : "270";
            const char* sky = n % 5 == 0 ? "'SCT040 BKN100'" : "CLR";
            file += observation(y, m, d, h, sky, "12.5", ws, wd);
        }
    }
    return file;
}

// Every file of the directory but the observation file, with its content.
std::map<std::string, std::string> outputs_of(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != kObservations) files[name] = slurp(entry.path());
    }
    return files;
}

struct RunFiles {
    ProgramResult result;
    std::map<std::string, std::string> files;
};

RunFiles run_with(const std::string& observations, const std::string& arguments) {
    TempDir dir;
    dir.write(kObservations, observations);
    RunFiles run{run_program(dir.path(), arguments), {}};
    run.files = outputs_of(dir.path());
    return run;
}

const std::vector<std::tuple<int, int, int>> kThreeYears{
    {1999, 12, 30}, {1999, 12, 31}, {2000, 1, 1},  {2000, 2, 29},
    {2000, 6, 20},  {2000, 6, 21},  {2001, 3, 10}, {2001, 3, 11}};

TEST(Settings, EveryOptionAtItsDefaultGivesTheSameBytes) {
    const std::string file = days(kThreeYears);
    const RunFiles plain = run_with(file, "");
    ASSERT_EQ(plain.result.exit_status, 0) << plain.result.err;
    for (const char* options :
         {"--latitude 35.43N --longitude 119.05W --utc-offset -8 --mixing-heights 300,300 "
          "--check-year 2000 -C . --input Dovudivadav_QUIL_9903.out",
          "--latitude=35.43 --longitude=-119.05 --utc-offset=-8:00 --mixing-heights=300.0,300 "
          "--directory=. --check-year=2000"}) {
        const RunFiles spelled = run_with(file, options);
        EXPECT_EQ(spelled.result.exit_status, 0) << options;
        EXPECT_EQ(spelled.result.out, plain.result.out) << options;
        EXPECT_EQ(spelled.result.err, "") << options;
        EXPECT_EQ(spelled.files, plain.files) << options;
    }
}

TEST(Settings, AnotherSiteMixingHeightsAndCheckYear) {
    const std::string file = days(kThreeYears);
    const RunFiles run = run_with(file,
                                  "--latitude 51.48N --longitude 0.45W --utc-offset 0 "
                                  "--mixing-heights 450.5,1200 --check-year 2000");
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    const std::vector<std::string> log = lines_of(run.files.at("Dovudivadav_subs.out"));
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], " Missing Data Substitutions by EPA methods,");
    EXPECT_EQ(log[1],
              " Settings: latitude=51.48N longitude=0.45W utc-offset=+0 "
              "mixing-heights=450.5,1200 check-year=2000");
    EXPECT_EQ(log[2], "");
    // Every yearly record ends with the two heights in F7.1.
    for (const char* name : {"REZ99.dat", "REZ00.dat", "REZ01.dat"}) {
        for (const std::string& record : lines_of(run.files.at(name))) {
            ASSERT_EQ(record.size(), 48u) << name;
            EXPECT_EQ(record.substr(34), "  450.5 1200.0") << name;
        }
    }
    // 20 June 2000 at noon (day 172): the sun of Heathrow (hand values in double precision
    // 61.952, sunrise 3.855, sunset 20.255; the single-precision values lie within 0.01 of
    // them, and their two decimals within 0.005 more).
    bool found = false;
    for (const std::string& line : lines_of(run.files.at("checkfile.out"))) {
        if (line.substr(0, 20) != " 2000    6   20   12") continue;
        found = true;
        EXPECT_NEAR(std::stod(line.substr(49, 8)), 61.952, 0.015) << line;
        EXPECT_NEAR(std::stod(line.substr(57, 8)), 3.855, 0.015) << line;
        EXPECT_NEAR(std::stod(line.substr(65, 8)), 20.255, 0.015) << line;
    }
    EXPECT_TRUE(found);

    // The check file follows --check-year.
    const RunFiles check_2001 = run_with(file, "--check-year 2001");
    const std::vector<std::string> checks = lines_of(check_2001.files.at("checkfile.out"));
    ASSERT_FALSE(checks.empty());
    for (const std::string& line : checks) EXPECT_EQ(line.substr(0, 5), " 2001");
}

// The observation file of days(kThreeYears) under another heading.
std::string under_heading(const std::string& heading) {
    std::string file = days({{2000, 6, 20}, {2000, 6, 21}});
    return heading + file.substr(file.find('\n'));
}

TEST(Settings, AHeadingWithSettingsNeverLeavesTheSiteAtItsDefault) {
    const std::string text = "Station EDDF: year month day hour sky temp_C ws_m/s wd";
    const std::string refused =
        "obs2met: Dovudivadav_QUIL_9903.out:1: the heading's settings give no latitude and "
        "longitude of station EDDF: give --latitude and --longitude (the default site "
        "35.43N 119.05W is not taken for it)\n";
    struct Case {
        std::string settings;  // after the heading's text
        std::string options;
        int exit_status;
        std::string err;
    };
    const Case cases[] = {
        {" Settings: station=EDDF utc-offset=+1", "", 1, refused},
        {" Settings: station=EDDF utc-offset=+1", "--latitude 50.033N", 1,
         "obs2met: Dovudivadav_QUIL_9903.out:1: the heading's settings give no longitude of "
         "station EDDF: give --longitude (the default site 35.43N 119.05W is not taken for "
         "it)\n"},
        {" Settings: latitude=50.033N utc-offset=+1", "", 1,
         "obs2met: Dovudivadav_QUIL_9903.out:1: the heading's settings give no longitude of its "
         "station: give --longitude (the default site 35.43N 119.05W is not taken for it)\n"},
        {" Settings: station=EDDF utc-offset=+1", "--latitude 50.033N --longitude 8.571E", 0, ""},
        {" Settings: station=EDDF longitude=8.571E utc-offset=+1", "--latitude 50.033N", 0, ""},
        {" Settings: station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1", "", 0, ""},
        // a heading of free text, or settings without a known key: as it always was
        {"", "", 0, ""},
        {" Settings:", "", 0, ""},
        {" Settings: elevation=111", "", 0,
         "obs2met: Dovudivadav_QUIL_9903.out:1: unknown heading setting 'elevation=111' is "
         "ignored\n"},
    };
    for (const Case& c : cases) {
        const RunFiles run = run_with(under_heading(text + c.settings), c.options);
        EXPECT_EQ(run.result.exit_status, c.exit_status) << c.settings << " / " << c.options;
        EXPECT_EQ(run.result.err, c.err) << c.settings << " / " << c.options;
        if (c.exit_status != 0) {
            EXPECT_TRUE(run.files.empty()) << c.settings << ": nothing is written";
            continue;
        }
        // The log's second line: settings only when the heading held a known one.
        const std::vector<std::string> log = lines_of(run.files.at("Dovudivadav_subs.out"));
        ASSERT_GE(log.size(), 2u);
        const bool known = c.settings.find("utc-offset=") != std::string::npos;
        EXPECT_EQ(log[1].starts_with(" Settings: "), known) << c.settings << ": " << log[1];
        if (!known) {
            EXPECT_EQ(log[1], "") << c.settings;
        }
    }
    // A heading of free text gives the bytes of the default run.
    const RunFiles legacy = run_with(under_heading(text), "");
    const RunFiles plain = run_with(under_heading(std::string(testing::kHeading)), "");
    EXPECT_EQ(legacy.result.out, plain.result.out);
    EXPECT_EQ(legacy.files.at("REZ99.dat"), plain.files.at("REZ99.dat"));
    EXPECT_EQ(legacy.files.at("Dovudivadav_subs.out"), plain.files.at("Dovudivadav_subs.out"));
}

TEST(Settings, AHeadingKeyGivenTwiceIsNotedAndTheLastCounts) {
    const std::string text = "Station EDDF: year month day hour sky temp_C ws_m/s wd Settings: ";
    const RunFiles once = run_with(
        under_heading(text + "station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1"), "");
    ASSERT_EQ(once.result.exit_status, 0) << once.result.err;
    const RunFiles repeated =
        run_with(under_heading(text + "station=EDDF latitude=10N longitude=8.571E utc-offset=+1 "
                                      "latitude=20N latitude=50.033N longitude=8.571E"),
                 "");
    EXPECT_EQ(repeated.result.exit_status, 0);
    EXPECT_EQ(repeated.result.err,
              "obs2met: Dovudivadav_QUIL_9903.out:1: heading setting latitude is given more than "
              "once; the last one is used\n"
              "obs2met: Dovudivadav_QUIL_9903.out:1: heading setting longitude is given more "
              "than once; the last one is used\n");
    EXPECT_EQ(repeated.files, once.files);
}

TEST(Settings, AnOffsetFarFromTheLongitudesSolarTimeIsNoted) {
    // Solar time: Chicago 87.934W is UTC-5.86, Urumqi 87.6E UTC+5.84, Frankfurt 8.571E
    // UTC+0.57; a note beyond 2 hours, the run as ever.
    struct Case {
        std::string heading;  // settings of the heading
        std::string options;
        std::string err;
    };
    const std::string name = "obs2met: Dovudivadav_QUIL_9903.out:1: ";
    const Case cases[] = {
        {" Settings: station=725300-94846 latitude=41.995N longitude=87.934W utc-offset=-8", "",
         name + "UTC-8 lies more than 2 hours from the solar time of longitude 87.934W "
                "(UTC-5.9)\n"},
        {" Settings: station=725300-94846 latitude=41.995N longitude=87.934W utc-offset=-6", "",
         ""},
        {" Settings: station=ZWWW latitude=43.9N longitude=87.6E utc-offset=+8", "",
         name + "UTC+8 lies more than 2 hours from the solar time of longitude 87.6E "
                "(UTC+5.8)\n"},
        {" Settings: station=EDDF latitude=50.033N longitude=8.571E utc-offset=+1", "", ""},
        // options alone: no line of the file is named
        {"", "--latitude 41.995N --longitude 87.934W",
         "obs2met: UTC-8 lies more than 2 hours from the solar time of longitude 87.934W "
         "(UTC-5.9)\n"},
        {"", "--latitude 41.995N --longitude 87.934W --utc-offset -6", ""},
        // no longitude given: the default site is the method's own
        {"", "--utc-offset +1", ""},
    };
    for (const Case& c : cases) {
        const RunFiles run = run_with(under_heading("Station" + c.heading), c.options);
        EXPECT_EQ(run.result.exit_status, 0) << c.heading << c.options;
        EXPECT_EQ(run.result.err, c.err) << c.heading << c.options;
        EXPECT_TRUE(run.files.count("REZ99.dat")) << c.heading << c.options;
    }
}

TEST(Settings, YearlyNamesFromAPatternForSevenYears) {
    std::vector<std::tuple<int, int, int>> dates;
    for (int year = 1997; year <= 2003; ++year) dates.emplace_back(year, 1, 1);
    const RunFiles run = run_with(days(dates), "--yearly-names met%Y.dat");
    EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
    for (int year = 1997; year <= 2003; ++year) {
        const std::string name = "met" + std::to_string(year) + ".dat";
        ASSERT_TRUE(run.files.count(name)) << name;
    }
    EXPECT_EQ(run.files.size(), 9u);  // seven years, the log, the check file
    int finished = 0;
    for (const std::string& line : lines_of(run.result.out))
        finished += line.rfind(" Finished with ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(finished, 7);
    // The same years by position stop at the sixth.
    EXPECT_EQ(run_with(days(dates), "").result.exit_status, 3);
    // %y and %% too.
    const RunFiles short_names = run_with(days(dates), "--yearly-names 100%%_%y.met");
    EXPECT_TRUE(short_names.files.count("100%_97.met"));
    EXPECT_TRUE(short_names.files.count("100%_03.met"));
}

TEST(Settings, OnlyNamesOfYearsAYearlyFileCanHoldAreRemovedAsStale) {
    // met1998.dat is an earlier run's yearly file; met0000.dat and met2100.dat fit the
    // pattern but name years that no yearly file holds, so they are someone else's.
    TempDir dir;
    dir.write(kObservations, days({{1999, 1, 1}}));
    for (const char* name : {"met1998.dat", "met0000.dat", "met2100.dat"}) dir.write(name, "x\n");
    const ProgramResult result =
        run_program(dir.path(), "--yearly-names met%Y.dat --check-year 1999");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err,
              "obs2met: removed met1998.dat: yearly files of an earlier run that this run did "
              "not write\n");
    EXPECT_FALSE(dir.exists("met1998.dat"));
    EXPECT_EQ(dir.read("met0000.dat"), "x\n");
    EXPECT_EQ(dir.read("met2100.dat"), "x\n");
}

TEST(Settings, YearThatComesAgainUnderAPatternIsAnError) {
    const RunFiles run =
        run_with(days({{1999, 1, 1}, {2000, 1, 1}, {1999, 1, 2}}), "--yearly-names y%Y");
    EXPECT_EQ(run.result.exit_status, 1);
    EXPECT_EQ(run.result.err,
              "obs2met: Dovudivadav_QUIL_9903.out:50: the year 1999 comes again after other "
              "years, and its yearly file y1999 is written already\n");
    EXPECT_TRUE(run.files.empty());
}

TEST(Settings, DirectoryAndInputFromElsewhereGiveTheSameBytes) {
    const std::string file = days(kThreeYears);
    const RunFiles in_place = run_with(file, "");
    TempDir work, data, elsewhere;
    data.write("observations.txt", file);
    const std::string arguments =
        "-C '" + work.path().string() + "' --input '" + (data / "observations.txt").string() + "'";
    const ProgramResult result = run_program(elsewhere.path(), arguments);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, in_place.result.out);
    // The same files, but for the log's second line, which records the input as given.
    std::map<std::string, std::string> files = outputs_of(work.path());
    std::vector<std::string> log = lines_of(files.at("Dovudivadav_subs.out"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1],
              " Settings: latitude=35.43N longitude=119.05W utc-offset=-8 mixing-heights=300,300 "
              "check-year=2000 input=" +
                  (data / "observations.txt").string());
    log[1].clear();
    EXPECT_EQ(log, lines_of(in_place.files.at("Dovudivadav_subs.out")));
    files.erase("Dovudivadav_subs.out");
    std::map<std::string, std::string> expected = in_place.files;
    expected.erase("Dovudivadav_subs.out");
    EXPECT_EQ(files, expected);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    // A relative --input is taken in the -C directory.
    std::filesystem::copy_file(data / "observations.txt", work / "obs.txt");
    const ProgramResult relative =
        run_program(elsewhere.path(), "-C '" + work.path().string() + "' --input obs.txt");
    EXPECT_EQ(relative.exit_status, 0) << relative.err;
    EXPECT_EQ(relative.out, in_place.result.out);
    // Messages name the input as given.
    const ProgramResult missing = run_program(elsewhere.path(), "--input nowhere.txt");
    EXPECT_EQ(missing.err, "obs2met: cannot open nowhere.txt: No such file or directory\n");
}

}  // namespace
}  // namespace obs2met
