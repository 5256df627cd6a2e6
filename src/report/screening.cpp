#include "report/screening.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include <common/calendar.hpp>
#include <common/settings.hpp>

namespace obs2met::report {

namespace {

// The report's calm limit, m/s: an hour below it has no direction that means anything.
constexpr float kCalmLimit = 0.5f;
// The speed range, m/s, and the direction range, degrees.
constexpr float kHighestSpeed = 25.0f;
constexpr int kHighestDirection = 360;
// The largest step of the temperature from one hour to the next, tenths of a deg C.
constexpr long long kLargestStepTenths = 50;

// A decimal number: digits * 10^exponent.
struct Decimal {
    long long digits = 0;
    int exponent = 0;
};

// The shortest decimal that reads back as `value`, from its scientific form
// ("-1.01e+01": digits -101, exponent -1).
Decimal decimal_of(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    Decimal decimal;
    bool negative = false;
    int after_point = 0;
    bool point = false;
    const char* at = text;
    for (; at != end.ptr && *at != 'e'; ++at) {
        if (*at == '-') {
            negative = true;
        } else if (*at == '.') {
            point = true;
        } else {
            decimal.digits = decimal.digits * 10 + (*at - '0');
            if (point) ++after_point;
        }
    }
    int power = 0;
    if (at != end.ptr) std::from_chars(at + (at[1] == '+' ? 2 : 1), end.ptr, power);
    decimal.exponent = power - after_point;
    if (negative) decimal.digits = -decimal.digits;
    return decimal;
}

// A sum of decimals, exactly: limbs of nine decimal digits, the lowest first, from the
// smallest exponent of the terms. The shortest decimals of single-precision values lie
// between 10^-45 and 10^39, so that twelve limbs hold any of them.
class ExactSum {
  public:
    explicit ExactSum(int exponent) : exponent_(exponent) {}

    void add(const Decimal& term, int sign) {
        const int shift = term.exponent - exponent_;
        long long multiplier = 1;
        for (int k = 0; k < shift % kLimbDigits; ++k) multiplier *= 10;
        // At most 9 digits times at most 10^8: within 64 bits.
        const long long value = term.digits * multiplier * sign;
        const auto at = static_cast<std::size_t>(shift / kLimbDigits);
        limbs_[at] += value % kLimbBase;
        limbs_[at + 1] += value / kLimbBase;
    }

    // -1, 0 or 1: the sign of the sum.
    int sign() {
        for (std::size_t i = 0; i + 1 < limbs_.size(); ++i) {
            long long carry = limbs_[i] / kLimbBase;
            if (limbs_[i] - carry * kLimbBase < 0) --carry;  // floor, for negative limbs
            limbs_[i] -= carry * kLimbBase;
            limbs_[i + 1] += carry;
        }
        if (limbs_.back() != 0) return limbs_.back() < 0 ? -1 : 1;
        for (const long long limb : limbs_) {
            if (limb != 0) return 1;
        }
        return 0;
    }

  private:
    static constexpr int kLimbDigits = 9;
    static constexpr long long kLimbBase = 1000000000;
    int exponent_;
    std::array<long long, 12> limbs_{};
};

// Per series hour: the values of its record, or none, in four bytes (the year's place in
// the file and the hour slot). The dates are worked out from the first series hour of each
// year, only for the hours a flag names.
struct Series {
    static constexpr unsigned kSlotBits = 14;  // hour slots 0..8927
    std::vector<const ObservedHour*> years;    // the hours of each year of the file, by place
    // (place of the year << kSlotBits) | (hour slot + 1); 0: no record, or a break between
    // years.
    std::vector<std::uint32_t> hours;
    std::vector<std::pair<std::size_t, int>> starts;  // (first series hour, year) per year

    std::size_t size() const { return hours.size(); }
    const ObservedHour* at(std::size_t i) const {
        const std::uint32_t code = hours[i];
        if (code == 0) return nullptr;
        constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
        return years[code >> kSlotBits] + ((code & kSlotMask) - 1);
    }

