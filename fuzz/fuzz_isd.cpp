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
#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "common/observation_format.hpp"
#include "import/importer.hpp"
#include "import/isd.hpp"
#include "import/isd_csv.hpp"
#include "input/reader.hpp"
#include "input/record.hpp"
#include "input/sky.hpp"
#include "run/grid.hpp"

namespace {

namespace format = obs2met::observation_format;
using obs2met::import::Fields;
using obs2met::import::IsdDecoded;
using obs2met::import::IsdRecord;
using obs2met::import::kNoValue;
using obs2met::import::kVariable;

class MemoryInput final : public std::streambuf {
  public:
    explicit MemoryInput(std::string_view bytes) {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_upper_or_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z');
}

bool is_height(std::string_view text) {
    return text.size() == format::kHeightDigits && std::all_of(text.begin(), text.end(), is_digit);
}

void check_fields(const Fields& fields) {
    check(fields.sky_length >= 1 && fields.sky_length <= format::kSkyWidth);
    const std::string_view sky = fields.sky_text();
    if (fields.layers == 0) {
        check(sky == format::kMissingSky || sky == format::kClearSky ||
              (sky.size() == 5 && sky.starts_with(format::kVerticalVisibility) &&
               is_height(sky.substr(2))));
    } else {
        check(fields.layers <= format::kMaxLayers);
        check(sky.size() == fields.layers * format::kLayerStep - 1);
        for (std::size_t i = 0; i < fields.layers; ++i) {
            const std::string_view layer = sky.substr(i * format::kLayerStep, format::kLayerWidth);
            check(std::find(format::kLayerAmounts.begin(), format::kLayerAmounts.end(),
                            layer.substr(0, 3)) != format::kLayerAmounts.end());
            check(is_height(layer.substr(3)));
        }
    }
    // tenths of a degree: five characters of the format, -9999..9999 but the missing code
    check(fields.temperature == kNoValue ||
          (fields.temperature >= -9999 && fields.temperature < 9999));
    check(fields.speed == kNoValue || (fields.speed >= 0 && fields.speed < 9980));
    check(fields.direction == kNoValue || fields.direction == kVariable ||
          (fields.direction >= 0 && fields.direction <= 360));
    check(fields.direction != 0 || fields.speed == 0);  // 000 only for a calm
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
    check_fields(record.fields);
}

// The file written: a heading, then consecutive hours the converter's reader takes.
void check_file(const std::string& file, std::int64_t hours) {
    std::istringstream in(file);
    obs2met::ObservationReader reader;
    std::ostringstream console;
    check(obs2met::skip_heading(reader, in) == obs2met::HeadingStatus::skipped);
    static const std::unique_ptr<obs2met::Grid> grid = std::make_unique<obs2met::Grid>();
    obs2met::Observation record;
    std::int64_t read = 0;
    while (obs2met::read_observation(reader, in, record, console) == obs2met::ReadStatus::record) {
        obs2met::decode_sky(*grid, record, console);
        ++read;
    }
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
    const char* names[] = {"a", "b"};
    for (std::size_t i = 0; i < archives.size(); ++i) {
        MemoryInput input(archives[i]);
        std::istream in(&input);
        if (!importer.read_archive(in, names[i], diagnostics)) {
            check(!importer.refusal().empty());
            return;
        }
    }
    std::string problem;
    const auto outcome = importer.finish(problem);
    const obs2met::import::ImportCounts counts = importer.counts();
    if (outcome != obs2met::import::Importer::Outcome::ready) {
        check(!problem.empty() && counts.used == 0);
        return;
    }
    check(counts.read == counts.used + counts.skipped_total());
    const obs2met::import::HourTable* table = importer.table(importer.station());
    check(table != nullptr && !table->empty() && counts.used == table->hours_held());
    std::int64_t held = 0;
    const std::int64_t last = table->last_hour();
    for (std::int64_t hour = table->first_hour(); hour <= last; ++hour) {
        if (const obs2met::import::HeldReport* report = table->find(hour)) {
            check_fields(report->fields);
            ++held;
        }
    }
    check(held == counts.used);
    check(counts.hours_written == table->last_hour() - table->first_hour() + 1);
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
    for (std::size_t start = 0, line = 0; start <= bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view text = bytes.substr(start, end - start);
        const bool drop = (line & 1) != 0;
        check_record(obs2met::import::decode_isd_record(text, drop, record, reason), record);
        if (line == 0) {
            header = csv.read_header(text);
        } else if (header) {
            check_record(csv.decode(text, drop, record, reason), record);
        }
        start = end + 1;
    }

    std::vector<std::string_view> archives;
    const std::size_t nul = bytes.find('\0');
    archives.push_back(bytes.substr(0, nul));
    if (nul != std::string_view::npos) archives.push_back(bytes.substr(nul + 1));
    import(archives, "", size % 2 == 0);
    return 0;
}
