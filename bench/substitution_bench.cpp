// The substitution pass over five years, 1999 to 2003: years without gaps beside the same
// years where 30 % of the hours of each quantity (wind speed, sky cover, ceiling height,
// wind direction) are missing, in runs of 1 to 12 hours. Two levels:
//   Pass/*      substitute_year on the five finished years (the four filled arrays are
//               restored from the collected years first; Restore/* times that alone);
//   WholeRun/*  the whole program on a five-year observation file of the same shape,
//               where the sky field is missing as a whole, so cover and height miss
//               together.
// Run a Release build: build/bench/substitution_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "grid/grid.hpp"
#include "run/driver.hpp"
#include "substitution/neighbours.hpp"
#include "substitution/pass.hpp"

namespace {

using namespace obs2met;

constexpr int kFirstYear = 1999;
constexpr int kYears = 5;

// Gap runs of 1..12 hours (mean 6.5) between present stretches of 1..29 hours (mean 15):
// 6.5 / 21.5 = 30 % of the hours missing.
constexpr int kLongestGap = 12;
constexpr int kLongestStretch = 29;

int days_of(int year, int month) {
    return month_length(month, is_leap_year(year) ? 1 : 0);
}

// Calls visit(month, day, hour) for every hour of the year in calendar order.
template <typename Visit>
void each_hour(int year, Visit visit) {
    for (int month = 1; month <= kMonths; ++month)
        for (int day = 1; day <= days_of(year, month); ++day)
            for (int hour = 1; hour <= kHours; ++hour) visit(month, day, hour);
}

// One gap pattern for a year: true for a missing hour, addressed like the grid.
struct GapPattern {
    std::array<bool, kCells> missing{};

    bool operator()(int month, int day, int hour) const {
        return missing[HourlyArray<int>::index(month, day, hour)];
    }
};

GapPattern make_gaps(int year, std::mt19937& rng) {
    std::uniform_int_distribution<int> gap(1, kLongestGap);
    std::uniform_int_distribution<int> stretch(1, kLongestStretch);
    GapPattern pattern;
    int left = stretch(rng);
    bool in_gap = false;
    each_hour(year, [&](int month, int day, int hour) {
        if (left == 0) {
            in_gap = !in_gap;
            left = in_gap ? gap(rng) : stretch(rng);
        }
        pattern.missing[HourlyArray<int>::index(month, day, hour)] = in_gap;
        --left;
    });
    return pattern;
}

// Plausible hourly values, the same for the clean and the gap-heavy years.
struct Weather {
    std::mt19937 rng{20240501};
    std::uniform_real_distribution<float> speed{0.5f, 12.0f};
    std::uniform_int_distribution<int> direction{0, 360};  // 0 is a calm
    std::uniform_int_distribution<int> sky{0, 4};
    std::uniform_int_distribution<int> ceiling{5, 250};
};

// clang-format off
constexpr std::array<float, 5> kCovers{0.0f, 0.2f, 0.3f, 0.7f, 1.0f};
constexpr std::array<const char*, 5> kSkyTypes{"CLR", "FEW", "SCT", "BKN", "OVC"};
// clang-format on

struct Years {
    std::array<std::unique_ptr<Grid>, kYears> collected;
    double missing_fraction = 0.0;  // over all four quantities
};

Years collect_years(bool gaps) {
    Years years;
    Weather weather;
    std::mt19937 gap_rng{1999};
    long long hours = 0, missing = 0;
    for (int y = 0; y < kYears; ++y) {
        const int year = kFirstYear + y;
        auto grid = std::make_unique<Grid>();
        reset(*grid);
        std::array<GapPattern, 4> pattern{};
        if (gaps)
            for (GapPattern& p : pattern) p = make_gaps(year, gap_rng);
        each_hour(year, [&](int month, int day, int hour) {
            const int sky = weather.sky(weather.rng);
            grid->ws(month, day, hour) = weather.speed(weather.rng);
            grid->cover(month, day, hour) = kCovers[static_cast<std::size_t>(sky)];
            grid->height(month, day, hour) = weather.ceiling(weather.rng);
            grid->wd(month, day, hour) = weather.direction(weather.rng);
            grid->temp(month, day, hour) = 15.0f;
            if (pattern[0](month, day, hour)) grid->ws(month, day, hour) = kMissingReal;
            if (pattern[1](month, day, hour)) grid->cover(month, day, hour) = kMissingReal;
            if (pattern[2](month, day, hour)) grid->height(month, day, hour) = kMissingInt;
            if (pattern[3](month, day, hour)) grid->wd(month, day, hour) = kMissingInt;
            for (const GapPattern& p : pattern) missing += p(month, day, hour) ? 1 : 0;
            hours += 4;
        });
        years.collected[static_cast<std::size_t>(y)] = std::move(grid);
    }
    years.missing_fraction = static_cast<double>(missing) / static_cast<double>(hours);
    return years;
}

// Puts the collected values of the four filled quantities back into the working grid.
void restore(Grid& grid, const Grid& collected) {
    grid.ws = collected.ws;
    grid.cover = collected.cover;
    grid.height = collected.height;
    grid.wd = collected.wd;
}

void Restore(benchmark::State& state, bool gaps) {
    const Years years = collect_years(gaps);
    auto grid = std::make_unique<Grid>();
    for (auto _ : state) {
        for (int y = 0; y < kYears; ++y) {
            restore(*grid, *years.collected[static_cast<std::size_t>(y)]);
            set_calendar_year(*grid, kFirstYear + y);
            benchmark::DoNotOptimize(grid->ws.cells.data());
            benchmark::ClobberMemory();
        }
    }
}

void Pass(benchmark::State& state, bool gaps) {
    const Years years = collect_years(gaps);
    auto grid = std::make_unique<Grid>();
    std::ofstream log("/dev/null");
    std::ofstream console("/dev/null");
    SubstitutionCounts counts;
    for (auto _ : state) {
        for (int y = 0; y < kYears; ++y) {
            restore(*grid, *years.collected[static_cast<std::size_t>(y)]);
            set_calendar_year(*grid, kFirstYear + y);
            substitute_year(*grid, kFirstYear + y, counts, log, console);
        }
        benchmark::DoNotOptimize(counts);
    }
    state.counters["missing"] = years.missing_fraction;
    const double passes = static_cast<double>(state.iterations());
    state.counters["met_per_run"] =
        (counts.wind_speed + counts.cover + counts.height + counts.wind_direction) / passes;
}

// A scratch directory holding a five-year observation file; removed at the end.
struct ObservationDirectory {
    std::filesystem::path path;

