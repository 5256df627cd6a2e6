// The hours of a year seen by season, by stability and by hour of day.
#pragma once

#include <array>
#include <string_view>

#include "report/yearly_reader.hpp"

namespace obs2met::report {

// The seasons of a calendar year: December-February (January, February and the December
// of the same year), March-May, June-August, September-November.
inline constexpr int kSeasons = 4;
inline constexpr std::array<std::string_view, kSeasons> kSeasonNames{
    "December&#8211;February", "March&#8211;May", "June&#8211;August", "September&#8211;November"};
inline constexpr std::array<std::string_view, kSeasons> kSeasonIds{"djf", "mam", "jja", "son"};

// The season 0..3 of a month 1..12.
int season_of(int month);

// The hours of a season of `year` in the calendar.
int season_hours(int year, int season);

// Unstable (A-C), neutral (D) and stable (E-G) hours; 9 and -9 belong to none.
inline constexpr int kStabilityGroups = 3;
inline constexpr std::array<std::string_view, kStabilityGroups> kStabilityGroupNames{
    "unstable (A&#8211;C)", "neutral (D)", "stable (E&#8211;G)"};
inline constexpr std::array<std::string_view, kStabilityGroups> kStabilityGroupIds{
    "unstable", "neutral", "stable"};

// The group 0..2 of a class slot; -1 for 9 and -9.
int stability_group_of(int class_slot);

// Hours of classes A..G at each hour of the day.
struct HoursOfDay {
    std::array<std::array<int, kLetterClasses>, 24> classes{};  // [hour - 1][slot]
    std::array<int, 24> written{};                              // [hour - 1]: every class
};

}  // namespace obs2met::report
