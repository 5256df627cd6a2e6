// What the report's reader counts of a hand-made yearly file, for the tests of what the
// report makes of the counts.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "readings.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report::testing {

// The counts of a yearly file's text, which must read without an error.
inline YearStats stats_of(const std::string& text) {
    std::istringstream in(text);
    auto reading = testing::yearly_read(in, {});
    EXPECT_EQ(reading.error, "");
    return reading.stats;
}

}  // namespace obs2met::report::testing