    SeriesHour date(std::size_t i) const {
        const auto after = std::upper_bound(starts.begin(), starts.end(), std::pair{i, INT_MAX});
        const auto& [start, year] = *std::prev(after);
        const std::size_t of_year = i - start;  // hours since 1 January's first hour
        const Date day =
            civil_from_days(days_from_civil({year, 1, 1}) + static_cast<long long>(of_year / 24));
        return {day.year, day.month, day.day, static_cast<int>(of_year % 24) + 1};
    }
};

Series series_of(const ObservationFile& file) {
    Series series;
    for (const ObservedYear& year : file.years) series.years.push_back(year.hours.data());
    std::size_t hours = 0;
    for (const ObservedYear& year : file.years)
        hours += static_cast<std::size_t>(hours_in_year(year.year)) + 1;
    series.hours.reserve(hours);
    int previous = 0;
    for (std::size_t place = 0; place < file.years.size(); ++place) {
        const ObservedYear& year = file.years[place];
        if (previous != 0 && year.year != previous + 1) series.hours.push_back(0);
        previous = year.year;
        series.starts.emplace_back(series.hours.size(), year.year);
        const auto year_code = static_cast<std::uint32_t>(place << Series::kSlotBits);
        for (int month = 1; month <= kMonthsInYear; ++month) {
            for (int day = 1; day <= days_in_month(year.year, month); ++day) {
                for (int hour = 1; hour <= 24; ++hour) {
                    const std::size_t slot = ObservedYear::hour_slot(month, day, hour);
                    const bool record = year.hours[slot].record;
                    series.hours.push_back(record ? year_code | static_cast<std::uint32_t>(slot + 1)
                                                  : 0);
                }
            }
        }
    }
    return series;
}

std::optional<float> speed_at(const Series& series, std::size_t i) {
    const ObservedHour* hour = series.at(i);
    if (hour == nullptr || hour->speed == kMissingReal) return std::nullopt;
    return hour->speed;
}

std::optional<float> temperature_at(const Series& series, std::size_t i) {
    const ObservedHour* hour = series.at(i);
    if (hour == nullptr || hour->temperature == kMissingReal) return std::nullopt;
    return hour->temperature;
}

// A direction value: neither variable nor missing.
std::optional<int> direction_at(const Series& series, std::size_t i) {
    const ObservedHour* hour = series.at(i);
    if (hour == nullptr || hour->variable || hour->direction == kMissingInt) return std::nullopt;
    return hour->direction;
}

// A direction that a direction stretch holds: within the range, the wind not calm.
std::optional<int> wind_direction_at(const Series& series, std::size_t i) {
    const std::optional<int> direction = direction_at(series, i);
    const std::optional<float> speed = speed_at(series, i);
    if (!direction || *direction < 0 || *direction > kHighestDirection || !speed ||
        *speed < kCalmLimit)
        return std::nullopt;
    return direction;
}

std::string direction_text(int direction) {
    return std::to_string(direction);
}

// The smallest arc that holds the directions: its width in degrees and its ends,
// clockwise from `low` to `high` (the directions as given; 0 and 360 are one place).
struct Arc {
    int width = 0;
    int low = 0;
    int high = 0;
};

Arc smallest_arc(std::vector<std::pair<int, int>>& places) {  // (place 0..359, direction)
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 places.end());
    const std::size_t n = places.size();
    // The largest gap between neighbours on the circle; the arc is the rest of it.
    std::size_t after = 0;  // the place after the largest gap
    int largest = places[0].first + 360 - places[n - 1].first;
    for (std::size_t k = 1; k < n; ++k) {
        const int gap = places[k].first - places[k - 1].first;
        if (gap > largest) {
            largest = gap;
            after = k;
        }
    }
    return {360 - largest, places[after].second, places[(after + n - 1) % n].second};
}

// The smallest arc of the directions of the hours first..first + count - 1; `places` is
// the room it works in, kept from one stretch to the next.
Arc arc_of(const Series& series, std::size_t first, std::size_t count,
           std::vector<std::pair<int, int>>& places) {
    places.clear();
    for (std::size_t i = first; i < first + count; ++i) {
        const int direction = *wind_direction_at(series, i);
        places.emplace_back(direction % 360, direction);
    }
    return smallest_arc(places);
}

// Whether every direction of the hours first..first + count - 1 lies within `degrees` of
// the first one around the circle. When one does not, the smallest arc that holds the
// two is wider than `degrees`, and so is any arc that holds them all.
bool near_the_first(const Series& series, std::size_t first, std::size_t count, int degrees) {
    const int from = *wind_direction_at(series, first) % 360;
    for (std::size_t i = first + 1; i < first + count; ++i) {
        const int apart = std::abs(*wind_direction_at(series, i) % 360 - from);
        if (std::min(apart, 360 - apart) > degrees) return false;
    }
    return true;
}

// A limit in tenths as a double.
double limit_value_of(long long limit_tenths) {
    return static_cast<double>(limit_tenths) / 10.0;
}

// Where high - low (high >= low) lies against a limit of `limit_tenths` tenths by the
// doubles of the two values alone: -1 within it, 1 beyond it, 0 too near it to tell.
int side_of_limit(float low, float high, long long limit_tenths) {
    // A single-precision value and its shortest decimal differ by less than half its unit
    // in the last place, 2^-24 of it: a difference of doubles farther than four times that
    // from the limit is on the same side of it as the decimals' difference.
    const double difference = static_cast<double>(high) - static_cast<double>(low);
    const double limit_value = limit_value_of(limit_tenths);
    // 2^-24; the doubles of single-precision values lie far above the smallest normal
    // double, so that the product is exact.
    constexpr double kHalfUnit = 0x1p-24;
    const double margin =
        4.0 *
        ((std::fabs(static_cast<double>(high)) + std::fabs(static_cast<double>(low))) * kHalfUnit);
    if (difference < limit_value - margin) return -1;
    if (difference > limit_value + margin) return 1;
    return 0;
}

}  // namespace