    explicit ObservationDirectory(bool gaps) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "obs2met-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
        std::ofstream out(path / kObservationFile, std::ios::binary);
        out << "year month day hour sky temp ws wd\n";
        Weather weather;
        std::mt19937 gap_rng{1999};
        for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
            GapPattern ws_gaps{}, sky_gaps{}, wd_gaps{};
            if (gaps) {
                ws_gaps = make_gaps(year, gap_rng);
                sky_gaps = make_gaps(year, gap_rng);
                wd_gaps = make_gaps(year, gap_rng);
            }
            each_hour(year, [&](int month, int day, int hour) {
                const auto type = static_cast<std::size_t>(weather.sky(weather.rng));
                char sky[8];
                if (sky_gaps(month, day, hour))
                    std::snprintf(sky, sizeof sky, "-");
                else if (type == 0)
                    std::snprintf(sky, sizeof sky, "CLR");
                else
                    std::snprintf(sky, sizeof sky, "%s%03d", kSkyTypes[type],
                                  weather.ceiling(weather.rng));
                char ws[16];
                const double speed = weather.speed(weather.rng);
                if (ws_gaps(month, day, hour))
                    std::snprintf(ws, sizeof ws, "-");
                else
                    std::snprintf(ws, sizeof ws, "%.1f", speed);
                char wd[8];
                const int direction = weather.direction(weather.rng);
                if (wd_gaps(month, day, hour))
                    std::snprintf(wd, sizeof wd, "---");
                else
                    std::snprintf(wd, sizeof wd, "%03d", direction);
                char line[96];
                std::snprintf(line, sizeof line, "%d %d %d %d %s 15.0 %s %s\n", year, month, day,
                              hour, sky, ws, wd);
                out << line;
            });
        }
    }
    ObservationDirectory(const ObservationDirectory&) = delete;
    ObservationDirectory& operator=(const ObservationDirectory&) = delete;
    ~ObservationDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void WholeRun(benchmark::State& state, bool gaps) {
    const ObservationDirectory directory(gaps);
    std::ofstream console("/dev/null");
    for (auto _ : state) {
        RunNotes notes;
        std::string failure;
        if (run(in_directory(directory.path), console, notes, failure) != RunEnd::finished)
            state.SkipWithError("the run did not finish");
    }
}

}  // namespace

BENCHMARK_CAPTURE(Restore, clean, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Restore, gaps, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pass, clean, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pass, gaps, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WholeRun, clean, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeRun, gaps, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
