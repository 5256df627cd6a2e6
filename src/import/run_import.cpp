#include "import/run_import.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <vector>

#include <common/archive_input.hpp>
#include <common/files.hpp>
#include <common/messages.hpp>
#include <common/settings.hpp>

#include "import/archive_ahead.hpp"
#include "import/import_output.hpp"
#include "import/importer.hpp"
#include "import/sounding_stations.hpp"
#include "import/time_zone.hpp"

namespace obs2met::import {

namespace {

constexpr std::string_view kStandardInputName = "(standard input)";

// The import stops at a file: "<what> <name>: <reason>".
bool file_failure(ImportFailure& failure, std::string_view what, std::string_view name,
                  std::string_view reason) {
    failure = {false, file_problem(what, name, reason)};
    return false;
}

// The import stops at the use of the program.
bool usage_failure(ImportFailure& failure, std::string reason) {
    failure = {true, std::move(reason)};
    return false;
}

// False, with the failure naming both, when the output `name` is one of the archives (the
// file an archive's name reaches, or the entry that name is), whatever the names: the
// commit would put the observation file in place of the downloaded archive.
bool output_is_no_archive(const Arguments& arguments, const std::string& name,
                          ImportFailure& failure) {
    const std::optional<FileIdentity> output = entry_identity(name);
    if (!output) return true;  // no such file yet
    for (const std::string& archive : arguments.archives) {
        const bool standard_input = archive == "-";
        const std::optional<FileIdentity> file =
            standard_input ? regular_file_identity(STDIN_FILENO) : regular_file_identity(archive);
        if (!file) continue;
        if (output != file && (standard_input || output != entry_identity(archive))) continue;
        failure = {false, "the output " + name + " would replace the archive " +
                              std::string(standard_input ? kStandardInputName : archive) +
                              ", which it is; nothing is written"};
        return false;
    }
    return true;
}

// Starts one output, after the note of each leftover of a stopped import it removed.
bool start_output(ImportOutput& output, const std::string& name, std::ostream& messages,
                  ImportFailure& failure, TemporaryListing* listing = nullptr) {
    std::vector<std::string> removed;
    std::string reason;
    const bool started = output.start(name, removed, reason, listing);
    for (const std::string& leftover : removed) {
        messages << kProgram << ": removed " << leftover
                 << ": the temporary file of an import that was stopped\n";
    }
    if (!started) return file_failure(failure, "cannot create", name, reason);
    return true;
}

// One archive read at its turn.
bool read_in_turn(const std::string& archive, Importer& importer, std::ostream& messages,
                  ImportFailure& failure) {
    ArchiveInput input;
    std::string_view name = archive;
    if (archive == "-") {
        input.use_standard_input();
        name = kStandardInputName;
    } else if (!input.open(archive)) {
        return file_failure(failure, "cannot open", archive, input.error());
    }
    // Decoding (or reading) the next chunks of the archive while its lines are read.
    input.allow_reading_ahead();
    std::istream in(&input);
    std::string refusal;
    if (!importer.read_archive(in, name, messages, refusal)) {
        failure = {false, std::move(refusal)};
        return false;
    }
    if (!input.close()) return file_failure(failure, "cannot read", name, input.error());
    return true;
}

// Every archive in turn, the files after the one read decoded ahead.
bool read_archives(const Arguments& arguments, Importer& importer, std::ostream& messages,
                   ImportFailure& failure) {
    const std::vector<std::string>& names = arguments.archives;
    ArchivesAhead ahead(names, DecoderOptions{.drop_suspect = arguments.options.drop_suspect});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!ahead.reads(i)) {
            if (!read_in_turn(names[i], importer, messages, failure)) return false;
            continue;
        }
        ahead.open(i);
        std::string refusal;
        if (!importer.read_archive(ahead, names[i], messages, refusal)) {
            failure = {false, std::move(refusal)};
            return false;
        }
        if (!ahead.close()) return file_failure(failure, "cannot read", names[i], ahead.error());
    }
    return true;
}

// One file per station: every file is written and closed before any is renamed, so that
// a failure to write or close one leaves every earlier file as it was. Each is closed, its
// descriptors given back, once written: any number of stations fits the open-file limit.
bool write_per_station(const Arguments& arguments, const Importer& importer, std::ostream& messages,
                       ImportFailure& failure) {
    std::vector<std::unique_ptr<ImportOutput>> outputs;
    const std::vector<std::string> stations = importer.stations();
    TemporaryListing listing;
    std::string reason;
    for (const std::string& station : stations) {
        const std::string name = output_name(arguments.output, station);
        auto output = std::make_unique<ImportOutput>();
        if (!start_output(*output, name, messages, failure, &listing)) return false;
        std::ostream file(output->buffer());
        importer.write(file, station);
        if (!output->close(reason, ImportOutput::Hold::released))
            return file_failure(failure, "cannot write", name, reason);
        outputs.push_back(std::move(output));
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!outputs[i]->commit(reason))
            return file_failure(failure, "cannot write", output_name(arguments.output, stations[i]),
                                reason);
    }
    for (const std::string& station : stations) messages << importer.summary(station);
    messages << importer.lines_summary();
    return true;
}

