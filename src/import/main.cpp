// obs2met-import: archives of METAR reports of one station -> the observation file that
// obs2met reads. This file knows the command line, the files and the exit statuses;
// everything else is the library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.hpp"
#include "common/options.hpp"
#include "import/arguments.hpp"
#include "import/importer.hpp"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFile = 1;
constexpr std::string_view kProgram = "obs2met-import";
constexpr std::string_view kStandardInputName = "(standard input)";

int file_error(std::string_view what, std::string_view file, std::string_view reason) {
    std::cerr << kProgram << ": " << what << ' ' << file << ": " << reason << '\n';
    return kExitFile;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace obs2met;
    using namespace obs2met::import;

    std::string problem;
    const auto command_line = read_command_line(argc, argv, option_forms(), problem);
    if (!command_line) return usage_error(kProgram, problem);
    if (command_line->help || command_line->version)
        return answer_help_or_version(*command_line, kProgram, usage_text());
    Arguments arguments;
    if (!take_arguments(*command_line, arguments, problem)) return usage_error(kProgram, problem);
    std::ios::sync_with_stdio(false);

    // The output file is started first, so that one that cannot be created stops the run
    // before the archives are read. It is written under a temporary name and takes its
    // own name only once complete.
    std::optional<OutputSet> outputs;
    OutputFile* output = nullptr;
    if (!arguments.output.empty()) {
        const std::filesystem::path path(arguments.output);
        const std::filesystem::path directory =
            path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        outputs.emplace(directory);
        std::string error;
        output = outputs->create(path.filename().string(), error);
        if (output == nullptr) return file_error("cannot create", arguments.output, error);
    }

    Importer importer(arguments.options);
    for (const std::string& archive : arguments.archives) {
        InputFile input;
        std::string_view name = archive;
        if (archive == "-") {
            input.use_standard_input();
            name = kStandardInputName;
        } else if (!input.open(archive, InputFile::Accept::regular_file_or_stream)) {
            return file_error("cannot open", archive, input.error());
        }
        std::istream in(&input);
        importer.read_archive(in, name, std::cerr);
        if (!input.close()) return file_error("cannot read", name, input.error());
    }

    switch (importer.finish(problem)) {
        case Importer::Outcome::several_stations:
        case Importer::Outcome::no_report:
            return usage_error(kProgram, problem);
        case Importer::Outcome::ready:
            break;
    }

    if (output != nullptr) {
        std::ostream out(output);
        importer.write(out);
        std::string error;
        if (!out.flush() || !output->close()) {
            return file_error("cannot write", arguments.output, output->error());
        }
        if (!outputs->commit(error)) {
            std::cerr << kProgram << ": " << error << '\n';
            return kExitFile;
        }
    } else {
        importer.write(std::cout);
        if (!std::cout.flush()) {
            return file_error("cannot write to", "standard output", std::strerror(errno));
        }
    }
    std::cerr << importer.summary();
    return kExitDone;
}