bool within_tenths(float low, float high, long long limit_tenths) {
    const int side = side_of_limit(low, high, limit_tenths);
    if (side != 0) return side < 0;
    const Decimal a = decimal_of(high);
    const Decimal b = decimal_of(low);
    const Decimal limit{limit_tenths, -1};
    // high - low - limit, exactly.
    ExactSum sum(std::min({a.exponent, b.exponent, limit.exponent}));
    sum.add(a, 1);
    sum.add(b, -1);
    sum.add(limit, -1);
    return sum.sign() <= 0;
}

namespace {

// Hours since the start of the calendar, so that the hours of two flags compare.
long long hour_number(const SeriesHour& hour) {
    return days_from_civil({hour.year, hour.month, hour.day}) * 24 + hour.hour;
}

}  // namespace

long long Screening::total_flagged_hours() const {
    // The flags are in the order of their first hours: each adds the hours beyond the last
    // hour that an earlier flag reached, so that an hour two checks flag counts once.
    long long total = 0;
    long long reached = std::numeric_limits<long long>::min();
    for (const Flag& flag : flags) {
        const long long first = std::max(hour_number(flag.first), reached + 1);
        const long long last = hour_number(flag.last);
        if (last >= first) total += last - first + 1;
        reached = std::max(reached, last);
    }
    return total;
}

std::size_t checks_in_use(const ScreeningOptions& options) {
    return options.strict ? kCheckCount : kDefaultCheckCount;
}

std::string hour_text(const SeriesHour& hour) {
    return date_hour_text({hour.year, hour.month, hour.day}, hour.hour);
}

namespace {

class Screener {
  public:
    Screener(const Series& series, Screening& screening) : series_(series), out_(screening) {}

    void range_checks(const ScreeningOptions& options);
    void speed_persistence(Check check, std::size_t length, long long tenths, bool none_calm);
    void temperature_persistence();
    void direction_persistence(Check check, std::size_t length, int degrees);

