// The measured quantities of one hour, put into a grid cell in one statement, so that a
// test's fixture reads as a table of hours.
#pragma once

#include "run/grid.hpp"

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

}  // namespace obs2met::testing
