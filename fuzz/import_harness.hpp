// The parts of the importer's libFuzzer targets (fuzz_import, fuzz_isd) that both use: the
// trap that reports a broken property, the checks of a report's fields, the bytes split into
// archives and read in place, the walk of the hours an import holds, and the file written
// read back through the converter's reader.
#pragma once

#include <algorithm>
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
#include "grid/grid.hpp"
#include "import/importer.hpp"
#include "input/reader.hpp"
#include "input/record.hpp"
#include "input/sky.hpp"

namespace obs2met::fuzz {

// Reads bytes in place.
class MemoryInput final : public std::streambuf {
  public:
    explicit MemoryInput(std::string_view bytes) {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

inline void check(bool condition) {
    if (!condition) __builtin_trap();
}

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

inline bool is_height(std::string_view text) {
    return text.size() == observation_format::kHeightDigits &&
           std::all_of(text.begin(), text.end(), is_digit);
}

// A sky text without quotes, `layers` of them written: -, CLR, VVhhh or 1 to 3 layers.
inline void check_sky(std::string_view sky, int layers) {
    namespace format = observation_format;
    if (layers == 0) {
        check(sky == format::kMissingSky || sky == format::kClearSky ||
              (sky.size() == 5 && sky.starts_with(format::kVerticalVisibility) &&
               is_height(sky.substr(2))));
        return;
    }
    check(layers <= static_cast<int>(format::kMaxLayers));
    check(sky.size() == layers * format::kLayerStep - 1);
    for (int i = 0; i < layers; ++i) {
        const std::string_view layer = sky.substr(i * format::kLayerStep, format::kLayerWidth);
        check(std::find(format::kLayerAmounts.begin(), format::kLayerAmounts.end(),
                        layer.substr(0, 3)) != format::kLayerAmounts.end());
        check(is_height(layer.substr(3)));
        if (i > 0) check(sky[i * format::kLayerStep - 1] == ' ');
    }
}

// The range of a decoder's temperatures, in tenths of a degree, the missing code aside.
struct TemperatureRange {
    int lowest;
    int highest;
};

// A report's fields: a sky of one of its forms, every value in its range or missing.
inline void check_fields(const import::Fields& fields, TemperatureRange temperatures) {
    check(fields.sky_length >= 1 && fields.sky_length <= observation_format::kSkyWidth);
    check_sky(fields.sky_text(), fields.layers);
    check(fields.temperature == import::kNoValue || (fields.temperature >= temperatures.lowest &&
                                                     fields.temperature <= temperatures.highest));
    check(fields.speed == import::kNoValue || (fields.speed >= 0 && fields.speed < 9980));
    check(fields.direction == import::kNoValue || fields.direction == import::kVariable ||
          (fields.direction >= 0 && fields.direction <= 360));
    // 000 only for a calm
    check(fields.direction != 0 || fields.speed == 0);
}

// Calls `each(text, number)` on every line of the bytes (without its LF), numbered from 0;
// the text after the last LF is a line too, empty when the bytes end with one.
template <class Each>
void for_each_line(std::string_view bytes, Each each) {
    for (std::size_t start = 0, line = 0; start <= bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        each(bytes.substr(start, end - start), line);
        start = end + 1;
    }
}

// The bytes as one or two archives, split at the first NUL byte.
inline std::vector<std::string_view> archives_of(std::string_view bytes) {
    std::vector<std::string_view> archives;
    const std::size_t nul = bytes.find('\0');
    archives.push_back(bytes.substr(0, nul));
    if (nul != std::string_view::npos) archives.push_back(bytes.substr(nul + 1));
    return archives;
}

// Reads archive number `index` of archives_of (named "a", then "b") as the program does;
// false with `refusal` set for an archive that cannot be used.
inline bool read_archive(import::Importer& importer, std::string_view archive, std::size_t index,
                         std::ostream& diagnostics, std::string& refusal) {
    static constexpr const char* kNames[] = {"a", "b"};
    MemoryInput input(archive);
    std::istream in(&input);
    return importer.read_archive(in, kNames[index], diagnostics, refusal);
}

// The hours held by a finished import: as many as the reports used, each report's fields
// in range, every hour from the first to the last held written once.
inline void check_hours_held(const import::HourTable* table, const import::ImportCounts& counts,
                             TemperatureRange temperatures) {
    check(table != nullptr && !table->empty() && counts.used == table->hours_held());
    const std::int64_t first_hour = table->first_hour();
    const std::int64_t last_hour = table->last_hour();
    std::int64_t held = 0;
    for (std::int64_t hour = first_hour; hour <= last_hour; ++hour) {
        if (const import::HeldReport* report = table->find(hour)) {
            check_fields(report->fields, temperatures);
            ++held;
        }
    }
    check(held == counts.used);
    check(counts.hours_written == last_hour - first_hour + 1);
}

// Reads a file written by the importer through the converter's reader: its heading must be
// skipped, then `each(record, grid)` is called on every record read, after its sky is
// decoded into the grid. Gives what the reader said on its console.
template <class Each>
std::string read_written_file(const std::string& file, Each each) {
    std::istringstream in(file);
    ObservationReader reader;
    std::ostringstream console;
    check(skip_heading(reader, in) == HeadingStatus::skipped);
    static const std::unique_ptr<Grid> grid = std::make_unique<Grid>();
    Observation record;
    while (read_observation(reader, in, record, console) == ReadStatus::record) {
        decode_sky(*grid, record, console);
        each(record, *grid);
    }
    return console.str();
}

}  // namespace obs2met::fuzz
