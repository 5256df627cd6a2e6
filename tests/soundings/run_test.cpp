// obs2met with --soundings, through the executable: hand-made soundings whose mixing
// heights were worked by hand, the days filled from their neighbours and those on the
// constant settings, the spreading over the hours, the log's daily lines and settings, the
// standard error lines, and the real examples of a station file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "run/run_fixtures.hpp"
#include "soundings/sounding_file.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace obs2met {
namespace {

using testing::deep_profile;
using testing::kStation;
using testing::LevelLine;
using testing::lines_of;
using testing::ProgramResult;
using testing::run_program;
using testing::sounding;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";

std::string one_decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Every hour of a day with a clear sky and a steady wind; the lowest temperature of hours
// 2-6 is `tmin` (at 04), the highest of hours 12-16 `tmax` (at 15), and the hours just
// outside those windows lie beyond both, so that only the windows can give them.
std::string observed_day(int year, int month, int day, double tmin, double tmax) {
    std::string lines;
    for (int hour = 1; hour <= 24; ++hour) {
        double t = (tmin + tmax) / 2.0;
        if (hour == 1 || hour == 7) t = tmin - 3.0;
        if (hour >= 2 && hour <= 6) t = hour == 4 ? tmin : tmin + 1.0;
        if (hour == 11 || hour == 17) t = tmax + 3.0;
        if (hour >= 12 && hour <= 16) t = hour == 15 ? tmax : tmax - 1.0;
        lines += testing::observation(year, month, day, hour, "CLR", one_decimal(t), "3.0", "270");
    }
    return lines;
}

struct SoundingsRun {
    ProgramResult result;
    std::map<std::string, std::string> files;
};

SoundingsRun run_with(const std::string& observations, const std::string& soundings,
                      const std::string& arguments) {
    TempDir dir;
    dir.write(kObservations, std::string(testing::kHeading) + "\r\n" + observations);
    dir.write("station-data.txt", soundings);
    SoundingsRun run{run_program(dir.path(), arguments), {}};
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != kObservations && name != "station-data.txt")
            run.files[name] = testing::slurp(entry.path());
    }
    return run;
}

// The log's daily lines of the given dates ("2015  6  3"), by date.
std::map<std::string, std::string> daily_lines(const std::string& log) {
    std::map<std::string, std::string> lines;
    for (const std::string& line : lines_of(log)) {
        if (line.rfind(" Mixing heights for : ", 0) == 0) lines[line.substr(22, 10)] = line;
    }
    return lines;
}

// The rural and urban heights of a yearly file's records, by "MMDDHH".
std::map<std::string, std::string> heights_by_hour(const std::string& yearly) {
    std::map<std::string, std::string> heights;
    for (const std::string& record : lines_of(yearly))
        heights[record.substr(2, 6)] = record.substr(34);
    return heights;
}

std::string hour_key(int month, int day, int hour) {
    char key[8];
    std::snprintf(key, sizeof key, "%02d%02d%02d", month, day, hour);
    return key;
}

std::string heights_text(int rural, int urban) {
    char text[16];
    std::snprintf(text, sizeof text, "%7.1f%7.1f", static_cast<double>(rural),
                  static_cast<double>(urban));
    return text;
}

constexpr const char* kEquator =
    "--latitude 0 --longitude 0 --utc-offset 0 --yearly-names met%Y.dat";

// Four soundings of June 2015 at 00 UTC: three deep ones and one that stops at 2,909 m.
std::string june_soundings() {
    const std::vector<LevelLine> shallow{
        {2, 1, 100000, 150}, {1, 0, 90000, 90}, {1, 0, 80000, 30}, {1, 0, 70000, -30}};
    return sounding(kStation, 2015, 6, 1, 0, deep_profile()) +
           sounding(kStation, 2015, 6, 1, 12, shallow) +  // not the morning hour
           sounding(kStation, 2015, 6, 2, 0, deep_profile()) + "\n" +
           sounding(kStation, 2015, 6, 3, 0, deep_profile()) +
           sounding(kStation, 2015, 6, 4, 0, shallow);
}

std::string june_observations() {
    return observed_day(2015, 6, 1, 16.0, 35.0) + observed_day(2015, 6, 2, 10.0, 20.0) +
           observed_day(2015, 6, 3, 20.0, 22.0) + observed_day(2015, 6, 4, 16.0, 30.0) +
           observed_day(2015, 6, 8, 16.0, 30.0);
}

