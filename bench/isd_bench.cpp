// Benchmarks of obs2met-import on 30 years of ISD records of one station (about 400,000
// records, 100 MB, one yearly file each): the decoder per record, and whole imports (read,
// choose, write) of the yearly files in memory, in the full format in time order and in
// reverse order of the years, and as global-hourly CSV.
//
//   isd_bench [Google Benchmark options]
//   isd_bench --write-archives DIR [--csv]   writes the yearly files, for bench/isd.sh
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <import/isd.hpp>

#include "import_run.hpp"
#include "isd_archive.hpp"

namespace {

using obs2met::bench::IsdForm;
using obs2met::bench::thirty_years_of_isd;

// The first call generates both forms, whichever is asked for. The strings live until the program
// ends, so pointers to them stay good.
const std::vector<std::string>& archives(IsdForm form) {
    static const std::vector<std::string> full = thirty_years_of_isd(IsdForm::full);
    static const std::vector<std::string> csv = thirty_years_of_isd(IsdForm::csv);
    return form == IsdForm::csv ? csv : full;
}

void BM_DecodeIsdRecord(benchmark::State& state) {
    std::vector<std::string> lines;
    // Only the first year is used. At roughly 13,000 records it is enough to fill the 10,000
    // lines.
    std::istringstream in(archives(IsdForm::full).front());
    for (std::string line; std::getline(in, line) && lines.size() < 10000;) lines.push_back(line);
    // One record and one reason serve every call, so the timing leaves out constructing them anew
    // for each line.
    obs2met::import::IsdRecord record;
    std::string reason;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(
                obs2met::import::decode_isd_record(line, false, record, reason));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_DecodeIsdRecord);

void BM_IsdImport(benchmark::State& state, IsdForm form, bool reversed) {
    std::vector<const std::string*> files;
    std::int64_t bytes = 0;
    for (const std::string& file : archives(form)) {
        files.push_back(&file);
        bytes += static_cast<std::int64_t>(file.size());
    }
    if (reversed) std::reverse(files.begin(), files.end());
    std::int64_t records = 0;
    for (auto _ : state) {
        records = obs2met::bench::import_in_memory(state, files, -5 * 60);
        if (records < 0) return;
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK_CAPTURE(BM_IsdImport, full, IsdForm::full, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IsdImport, full_years_reversed, IsdForm::full, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IsdImport, csv, IsdForm::csv, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--write-archives") == 0) {
        const bool csv = argc >= 4 && std::strcmp(argv[3], "--csv") == 0;
        const std::vector<std::string> files =
            thirty_years_of_isd(csv ? IsdForm::csv : IsdForm::full);
        std::error_code made;
        std::filesystem::create_directories(argv[2], made);  // a failure shows at the first file
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string name = std::string(argv[2]) + "/722020-12839-" +
                                     std::to_string(1991 + i) + (csv ? ".csv" : "");
            if (!obs2met::bench::write_file(name, files[i], "isd_bench")) return 1;
        }
        return 0;
    }
    return obs2met::bench::run_benchmarks(argc, argv);
}
