// obs2met-import: archives of METAR reports or ISD records -> the observation file that
// obs2met reads. This file knows the command line, the files and the exit statuses;
// everything else is the library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.hpp"
#include "common/options.hpp"
#include "import/archive_input.hpp"
#include "import/arguments.hpp"
#include "import/importer.hpp"
#include "import/output.hpp"
#include "import/time_zone.hpp"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFile = 1;
constexpr std::string_view kProgram = "obs2met-import";
constexpr std::string_view kStandardInputName = "(standard input)";

int file_error(std::string_view what, std::string_view file, std::string_view reason) {
    std::cerr << kProgram << ": " << what << ' ' << file << ": " << reason << '\n';
    return kExitFile;
}

// Starts one output; false after the error line.
bool start_output(obs2met::import::ImportOutput& output, const std::string& name) {
    std::vector<std::string> removed;
    const bool started = output.start(name, removed);
    for (const std::string& leftover : removed) {
        std::cerr << kProgram << ": removed " << leftover
                  << ": the temporary file of an import that was stopped\n";
    }
    if (!started) file_error("cannot create", name, output.error());
    return started;
}

int import(int argc, char** argv) {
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

    std::optional<TimeZone> zone;
    if (!arguments.time_zone.empty()) {
        std::string reason;
        zone = TimeZone::load(arguments.time_zone, kTimeZoneDatabase, reason);
        if (!zone)
            return usage_error(kProgram, "--time-zone: '" + arguments.time_zone + "' " + reason);
        arguments.options.zone = &*zone;
    }

    // One output file is started first, so that one that cannot be created stops the run
    // before the archives are read. It is written under a temporary name and takes its
    // own name only once complete.
    const bool per_station = arguments.options.every_station;
    std::unique_ptr<ImportOutput> single;
    if (!arguments.list_stations && !arguments.output.empty() && !per_station) {
        const std::string name = arguments.options.station.empty()
                                     ? arguments.output
                                     : output_name(arguments.output, arguments.options.station);
        single = std::make_unique<ImportOutput>();
        if (!start_output(*single, name)) return kExitFile;
    }

    Importer importer(arguments.options);
    for (const std::string& archive : arguments.archives) {
        ArchiveInput input;
        std::string_view name = archive;
        if (archive == "-") {
            input.use_standard_input();
            name = kStandardInputName;
        } else if (!input.open(archive)) {
            return file_error("cannot open", archive, input.error());
        }
        std::istream in(&input);
        if (!importer.read_archive(in, name, std::cerr)) {
            std::cerr << kProgram << ": " << importer.refusal() << '\n';
            return kExitFile;
        }
        if (!input.close()) return file_error("cannot read", name, input.error());
    }

    if (arguments.list_stations) {
        std::cout << importer.station_list();
        if (!std::cout.flush())
            return file_error("cannot write to", "standard output", std::strerror(errno));
        return kExitDone;
    }

    switch (importer.finish(problem)) {
        case Importer::Outcome::several_stations:
        case Importer::Outcome::no_report:
        case Importer::Outcome::offset_changes:
            return usage_error(kProgram, problem);
        case Importer::Outcome::ready:
            break;
    }
    if (!arguments.options.offset_minutes && arguments.options.zone == nullptr) {
        std::cerr << kProgram
                  << ": no --utc-offset or --time-zone given: local standard time is taken as "
                     "UTC-8\n";
    }

    if (per_station) {
        // Every file is written before any is renamed, so that a failure leaves none.
        std::vector<std::unique_ptr<ImportOutput>> outputs;
        for (const std::string& station : importer.stations()) {
            const std::string name = output_name(arguments.output, station);
            auto output = std::make_unique<ImportOutput>();
            if (!start_output(*output, name)) return kExitFile;
            std::ostream out(output->buffer());
            importer.write(out, station);
            if (!out.flush()) return file_error("cannot write", name, output->error());
            outputs.push_back(std::move(output));
        }
        const std::vector<std::string> stations = importer.stations();
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (!outputs[i]->commit())
                return file_error("cannot write", output_name(arguments.output, stations[i]),
                                  outputs[i]->error());
        }
        for (const std::string& station : stations) std::cerr << importer.summary(station);
        std::cerr << importer.lines_summary();
        return kExitDone;
    }

    if (single) {
        std::ostream out(single->buffer());
        importer.write(out, importer.station());
        if (!out.flush() || !single->commit())
            return file_error("cannot write", arguments.output, single->error());
    } else {
        importer.write(std::cout, importer.station());
        if (!std::cout.flush()) {
            return file_error("cannot write to", "standard output", std::strerror(errno));
        }
    }
    std::cerr << importer.summary(importer.station());
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    // Memory runs out only in the reduction's blocks or the buffers: one line, exit 1, and
    // the temporary file removed as the outputs unwind.
    try {
        return import(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << kProgram << ": out of memory\n";
        return kExitFile;
    }
}
