// Yearly file names: the five fixed ones by position, or a pattern by year.
#include "common/names.hpp"

#include <gtest/gtest.h>

namespace obs2met {
namespace {

TEST(YearlyNames, FixedNamesByPosition) {
    const YearlyNames names;
    EXPECT_TRUE(names.by_position());
    EXPECT_EQ(names.name(0, 2010), "REZ99.dat");
    EXPECT_EQ(names.name(4, 1950), "REZ03.dat");
    EXPECT_FALSE(names.name(5, 2004).has_value());
    EXPECT_TRUE(names.is_yearly_name("REZ01.dat"));
    EXPECT_FALSE(names.is_yearly_name("REZ04.dat"));
    EXPECT_FALSE(names.year_of("REZ99.dat").has_value());
}

TEST(YearlyNames, Patterns) {
    std::string reason;
    const auto names = YearlyNames::from_pattern("met%Y_%y%%.dat", reason);
    ASSERT_TRUE(names) << reason;
    EXPECT_EQ(names->name(0, 1999), "met1999_99%.dat");
    EXPECT_EQ(names->name(7, 2003), "met2003_03%.dat");
    EXPECT_EQ(names->name(100, 1900), "met1900_00%.dat");
    EXPECT_TRUE(names->is_yearly_name("met2003_03%.dat"));
    EXPECT_FALSE(names->is_yearly_name("met2003_04%.dat"));  // the two years disagree
    // No yearly file holds a year outside 1900..2099: such a name is not one of the set,
    // and a run never removes it as an earlier run's.
    for (const char* outside : {"met1899_99%.dat", "met0000_00%.dat", "met2100_00%.dat"}) {
        EXPECT_FALSE(names->is_yearly_name(outside)) << outside;
        EXPECT_FALSE(names->year_of(outside).has_value()) << outside;
    }
    EXPECT_TRUE(names->is_yearly_name("met2099_99%.dat"));
    EXPECT_TRUE(names->is_yearly_name("met1900_00%.dat"));
    EXPECT_FALSE(names->is_yearly_name("met2003_03.dat"));
    EXPECT_EQ(names->year_of("met2003_03%.dat"), 2003);

    const auto short_names = YearlyNames::from_pattern("REZ%y.dat", reason);
    ASSERT_TRUE(short_names);
    EXPECT_EQ(short_names->name(0, 2000), "REZ00.dat");
    EXPECT_TRUE(short_names->is_yearly_name("REZ42.dat"));
    EXPECT_FALSE(short_names->is_yearly_name("REZ4.dat"));
    EXPECT_FALSE(short_names->year_of("REZ42.dat").has_value());  // %y alone names no year

    for (const char* bad : {"met.dat", "", "a/%Y", "%Y %y", "%d%Y", "100%", "%%Y"}) {
        EXPECT_FALSE(YearlyNames::from_pattern(bad, reason)) << bad;
        EXPECT_FALSE(reason.empty()) << bad;
    }
}

}  // namespace
}  // namespace obs2met
