#include "import/time_zone.hpp"

#include <algorithm>
#include <fstream>

#include <common/characters.hpp>

namespace obs2met::import {

namespace {

constexpr std::string_view kMagic = "TZif";
constexpr std::size_t kHeaderSize = 44;  // magic, version, 15 reserved, six counts
constexpr std::size_t kLongestFile = 1 << 20;
constexpr std::int64_t kSecondsPerHour = 3600;

struct Counts {
    std::uint32_t isutcnt = 0;
    std::uint32_t isstdcnt = 0;
    std::uint32_t leapcnt = 0;
    std::uint32_t timecnt = 0;
    std::uint32_t typecnt = 0;
    std::uint32_t charcnt = 0;
};

struct LocalType {
    std::int64_t utoff = 0;  // seconds east of UTC
    bool isdst = false;
};

std::uint32_t be32(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

std::int64_t be64(std::string_view b, std::size_t at) {
    const std::uint64_t high = be32(b, at);
    const std::uint64_t low = be32(b, at + 4);
    return static_cast<std::int64_t>((high << 32) | low);
}

bool read_counts(std::string_view bytes, std::size_t at, Counts& counts) {
    if (bytes.size() < at + kHeaderSize || bytes.substr(at, kMagic.size()) != kMagic) return false;
    const std::size_t c = at + 20;
    counts = {be32(bytes, c),      be32(bytes, c + 4),  be32(bytes, c + 8),
              be32(bytes, c + 12), be32(bytes, c + 16), be32(bytes, c + 20)};
    return counts.typecnt > 0;
}

// The size of a data block whose times take `time_size` bytes (4 in version 1, 8 after).
std::uint64_t block_size(const Counts& c, std::uint64_t time_size) {
    return c.timecnt * time_size + c.timecnt + c.typecnt * 6ULL + c.charcnt +
           c.leapcnt * (time_size + 4) + c.isstdcnt + c.isutcnt;
}

// A zone name of the database: components of letters, digits, '_', '+' and '-', joined
// by '/', none of them "." or "..".
bool is_zone_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/')
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            const bool ok = is_letter_or_digit(c) || c == '_' || c == '+' || c == '-';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

// An offset of a POSIX TZ string, [+-]hh[:mm[:ss]], in seconds WEST of UTC (the TZ
// string's sign); false when `text` does not start with one.
bool posix_offset(std::string_view& text, std::int64_t& west) {
    int sign = 1;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    std::int64_t parts[3] = {0, 0, 0};
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (text.empty() || text[0] != ':') break;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        while (digits < text.size() && is_digit(text[digits])) ++digits;
        if (digits == 0 || digits > 3) return false;
        for (std::size_t i = 0; i < digits; ++i) parts[part] = parts[part] * 10 + (text[i] - '0');
        text.remove_prefix(digits);
    }
    west = sign * (parts[0] * kSecondsPerHour + parts[1] * 60 + parts[2]);
    return true;
}

// A zone abbreviation of a TZ string: three or more letters, or <...>.
bool posix_name(std::string_view& text) {
    if (!text.empty() && text[0] == '<') {
        const std::size_t close = text.find('>');
        if (close == std::string_view::npos) return false;
        text.remove_prefix(close + 1);
        return true;
    }
    std::size_t letters = 0;
    while (letters < text.size() && is_letter(text[letters])) ++letters;
    if (letters < 3) return false;
    text.remove_prefix(letters);
    return true;
}

// The standard offset of the footer's TZ string (seconds east), the daylight one taken
// as standard when it lies behind; nothing when the string does not read.
std::optional<std::int64_t> footer_standard(std::string_view tz) {
    std::int64_t std_west = 0;
    if (!posix_name(tz) || !posix_offset(tz, std_west)) return std::nullopt;
    const std::int64_t standard = -std_west;
    if (tz.empty() || tz[0] == ',') return standard;
    if (!posix_name(tz)) return standard;
    std::int64_t daylight = standard + kSecondsPerHour;
    std::int64_t dst_west = 0;
    if (!tz.empty() && tz[0] != ',' && posix_offset(tz, dst_west)) daylight = -dst_west;
    return std::min(standard, daylight);
}

std::string two_digits(std::int64_t value) {
    std::string text(1, static_cast<char>('0' + value / 10));
    text += static_cast<char>('0' + value % 10);
    return text;
}

}  // namespace

std::string offset_seconds_text(std::int64_t seconds) {
    const std::int64_t magnitude = seconds < 0 ? -seconds : seconds;
    std::string text = seconds < 0 ? "UTC-" : "UTC+";
    text += std::to_string(magnitude / kSecondsPerHour);
    const std::int64_t minutes = magnitude % kSecondsPerHour / 60;
    const std::int64_t rest = magnitude % 60;
    if (minutes != 0 || rest != 0) {
        text += ':';
        text += two_digits(minutes);
    }
    if (rest != 0) {
        text += ':';
        text += two_digits(rest);
    }
    return text;
}

std::optional<TimeZone> TimeZone::load(std::string_view name, const std::filesystem::path& database,
                                       std::string& reason) {
    if (!is_zone_name(name)) {
        reason = "is not a time-zone name (for example Europe/Berlin)";
        return std::nullopt;
    }
    const std::filesystem::path path = database / std::string(name);
    std::error_code status_error;
    if (!std::filesystem::is_regular_file(path, status_error)) {
        reason = "is not a zone of the time-zone database " + database.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        bytes.resize(kLongestFile + 1);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!in.eof() || bytes.empty()) {
        reason = "cannot be read from " + path.string();
        return std::nullopt;
    }
    auto zone = from_tzif(name, bytes, reason);
    if (!zone) reason = path.string() + ": " + reason;
    return zone;
}

namespace {

// The transitions of a TZif file: their times, the local type of each, the types, and the
// standard offset of the footer's TZ string (version 2 and later) for the times after the
// last transition.
struct TzifData {
    std::vector<std::int64_t> times;
    std::vector<std::uint8_t> indices;
    std::vector<LocalType> types;
    std::optional<std::int64_t> footer;
};

// Reads the data of a TZif file; false when it is not one.
bool read_tzif(std::string_view bytes, TzifData& data) {
    Counts counts;
    if (!read_counts(bytes, 0, counts)) return false;
    // Version 2 and later repeat the data with 64-bit times after the first block, then
    // end with a TZ string for the times after the last transition.
    std::size_t at = kHeaderSize;
    std::uint64_t time_size = 4;
    const char version = bytes[4];
    if (version != '\0') {
        const std::uint64_t second = kHeaderSize + block_size(counts, 4);
        if (second > bytes.size() || !read_counts(bytes, second, counts)) return false;
        at = second + kHeaderSize;
        time_size = 8;
    }
    const std::uint64_t size = block_size(counts, time_size);
    if (at + size > bytes.size()) return false;

    std::vector<std::int64_t>& times = data.times;
    std::vector<std::uint8_t>& indices = data.indices;
    std::vector<LocalType>& types = data.types;
    times.resize(counts.timecnt);
    indices.resize(counts.timecnt);
    types.resize(counts.typecnt);
    for (std::uint32_t i = 0; i < counts.timecnt; ++i) {
        const std::size_t t = at + i * time_size;
        times[i] = time_size == 8 ? be64(bytes, t) : static_cast<std::int32_t>(be32(bytes, t));
    }
    const std::size_t index_at = at + counts.timecnt * time_size;
    for (std::uint32_t i = 0; i < counts.timecnt; ++i) {
        indices[i] = static_cast<std::uint8_t>(bytes[index_at + i]);
        if (indices[i] >= counts.typecnt) return false;
    }
    const std::size_t type_at = index_at + counts.timecnt;
    for (std::uint32_t i = 0; i < counts.typecnt; ++i) {
        types[i].utoff = static_cast<std::int32_t>(be32(bytes, type_at + i * 6));
        types[i].isdst = bytes[type_at + i * 6 + 4] != '\0';
    }
    if (time_size == 8) {
        const std::string_view tail = bytes.substr(at + size);
        if (tail.size() >= 2 && tail[0] == '\n') {
            const std::size_t end = tail.find('\n', 1);
            if (end != std::string_view::npos)
                data.footer = footer_standard(tail.substr(1, end - 1));
        }
    }

    return true;
}

}  // namespace

std::optional<TimeZone> TimeZone::from_tzif(std::string_view name, std::string_view bytes,
                                            std::string& reason) {
    reason = "not a time-zone file (TZif)";
    TzifData data;
    if (!read_tzif(bytes, data)) return std::nullopt;
    const std::vector<std::int64_t>& times = data.times;
    const std::vector<std::uint8_t>& indices = data.indices;
    const std::vector<LocalType>& types = data.types;
    const std::optional<std::int64_t>& footer = data.footer;
    const auto transitions = static_cast<std::uint32_t>(times.size());

    TimeZone zone;
    zone.name_ = std::string(name);
    // Type 0 holds before the first transition. A daylight type behind the standard offset
    // in force is the zone's standard time (negative daylight saving), and the standard
    // type that follows it is then its summer.
    const auto add = [&zone](std::int64_t from, std::int64_t offset) {
        if (!zone.periods_.empty() && zone.periods_.back().offset == offset) return;
        zone.periods_.push_back({from, offset});
    };
    std::int64_t standard = types[0].utoff;
    std::int64_t last_standard_type = types[0].utoff;  // utoff of the last type not daylight
    if (types[0].isdst) {
        for (const LocalType& type : types) {
            if (!type.isdst) {
                standard = type.utoff;
                last_standard_type = type.utoff;
                break;
            }
        }
    }
    bool negative = false;  // the daylight type in force lies behind the standard type
    add(0, standard);
    for (std::uint32_t i = 0; i < transitions; ++i) {
        const LocalType& type = types[indices[i]];
        if (type.isdst) {
            negative = type.utoff < last_standard_type;
            standard = negative ? type.utoff : last_standard_type;
        } else {
            last_standard_type = type.utoff;
            // After a negative daylight type, the standard type ahead of it is the summer.
            if (!(negative && type.utoff > standard)) {
                standard = type.utoff;
                negative = false;
            }
        }
        add(times[i], standard);
    }
    if (footer) add(transitions > 0 ? times.back() : 0, *footer);
    zone.periods_.front().from = 0;
    return zone;
}

std::int64_t TimeZone::standard_offset_at(std::int64_t utc_seconds) const {
    std::int64_t offset = periods_.front().offset;
    for (std::size_t i = 1; i < periods_.size() && periods_[i].from <= utc_seconds; ++i)
        offset = periods_[i].offset;
    return offset;
}

std::optional<TimeZone::Change> TimeZone::standard_change(std::int64_t first,
                                                          std::int64_t last) const {
    const std::int64_t at_first = standard_offset_at(first);
    for (std::size_t i = 1; i < periods_.size(); ++i) {
        if (periods_[i].from > first && periods_[i].from <= last)
            return Change{periods_[i].from, at_first, periods_[i].offset};
    }
    return std::nullopt;
}

}  // namespace obs2met::import
