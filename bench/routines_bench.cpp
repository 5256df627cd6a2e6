// The per-hour routines, each over a realistic year or file, with per-item rates:
//   Sun/year             sun for every hour of a year at the site
//   Stabit/year          stabit for every hour of a year (speeds, covers and ceilings of a
//                        plausible year, the sun of the hour)
//   ReadRecord/sample    read_record (a copy of the line, then the general pass: fields and
//                        numbers) over every record line of the bundled sample
//   ReadCommonRecord/sample  read_common_record (at the writer's columns, the general pass
//                        for the lines it leaves) over the same lines
//   ReadObservation/sample  read_observation over the whole sample, held in memory
//   Fill*/gaps           miss4scaler, miss4scaler_integer and miss4vector for every missing
//                        hour of a year with 30 % of the hours missing in runs
//   PutReal/*            one fixed-width real of the yearly file or the check file, on a
//                        line (put_real)
//   PutRealField/*       the same laid out in place (put_real_field), as those files do
//   WriteYear/year       write_year: every yearly record of a derived year
// Run a Release build: build/bench/routines_bench
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "common/getjul.hpp"
#include "common/sun.hpp"
#include "grid/grid.hpp"
#include "input/reader.hpp"
#include "input/record.hpp"
#include "lines/fixed_width.hpp"
#include "meteorology/derivation.hpp"
#include "meteorology/stabit.hpp"
#include "output/yearly_writer.hpp"
#include "substitution/miss4scaler.hpp"
#include "substitution/miss4vector.hpp"
#include "substitution/neighbours.hpp"

