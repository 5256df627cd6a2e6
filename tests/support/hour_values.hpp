// The measured quantities of one hour, put into a grid cell in one statement, so that a
// test's fixture reads as a table of hours; grids of a year to start from.
#pragma once

#include <memory>

#include "grid/grid.hpp"

namespace obs2met::testing {

struct Hour {
    float ws;     // m/s
    int wd;       // whole degrees
    float cover;  // fraction of the sky
    int height;   // hundreds of feet
    float temp;   // deg C
};

inline void put_hour(Grid& grid, int m, int d, int h, const Hour& v) {
    grid.ws(m, d, h) = v.ws;
    grid.wd(m, d, h) = v.wd;
    grid.cover(m, d, h) = v.cover;
    grid.height(m, d, h) = v.height;
    grid.temp(m, d, h) = v.temp;
}

// A grid of `year` with its calendar set and every hour missing.
inline std::unique_ptr<Grid> empty_year(int year) {
    auto grid = std::make_unique<Grid>();
    reset(*grid);
    set_calendar_year(*grid, year);
    return grid;
}

// A grid of `year` with its calendar set and every measured quantity of every hour as
// in `hour`.
inline std::unique_ptr<Grid> full_year(int year, const Hour& hour) {
    auto grid = empty_year(year);
    grid->ws.cells.fill(hour.ws);
    grid->wd.cells.fill(hour.wd);
    grid->cover.cells.fill(hour.cover);
    grid->height.cells.fill(hour.height);
    grid->temp.cells.fill(hour.temp);
    return grid;
}

}  // namespace obs2met::testing
