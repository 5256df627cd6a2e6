// The hours with the sun up: the check file read back as the converter writes it, the
// sun computed for the site against the check file of a real run, and a polar site
// where the classification's midnight sun is daylight.
#include "report/daylight.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "fixtures.hpp"
#include "lines/check_file.hpp"
#include "readings.hpp"
#include "report/page.hpp"
#include "report/report.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::rec;
using testing::two;

TEST(CheckFile, ReadsTheSunOfTheConvertersLines) {
    // The lines as the converter writes them: gathered by day.
    CheckDay lines;
    lines.add({.year = 2000,
               .month = 2,
               .day = 29,
               .hour = 7,
               .ws = 3.5f,
               .wd = 270,
               .height = 12,
               .cover_int = 4,
               .temp = -3.25f,
               .solarangle = 1.5f,
               .sunris = 6.87f,
               .sunset = 17.93f,
               .kst = 4});
    lines.add({.year = 2000,
               .month = 12,
               .day = 31,
               .hour = 24,
               .sunris = 0.0f,
               .sunset = 25.0f,
               .kst = -9});
    std::ostringstream out;
    lines.flush(out);
    std::istringstream in(out.str());
    const auto reading = testing::check_read(in);
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.days.count(2000), 1u);
    const auto& days = reading.days.at(2000);
    ASSERT_EQ(days.size(), 366u);
    ASSERT_TRUE(days[59].has_value());  // 29 February
    EXPECT_FLOAT_EQ(days[59]->sunrise, 6.87f);
    EXPECT_FLOAT_EQ(days[59]->sunset, 17.93f);
    ASSERT_TRUE(days[365].has_value());
    EXPECT_FLOAT_EQ(days[365]->sunset, 25.0f);
    EXPECT_FALSE(days[0].has_value());

    const std::pair<std::string, std::string> bad[] = {
        {out.str().substr(0, 40) + "\n", "line 1: 40 columns, not the 76 of a check file line"},
        {std::string(" 2000    2   30") + out.str().substr(15),
         "line 1: the day 2000-2-30 is not a date"},
        {out.str().substr(0, 60) + "x" + out.str().substr(61),
         "line 1: columns 59-65 (sunrise) hold '  x6.87', not a number"},
    };
    for (const auto& [text, error] : bad) {
        std::istringstream bad_in(text);
        EXPECT_EQ(testing::check_read(bad_in).error, error);
    }
}

TEST(Daylight, ComputedForTheSiteAsTheCheckFileOfARunHasIt) {
    // obs2met on the sample with its defaults writes the check file of 2000; the sun the
    // report computes for the default site gives every hour the same daylight. (The
    // check file alone, rounded to the hundredth, would put five hours of 2000 on the
    // other side of a sunrise or sunset: 18.00 for 18.0033 on 17 March.)
    obs2met::testing::TempDir dir;
    std::filesystem::copy_file(
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out",
        dir / "Dovudivadav_QUIL_9903.out");
    ASSERT_EQ(obs2met::testing::run_program(dir.path()).exit_status, 0);
    ReportOptions options;
    options.directory = dir.path();
    Report report;
    std::string error;
    ASSERT_TRUE(read_report(options, report, error)) << error;
    ASSERT_EQ(report.years.size(), 5u);
    const YearSection& y2000 = report.years[1];
    ASSERT_EQ(y2000.stats.year, 2000);
    EXPECT_EQ(y2000.daylight.source, DaylightSource::check_file);
    EXPECT_EQ(report.years[0].daylight.source, DaylightSource::site);
    ASSERT_TRUE(report.settings.site.has_value());
    const Daylight computed = daylight_of(y2000.stats, nullptr, report.settings.site);
    EXPECT_EQ(computed.source, DaylightSource::site);
    EXPECT_EQ(computed.known, y2000.daylight.known);
    EXPECT_EQ(computed.up, y2000.daylight.up);

    // The check file alone: the same but for the few hours at a rounded sunrise or sunset.
    std::istringstream check_text(obs2met::testing::slurp(dir / "checkfile.out"));
    const auto check = testing::check_read(check_text);
    ASSERT_EQ(check.error, "");
    const Daylight from_file = daylight_of(y2000.stats, &check, std::nullopt);
    EXPECT_EQ(from_file.known, computed.known);
    int differ = 0;
    for (std::size_t at = 0; at < 24; ++at) differ += std::abs(from_file.up[at] - computed.up[at]);
    EXPECT_GT(differ, 0);
    EXPECT_LE(differ, 5);
    // A site that is not the run's keeps the check file's own times.
    const Daylight elsewhere = daylight_of(y2000.stats, &check, Site{51.5f, 0.45f, 0});
    EXPECT_EQ(elsewhere.up, from_file.up);
    // Noon always has the sun up at 35.43N, midnight never.
    EXPECT_EQ(computed.up[11], computed.known[11]);
    EXPECT_EQ(computed.up[23], 0);
    EXPECT_EQ(computed.unstable_sun_down, 0);
}

