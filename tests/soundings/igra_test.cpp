// The station file read directly: many soundings, so that the kept profiles fill more than
// one block of levels, each coming back whole and in day order.
#include "soundings/igra.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <support/temp_dir.hpp>

#include "soundings/sounding_file.hpp"

namespace obs2met {
namespace {

using testing::LevelLine;

TEST(SoundingFile, ProfilesAcrossBlocksComeBackWhole) {
    // 2,400 days of 00 UTC soundings of 41 levels (the surface and 40 more, 500 Pa apart,
    // all below 5,000 m): 98,400 levels, more than one block.
    std::string file;
    long long day = days_from_civil({2000, 1, 1});
    constexpr int kDays = 2400;
    for (int n = 0; n < kDays; ++n, ++day) {
        const Date date = civil_from_days(day);
        std::vector<LevelLine> levels{{2, 1, 100000, n % 300}};
        for (int k = 1; k <= 40; ++k) levels.push_back({2, 0, 100000 - 500 * k, n % 300 - k});
        file += testing::sounding(testing::kStation, date.year, date.month, date.day, 0, levels);
    }
    ASSERT_GT(kDays * 41, static_cast<int>(kLevelBlock));
    const testing::TempDir dir;
    dir.write("soundings.txt", file);
    SoundingArchive archive;
    std::string reason;
    ASSERT_TRUE(read_soundings(dir / "soundings.txt", "soundings.txt", 0, 0, archive, reason))
        << reason;
    ASSERT_EQ(archive.mornings.size(), static_cast<std::size_t>(kDays));
    EXPECT_GT(archive.levels.size(), 1u);
    for (int n = 0; n < kDays; ++n) {
        const MorningSounding& morning = archive.mornings[static_cast<std::size_t>(n)];
        ASSERT_EQ(morning.local_day, days_from_civil({2000, 1, 1}) + n);
        const auto profile = archive.profile(morning);
        ASSERT_EQ(profile.size(), 41u) << n;
        EXPECT_EQ(profile.front().pressure, 100000) << n;
        EXPECT_EQ(profile.front().temperature, n % 300) << n;
        EXPECT_EQ(profile.back().pressure, 80000) << n;
        EXPECT_EQ(profile.back().temperature, n % 300 - 40) << n;
    }
}

}  // namespace
}  // namespace obs2met