// The one observation file: into `single` when started, else to `out`.
bool write_one(const Arguments& arguments, const Importer& importer, ImportOutput* single,
               std::ostream& out, std::ostream& messages, ImportFailure& failure) {
    if (single != nullptr) {
        std::ostream file(single->buffer());
        importer.write(file, importer.station());
        std::string reason;
        if (!single->commit(reason))
            return file_failure(failure, "cannot write", arguments.output, reason);
    } else {
        importer.write(out, importer.station());
        if (!out.flush())
            return file_failure(failure, "cannot write to", "standard output",
                                std::strerror(errno));
    }
    messages << importer.summary(importer.station());
    return true;
}

// The offset taken when none is given, and the one the longitude suggests when the import
// is of one station whose longitude is known.
void note_default_offset(const Arguments& arguments, const Importer& importer,
                         std::ostream& messages) {
    if (arguments.options.offset_minutes || arguments.options.zone != nullptr) return;
    std::string line(kProgram);
    line += ": no --utc-offset or --time-zone given: local standard time is taken as UTC-8";
    const std::vector<std::string> stations = importer.stations();
    if (stations.size() == 1) {
        const HeadingSite site = importer.heading_site(stations.front());
        if (site.xlon) {
            line += " (the longitude " + longitude_text(*site.xlon) + " suggests " +
                    utc_offset_text(solar_offset_minutes(*site.xlon)) + ")";
        }
    }
    messages << line << '\n';
}

// A stray first or last local year of a station written; the station written without a
// position (obs2met then refuses its heading unless given the site), or at an offset far
// from its longitude's solar time: one line each.
void note_site(const Importer& importer, const std::string& station, std::ostream& messages) {
    messages << importer.stray_years(station);
    const HeadingSite site = importer.heading_site(station);
    if (!site.xlat || !site.xlon) {
        messages << kProgram << ": station " << station << ": no "
                 << (!site.xlat && !site.xlon ? "latitude and longitude"
                     : !site.xlat             ? "latitude"
                                              : "longitude")
                 << " in the archives or the options, so none in the heading: give --latitude "
                    "and --longitude (here or to obs2met)\n";
        return;
    }
    if (const auto note = offset_far_from_longitude(site.offset_minutes, *site.xlon))
        messages << kProgram << ": station " << station << ": " << *note << '\n';
}

// The search of the station history file: the table and the files to download on `out`.
bool search_history(const Arguments& arguments, std::ostream& out, std::ostream& messages,
                    ImportFailure& failure) {
    const std::string& name = arguments.archives.front();
    ArchiveInput input;
    if (!input.open(name)) return file_failure(failure, "cannot open", name, input.error());
    std::vector<HistoryStation> stations;
    std::string reason;
    const StationSearch& search = *arguments.search;
    const bool read = search.soundings
                          ? read_sounding_stations(input, name, stations, messages, reason)
                          : read_station_history(input, name, stations, messages, reason);
    if (!read) {
        if (!input.error().empty())
            return file_failure(failure, "cannot read", name, input.error());
        failure = {false, std::move(reason)};
        return false;
    }
    if (!input.close()) return file_failure(failure, "cannot read", name, input.error());
    const std::vector<HistoryStation> found = search_stations(stations, search);
    if (found.empty()) {
        messages << kProgram << ": " << name << ": no station "
                 << (search.near ? "with a known position"
                                 : "whose name, ICAO or id holds '" + printable(search.text) + "'");
        if (search.years) {
            messages << " covers the whole of " << search.years->first << '-' << search.years->last;
        }
        messages << '\n';
        return true;
    }
    std::vector<StationRow> rows;
    for (const HistoryStation& station : found) rows.push_back(station.row);
    if (search.soundings) {
        out << station_table(rows, kSoundingTitles) << soundings_download_line(found.front());
    } else {
        out << station_table(rows) << download_line(found.front(), search.years);
    }
    if (!out.flush())
        return file_failure(failure, "cannot write to", "standard output", std::strerror(errno));
    return true;
}

}  // namespace

bool run_import(Arguments& arguments, std::ostream& out, std::ostream& messages,
                ImportFailure& failure) {
    if (arguments.search) return search_history(arguments, out, messages, failure);
    std::optional<TimeZone> zone;
    if (!arguments.time_zone.empty()) {
        std::string reason;
        zone = TimeZone::load(arguments.time_zone, kTimeZoneDatabase, reason);
        if (!zone)
            return usage_failure(failure, "--time-zone: '" + arguments.time_zone + "' " + reason);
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
        if (!output_is_no_archive(arguments, name, failure)) return false;
        single = std::make_unique<ImportOutput>();
        if (!start_output(*single, name, messages, failure)) return false;
    }
    Importer importer(arguments.options);
    if (!read_archives(arguments, importer, messages, failure)) return false;
    if (arguments.list_stations) {
        out << importer.station_list();
        if (!out.flush())
            return file_failure(failure, "cannot write to", "standard output",
                                std::strerror(errno));
        return true;
    }
    std::string problem;
    if (!importer.finish(problem)) return usage_failure(failure, std::move(problem));
    if (per_station) {
        for (const std::string& station : importer.stations()) {
            if (!output_is_no_archive(arguments, output_name(arguments.output, station), failure))
                return false;
        }
    }
    note_default_offset(arguments, importer, messages);
    for (const std::string& station : importer.stations()) note_site(importer, station, messages);
    if (per_station) return write_per_station(arguments, importer, messages, failure);
    return write_one(arguments, importer, single.get(), out, messages, failure);
}

}  // namespace obs2met::import
