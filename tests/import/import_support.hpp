// Shared by the importer's tests: an import of archives given as strings, the fields of a
// record line, a run of an executable with arguments and standard input, and a gzip file.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "import/importer.hpp"

namespace obs2met::import::testing {

struct ImportResult {
    bool ready = false;   // finish gave the stations to write
    std::string problem;  // why not
    std::string output;   // heading and records, when ready
    std::string diagnostics;
    std::string summary;  // when ready
    ImportCounts counts;
    std::string refusal;  // of an archive that cannot be used, which ends the import
};

// The options of an import of `station` (empty: the only one) at `offset_minutes`.
inline ImportOptions options_for(std::string station, int offset_minutes) {
    ImportOptions options;
    options.station = std::move(station);
    options.offset_minutes = offset_minutes;
    return options;
}

// Imports the archives (name, content) in turn, as the program does.
inline ImportResult import_archives(
    const std::vector<std::pair<std::string, std::string>>& archives,
    const ImportOptions& options = {}) {
    Importer importer(options);
    std::ostringstream diagnostics;
    ImportResult result;
    for (const auto& [name, content] : archives) {
        std::istringstream in(content);
        if (!importer.read_archive(in, name, diagnostics, result.refusal)) return result;
    }
    result.ready = importer.finish(result.problem);
    if (result.ready) {
        std::ostringstream out;
        importer.write(out, importer.station());
        result.output = out.str();
        result.summary = importer.summary(importer.station());
    }
    result.diagnostics = diagnostics.str();
    result.counts = importer.counts();
    return result;
}

// A gzip file of `members`, one gzip member each, as `cat a.gz b.gz` gives.
inline void write_gzip(const std::filesystem::path& path, const std::vector<std::string>& members) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (const std::string& member : members) {
        z_stream stream{};
        ASSERT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
        std::string out(member.size() + 1024, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
        stream.avail_in = static_cast<uInt>(member.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        std::fwrite(out.data(), 1, out.size() - stream.avail_out, file);
        deflateEnd(&stream);
    }
    std::fclose(file);
}

inline ImportResult import_archive(const std::string& content, const ImportOptions& options = {}) {
    return import_archives({{"archive", content}}, options);
}

// A file of the importer's test data (tests/import/) whole.
inline std::string read_test_file(const std::string& name) {
    return obs2met::testing::slurp(std::filesystem::path(OBS2MET_IMPORT_TEST_DATA) / name);
}

// The lines of a text, without their LF.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The fields of a record line joined by one blank, a quoted sky kept with its quotes:
// "2019 7 1 12 'FEW040 SCT100' 31.1 4.1 310".
inline std::string fields_of(std::string_view line) {
    std::string joined;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\n') {
            ++i;
            continue;
        }
        std::size_t end = i;
        if (line[i] == '\'') {
            end = line.find('\'', i + 1);
            end = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            while (end < line.size() && line[end] != ' ' && line[end] != '\n') ++end;
        }
        if (!joined.empty()) joined += ' ';
        joined.append(line.substr(i, end - i));
        i = end;
    }
    return joined;
}

// Runs `executable` in `directory` with `arguments` (fixed words, quoted by the caller
// where needed) and standard input from `input` (a file, or nothing).
inline obs2met::testing::ProgramResult run_command(const std::filesystem::path& directory,
                                                   const std::string& executable,
                                                   const std::string& arguments,
                                                   const std::filesystem::path& input = {}) {
    return obs2met::testing::run_in(
        directory, "'" + executable + "' " + arguments + " <'" +
                       (input.empty() ? std::string("/dev/null") : input.string()) + "'");
}

}  // namespace obs2met::import::testing