  private:
    void add(Check check, std::size_t first, std::size_t last, std::string low, std::string high,
             bool calm = false) {
        const auto hours = static_cast<int>(last - first + 1);
        out_.flags.push_back({check, series_.date(first), series_.date(last), hours, std::move(low),
                              std::move(high), calm});
        out_.flagged_hours[static_cast<std::size_t>(check)] += hours;
        ++out_.flag_rows[static_cast<std::size_t>(check)];
    }
    // Calls `emit(first, last)` for each union of the windows of `length` hours, every hour
    // `valid`, for which `holds(first)` is true.
    template <typename Valid, typename Holds, typename Emit>
    void stretches(std::size_t length, Valid valid, Holds holds, Emit emit);
    // The smallest and largest value of the hours first..last of `value`.
    template <typename Value>
    std::pair<float, float> bounds(Value value, std::size_t first, std::size_t last) const {
        float low = *value(series_, first), high = low;
        for (std::size_t i = first + 1; i <= last; ++i) {
            const float at = *value(series_, i);
            low = std::min(low, at);
            high = std::max(high, at);
        }
        return {low, high};
    }
    // Whether the values of `value` of the hours first..first + length - 1 lie within
    // `tenths`. The hours are taken in turn, and the first that takes the values so far
    // clearly beyond it ends the look: the hours after it can only widen them. (Their
    // difference passes the limit itself before it can be clearly beyond it: that is asked
    // first, as it is quickly asked.)
    template <typename Value>
    bool within(Value value, std::size_t first, std::size_t length, long long tenths) const {
        const double limit = limit_value_of(tenths);
        float low = *value(series_, first), high = low;
        for (std::size_t i = first + 1; i < first + length; ++i) {
            const float at = *value(series_, i);
            low = std::min(low, at);
            high = std::max(high, at);
            if (static_cast<double>(high) - static_cast<double>(low) > limit &&
                side_of_limit(low, high, tenths) > 0)
                return false;
        }
        return within_tenths(low, high, tenths);
    }

    const Series& series_;
    Screening& out_;
    std::vector<std::pair<int, int>> places_;  // the room the direction arcs work in
};

template <typename Valid, typename Holds, typename Emit>
void Screener::stretches(std::size_t length, Valid valid, Holds holds, Emit emit) {
    const std::size_t n = series_.size();
    std::size_t run = 0;  // valid hours up to and including i
    std::optional<std::pair<std::size_t, std::size_t>> open;
    for (std::size_t i = 0; i < n; ++i) {
        run = valid(i) ? run + 1 : 0;
        if (run < length) continue;
        const std::size_t first = i + 1 - length;
        if (!holds(first)) continue;
        // Overlapping or touching windows are one stretch.
        if (open && first <= open->second + 1) {
            open->second = i;
            continue;
        }
        if (open) emit(open->first, open->second);
        open = std::pair{first, i};
    }
    if (open) emit(open->first, open->second);
}

void Screener::range_checks(const ScreeningOptions& options) {
    for (std::size_t i = 0; i < series_.size(); ++i) {
        if (const auto speed = speed_at(series_, i);
            speed && (*speed < 0 || *speed > kHighestSpeed))
            add(Check::speed_range, i, i, shortest(*speed), shortest(*speed));
        if (const auto direction = direction_at(series_, i);
            direction && (*direction < 0 || *direction > kHighestDirection))
            add(Check::direction_range, i, i, direction_text(*direction),
                direction_text(*direction));
        const auto temperature = temperature_at(series_, i);
        if (!temperature) continue;
        if (*temperature < options.low_limit || *temperature > options.high_limit)
            add(Check::temperature_range, i, i, shortest(*temperature), shortest(*temperature));
        const auto before = i > 0 ? temperature_at(series_, i - 1) : std::nullopt;
        if (before && !within_tenths(std::min(*before, *temperature),
                                     std::max(*before, *temperature), kLargestStepTenths))
            add(Check::temperature_step, i, i, shortest(*before), shortest(*temperature));
    }
}

void Screener::speed_persistence(Check check, std::size_t length, long long tenths,
                                 bool none_calm) {
    const auto valid = [&](std::size_t i) {
        const auto speed = speed_at(series_, i);
        return speed && (!none_calm || *speed >= kCalmLimit);
    };
    const auto holds = [&](std::size_t first) { return within(speed_at, first, length, tenths); };
    stretches(length, valid, holds, [&](std::size_t first, std::size_t last) {
        const auto [low, high] = bounds(speed_at, first, last);
        add(check, first, last, shortest(low), shortest(high), high < kCalmLimit);
    });
}

void Screener::temperature_persistence() {
    constexpr std::size_t kLength = 12;
    constexpr long long kTenths = 5;
    const auto valid = [&](std::size_t i) { return temperature_at(series_, i).has_value(); };
    const auto holds = [&](std::size_t first) {
        return within(temperature_at, first, kLength, kTenths);
    };
    stretches(kLength, valid, holds, [&](std::size_t first, std::size_t last) {
        const auto [low, high] = bounds(temperature_at, first, last);
        add(Check::temperature_persistence, first, last, shortest(low), shortest(high));
    });
}

void Screener::direction_persistence(Check check, std::size_t length, int degrees) {
    const auto valid = [&](std::size_t i) { return wind_direction_at(series_, i).has_value(); };
    const auto holds = [&](std::size_t first) {
        return near_the_first(series_, first, length, degrees) &&
               arc_of(series_, first, length, places_).width <= degrees;
    };
    stretches(length, valid, holds, [&](std::size_t first, std::size_t last) {
        const Arc arc = arc_of(series_, first, last - first + 1, places_);
        add(check, first, last, direction_text(arc.low), direction_text(arc.high));
    });
}

}  // namespace

