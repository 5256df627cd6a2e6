// The monthly and diurnal tables against sums worked out by hand for a small year with
// gaps, calms, stand-ins, a missing speed and months without any hour.
#include "report/statistics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include <common/calendar.hpp>

#include "fixtures.hpp"
#include "report/csv_tables.hpp"
#include "report/page.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::rec;
using testing::two;

// 2001, two days written, every other day left out:
//   1 January: hours 1-4 calm (0.0 m/s), hour 5 at 0.3 m/s (below 0.5: a calm), hours
//              6-24 at 2.0 m/s; hours 1-12 at 283.0 K (10.0 C), 13-23 at 293.0 K
//              (20.0 C), hour 24 at the 298.0 K stand-in (25.0 C).
//   3 March:   5.0 m/s and 263.4 K (-9.6 C) every hour, but hour 10: speed and vector
//              missing (999.0) and the temperature at the stand-in.
// No hour in February, nor from April on.
std::string small_year() {
    std::string text;
    for (int hour = 1; hour <= 24; ++hour) {
        const char* speed = hour <= 4 ? "0.0000" : hour == 5 ? "0.3000" : "2.0000";
        const char* temp = hour <= 12 ? "283.0" : hour <= 23 ? "293.0" : "298.0";
        text += rec("010101" + two(hour), "90.0000", speed, temp, "4");
    }
    for (int hour = 1; hour <= 24; ++hour) {
        if (hour == 10) {
            text += rec("010303" + two(hour), "999.0000", "999.0000", "298.0", "4");
        } else {
            text += rec("010303" + two(hour), "270.0000", "5.0000", "263.4", "5");
        }
    }
    return text;
}

Report small_report() {
    return assemble({{"REZ01.dat", testing::stats_of(small_year())}}, nullptr, {}, "/x");
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MonthlyTable, TheSumsOfASmallYear) {
    std::ostringstream csv;
    write_monthly(csv, small_report());
    const auto lines = lines_of(csv.str());
    ASSERT_EQ(lines.size(), 1u + 12u);
    EXPECT_EQ(lines[0],
              "file,year,month,hours,hours_written,percent_written,calm_percent,speed_mean,"
              "speed_max,temperature_mean,temperature_min,temperature_max,"
              "temperature_standin_hours");
    // January: 24 of 744 hours (3.2 %); 5 calms of 24 (20.8 %); (19 x 2.0 + 0.3) m/s
    // over 24 hours = 1.596; temperatures of the 23 hours not at 25.0 C: (12 x 10.0 + 11 x 20.0)
    // / 23 = 14.78.
    EXPECT_EQ(lines[1], "REZ01.dat,2001,1,744,24,3.2,20.8,1.60,2.00,14.8,10.0,20.0,1");
    // February: no hour, every figure of the hours empty.
    EXPECT_EQ(lines[2], "REZ01.dat,2001,2,672,0,0.0,,,,,,,0");
    // March: 23 speeds of 5.0 (the missing one left out), 23 temperatures of -9.6.
    EXPECT_EQ(lines[3], "REZ01.dat,2001,3,744,24,3.2,0.0,5.00,5.00,-9.6,-9.6,-9.6,1");
    EXPECT_EQ(lines[4], "REZ01.dat,2001,4,720,0,0.0,,,,,,,0");
    EXPECT_EQ(lines[12], "REZ01.dat,2001,12,744,0,0.0,,,,,,,0");
}

