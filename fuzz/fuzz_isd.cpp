// libFuzzer target of the ISD decoders: every line of arbitrary bytes through the decoder
// of the full format, every line after the first through the global-hourly CSV reader
// when the first is a header it takes, and the bytes as one or two archives (split at the
// first NUL byte) imported as the program does. Besides crashes and sanitizer reports it
// traps when
//   - a decoded record has a station that is not USAF-WBAN, call letters or a report type
//     that is not as read, a class that is not its report type's, a position out of range,
//     or a field out of range or a sky that is not one of its forms;
//   - the counts of an import do not add up (every line read is used or skipped for a
//     reason, every hour from the first to the last written once), or the hours are not
//     one per hour in time order;
//   - the file written does not read cleanly in the converter's reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <import/importer.hpp>
#include <import/isd.hpp>
#include <import/isd_csv.hpp>

#include "import_harness.hpp"

namespace {

using obs2met::fuzz::check;
using obs2met::fuzz::is_digit;
using obs2met::import::IsdDecoded;
using obs2met::import::IsdRecord;

// Tenths of a degree: five characters of the format, -9999..9999 but the missing code.
constexpr obs2met::fuzz::TemperatureRange kTemperatures{-9999, 9998};

bool is_upper_or_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z');
}

void check_record(IsdDecoded decoded, const IsdRecord& record) {
    if (decoded == IsdDecoded::bad_record) return;
    const std::string_view id = record.station_id();
    check(id.size() == 12 && id[6] == '-');
    check(std::all_of(id.begin(), id.begin() + 6, is_upper_or_digit));
    check(std::all_of(id.begin() + 7, id.end(), is_digit));
    const std::string_view call = record.call_letters();
    check(call.size() <= 5 && std::all_of(call.begin(), call.end(), is_upper_or_digit));
    check(record.report_type().size() <= 5);
    // (a longer type of a CSV row is kept cut to five characters, of no class)
    if (record.report_class != obs2met::import::IsdClass::other)
        check(record.report_class == obs2met::import::isd_class(record.report_type()));
    if (record.has_position) {
        check(record.position.latitude >= -90000 && record.position.latitude <= 90000);
        check(record.position.longitude >= -180000 && record.position.longitude <= 180000);
    }
    obs2met::fuzz::check_fields(record.fields, kTemperatures);
}

// The file written: a heading, then consecutive hours the converter's reader takes.
void check_file(const std::string& file, std::int64_t hours) {
    std::int64_t read = 0;
    obs2met::fuzz::read_written_file(
        file, [&](const obs2met::Observation&, const obs2met::Grid&) { ++read; });
    check(read == hours);
}

void import(const std::vector<std::string_view>& archives, const std::string& station,
            bool drop_suspect) {
    obs2met::import::ImportOptions options;
    options.station = station;
    options.offset_minutes = 0;
    options.drop_suspect = drop_suspect;
    obs2met::import::Importer importer(options);
    std::ostringstream diagnostics;
    for (std::size_t i = 0; i < archives.size(); ++i) {
        std::string refusal;
        if (!obs2met::fuzz::read_archive(importer, archives[i], i, diagnostics, refusal)) {
            check(!refusal.empty());
            return;
        }
    }
    std::string problem;
    const bool ready = importer.finish(problem);
    const obs2met::import::ImportCounts counts = importer.counts();
    if (!ready) {
        check(!problem.empty() && counts.used == 0);
        return;
    }
    check(counts.read == counts.used + counts.skipped_total());
    obs2met::fuzz::check_hours_held(importer.table(importer.station()), counts, kTemperatures);
    constexpr std::int64_t kHoursChecked = 5000;
    if (counts.hours_written <= kHoursChecked) {
        std::ostringstream out;
        importer.write(out, importer.station());
        check_file(out.str(), counts.hours_written);
    }
    check(!importer.summary(importer.station()).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The decoders alone on every line.
    obs2met::import::IsdCsvReader csv;
    bool header = false;
    IsdRecord record;
    std::string reason;
    obs2met::fuzz::for_each_line(bytes, [&](std::string_view text, std::size_t line) {
        const bool drop = (line & 1) != 0;
        check_record(obs2met::import::decode_isd_record(text, drop, record, reason), record);
        if (line == 0) {
            header = csv.read_header(text);
        } else if (header) {
            check_record(csv.decode(text, drop, record, reason), record);
        }
    });

    import(obs2met::fuzz::archives_of(bytes), "", size % 2 == 0);
    return 0;
}