Screening screen(const ObservationFile& file, const ScreeningOptions& options) {
    Screening screening;
    screening.options = options;
    if (!file.problem.empty() || !file.found) return screening;
    screening.screened = true;
    const Series series = series_of(file);
    for (const std::uint32_t code : series.hours) screening.hours += code != 0;
    Screener screener(series, screening);
    screener.range_checks(options);
    screener.speed_persistence(Check::speed_persistence, 12, 5, false);
    screener.direction_persistence(Check::direction_persistence, 18, 10);
    screener.temperature_persistence();
    if (options.strict) {
        screener.speed_persistence(Check::speed_persistence_3h, 3, 1, true);
        screener.direction_persistence(Check::direction_persistence_3h, 4, 1);
    }
    const auto order = [](const Flag& flag) {
        return std::tuple{flag.first.year, flag.first.month, flag.first.day, flag.first.hour,
                          static_cast<int>(flag.check)};
    };
    std::stable_sort(screening.flags.begin(), screening.flags.end(),
                     [&](const Flag& a, const Flag& b) { return order(a) < order(b); });
    return screening;
}

std::string rule_text(Check check, const ScreeningOptions& options) {
    switch (check) {
        case Check::speed_range:
            return "speed below 0 or above 25 m/s";
        case Check::direction_range:
            return "direction below 0 or above 360 degrees";
        case Check::temperature_range:
            return "temperature below " + shortest(options.low_limit) + " or above " +
                   shortest(options.high_limit) + " &#176;C";
        case Check::temperature_step:
            return "temperature more than 5.0 &#176;C from the hour before";
        case Check::speed_persistence:
            return "12 or more hours whose speeds lie within 0.5 m/s";
        case Check::direction_persistence:
            return "18 or more hours, none calm, whose directions lie within 10 degrees";
        case Check::temperature_persistence:
            return "12 or more hours whose temperatures lie within 0.5 &#176;C";
        case Check::speed_persistence_3h:
            return "3 or more hours, none calm, whose speeds lie within 0.1 m/s";
        case Check::direction_persistence_3h:
            return "4 or more hours, none calm, whose directions lie within 1 degree";
    }
    return {};
}

void write_screening(std::ostream& csv, const Screening& screening) {
    csv << "check,first,last,hours,low,high,detail\n";
    for (const Flag& flag : screening.flags) {
        csv << kCheckNames[static_cast<std::size_t>(flag.check)] << ',' << hour_text(flag.first)
            << ',' << hour_text(flag.last) << ',' << flag.hours << ',' << flag.low << ','
            << flag.high << ',' << (flag.calm ? "calm" : "") << '\n';
    }
}

}  // namespace obs2met::report
