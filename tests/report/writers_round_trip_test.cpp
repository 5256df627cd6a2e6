// The converter's own writers against the report's readers: a year written by obs2met's
// substitution pass (its log lines) and its yearly-file writer (records and the days left
// out) reads back value for value. Only this test links the converter; obs2met-report
// itself does not.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <set>
#include <sstream>

#include <common/log_format.hpp>
#include <grid/grid.hpp>
#include <output/yearly_writer.hpp>
#include <substitution/pass.hpp>

#include "readings.hpp"
#include "report/fields.hpp"
#include "report/log.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report {
namespace {

constexpr int kYear = 1998;  // read back as 1998 by the log's year, not 2098

// `value` rounded to `decimals` as a fixed-width field rounds it, scaled by 10^decimals.
long long scaled(double value, int decimals) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return decimals > 0 ? *parse_real_field(std::string_view(text, end), decimals)
                        : *parse_int_field(std::string_view(text, end));
}

// A year of weather that varies from hour to hour, with gaps the substitution pass
// fills by hours and by days, and a run of days without ceiling that it cannot fill.
void fill_year(Grid& grid) {
    reset(grid);
    set_calendar_year(grid, kYear);
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days_in_month(grid, m); ++d) {
            for (int h = 1; h <= 24; ++h) {
                const int k = (m * 31 + d) * 24 + h;
                grid.ws(m, d, h) = static_cast<float>(k % 23) * 0.5f;
                grid.wd(m, d, h) = 10 * (k % 36) + 10;
                grid.cover(m, d, h) = static_cast<float>(k % 11) / 10.0f;
                grid.height(m, d, h) = k % 7 == 0 ? 300 : 5 + k % 190;
                grid.temp(m, d, h) = -12.5f + static_cast<float>(k % 95) * 0.5f;
                grid.vector(m, d, h) = static_cast<float>((grid.wd(m, d, h) + 180) % 360) + 0.25f;
                grid.kst(m, d, h) = k % 17 == 0 ? 9 : k % 19 == 0 ? -9 : 1 + k % 7;
            }
        }
    }
    grid.ws(1, 2, 5) = kMissingReal;                                    // by the hours around
    for (int h = 1; h <= 24; ++h) grid.cover(2, 10, h) = kMissingReal;  // by the days around
    for (int h = 8; h <= 10; ++h) grid.wd(3, 3, h) = kMissingInt;
    for (int d = 4; d <= 8; ++d) {
        for (int h = 1; h <= 24; ++h) grid.height(4, d, h) = kMissingInt;
    }
}