TEST(Daylight, TheMidnightSunIsDaylight) {
    // At 78.2N, 15.6E, UTC+1: class A at hour 1 of 21 June (midnight sun) and of 21
    // December (polar night), class F at hour 12 of both.
    std::string text;
    for (const std::string mmdd : {"0621", "1221"}) {
        for (int hour = 1; hour <= 24; ++hour)
            text += rec("01" + mmdd + two(hour), "90.0000", "4.0000", "270.0",
                        hour == 1    ? "1"
                        : hour == 12 ? "6"
                                     : "4");
    }
    const YearStats stats = testing::stats_of(text);
    const Site svalbard{78.2f, -15.6f, 60};
    const Daylight daylight = daylight_of(stats, nullptr, svalbard);
    for (int hour = 1; hour <= 24; ++hour) {
        EXPECT_EQ(daylight.known[static_cast<std::size_t>(hour - 1)], 2) << hour;
        EXPECT_EQ(daylight.up[static_cast<std::size_t>(hour - 1)], 1) << hour;
    }
    EXPECT_EQ(daylight.unstable_sun_down, 1);  // 21 December only

    RecordedSettings given;
    given.xlat = svalbard.xlat;
    given.xlon = svalbard.xlon;
    given.utc_offset_minutes = svalbard.utc_offset_minutes;
    std::ostringstream html;
    write_page(html, assemble({{"REZ01.dat", stats}}, nullptr,
                              settings_in_effect(given, std::nullopt, false), "/x"));
    const std::string page = html.str();
    EXPECT_NE(page.find("<strong>1 hour of them has the sun down</strong>"), std::string::npos);
    EXPECT_EQ(page.find(" at night"), std::string::npos);
    EXPECT_NE(page.find("<title>hour 1: the sun up in 1 hour of 2 hours (50.0&#160;%)</title>"),
              std::string::npos);
}

// The caption counts the unstable hours with the sun down in a sentence that agrees with
// their number.
TEST(Daylight, TheCaptionCountsTheUnstableHoursAtNight) {
    const Site svalbard{78.2f, -15.6f, 60};
    RecordedSettings given;
    given.xlat = svalbard.xlat;
    given.xlon = svalbard.xlon;
    given.utc_offset_minutes = svalbard.utc_offset_minutes;
    struct Case {
        int nights;  // polar nights from 21 December, each with class A at hour 1
        std::string phrase;
    };
    const Case cases[] = {
        {0, "no hour of them has the sun down."},
        {1, "<strong>1 hour of them has the sun down</strong>"},
        {2, "<strong>2 hours of them have the sun down</strong>"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int day = 21; day < 21 + 3; ++day)
            text += rec("0112" + two(day) + "01", "90.0000", "4.0000", "270.0",
                        day < 21 + c.nights ? "1" : "4");
        const YearStats stats = testing::stats_of(text);
        EXPECT_EQ(daylight_of(stats, nullptr, svalbard).unstable_sun_down, c.nights);
        std::ostringstream html;
        write_page(html, assemble({{"REZ01.dat", stats}}, nullptr,
                                  settings_in_effect(given, std::nullopt, false), "/x"));
        EXPECT_NE(html.str().find(c.phrase), std::string::npos) << c.nights;
    }
}

TEST(Daylight, TheRosesOfDayAndNight) {
    // At 78.2N, 15.6E, UTC+1: 21 June (midnight sun) from the west, 21 December (polar
    // night) from the north, at 4.0 m/s; and one calm hour of 21 June.
    std::string text;
    for (int hour = 1; hour <= 24; ++hour)
        text +=
            rec("010621" + two(hour), "90.0000", hour == 12 ? "0.0000" : "4.0000", "270.0", "4");
    for (int hour = 1; hour <= 24; ++hour)
        text += rec("011221" + two(hour), "180.0000", "4.0000", "270.0", "4");
    const Site svalbard{78.2f, -15.6f, 60};
    const Daylight daylight = daylight_of(testing::stats_of(text), nullptr, svalbard);
    EXPECT_EQ(daylight.day.total, 24);
    EXPECT_EQ(daylight.day.calm, 1);
    EXPECT_EQ(daylight.day.sector_total(12), 23);  // W
    EXPECT_EQ(daylight.night.total, 24);
    EXPECT_EQ(daylight.night.sector_total(0), 24);  // N
    // Without the sun, neither.
    const Daylight unknown = daylight_of(testing::stats_of(text), nullptr, std::nullopt);
    EXPECT_EQ(unknown.day.total + unknown.night.total, 0);
}

TEST(Daylight, NotKnownWithoutSiteOrCheckFile) {
    const Daylight daylight =
        daylight_of(testing::stats_of(testing::july_fourth_2003()), nullptr, std::nullopt);
    EXPECT_EQ(daylight.source, DaylightSource::none);
    EXPECT_EQ(daylight.known, (std::array<int, 24>{}));
}

}  // namespace
}  // namespace obs2met::report