TEST(DiurnalTable, TheSumsOfASmallYear) {
    std::ostringstream csv;
    write_diurnal(csv, small_report());
    const auto lines = lines_of(csv.str());
    ASSERT_EQ(lines.size(), 1u + 24u);
    EXPECT_EQ(lines[0], "file,year,hour,hours_written,calm_percent,speed_mean,temperature_mean");
    const std::pair<int, std::string> rows[] = {
        // a calm and 5.0 m/s; 10.0 and -9.6 C
        {1, "REZ01.dat,2001,1,2,50.0,2.50,0.2"},
        // 0.3 m/s, below 0.5, is a calm but counts in the mean speed: (0.3 + 5.0) / 2
        {5, "REZ01.dat,2001,5,2,50.0,2.65,0.2"},
        {6, "REZ01.dat,2001,6,2,0.0,3.50,0.2"},
        // the missing speed and the stand-in left out: one hour behind each mean
        {10, "REZ01.dat,2001,10,2,0.0,2.00,10.0"},
        // (20.0 - 9.6) / 2
        {13, "REZ01.dat,2001,13,2,0.0,3.50,5.2"},
        // 1 January's hour 24 is at the stand-in
        {24, "REZ01.dat,2001,24,2,0.0,3.50,-9.6"},
    };
    for (const auto& [hour, row] : rows) EXPECT_EQ(lines[static_cast<std::size_t>(hour)], row);
}

TEST(MonthlyTable, AFileWithoutAYearHasRowsWithoutHours) {
    const Report report = assemble({{"REZ99.dat", {}}}, nullptr, {}, "/x");
    std::ostringstream monthly, diurnal;
    write_monthly(monthly, report);
    write_diurnal(diurnal, report);
    EXPECT_EQ(lines_of(monthly.str())[1], "REZ99.dat,unknown,1,,0,,,,,,,,0");
    EXPECT_EQ(lines_of(diurnal.str())[24], "REZ99.dat,unknown,24,0,,,");
}

TEST(MonthlyTable, ThePageSaysWhatTheYearsFiguresRestOn) {
    std::ostringstream html;
    write_page(html, small_report());
    const std::string page = html.str();
    // The year's temperature: 46 hours of 8760 (0.5 %), the stand-ins left out, and the
    // months without any hour named.
    EXPECT_NE(page.find("-9.6 / 2.6 / 20.0 (of 46 hours, 0.5&#160;% of the year's hours; the "
                        "hours at 25.0&#160;&#176;C left out; <strong>no hour in February, "
                        "April to December"),
              std::string::npos);
    EXPECT_NE(page.find("id=\"rez01-monthly\""), std::string::npos);
    EXPECT_NE(page.find("<svg class=\"profile\" id=\"monthly-rez01\""), std::string::npos);
    EXPECT_NE(page.find("<svg class=\"profile\" id=\"diurnal-rez01\""), std::string::npos);
}

TEST(DiurnalSpread, QuartilesOfEachHourOfTheDay) {
    // Hour 3 of four days at 1.0, 2.0, 3.0 and 4.0 m/s: ordered positions 0..3, the first
    // quartile at 0.75 (1.75 m/s), the third at 2.25 (3.25 m/s), the mean 2.5. Their
    // temperatures 10.0, 30.0, 20.0 C and the 25.0 C stand-in: 10, 20, 30 sorted, quartiles
    // at 0.5 and 1.5 of the way (15.0 and 25.0 C), the mean 20.0. Hour 4 of one day holds
    // the missing code in speed and temperature: no figure.
    const std::pair<const char*, const char*> day_values[] = {
        {"1.0000", "283.0"}, {"2.0000", "303.0"}, {"3.0000", "293.0"}, {"4.0000", "298.0"}};
    std::string text;
    for (int day = 1; day <= 4; ++day) {
        const auto& [speed, kelvin] = day_values[day - 1];
        text += rec("01010" + std::to_string(day) + "03", "90.0000", speed, kelvin, "4");
    }
    text += rec("01010504", "90.0000", "999.0000", "999.0", "4");
    const DiurnalSpread spread = diurnal_spread(testing::stats_of(text));
    EXPECT_DOUBLE_EQ(*spread.speed.first[2], 1.75);
    EXPECT_DOUBLE_EQ(*spread.speed.mean[2], 2.5);
    EXPECT_DOUBLE_EQ(*spread.speed.third[2], 3.25);
    EXPECT_DOUBLE_EQ(*spread.temperature.first[2], 15.0);
    EXPECT_DOUBLE_EQ(*spread.temperature.mean[2], 20.0);
    EXPECT_DOUBLE_EQ(*spread.temperature.third[2], 25.0);
    EXPECT_FALSE(spread.speed.mean[3].has_value());
    EXPECT_FALSE(spread.temperature.first[3].has_value());
    EXPECT_FALSE(spread.speed.first[0].has_value());

    // One value: every figure is it.
    const DiurnalSpread one =
        diurnal_spread(testing::stats_of(rec("01010112", "90.0000", "2.5000", "283.0", "4")));
    EXPECT_DOUBLE_EQ(*one.speed.first[11], 2.5);
    EXPECT_DOUBLE_EQ(*one.speed.third[11], 2.5);

    // On the page: a band and a line of each, and a line of speed and of temperature for
    // each season with hours (only December-February here).
    std::ostringstream html;
    write_page(html, assemble({{"REZ01.dat", testing::stats_of(text)}}, nullptr, {}, "/x"));
    const std::string page = html.str();
    const std::size_t spread_at = page.find("<svg class=\"profile-spread\" id=\"spread-rez01\"");
    ASSERT_NE(spread_at, std::string::npos);
    const std::string chart = page.substr(spread_at, page.find("</svg>", spread_at) - spread_at);
    EXPECT_NE(chart.find("<polygon class=\"speed-band\""), std::string::npos);
    EXPECT_NE(chart.find("<polygon class=\"temperature-band\""), std::string::npos);
    const std::size_t seasons_at = page.find("<svg class=\"profile-seasons\" id=\"seasons-rez01\"");
    ASSERT_NE(seasons_at, std::string::npos);
    const std::string seasons =
        page.substr(seasons_at, page.find("</svg>", seasons_at) - seasons_at);
    std::size_t lines = 0;
    for (std::size_t at = seasons.find("<path class=\"season-djf\""); at != std::string::npos;
         at = seasons.find("<path class=\"season-djf\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(seasons.find("<path class=\"season-jja\""), std::string::npos);
}

