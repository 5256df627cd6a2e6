#include "report/views.hpp"

namespace obs2met::report {

namespace {

template <typename Keep>
Rose rose_where(const YearStats& stats, Keep keep) {
    Rose rose;
    for (const WrittenHour& hour : stats.written) {
        if (keep(hour)) rose.add(hour.wind());
    }
    return rose;
}

}  // namespace

int season_of(int month) {
    return (month % 12) / 3;
}

int season_hours(int year, int season) {
    int hours = 0;
    for (int month = 1; month <= kMonthsInYear; ++month) {
        if (season_of(month) == season) hours += days_in_month(year, month) * 24;
    }
    return hours;
}

int stability_group_of(int class_slot) {
    if (class_slot < 3) return 0;
    if (class_slot == 3) return 1;
    if (class_slot < kLetterClasses) return 2;
    return -1;
}

Rose season_rose(const YearStats& stats, int season) {
    return rose_where(stats,
                      [&](const WrittenHour& hour) { return season_of(hour.month) == season; });
}

Rose stability_rose(const YearStats& stats, int group) {
    return rose_where(stats, [&](const WrittenHour& hour) {
        return stability_group_of(hour.class_slot) == group;
    });
}

HoursOfDay classes_by_hour(const YearStats& stats) {
    HoursOfDay hours;
    for (const WrittenHour& hour : stats.written) {
        const auto at = static_cast<std::size_t>(hour.hour - 1);
        ++hours.written[at];
        if (hour.class_slot < kLetterClasses)
            ++hours.classes[at][static_cast<std::size_t>(hour.class_slot)];
    }
    return hours;
}

}  // namespace obs2met::report