TEST(RoundTrip, AYearWrittenByObs2metReadsBackValueForValue) {
    auto grid = std::make_unique<Grid>();
    fill_year(*grid);
    const auto before = std::make_unique<Grid>(*grid);

    // Mixing heights and a site of their own, so that the settings line and the heights'
    // fields are read back too.
    Settings settings;
    settings.site = {.xlat = 51.48f, .xlon = 0.45f, .utc_offset_minutes = 0};
    settings.mixing_heights = {450.5f, 1200.0f};
    std::ostringstream log, yearly, console;
    write_log_heading(log, *settings_line(settings));
    SubstitutionCounts counts;
    substitute_year(*grid, kYear, counts, log, console);
    // A day with a quantity still missing is left out, as the derivation pass marks it.
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days_in_month(*grid, m); ++d) {
            for (int h = 1; h <= 24; ++h) {
                if (grid->ws(m, d, h) > kMissingLimitReal || grid->wd(m, d, h) > kMissingLimitInt ||
                    grid->cover(m, d, h) > kMissingLimitReal ||
                    grid->height(m, d, h) > kMissingLimitInt)
                    grid->complete(m, d) = 0;
            }
        }
    }
    const auto filled = std::make_unique<Grid>(*grid);
    int imiss = 0;
    write_year(*grid, kYear, settings.mixing_heights, imiss, yearly, log, console);
    ASSERT_GT(imiss, 0);

    // The log: every fill with its hour, quantity and value, and every day left out.
    std::istringstream log_in(log.str());
    const auto log_read = testing::log_read(log_in);
    ASSERT_EQ(log_read.error, "");
    ASSERT_EQ(log_read.years.size(), 1u);
    ASSERT_TRUE(log_read.settings);
    EXPECT_EQ(log_read.settings->xlat, 51.48f);
    EXPECT_EQ(log_read.settings->xlon, 0.45f);
    EXPECT_EQ(log_read.settings->utc_offset_minutes, 0);
    EXPECT_EQ(log_read.settings->mixing_heights, settings.mixing_heights);
    const LogYear& year = log_read.years[0];
    EXPECT_EQ(year.year, kYear);
    std::set<std::tuple<int, int, int, int>> fills;  // month, day, hour, quantity
    for (const Fill& fill : year.fills) {
        fills.insert({fill.month, fill.day, fill.hour, fill.quantity});
        const int m = fill.month, d = fill.day, h = fill.hour;
        const auto& layout = log_format::kQuantities[static_cast<std::size_t>(fill.quantity)];
        const double value = fill.quantity == 0   ? double{filled->ws(m, d, h)}
                             : fill.quantity == 1 ? double{filled->cover(m, d, h)}
                             : fill.quantity == 2 ? static_cast<double>(filled->height(m, d, h))
                                                  : static_cast<double>(filled->wd(m, d, h));
        EXPECT_EQ(fill.value, scaled(value, layout.decimals))
            << layout.name << " " << m << "/" << d << " " << h;
    }
    std::set<std::tuple<int, int, int, int>> changed;
    std::vector<Date> left_out;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days_in_month(*grid, m); ++d) {
            if (filled->complete(m, d) == 0) left_out.push_back({kYear, m, d});
            for (int h = 1; h <= 24; ++h) {
                if (before->ws(m, d, h) != filled->ws(m, d, h)) changed.insert({m, d, h, 0});
                if (before->cover(m, d, h) != filled->cover(m, d, h)) changed.insert({m, d, h, 1});
                if (before->height(m, d, h) != filled->height(m, d, h))
                    changed.insert({m, d, h, 2});
                if (before->wd(m, d, h) != filled->wd(m, d, h)) changed.insert({m, d, h, 3});
            }
        }
    }
    EXPECT_EQ(fills, changed) << "one fill line for every value the pass filled";
    EXPECT_EQ(fills.size(), year.fills.size());
    EXPECT_GT(year.substitutions[1][1], 0) << "COVER by the days around";
    EXPECT_GT(year.substitutions[0][0], 0) << "WS by the hours around";
    EXPECT_EQ(year.incomplete_days, left_out);

    // The yearly file: the year from the log, every record's values, the days left out.
    YearlyContext context;
    context.log_years = {kYear};
    std::istringstream yearly_in(yearly.str());
    const auto reading = testing::yearly_read(yearly_in, context);
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(reading.stats.year, kYear);
    EXPECT_EQ(reading.stats.year_source, YearSource::log);
    EXPECT_EQ(reading.stats.days_left_out, left_out);
    EXPECT_EQ(reading.stats.hours_written, (365 - static_cast<int>(left_out.size())) * 24);
    EXPECT_EQ(reading.stats.heights, (Heights{4505, 12000}));

    std::istringstream lines(yearly.str());
    std::string line;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days_in_month(*grid, m); ++d) {
            if (filled->complete(m, d) == 0) continue;
            for (int h = 1; h <= 24; ++h) {
                ASSERT_TRUE(std::getline(lines, line));
                std::string reason;
                const auto record = parse_yearly_record(line, reason);
                ASSERT_TRUE(record) << reason << ": " << line;
                EXPECT_EQ(record->year_of_century, kYear % 100);
                EXPECT_EQ((std::array{record->month, record->day, record->hour}),
                          (std::array{m, d, h}));
                EXPECT_EQ(record->vector, scaled(filled->vector(m, d, h), 4)) << line;
                EXPECT_EQ(record->speed, scaled(filled->ws(m, d, h), 4)) << line;
                EXPECT_EQ(record->temp, scaled(filled->temp(m, d, h) + 273.0, 1)) << line;
                EXPECT_EQ(record->kst, filled->kst(m, d, h)) << line;
            }
        }
    }
    EXPECT_FALSE(std::getline(lines, line)) << "no record beyond the days written";
}

}  // namespace
}  // namespace obs2met::report
