// Shared by the importer's benchmark programs (import_bench, isd_bench): a whole import of
// archives held in memory, the archives written to files for the scripts that time the
// program, and the run of the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <import/importer.hpp>

namespace obs2met::bench {

// Counts the bytes written and keeps none.
class NullOutput final : public std::streambuf {
  protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// One import as the program does it (read, choose, write) of `archives` in turn at
// `offset_minutes`, the file written to nowhere; gives the lines read, or -1 with the
// benchmark stopped when the import has nothing to write.
inline std::int64_t import_in_memory(benchmark::State& state,
                                     const std::vector<const std::string*>& archives,
                                     int offset_minutes) {
    import::ImportOptions options;
    options.offset_minutes = offset_minutes;
    import::Importer importer(options);
    std::ostringstream diagnostics;
    std::string problem;
    for (const std::string* archive : archives) {
        std::istringstream in(*archive);
        importer.read_archive(in, "archive", diagnostics, problem);
    }
    if (!importer.finish(problem)) {
        state.SkipWithError(problem.c_str());
        return -1;
    }
    NullOutput null;
    std::ostream out(&null);
    importer.write(out, importer.station());
    return importer.counts().read;
}

// Writes `bytes` to the file `name`; false, said on standard error by `program`, when it
// cannot.
inline bool write_file(const std::string& name, const std::string& bytes, const char* program) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    out.close();
    if (!out) {
        std::cerr << program << ": cannot write " << name << '\n';
        return false;
    }
    return true;
}

// Runs the benchmarks the options name (Google Benchmark's); the exit status.
inline int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace obs2met::bench
