// Benchmarks of the report's parts that grow with the hours: obs2met-hours.csv written
// from 31 years of yearly files, the screening of their 31 years of observations, and the
// reading of the observation file. The run is made once, by obs2met's own driver, from
// the sample's years shifted by 5, 10, .. 30 years (1999 to 2029) in a scratch directory.
//
//   report_bench [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <common/settings.hpp>
#include <report/hours_csv.hpp>
#include <report/observations.hpp>
#include <report/report.hpp>
#include <report/screening.hpp>
#include <run/driver.hpp>

namespace {

namespace fs = std::filesystem;

// A stream buffer that keeps nothing and counts what it is given.
class Counting final : public std::streambuf {
  public:
    std::int64_t bytes = 0;

  protected:
    int_type overflow(int_type c) override {
        ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += n;
        return n;
    }
};

// The 31-year run, made once: its directory, read by the report.
struct ThirtyOneYears {
    fs::path directory;
    obs2met::report::Report report;
    std::string observations;  // the observation file's bytes
    // The observation file read with its hours (the report lets them go once screened).
    obs2met::report::ObservationFile observed;

    ThirtyOneYears() {
        directory = fs::temp_directory_path() /
                    ("obs2met-report-bench-" + std::to_string(static_cast<long>(::getpid())));
        fs::create_directories(directory);
        std::ifstream sample(fs::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out");
        std::vector<std::string> lines;
        for (std::string line; std::getline(sample, line);) lines.push_back(line);
        std::string text = lines.front() + "\n";
        for (int shift = 0; shift <= 30; shift += 5) {
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const int year = std::stoi(lines[i].substr(0, 4)) + shift;
                if (year <= 2029) text += std::to_string(year) + lines[i].substr(4) + "\n";
            }
        }
        observations = text;
        std::istringstream observation_text(text);
        observed.found = true;
        obs2met::report::read_observations(observation_text, observed);
        std::ofstream(directory / "Dovudivadav_QUIL_9903.out") << text;
        obs2met::Settings settings;
        std::string reason;
        settings.directory = directory;
        settings.yearly_names = *obs2met::YearlyNames::from_pattern("met%Y.dat", reason);
        std::ostringstream console;
        obs2met::RunNotes notes;
        std::string failure;
        if (!obs2met::run(settings, console, notes, failure)) std::cerr << failure << "\n";
        obs2met::report::ReportOptions options;
        options.directory = directory;
        if (!obs2met::report::read_report(options, report, reason)) std::cerr << reason << "\n";
    }
    ~ThirtyOneYears() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
};

const ThirtyOneYears& run() {
    static const ThirtyOneYears years;
    return years;
}

void BM_HoursTable(benchmark::State& state) {
    const obs2met::report::Report& report = run().report;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        Counting counting;
        std::ostream csv(&counting);
        obs2met::report::write_hours(csv, report);
        bytes = counting.bytes;
    }
    std::int64_t hours = 0;
    for (const auto& section : report.years) hours += section.stats.hours_written;
    state.SetItemsProcessed(state.iterations() * hours);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rows"] = static_cast<double>(hours);
}
BENCHMARK(BM_HoursTable)->Unit(benchmark::kMillisecond);

void BM_Screening(benchmark::State& state) {
    const obs2met::report::ObservationFile& file = run().observed;
    for (auto _ : state) benchmark::DoNotOptimize(obs2met::report::screen(file, {}));
    state.SetItemsProcessed(state.iterations() * file.records);
}
BENCHMARK(BM_Screening)->Unit(benchmark::kMillisecond);

void BM_ReadObservations(benchmark::State& state) {
    const std::string& text = run().observations;
    for (auto _ : state) {
        std::istringstream in(text);
        obs2met::report::ObservationFile file;
        obs2met::report::read_observations(in, file);
        benchmark::DoNotOptimize(file.records);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadObservations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