TEST(SoundingRun, HandWorkedDaysInTheLog) {
    const SoundingsRun run = run_with(june_observations(), june_soundings(),
                                      std::string(kEquator) + " --soundings station-data.txt");
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    const std::map<std::string, std::string> days =
        daily_lines(run.files.at("Dovudivadav_subs.out"));
    EXPECT_EQ(days.size(), 365u);
    const std::vector<std::string> expected{
        // Tmin 16.0: 335 m; +5 C: 1,793 m; Tmax 35.0 above every level: the ceiling.
        " Mixing heights for : 2015  6  1   own 2015060100   16.0   35.0   335  1793  4000",
        // Tmin 10.0 and 15.0 not warmer than the surface air (15.0 C): the floor.
        " Mixing heights for : 2015  6  2   own 2015060200   10.0   20.0    50    50  1523",
        " Mixing heights for : 2015  6  3   own 2015060300   20.0   22.0  1523  2691  2024",
        // The sounding stops below the afternoon's intersection: the day before's values.
        " Mixing heights for : 2015  6  4  fill 2015060300   20.0   22.0  1523  2691  2024",
        // No observations: the day before is filled itself, two days before is not.
        " Mixing heights for : 2015  6  5  fill 2015060300   20.0   22.0  1523  2691  2024",
        " Mixing heights for : 2015  6  6 const             999.0  999.0   300   300     0",
        " Mixing heights for : 2015  6  8 const             999.0  999.0   300   300     0",
    };
    for (const std::string& line : expected) {
        EXPECT_EQ(line.size(), 81u);
        EXPECT_EQ(days.at(line.substr(22, 10)), line);
    }
    EXPECT_EQ(days.at("2015  1  1"),
              " Mixing heights for : 2015  1  1 const             999.0  999.0   300   300     0");
    // The daily lines come after the fill lines and before the days left out.
    const std::vector<std::string> log = lines_of(run.files.at("Dovudivadav_subs.out"));
    std::size_t first_daily = 0, last_daily = 0, first_left_out = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind(" Mixing heights", 0) == 0) {
            if (first_daily == 0) first_daily = i;
            last_daily = i;
        }
        if (first_left_out == 0 && log[i].rfind(" *** Missing data", 0) == 0) first_left_out = i;
    }
    EXPECT_EQ(last_daily - first_daily, 364u);
    EXPECT_GT(first_left_out, last_daily);
    EXPECT_EQ(log[1],
              " Settings: latitude=0N longitude=0E utc-offset=+0 mixing-heights=300,300 "
              "soundings=station-data.txt sounding-station=AUM00011035 sounding-hour=00 "
              "check-year=2000 yearly-names=met%Y.dat");
    // One line names the station, how far it lies from the site (5,589.8 km, worked by the
    // haversine) and the hour used.
    EXPECT_EQ(run.result.err,
              "obs2met: station-data.txt: sounding station AUM00011035 at 48.2333N 16.3500E, "
              "5589.8 km from the site; morning soundings of 00 UTC (00:00 local standard "
              "time)\n"
              "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds "
              "no hour\n");
}

TEST(SoundingRun, TheHoursOfEachDay) {
    const SoundingsRun run = run_with(
        june_observations(), june_soundings(),
        std::string(kEquator) + " --soundings station-data.txt" + " --mixing-heights 250,750");
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    const std::map<std::string, std::string> hours = heights_by_hour(run.files.at("met2015.dat"));
    struct Case {
        int day, hour, rural, urban;
    };
    // At the equator the sun rises near 06:00 and sets near 18:00: the morning values to
    // 05:00, the afternoon's from 14:00 to 17:00, the next morning's at midnight.
    const std::vector<Case> cases{
        {1, 1, 335, 1793},
        {1, 5, 335, 1793},
        {1, 14, 4000, 4000},
        {1, 17, 4000, 4000},
        {1, 24, 50, 50},  // 2 June's morning
        {2, 3, 50, 50},
        {2, 15, 1523, 1523},
        {2, 24, 1523, 2691},
        // A cool afternoon: the urban value stays at its morning's 2,691 m.
        {3, 2, 1523, 2691},
        {3, 14, 2024, 2691},
        {3, 17, 2024, 2691},
        {3, 24, 1523, 2691},
        {4, 1, 1523, 2691},
        {4, 16, 2024, 2691},
        // On the constant settings: every hour.
        {8, 1, 250, 750},
        {8, 12, 250, 750},
        {8, 24, 250, 750},
    };
    for (const Case& c : cases) {
        const std::string key = hour_key(6, c.day, c.hour);
        ASSERT_TRUE(hours.count(key)) << key;
        const std::string expected = c.day == 8 ? "  250.0  750.0" : heights_text(c.rural, c.urban);
        EXPECT_EQ(hours.at(key), expected) << key;
    }
    // The morning grows to the afternoon: rural 2 June from 50 m at sunrise to 1,523 m.
    int previous = 50;
    for (int hour = 7; hour <= 13; ++hour) {
        const int rural = std::stoi(hours.at(hour_key(6, 2, hour)).substr(0, 7));
        EXPECT_GT(rural, previous) << hour;
        EXPECT_LT(rural, 1523) << hour;
        previous = rural;
    }
    // The yearly file is the same as without soundings in every other column.
    const SoundingsRun plain = run_with(june_observations(), june_soundings(), kEquator);
    const std::vector<std::string> with = lines_of(run.files.at("met2015.dat"));
    const std::vector<std::string> without = lines_of(plain.files.at("met2015.dat"));
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i)
        EXPECT_EQ(with[i].substr(0, 34), without[i].substr(0, 34)) << i;
    EXPECT_EQ(run.files.at("checkfile.out"), plain.files.at("checkfile.out"));
    EXPECT_EQ(run.result.out, plain.result.out);
}

