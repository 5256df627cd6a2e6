// The observation file behind the yearly files, read with obs2met's own record reader, so
// that the report sees the same lines and keeps the same values for each hour as obs2met
// did: the last record of an hour gives its speed, direction and temperature (missing as
// obs2met holds them missing), and its sky field whether the sky is known. A file is read
// whole in bounded memory whatever it holds (lines of any length, NUL bytes: such lines
// do not read and are skipped, as obs2met skips them).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <common/missing.hpp>

namespace obs2met::report {

// An hour as the observation file gives it.
struct ObservedHour {
    float speed = kMissingReal;        // m/s; 999.0 missing
    float temperature = kMissingReal;  // deg C; 999.0 missing
    int direction = kMissingInt;       // whole degrees, 0 calm, 999 missing; drawn for VRB
    bool record = false;               // a record gives the hour
    bool variable = false;             // VRB: no direction value
    bool sky = false;                  // the sky field gives a cover
};

// What the counts of an hour or a month count: hours with a record, and hours with a
// value of each quantity.
enum class Observed { records, speed, direction, temperature, sky };
inline constexpr std::size_t kObservedKinds = 5;

// Hours of one year, by [month - 1][hour of day - 1][Observed].
using ObservedCounts = std::array<std::array<std::array<int, kObservedKinds>, 24>, kMonthsInYear>;

inline constexpr int kDaySlotsOfMonth = 31;

inline constexpr std::size_t kHourSlots =
    static_cast<std::size_t>(kMonthsInYear) * static_cast<std::size_t>(kDaySlotsOfMonth) * 24;

// One calendar year of the file: every hour slot (month, day slot 1..31, hour 1..24).
struct ObservedYear {
    int year = 0;
    std::vector<ObservedHour> hours;  // at hour_slot(month, day, hour); empty once let go
    ObservedCounts counts{};
    // By hour slot, kept when the hours are let go: a record gives the hour, and a
    // temperature.
    std::bitset<kHourSlots> with_record;
    std::bitset<kHourSlots> with_temperature;

    const ObservedHour& at(int month, int day, int hour) const {
        return hours[hour_slot(month, day, hour)];
    }
    bool has_record(int month, int day, int hour) const {
        return with_record[hour_slot(month, day, hour)];
    }
    bool has_temperature(int month, int day, int hour) const {
        return with_temperature[hour_slot(month, day, hour)];
    }
    static std::size_t hour_slot(int month, int day, int hour) {
        return (static_cast<std::size_t>(month - 1) * kDaySlotsOfMonth +
                static_cast<std::size_t>(day - 1)) *
                   24 +
               static_cast<std::size_t>(hour - 1);
    }
};

// Where the name of the observation file came from.
enum class ObservationSource {
    given,     // obs2met-report --observations
    log,       // the log's input= item
    fallback,  // obs2met's default name in the run's directory
};

struct ObservationFile {
    std::string name;  // as given, or as the log records it
    ObservationSource source = ObservationSource::fallback;
    bool found = false;               // false: the default name is not there (nothing else is set)
    bool read_through = false;        // opened and read to its end (it may hold no record)
    std::string problem;              // why it could not be read; empty when it was
    std::vector<ObservedYear> years;  // in year order
    long long records = 0;            // records inside the calendar
};

// Reads an observation file after its heading, as obs2met reads it, into `file`.
void read_observations(std::istream& in, ObservationFile& file);

// Opens `path` and reads it into `file`, whose name and source are set: `found` false
// when the default name is not there; else `problem` says why a file cannot be opened or
// read or holds no record.
void read_observation_file(const std::filesystem::path& path, ObservationFile& file);

// Lets the hours of every year go, once the screening has seen them: what the page and
// the tables take after it are the counts and the marks of each hour slot.
void let_hours_go(ObservationFile& file);

// The year of `file`; null when it has none.
const ObservedYear* observed_year(const ObservationFile& file, int year);

}  // namespace obs2met::report
