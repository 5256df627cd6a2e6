// Benchmarks of obs2met-import on the 30-year archive of one station (about 300,000
// reports, SPECIs included): the decoder per report, and a whole import (read, choose,
// write) of the archive in memory, as text lines and as CSV, in time order and shuffled.
//
//   import_bench [Google Benchmark options]
//   import_bench --write-archive FILE [--csv] [--shuffled]   writes the archive, for
//                                                            bench/import.sh
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <import/metar.hpp>

#include "import_archive.hpp"
#include "import_run.hpp"

namespace {

using obs2met::bench::ArchiveForm;
using obs2met::bench::thirty_year_archive;

// The first call builds all three archives, whichever is asked for; later calls return references
// that last until the program ends. The csv form comes in time order whatever `shuffled` says.
const std::string& archive(ArchiveForm form, bool shuffled) {
    static const std::string text = thirty_year_archive(ArchiveForm::text, false);
    static const std::string csv = thirty_year_archive(ArchiveForm::csv, false);
    static const std::string text_shuffled = thirty_year_archive(ArchiveForm::text, true);
    if (form == ArchiveForm::csv) return csv;
    return shuffled ? text_shuffled : text;
}

void BM_DecodeReport(benchmark::State& state) {
    std::vector<std::string> reports;
    std::istringstream in(archive(ArchiveForm::text, false));
    // The size is tested after a line is read, so the loop stops at 10,000 reports or the end of
    // the archive.
    for (std::string line; std::getline(in, line) && reports.size() < 10000;) {
        // Drops the time, as in "199101010053 ", so the decoder gets the report alone.
        reports.push_back(line.substr(13));
    }
    std::string reason;
    for (auto _ : state) {
        for (const std::string& report : reports) {
            // Keeps the compiler from dropping a decode whose result goes unused.
            benchmark::DoNotOptimize(obs2met::import::decode_report(report, reason));
        }
    }
    // One iteration decodes the whole list, so the rate is per report.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(reports.size()));
}
BENCHMARK(BM_DecodeReport);

void BM_Import(benchmark::State& state, ArchiveForm form, bool shuffled) {
    // Fetched before the timed loop, so that building the archives is not measured.
    const std::string& bytes = archive(form, shuffled);
    const std::vector<const std::string*> archives{&bytes};
    std::int64_t reports = 0;
    for (auto _ : state) {
        reports = obs2met::bench::import_in_memory(state, archives, -8 * 60);
        // import_in_memory has already marked the benchmark as failed, so no rates are set.
        if (reports < 0) return;
    }
    // The count comes from the last iteration; each one imports the same bytes.
    state.SetItemsProcessed(state.iterations() * reports);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["reports"] = static_cast<double>(reports);
}
BENCHMARK_CAPTURE(BM_Import, text, ArchiveForm::text, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, csv, ArchiveForm::csv, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, text_shuffled, ArchiveForm::text, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Handled before Google Benchmark sees the arguments, which would reject this option; without
    // a file name it does fall through and is rejected.
    if (argc >= 3 && std::strcmp(argv[1], "--write-archive") == 0) {
        bool csv = false;
        bool shuffled = false;
        for (int i = 3; i < argc; ++i) {
            csv = csv || std::strcmp(argv[i], "--csv") == 0;
            shuffled = shuffled || std::strcmp(argv[i], "--shuffled") == 0;
        }
        // Calls the generator directly: archive() would build three archives and has no shuffled
        // CSV.
        const std::string archive =
            thirty_year_archive(csv ? ArchiveForm::csv : ArchiveForm::text, shuffled);
        return obs2met::bench::write_file(argv[2], archive, "import_bench") ? 0 : 1;
    }
    return obs2met::bench::run_benchmarks(argc, argv);
}