namespace {

using namespace obs2met;

constexpr int kYear = 1999;  // a common year
const Site kSite{};

// Calls visit(month, day, hour) for every hour of a common year in calendar order.
template <typename Visit>
void each_hour(Visit visit) {
    for (int month = 1; month <= kMonths; ++month)
        for (int day = 1; day <= month_length(month, 0); ++day)
            for (int hour = 1; hour <= kHours; ++hour) visit(month, day, hour);
}

constexpr int kHoursInYear = 8760;

// A stream buffer that takes every character and keeps none.
class NullBuffer : public std::streambuf {
  protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

std::string read_sample() {
    std::ifstream in(OBS2MET_SOURCE_DIR "/data/Dovudivadav_QUIL_9903.out", std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the sample observations");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record lines of the sample, line ends removed, heading left out.
std::vector<std::string> sample_lines() {
    std::istringstream in(read_sample());
    std::vector<std::string> lines;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void Sun(benchmark::State& state) {
    for (auto _ : state) {
        each_hour([](int month, int day, int hour) {
            benchmark::DoNotOptimize(
                sun(getjul(month, day), hour, kSite.xlon, kSite.xlat, zone_hours(kSite)));
        });
    }
    state.SetItemsProcessed(state.iterations() * kHoursInYear);
}

struct StabilityInput {
    int hour;
    float knots;
    int ceiling;
    int cover;
    SunPosition position;
};

void Stabit(benchmark::State& state) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> knots(0.0f, 25.0f);
    std::uniform_int_distribution<int> cover(0, 10);
    std::uniform_int_distribution<int> ceiling(3, 300);
    std::vector<StabilityInput> inputs;
    each_hour([&](int month, int day, int hour) {
        inputs.push_back(
            {hour, knots(rng), ceiling(rng), cover(rng),
             sun(getjul(month, day), hour, kSite.xlon, kSite.xlat, zone_hours(kSite))});
    });
    StabilityMemory memory;
    for (auto _ : state) {
        int inum = 1;
        for (const StabilityInput& in : inputs) {
            benchmark::DoNotOptimize(stabit(memory, inum, in.hour, in.knots, in.ceiling, in.cover,
                                            in.position.SOLARANGLE, in.position.SUNRIS,
                                            in.position.SUNSET));
            inum = 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}

void ReadRecord(benchmark::State& state) {
    const std::vector<std::string> lines = sample_lines();
    std::int64_t bytes = 0;
    for (const std::string& line : lines) bytes += static_cast<std::int64_t>(line.size());
    for (auto _ : state) {
        for (const std::string& line : lines) {
            RecordFields fields;
            benchmark::DoNotOptimize(read_record(line, fields));
            benchmark::DoNotOptimize(fields);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void ReadCommonRecord(benchmark::State& state) {
    const std::vector<std::string> lines = sample_lines();
    std::int64_t bytes = 0;
    for (const std::string& line : lines) bytes += static_cast<std::int64_t>(line.size());
    for (auto _ : state) {
        for (const std::string& line : lines) {
            RecordFields fields;
            if (!read_common_record(line, fields))
                benchmark::DoNotOptimize(read_record(line, fields));
            benchmark::DoNotOptimize(fields);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void ReadObservation(benchmark::State& state) {
    const std::string text = read_sample();
    NullBuffer null;
    std::ostream console(&null);
    std::int64_t records = 0;
    for (auto _ : state) {
        std::istringstream in(text);
        auto reader = std::make_unique<ObservationReader>();
        skip_heading(*reader, in);
        Observation record;
        while (read_observation(*reader, in, record, console) == ReadStatus::record) ++records;
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(records);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// A common year with 30 % of the hours of each quantity missing, in runs of 1 to 12
// hours, and the list of the missing hours.
struct GappyYear {
    std::unique_ptr<Grid> grid = std::make_unique<Grid>();
    std::vector<std::array<int, 3>> missing_ws, missing_height, missing_wd;

    GappyYear() {
        reset(*grid);
        set_calendar_year(*grid, kYear);
        std::mt19937 rng(1999);
        std::uniform_int_distribution<int> gap(1, 12);
        std::uniform_int_distribution<int> stretch(1, 29);
        std::uniform_real_distribution<float> speed(0.5f, 12.0f);
        std::uniform_int_distribution<int> ceiling(5, 250);
        std::uniform_int_distribution<int> direction(1, 360);
        std::array<int, 3> left{}, in_gap{};
        each_hour([&](int month, int day, int hour) {
            for (std::size_t q = 0; q < 3; ++q) {
                if (left[q] == 0) {
                    in_gap[q] = !in_gap[q];
                    left[q] = in_gap[q] ? gap(rng) : stretch(rng);
                }
                --left[q];
            }
            grid->ws(month, day, hour) = in_gap[0] ? kMissingReal : speed(rng);
            grid->height(month, day, hour) = in_gap[1] ? kMissingInt : ceiling(rng);
            grid->wd(month, day, hour) = in_gap[2] ? kMissingInt : direction(rng);
            if (in_gap[0]) missing_ws.push_back({month, day, hour});
            if (in_gap[1]) missing_height.push_back({month, day, hour});
            if (in_gap[2]) missing_wd.push_back({month, day, hour});
        });
    }
};

void FillReal(benchmark::State& state) {
    const GappyYear year;
    for (auto _ : state) {
        for (const auto& [i, j, k] : year.missing_ws) {
            benchmark::DoNotOptimize(miss4scaler(year.grid->ws, i, j, k, year.grid->leap));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(year.missing_ws.size()));
}

void FillInteger(benchmark::State& state) {
    const GappyYear year;
    for (auto _ : state) {
        for (const auto& [i, j, k] : year.missing_height) {
            benchmark::DoNotOptimize(
                miss4scaler_integer(year.grid->height, i, j, k, year.grid->leap));
        }
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(year.missing_height.size()));
}

void FillVector(benchmark::State& state) {
    const GappyYear year;
    NullBuffer null;
    std::ostream console(&null);
    for (auto _ : state) {
        for (const auto& [i, j, k] : year.missing_wd) {
            benchmark::DoNotOptimize(miss4vector(year.grid->wd, i, j, k, year.grid->leap, console));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(year.missing_wd.size()));
}

// Plausible values of a field: flow vectors and speeds (F9.4), kelvin (F6.1), the check
// file's speeds, temperatures and sun times (F7.2).
void PutReal(benchmark::State& state, int width, int decimals, float low, float high) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(low, high);
    std::vector<float> values(1024);
    for (float& v : values) v = value(rng);
    for (auto _ : state) {
        for (const float v : values) {
            FixedLine line;
            put_real(line, v, width, decimals);
            benchmark::DoNotOptimize(line);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// The same values laid out in place, as the yearly file and the check file write them.
template <std::size_t Width, int Decimals>
void PutRealField(benchmark::State& state) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(static_cast<float>(state.range(0)),
                                                static_cast<float>(state.range(1)));
    std::vector<float> values(1024);
    for (float& v : values) v = value(rng);
    std::array<char, Width> field{};
    for (auto _ : state) {
        for (const float v : values) {
            put_real_field<Width, Decimals>(field.data(), v);
            benchmark::DoNotOptimize(field);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void WriteYear(benchmark::State& state) {
    auto grid = std::make_unique<Grid>();
    reset(*grid);
    set_calendar_year(*grid, kYear);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> vector(1.0f, 360.0f), speed(0.0f, 12.0f),
        temp(-5.0f, 42.0f);
    std::uniform_int_distribution<int> kst(1, 7);
    each_hour([&](int month, int day, int hour) {
        grid->vector(month, day, hour) = vector(rng);
        grid->ws(month, day, hour) = speed(rng);
        grid->temp(month, day, hour) = temp(rng);
        grid->kst(month, day, hour) = kst(rng);
    });
    const HourlyReal celsius = grid->temp;  // write_year turns them into kelvin
    NullBuffer null;
    std::ostream yearly(&null), log(&null), console(&null);
    int imiss = 0;
    for (auto _ : state) {
        grid->temp = celsius;
        write_year(*grid, kYear, MixingHeights{}, imiss, yearly, log, console);
    }
    state.SetItemsProcessed(state.iterations() * kHoursInYear);
}

}  // namespace

BENCHMARK(Sun)->Name("Sun/year");
BENCHMARK(Stabit)->Name("Stabit/year");
BENCHMARK(ReadRecord)->Name("ReadRecord/sample")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCommonRecord)->Name("ReadCommonRecord/sample")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadObservation)->Name("ReadObservation/sample")->Unit(benchmark::kMillisecond);
BENCHMARK(FillReal)->Name("FillReal/gaps");
BENCHMARK(FillInteger)->Name("FillInteger/gaps");
BENCHMARK(FillVector)->Name("FillVector/gaps");
BENCHMARK_CAPTURE(PutReal, vector_F9_4, 9, 4, 1.0f, 360.0f);
BENCHMARK_CAPTURE(PutReal, kelvin_F6_1, 6, 1, 268.0f, 315.0f);
BENCHMARK_CAPTURE(PutReal, check_F7_2, 7, 2, -5.0f, 60.0f);
BENCHMARK(PutRealField<9, 4>)->Name("PutRealField/vector_F9_4")->Args({1, 360});
BENCHMARK(PutRealField<6, 1>)->Name("PutRealField/kelvin_F6_1")->Args({268, 315});
BENCHMARK(PutRealField<7, 2>)->Name("PutRealField/check_F7_2")->Args({-5, 60});
BENCHMARK(WriteYear)->Name("WriteYear/year");

BENCHMARK_MAIN();
