// The sums of the mixing heights of the hours written, by hour of the day and by month:
// what the page's mixing charts and the tables' means rest on (mixing.hpp draws them).
#pragma once

#include <array>
#include <string>

#include "report/yearly_reader.hpp"

namespace obs2met::report {

struct MixingSums {
    int hours = 0;
    long long rural_sum = 0;  // tenths of a metre
    long long urban_sum = 0;
    long long rural_min = 0, rural_max = 0;
    long long urban_min = 0, urban_max = 0;

    void add(const Heights& heights);  // of an hour, rural and urban
};

// The means in metres with one decimal; empty without hours.
std::string rural_mean_text(const MixingSums& sums);
std::string urban_mean_text(const MixingSums& sums);

}  // namespace obs2met::report
