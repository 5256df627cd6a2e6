// libFuzzer target: arbitrary bytes read as an observation file, as obs2met-report reads
// it with obs2met's record reader, screened with the default and the strict set, and
// written as obs2met-screening.csv and obs2met-observed.csv.
//
// Besides crashes and sanitizer reports it traps when the flags disagree with the rules:
// a flag outside the file's hours, a stretch shorter than its check's length or longer
// than the hours of the file, rows out of order, per-check counts that do not add up, or
// a CSV row count that is not the flags'.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>

#include <common/calendar.hpp>
#include <report/observations.hpp>
#include <report/screening.hpp>

namespace {

using namespace obs2met::report;

void check(bool holds) {
    if (!holds) std::abort();
}

// The least hours of a stretch of each check.
constexpr int kLeast[kCheckCount] = {1, 1, 1, 1, 12, 18, 12, 3, 4};

void check_screening(const ObservationFile& file, const Screening& screening) {
    long long hours = 0;
    for (const ObservedYear& year : file.years) hours += obs2met::hours_in_year(year.year);
    check(screening.hours <= hours);
    std::array<long long, kCheckCount> flagged{};
    for (std::size_t i = 0; i < screening.flags.size(); ++i) {
        const Flag& flag = screening.flags[i];
        const auto c = static_cast<std::size_t>(flag.check);
        check(c < checks_in_use(screening.options));
        check(flag.hours >= kLeast[c] && flag.hours <= hours);
        check(observed_year(file, flag.first.year) != nullptr);
        check(observed_year(file, flag.last.year) != nullptr);
        flagged[c] += flag.hours;
        if (i == 0) continue;
        const Flag& before = screening.flags[i - 1];
        const auto key = [](const Flag& f) {
            return std::tuple{f.first.year, f.first.month, f.first.day, f.first.hour,
                              static_cast<int>(f.check)};
        };
        check(key(before) <= key(flag));
    }
    check(flagged == screening.flagged_hours);
    // Every flagged hour has a value, so a record; an hour two checks flag counts once.
    long long sum = 0;
    for (const long long count : flagged) sum += count;
    check(screening.total_flagged_hours() <= sum);
    check(screening.total_flagged_hours() <= screening.hours);
    std::ostringstream csv;
    write_screening(csv, screening);
    const std::string text = csv.str();
    std::size_t rows = 0;
    for (const char c : text) rows += c == '\n';
    check(rows == screening.flags.size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ObservationFile file;
    file.found = true;
    read_observations(in, file);
    for (const bool strict : {false, true}) {
        ScreeningOptions options;
        options.strict = strict;
        check_screening(file, screen(file, options));
    }
    return 0;
}