TEST(DiurnalSpread, QuartilesOfAYearOfValuesAsTheirOrderGives) {
    // Hour 7 of every day of 2001: speeds spread over 0..60 m/s in 1e-4 m/s (wider than
    // two bytes), temperatures over -40.0..45.0 C, many of them alike. The quartiles and
    // the mean are those of the values sorted as reals, the mean summed in that order.
    std::string text;
    std::vector<double> speeds, temperatures;
    for (int k = 0; k < 365; ++k) {
        const Date date = civil_from_days(days_from_civil({2001, 1, 1}) + k);
        const int speed = (k * 7919) % 600000;
        const int tenths = (k * 37) % 851 - 400;  // deg C
        char speed_text[16], kelvin_text[16];
        std::snprintf(speed_text, sizeof speed_text, "%d.%04d", speed / 10000, speed % 10000);
        std::snprintf(kelvin_text, sizeof kelvin_text, "%d.%d", (2730 + tenths) / 10,
                      (2730 + tenths) % 10);
        text += rec("01" + two(date.month) + two(date.day) + "07", "90.0000", speed_text,
                    kelvin_text, "4");
        speeds.push_back(speed / 10000.0);
        if (2730 + tenths != 2980) temperatures.push_back(tenths / 10.0);  // not the stand-in
    }
    const auto expected = [](std::vector<double> values, double share) {
        std::sort(values.begin(), values.end());
        const double at = share * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::size_t>(at);
        return values[below] +
               (at - static_cast<double>(below)) * (values[below + 1] - values[below]);
    };
    const auto mean = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (const double value : values) sum += value;
        return sum / static_cast<double>(values.size());
    };
    const DiurnalSpread spread = diurnal_spread(testing::stats_of(text));
    EXPECT_EQ(*spread.speed.first[6], expected(speeds, 0.25));
    EXPECT_EQ(*spread.speed.third[6], expected(speeds, 0.75));
    EXPECT_EQ(*spread.speed.mean[6], mean(speeds));
    EXPECT_EQ(*spread.temperature.first[6], expected(temperatures, 0.25));
    EXPECT_EQ(*spread.temperature.third[6], expected(temperatures, 0.75));
    EXPECT_EQ(*spread.temperature.mean[6], mean(temperatures));
    EXPECT_LT(*spread.temperature.first[6], 0.0);
}

}  // namespace
}  // namespace obs2met::report