TEST(SoundingRun, FillOrderAndTheYearBoundary) {
    // Own soundings on 28 and 31 December 2014, 3 and 5 January 2015; every day from
    // 24 December to 9 January observed but 25 December, and 1 January 2016 alone.
    const std::string soundings = sounding(kStation, 2014, 12, 28, 0, deep_profile()) +
                                  sounding(kStation, 2014, 12, 31, 0, deep_profile()) +
                                  sounding(kStation, 2015, 1, 3, 0, deep_profile()) +
                                  sounding(kStation, 2015, 1, 5, 0, deep_profile());
    std::string observations;
    for (int day = 24; day <= 31; ++day) {
        if (day == 25) continue;
        const bool cool = day == 28;
        observations += observed_day(2014, 12, day, cool ? 10.0 : 16.0, cool ? 20.0 : 30.0);
    }
    for (int day = 1; day <= 9; ++day) {
        const double tmin = day == 3 ? 20.0 : 16.0;
        const double tmax = day == 3 ? 22.0 : day == 5 ? 35.0 : 30.0;
        observations += observed_day(2015, 1, day, tmin, tmax);
    }
    observations += observed_day(2016, 1, 1, 16.0, 30.0);
    const SoundingsRun run =
        run_with(observations, soundings, std::string(kEquator) + " --soundings station-data.txt");
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    const std::map<std::string, std::string> days =
        daily_lines(run.files.at("Dovudivadav_subs.out"));
    EXPECT_EQ(days.size(), 365u + 365u + 366u);
    struct Case {
        const char* date;
        const char* source;  // source and sounding columns
    };
    const std::vector<Case> cases{
        {"2014 12 23", "const           "},  // nothing within two days
        {"2014 12 24", "const           "},  // 26 December is not a day of its own
        {"2014 12 25", "const           "},  // unobserved, three days from 28 December
        {"2014 12 26", " fill 2014122800"},  // D+2
        {"2014 12 27", " fill 2014122800"},  // D+1
        {"2014 12 28", "  own 2014122800"},
        {"2014 12 29", " fill 2014122800"},  // D-1
        {"2014 12 30", " fill 2014123100"},  // D-1 filled itself: D+1
        {"2014 12 31", "  own 2014123100"},
        {"2015  1  1", " fill 2015010300"},  // never 31 December's: D+2
        {"2015  1  2", " fill 2015010300"},
        {"2015  1  3", "  own 2015010300"},
        {"2015  1  4", " fill 2015010300"},
        {"2015  1  5", "  own 2015010500"},
        {"2015  1  6", " fill 2015010500"},
        {"2015  1  7", " fill 2015010500"},  // D-1 filled, D+1 none: D-2
        {"2015  1  8", "const           "},  // D-2 filled itself
        {"2015  1  9", "const           "},
        {"2016  1  1", "const           "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(days.count(c.date)) << c.date;
        EXPECT_EQ(days.at(c.date).substr(33, 16), c.source) << c.date;
    }
    const std::map<std::string, std::string> hours_2014 =
        heights_by_hour(run.files.at("met2014.dat"));
    const std::map<std::string, std::string> hours_2015 =
        heights_by_hour(run.files.at("met2015.dat"));
    // Midnight ends at the next day's morning value, its own or filled: 29 December (50 m,
    // from the cool 28th) ends at 30 December's 335 m (filled from the 31st).
    EXPECT_EQ(hours_2014.at(hour_key(12, 29, 1)), heights_text(50, 50));
    EXPECT_EQ(hours_2014.at(hour_key(12, 29, 24)), heights_text(335, 1793));
    // The last day of the year ends at its own morning value, not 1 January's (1523 m).
    EXPECT_EQ(hours_2014.at(hour_key(12, 31, 24)), heights_text(335, 1793));
    // A day before one on the constant settings ends at its own morning value too.
    EXPECT_EQ(hours_2015.at(hour_key(1, 7, 24)), heights_text(335, 1793));
    EXPECT_EQ(hours_2015.at(hour_key(1, 8, 24)), "  300.0  300.0");
    // A year without a day of its own says so.
    EXPECT_NE(run.result.err.find("obs2met: station-data.txt: no day of 2016 has mixing heights "
                                  "of its own (a usable morning sounding and the day's "
                                  "temperatures): the year carries the constant mixing heights "
                                  "300,300\n"),
              std::string::npos)
        << run.result.err;
    EXPECT_EQ(run.result.err.find("no day of 2015"), std::string::npos);
}

TEST(SoundingRun, PolarDayAndPolarNight) {
    // Svalbard: on 21 June the sun does not set, on 21 December it does not rise.
    const std::string soundings = sounding(kStation, 2015, 6, 21, 0, deep_profile()) +
                                  sounding(kStation, 2015, 12, 21, 0, deep_profile());
    const std::string observations =
        observed_day(2015, 6, 21, 16.0, 30.0) + observed_day(2015, 12, 21, 16.0, 30.0);
    const SoundingsRun run =
        run_with(observations, soundings,
                 "--latitude 78.25N --longitude 15.5E --utc-offset 1 --soundings station-data.txt "
                 "--yearly-names met%Y.dat");
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    const std::map<std::string, std::string> hours = heights_by_hour(run.files.at("met2015.dat"));
    // Morning 335 and 1793 m, afternoon 3652 m: from midnight the layer grows to 14:00
    // (335 + 3317 / 14 at 01:00 is 571.9 m; at 07:00 the ties 1993.5 and 2722.5 go to the
    // even metre), then holds to midnight.
    EXPECT_EQ(hours.at(hour_key(6, 21, 1)), heights_text(572, 1926));
    EXPECT_EQ(hours.at(hour_key(6, 21, 7)), heights_text(1994, 2722));
    EXPECT_EQ(hours.at(hour_key(6, 21, 14)), heights_text(3652, 3652));
    EXPECT_EQ(hours.at(hour_key(6, 21, 24)), heights_text(3652, 3652));
    for (int hour = 1; hour <= 24; ++hour)
        EXPECT_EQ(hours.at(hour_key(12, 21, hour)), heights_text(335, 1793)) << hour;
}

TEST(SoundingRun, TheMorningHourFollowsTheOffset) {
    // At UTC-8 the 12 UTC sounding (04:00) serves its own date; at UTC+12 it is taken at
    // 00:00 of the next local date. Each file's other routine hour has a sounding that
    // would give other values.
    const std::vector<LevelLine> warm_surface{
        {2, 1, 100000, 300}, {1, 0, 90000, 240}, {1, 0, 80000, 180}, {1, 0, 70000, 120}};
    struct Case {
        const char* options;
        int sounding_day;
        const char* line;
    };
    const std::vector<Case> cases{
        {"--utc-offset -8", 2,
         " Mixing heights for : 2015  6  2   own 2015060212   16.0   30.0   335  1793  3652"},
        {"--utc-offset +12", 1,
         " Mixing heights for : 2015  6  2   own 2015060112   16.0   30.0   335  1793  3652"},
        // The hour given wins over the offset's.
        {"--utc-offset 0 --sounding-hour 12", 2,
         " Mixing heights for : 2015  6  2   own 2015060212   16.0   30.0   335  1793  3652"},
    };
    for (const Case& c : cases) {
        const std::string soundings =
            sounding(kStation, 2015, 6, c.sounding_day, 12, deep_profile()) +
            sounding(kStation, 2015, 6, 2, 0, warm_surface) +
            sounding(kStation, 2015, 6, 3, 0, warm_surface);
        const SoundingsRun run = run_with(observed_day(2015, 6, 2, 16.0, 30.0), soundings,
                                          std::string(c.options) +
                                              " --soundings station-data.txt --yearly-names "
                                              "met%Y.dat");
        ASSERT_EQ(run.result.exit_status, 0) << c.options << run.result.err;
        EXPECT_EQ(daily_lines(run.files.at("Dovudivadav_subs.out")).at("2015  6  2"), c.line)
            << c.options;
        EXPECT_NE(run.files.at("Dovudivadav_subs.out").find(" sounding-hour=12 "),
                  std::string::npos)
            << c.options;
    }
}

// The first lines of a good file: one morning sounding of three levels.
std::string good_sounding() {
    return sounding(kStation, 2015, 6, 2, 0,
                    {{2, 1, 100000, 150}, {1, 0, 90000, 90}, {1, 0, 80000, 30}});
}

TEST(SoundingRun, BadFilesWriteNothing) {
    const std::string good = good_sounding();
    const std::string header = testing::header_line(kStation, 2015, 6, 3, 0, 2);
    const std::string level = testing::data_line({1, 0, 90000, 90});
    struct Case {
        const char* what;
        std::string file;
        std::string message;  // after "obs2met: "
    };
    const std::vector<Case> cases{
        {"zip", std::string("PK\x03\x04\x14\x00", 6) + "rest",
         "station-data.txt: a zip archive; unzip it first"},
        {"first line", level + "\n" + good,
         "station-data.txt:1: the first line is not a header ('#')"},
        {"short header", header.substr(0, 70) + "\n",
         "station-data.txt:1: a header shorter than 71 characters"},
        {"id", "#AUM0001103! 2015 06 03 00 9999    2 " + header.substr(37) + "\n",
         "station-data.txt:1: the station id 'AUM0001103!' is not 11 letters or digits"},
        {"year", "#AUM00011035 20x5 06 03 00 9999    2 " + header.substr(37) + "\n",
         "station-data.txt:1: a header field is not a number: '20x5'"},
        {"release time", "#AUM00011035 2015 06 03 00 99 9    2 " + header.substr(37) + "\n",
         "station-data.txt:1: the release time is not a number: '99 9'"},
        {"date", "#AUM00011035 2015 02 29 00 9999    2 " + header.substr(37) + "\n",
         "station-data.txt:1: no such date: 2015 02 29"},
        {"hour 24", good + "#AUM00011035 2015 06 03 24 9999    2 " + header.substr(37) + "\n",
         "station-data.txt:5: the hour 24 lies outside 00-23 (99 missing)"},
        {"negative levels", "#AUM00011035 2015 06 03 00 9999   -2 " + header.substr(37) + "\n",
         "station-data.txt:1: a negative number of levels"},
        {"short record", header + "\n" + level.substr(0, 27) + "\n" + level + "\n",
         "station-data.txt:2: a data record shorter than 28 characters"},
        {"blank inside", header + "\n\n" + level + "\n",
         "station-data.txt:2: a data record shorter than 28 characters"},
        {"level type", header + "\n4" + level.substr(1) + "\n" + level + "\n",
         "station-data.txt:2: level types '40' outside 1-3 and 0-2"},
        {"temperature", header + "\n" + level.substr(0, 22) + "  9.0" + level.substr(27) + "\n",
         "station-data.txt:2: a pressure, height or temperature that is not a number"},
        {"too few records", header + "\n" + level + "\n" + good,
         "station-data.txt:3: a header where a data record is due (the sounding of line 1 has 1 "
         "more)"},
        {"too many records", good + level + "\n",
         "station-data.txt:5: a data record where a header is due (the sounding of line 1 has 3 "
         "levels)"},
        {"truncated", good + header + "\n" + level + "\n",
         "station-data.txt:6: the file ends before the 1 data records still due to the sounding "
         "of line 5"},
        {"second station", good + sounding("AUM00011036", 2015, 6, 3, 0, {{2, 1, 100000, 150}}),
         "station-data.txt:5: a second station AUM00011036 after AUM00011035: one station per "
         "file"},
        {"not ASCII",
         good + "#AUM00011035 2015 06 03 00 9999    0 ncdc-gts           482333 "
                "  16350\xC3\xA9\n",
         "station-data.txt:5: a byte outside ASCII"},
        {"no morning sounding",
         sounding(kStation, 2015, 6, 2, 12, {{2, 1, 100000, 150}, {1, 0, 90000, 90}}) +
             sounding(kStation, 2015, 6, 3, 0, {{2, 1, 100000, 150}}),
         "station-data.txt: no usable sounding at 00 UTC"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(kObservations,
                  std::string(testing::kHeading) + "\r\n" + observed_day(2015, 6, 2, 16.0, 30.0));
        dir.write("station-data.txt", c.file);
        dir.write("Dovudivadav_subs.out", "earlier\n");
        dir.write("REZ99.dat", "earlier\n");
        const ProgramResult result =
            run_program(dir.path(), "--utc-offset 0 --soundings station-data.txt");
        EXPECT_EQ(result.exit_status, 1) << c.what;
        EXPECT_EQ(result.err, "obs2met: " + c.message + "\n") << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(dir.read("Dovudivadav_subs.out"), "earlier\n") << c.what;
        EXPECT_EQ(dir.read("REZ99.dat"), "earlier\n") << c.what;
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 4u) << c.what;
    }
}

TEST(SoundingRun, UnreadableFiles) {
    TempDir dir;
    dir.write(kObservations,
              std::string(testing::kHeading) + "\r\n" + observed_day(2015, 6, 2, 16.0, 30.0));
    // A gzip header and then damaged data.
    dir.write("damaged.gz",
              std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff", 13));
    // A download cut short: the gzip stream ends inside the last record, whose first part
    // would read as a record too short; the cut is what is wrong.
    dir.write("cut.txt", june_soundings());
    ASSERT_EQ(testing::run_in(dir.path(),
                              "gzip -n cut.txt && head -c -12 cut.txt.gz >cut.gz && rm cut.txt.gz")
                  .exit_status,
              0);
    struct Case {
        const char* arguments;
        const char* message;
    };
    const std::vector<Case> cases{
        {"--soundings nowhere.txt",
         "obs2met: cannot open nowhere.txt: No such file or directory\n"},
        {"--soundings damaged.gz",
         "obs2met: cannot read damaged.gz: the gzip data is damaged (invalid block type)\n"},
        {"--soundings cut.gz", "obs2met: cannot read cut.gz: the gzip data is cut short\n"},
        {"--soundings .", "obs2met: cannot read .: Is a directory\n"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = run_program(dir.path(), c.arguments);
        EXPECT_EQ(result.exit_status, 1) << c.arguments;
        EXPECT_EQ(result.err, c.message) << c.arguments;
    }
    EXPECT_FALSE(dir.exists("Dovudivadav_subs.out"));
    EXPECT_FALSE(dir.exists("REZ99.dat"));
}

TEST(SoundingRun, UsageErrors) {
    TempDir dir;
    struct Case {
        const char* arguments;
        const char* first_line;
    };
    const std::vector<Case> cases{
        {"--sounding-hour 12", "obs2met: --sounding-hour needs --soundings"},
        {"--soundings a.txt --soundings b.txt", "obs2met: --soundings is given twice"},
        {"--soundings a.txt --sounding-hour 24",
         "obs2met: --sounding-hour: '24' is not a whole hour 0..23"},
        {"--soundings a.txt --sounding-hour=6.5",
         "obs2met: --sounding-hour: '6.5' is not a whole hour 0..23"},
        {"--soundings a.txt --sounding-hour -1",
         "obs2met: --sounding-hour: '-1' is not a whole hour 0..23"},
        {"--soundings=", "obs2met: --soundings: names no file"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = run_program(dir.path(), c.arguments);
        EXPECT_EQ(result.exit_status, 2) << c.arguments;
        EXPECT_EQ(lines_of(result.err).at(0), c.first_line) << c.arguments;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A week at Vienna in January 2015 around the soundings of the real examples (23 to 27
// January, 00 and 12 UTC), each day's minimum and maximum temperature given.
std::string vienna_week() {
    const std::vector<std::pair<double, double>> temperatures{
        {-4.0, 2.0}, {-2.5, 4.5}, {-6.2, 1.3}, {0.4, 8.8}, {-1.0, 6.0}, {2.0, 9.5}, {-3.0, 3.0}};
    std::string lines;
    int day = 22;
    for (const auto& [tmin, tmax] : temperatures) lines += observed_day(2015, 1, day++, tmin, tmax);
    return lines;
}

TEST(SoundingRun, TheRealExamplesEndToEnd) {
    const std::string examples = testing::slurp(OBS2MET_SOUNDINGS_TEST_DATA "/igra-examples.txt");
    ASSERT_FALSE(examples.empty());
    constexpr const char* kVienna =
        "--latitude 48.2486N --longitude 16.3564E --utc-offset 1 "
        "--yearly-names met%Y.dat --soundings station-data.txt";
    // Worked independently from the soundings' levels (surface, other-pressure and standard
    // levels) for the 00 UTC soundings (01:00 local standard time) of 24 to 27 January.
    const std::vector<std::string> at_00{
        " Mixing heights for : 2015  1 22  fill 2015012400   -6.2    1.3    50    50    50",
        " Mixing heights for : 2015  1 23  fill 2015012400   -6.2    1.3    50    50    50",
        " Mixing heights for : 2015  1 24   own 2015012400   -6.2    1.3    50    50    50",
        " Mixing heights for : 2015  1 25   own 2015012500    0.4    8.8   103  1451  1789",
        " Mixing heights for : 2015  1 26   own 2015012600   -1.0    6.0    50  1211  1983",
        " Mixing heights for : 2015  1 27   own 2015012700    2.0    9.5   258  1589  2272",
        " Mixing heights for : 2015  1 28  fill 2015012700    2.0    9.5   258  1589  2272",
    };
    // And for the 12 UTC soundings of 23 to 26 January, given as the hour.
    const std::vector<std::string> at_12{
        " Mixing heights for : 2015  1 22  fill 2015012312   -2.5    4.5    50    50   379",
        " Mixing heights for : 2015  1 23   own 2015012312   -2.5    4.5    50    50   379",
        " Mixing heights for : 2015  1 24   own 2015012412   -6.2    1.3    50    50    50",
        " Mixing heights for : 2015  1 25   own 2015012512    0.4    8.8    50  1434  2083",
        " Mixing heights for : 2015  1 26   own 2015012612   -1.0    6.0    50  1276  1457",
        " Mixing heights for : 2015  1 27  fill 2015012612   -1.0    6.0    50  1276  1457",
        " Mixing heights for : 2015  1 28  fill 2015012612   -1.0    6.0    50  1276  1457",
    };
    struct Case {
        std::string options;
        const std::vector<std::string>* lines;
    };
    const std::vector<Case> cases{{kVienna, &at_00},
                                  {std::string(kVienna) + " --sounding-hour 12", &at_12}};
    for (const Case& c : cases) {
        const SoundingsRun run = run_with(vienna_week(), examples, c.options);
        ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
        const std::map<std::string, std::string> days =
            daily_lines(run.files.at("Dovudivadav_subs.out"));
        for (const std::string& line : *c.lines) EXPECT_EQ(days.at(line.substr(22, 10)), line);
        // The station's own position, 1.8 km from the site's (the haversine, worked apart).
        EXPECT_EQ(lines_of(run.result.err).at(0).substr(0, 85),
                  "obs2met: station-data.txt: sounding station AUM00011035 at 48.2333N 16.3500E, "
                  "1.8 km ");
    }
    // The same file gzip-compressed gives the same outputs, whatever its name.
    TempDir plain_dir, gzip_dir;
    for (const TempDir* dir : {&plain_dir, &gzip_dir}) {
        dir->write(kObservations, std::string(testing::kHeading) + "\r\n" + vienna_week());
        dir->write("igra.txt", examples);
    }
    ASSERT_EQ(
        testing::run_in(gzip_dir.path(), "gzip -n igra.txt && mv igra.txt.gz igra.txt").exit_status,
        0);
    const std::string options =
        std::string(kVienna).replace(std::string(kVienna).find("station-data.txt"), 16, "igra.txt");
    const ProgramResult plain = run_program(plain_dir.path(), options);
    const ProgramResult gzipped = run_program(gzip_dir.path(), options);
    ASSERT_EQ(gzipped.exit_status, 0) << gzipped.err;
    EXPECT_EQ(gzipped.err, plain.err);
    for (const char* name : {"Dovudivadav_subs.out", "met2015.dat", "checkfile.out"})
        EXPECT_EQ(gzip_dir.read(name), plain_dir.read(name)) << name;
}

TEST(SoundingRun, TheFileNameInTheSettingsLine) {
    // A blank and a byte outside printable ASCII in the name are written as '?'.
    TempDir dir;
    dir.write(kObservations,
              std::string(testing::kHeading) + "\r\n" + observed_day(2015, 6, 2, 16.0, 30.0));
    dir.write("my \x01soundings.txt", good_sounding());
    const ProgramResult result =
        run_program(dir.path(), "--utc-offset 0 --soundings \"$(printf 'my \\001soundings.txt')\"");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> log = lines_of(dir.read("Dovudivadav_subs.out"));
    EXPECT_EQ(log.at(1),
              " Settings: latitude=35.43N longitude=119.05W utc-offset=+0 mixing-heights=300,300 "
              "soundings=my??soundings.txt sounding-station=AUM00011035 sounding-hour=00 "
              "check-year=2000");
}

TEST(SoundingReport, TheMixingHeightsOnThePageAndInTheTables) {
    // The polar day and night of Svalbard again: 2 days of their own, the two days either
    // side of each filled, every other day on the constant heights.
    TempDir dir;
    dir.write(kObservations, std::string(testing::kHeading) + "\r\n" +
                                 observed_day(2015, 6, 21, 16.0, 30.0) +
                                 observed_day(2015, 12, 21, 16.0, 30.0));
    dir.write("station-data.txt", sounding(kStation, 2015, 6, 21, 0, deep_profile()) +
                                      sounding(kStation, 2015, 12, 21, 0, deep_profile()));
    ASSERT_EQ(run_program(dir.path(),
                          "--latitude 78.25N --longitude 15.5E --utc-offset 1 --soundings "
                          "station-data.txt --yearly-names met%Y.dat")
                  .exit_status,
              0);
    const ProgramResult report = testing::run_in(dir.path(), "'" OBS2MET_REPORT_EXE "'");
    ASSERT_EQ(report.exit_status, 0) << report.err;
    // The means of the two days' hours: at 01:00 (572 + 335) / 2 and (1926 + 1793) / 2, at
    // 14:00 (3652 + 335) / 2 and (3652 + 1793) / 2.
    const std::vector<std::string> diurnal = lines_of(dir.read("obs2met-diurnal.csv"));
    ASSERT_EQ(diurnal.size(), 25u);
    EXPECT_EQ(diurnal[0],
              "file,year,hour,hours_written,calm_percent,speed_mean,temperature_mean,"
              "rural_height_mean,urban_height_mean");
    EXPECT_TRUE(diurnal[1].ends_with(",453.5,1859.5")) << diurnal[1];
    EXPECT_TRUE(diurnal[14].ends_with(",1993.5,2722.5")) << diurnal[14];
    // June: the 24 hours of the polar day, 66,088 and 75,564 m in all; December: the
    // morning values all day.
    const std::vector<std::string> monthly = lines_of(dir.read("obs2met-monthly.csv"));
    ASSERT_EQ(monthly.size(), 13u);
    EXPECT_TRUE(
        monthly[0].ends_with(",temperature_standin_hours,rural_height_mean,"
                             "urban_height_mean"));
    EXPECT_TRUE(monthly[6].ends_with(",2753.7,3148.5")) << monthly[6];
    EXPECT_TRUE(monthly[12].ends_with(",335.0,1793.0")) << monthly[12];
    EXPECT_TRUE(monthly[1].ends_with(",0,,")) << monthly[1];
    const std::string page = dir.read("obs2met-report.html");
    EXPECT_NE(page.find("<h3 id=\"met2015-mixing\">Mixing heights</h3>"), std::string::npos);
    EXPECT_NE(page.find("id=\"mixing-diurnal-met2015\""), std::string::npos);
    EXPECT_NE(page.find("id=\"mixing-monthly-met2015\""), std::string::npos);
    EXPECT_NE(page.find("Mixing heights from the morning soundings of AUM00011035 "
                        "(station-data.txt)"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td class=\"l\">sounding-station</td><td class=\"l\">AUM00011035"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td class=\"l\">sounding-hour</td><td class=\"l\">00 UTC"),
              std::string::npos);
    // Own, filled and constant days: June and December 1, 4 and 25; the year 2, 8 and 355.
    EXPECT_NE(page.find("<tr><td class=\"l\">June</td><td>1</td><td>4</td><td>25</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td class=\"l\">December</td><td>1</td><td>4</td><td>26</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><th class=\"l\">Year</th><th>2</th><th>8</th><th>355</th></tr>"),
              std::string::npos);
}

// The soundings' file is an input like the observation file: under the name of an output
// the run stops before anything is written, and under the name of a file the run removes
// (a report file, a yearly file of the pattern it does not write) it stays.
TEST(SoundingRun, TheSoundingsFileIsNeverAnOutputNorRemoved) {
    const struct {
        const char* name;
        int exit_status;
        const char* error;  // the last line of standard error
    } cases[] = {
        {"checkfile.out", 1,
         "obs2met: the output checkfile.out would replace the soundings file checkfile.out, "
         "which it is; nothing is written\n"},
        {"met2015.dat", 1,
         "obs2met: the output met2015.dat would replace the soundings file met2015.dat, which "
         "it is; nothing is written\n"},
        {"obs2met-jfd.csv", 0, ""},
        {"met2016.dat", 0, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write(kObservations, std::string(testing::kHeading) + "\r\n" + june_observations());
        dir.write(c.name, june_soundings());
        const auto result =
            run_program(dir.path(), std::string(kEquator) + " --soundings " + c.name);
        EXPECT_EQ(result.exit_status, c.exit_status) << c.name << ": " << result.err;
        if (c.exit_status != 0) {
            EXPECT_TRUE(result.err.ends_with(c.error)) << result.err;
            EXPECT_FALSE(dir.exists("Dovudivadav_subs.out")) << c.name;
        }
        EXPECT_EQ(dir.read(c.name), june_soundings()) << c.name;
        if (std::string(c.name) != "obs2met-jfd.csv") continue;
        // The report knows the soundings' file from the log: it never writes over it.
        const auto report = testing::run_in(dir.path(), "'" OBS2MET_REPORT_EXE "'");
        EXPECT_EQ(report.exit_status, 1) << report.err;
        EXPECT_EQ(report.err,
                  "obs2met-report: the output obs2met-jfd.csv would replace the soundings file "
                  "obs2met-jfd.csv, which it is; nothing is written\n");
        EXPECT_EQ(dir.read(c.name), june_soundings());
    }
}

}  // namespace
}  // namespace obs2met
