// The hourly grid: reset codes over every slot, and the calendar of a finished year.
#include "grid/grid.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "common/log_format.hpp"

namespace obs2met {
namespace {

TEST(Grid, ResetPutsEveryCellToItsMissingCode) {
    auto grid = std::make_unique<Grid>();
    grid->ws(4, 31, 24) = 1.0f;  // a day slot beyond April's length
    grid->kst(1, 1, 1) = 3;
    grid->complete(2, 30) = 0;
    grid->month_lengths[1] = 28;
    grid->leap = 0;
    reset(*grid);
    for (int m = 1; m <= kMonths; ++m) {
        for (int d = 1; d <= kDaySlots; ++d) {
            EXPECT_EQ(grid->complete(m, d), 1);
            for (int h = 1; h <= kHours; ++h) {
                ASSERT_EQ(grid->ws(m, d, h), 999.0f);
                ASSERT_EQ(grid->temp(m, d, h), 999.0f);
                ASSERT_EQ(grid->cover(m, d, h), 999.0f);
                ASSERT_EQ(grid->vector(m, d, h), 999.0f);
                ASSERT_EQ(grid->wd(m, d, h), 999);
                ASSERT_EQ(grid->height(m, d, h), 999);
                ASSERT_EQ(grid->cover_int(m, d, h), 999);
                ASSERT_EQ(grid->kst(m, d, h), -9);
            }
        }
    }
    // The calendar of the year just finished stays until the next one is set.
    EXPECT_EQ(days_in_month(*grid, 2), 28);
    EXPECT_EQ(grid->leap, 0);
}

TEST(Grid, CellsAreDistinctAndHourVariesFastest) {
    EXPECT_EQ(HourlyInt::index(1, 1, 1), 0u);
    EXPECT_EQ(HourlyInt::index(1, 1, 2), 1u);
    EXPECT_EQ(HourlyInt::index(1, 2, 1), 24u);
    EXPECT_EQ(HourlyInt::index(2, 1, 1), 31u * 24u);
    EXPECT_EQ(HourlyInt::index(12, 31, 24), static_cast<std::size_t>(kCells - 1));
}

TEST(Grid, CalendarYear) {
    struct Case {
        int year, february, ileap;
    };
    const Case cases[] = {
        {1999, 28, 0}, {2000, 29, 1}, {2001, 28, 0}, {2002, 28, 0}, {2003, 28, 0},
        {2004, 29, 1}, {1900, 28, 0}, {2100, 28, 0}, {1600, 29, 1},  // Gregorian centuries
    };
    auto grid = std::make_unique<Grid>();
    EXPECT_EQ(days_in_month(*grid, 2), 29);  // February's slot count before any year is set
    for (const Case& c : cases) {
        set_calendar_year(*grid, c.year);
        EXPECT_EQ(days_in_month(*grid, 2), c.february) << c.year;
        EXPECT_EQ(grid->leap, c.ileap) << c.year;
        EXPECT_EQ(days_in_month(*grid, 1), 31);
        EXPECT_EQ(days_in_month(*grid, 4), 30);
        EXPECT_EQ(days_in_month(*grid, 12), 31);
    }
}

TEST(Grid, ChangeCodeLabels) {
    EXPECT_EQ(log_format::change_code[0], "HOUR ");
    EXPECT_EQ(log_format::change_code[1], "DAY  ");
}

}  // namespace
}  // namespace obs2met
