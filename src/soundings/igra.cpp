/*
 * Reads the fixed-column text file of an upper-air station into an archive with at most one
 * morning profile per local day. read_soundings passes the lines to read_line, and FileState
 * carries the number of data records still due, which decides whether a data record or a header
 * must come next. When that number reaches zero, keep_sounding turns the collected records into
 * levels and stores those of the wanted hour. order_mornings then sorts and thins the days, which
 * the binary search of morning_of needs. The first malformed line stops the reading and leaves its
 * reason in the state.
 */
#include "soundings/igra.hpp"

#include <algorithm>
#include <istream>
#include <memory>

#include <common/archive_input.hpp>
#include <common/characters.hpp>
#include <common/messages.hpp>

namespace obs2met {

namespace {

// A local day D runs from D-1 18:00 to D 18:00: six hours before midnight.
constexpr int kDayStartsBeforeMidnight = 6 * 60;
// read_header lets this value through, but it equals no hour from 0 to 23, so keep_sounding drops
// such a sounding after its records are read.
constexpr int kMissingHour = 99;
// The shortest records that hold every field read.
constexpr std::size_t kHeaderLength = 71;
// field relies on these minimum lengths: on a shorter line substr would cut the field short or
// throw. The last column read is 71 in a header and 27 in a data record.
constexpr std::size_t kDataLength = 28;
// A zip archive begins with a local file header.
constexpr std::string_view kZipSignature = "PK\x03\x04";

// A field by its 1-based columns, as the format document counts them.
struct Columns {
    std::size_t first;
    std::size_t last;
};
// Column 1 holds the '#' that read_line tests for, so the id starts at column 2 and is 11
// characters wide.
constexpr Columns kId{2, 12};
constexpr Columns kYear{14, 17};
constexpr Columns kMonth{19, 20};
constexpr Columns kDay{22, 23};
constexpr Columns kHour{25, 26};
constexpr Columns kReleaseTime{28, 31};
constexpr Columns kLevelCount{33, 36};
constexpr Columns kLatitude{56, 62};
constexpr Columns kLongitude{64, 71};
constexpr Columns kMajorType{1, 1};
constexpr Columns kMinorType{2, 2};
constexpr Columns kPressure{10, 15};
constexpr Columns kHeight{17, 21};
constexpr Columns kTemperature{23, 27};

// Columns {14, 17} become substr(13, 4). The result is a view into the line and lives no longer
// than the line's text.
std::string_view field(std::string_view line, Columns columns) {
    return line.substr(columns.first - 1, columns.last - columns.first + 1);
}

// An optional sign and digits, blank-padded on either side.
std::optional<int> number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    // A blank field or a lone sign gives nothing, not 0, so the callers can tell a missing number
    // from a zero.
    if (text.empty() || !all_digits(text)) return std::nullopt;
    int value = 0;
    // No overflow check is needed for the columns above: the widest numeric field, kLongitude, has
    // 8 of them, so a value stays below 100,000,000.
    for (const char c : text) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

struct Header {
    // A view, not a copy: while a header is being checked it points into the current line, and
    // read_header moves it to header_text before the next line is read.
    std::string_view id;
    Date date;
    int hour = 0;
    int level_count = 0;
    int latitude = 0;
    int longitude = 0;
};

// What the reader carries from line to line.
struct FileState {
    std::string_view name;
    int morning_hour = 0;
    int utc_offset_minutes = 0;
    long long line_number = 0;
    bool station_known = false;
    // The sounding being read: its header, its line, the data records still due.
    Header header;
    // Owns the text that header.id points into, so a copied FileState would have an id that still
    // refers to the original's text.
    std::string header_text;
    long long header_line = 0;
    // Above zero, the next line must be a data record; at zero, a header or a blank line. Still
    // above zero at the end of the file, it means the last sounding was cut short.
    int records_due = 0;
    std::vector<SoundingRecord> records;
    std::vector<SoundingLevel> levels;  // the profile being formed
    std::string failure;
};

// Returns false in every case, so a caller can set the failure and leave in one statement. The
// text takes the form name:line: reason.
bool fail_at(FileState& state, std::string_view why) {
    state.failure = std::string(state.name) + ':' + std::to_string(state.line_number) + ": ";
    state.failure.append(why);
    return false;
}

// The numbers of a header; false naming the field that is not one.
bool header_numbers(FileState& state, std::string_view line, Header& header) {
    // Pairs each field's columns with the place its number goes. The loop stops at the first field
    // that is not a number, leaving the header partly filled, so it must not be used after a
    // false.
    const std::pair<Columns, int*> fields[] = {
        {kYear, &header.date.year},         {kMonth, &header.date.month},
        {kDay, &header.date.day},           {kHour, &header.hour},
        {kLevelCount, &header.level_count}, {kLatitude, &header.latitude},
        {kLongitude, &header.longitude},
    };
    for (const auto& [columns, value] : fields) {
        const std::optional<int> read = number(field(line, columns));
        if (!read)
            return fail_at(state, "a header field is not a number: '" +
                                      std::string(field(line, columns)) + "'");
        *value = *read;
    }
    // The release time must be a number for the header to pass, but its value is not kept.
    if (!number(field(line, kReleaseTime)))
        return fail_at(state, "the release time is not a number: '" +
                                  std::string(field(line, kReleaseTime)) + "'");
    return true;
}

bool read_header(FileState& state, std::string_view line, SoundingArchive& archive) {
    // Comes before any field is cut from the line, as field has no length check of its own.
    if (line.size() < kHeaderLength) return fail_at(state, "a header shorter than 71 characters");
    Header header;
    header.id = field(line, kId);
    if (!std::all_of(header.id.begin(), header.id.end(), is_letter_or_digit))
        return fail_at(
            state, "the station id '" + std::string(header.id) + "' is not 11 letters or digits");
    if (!header_numbers(state, line, header)) return false;
    if (!is_date(header.date.year, header.date.month, header.date.day))
        return fail_at(state, "no such date: " + std::string(line.substr(13, 10)));
    if ((header.hour < 0 || header.hour > 23) && header.hour != kMissingHour)
        return fail_at(
            state, "the hour " + std::to_string(header.hour) + " lies outside 00-23 (99 missing)");
    // number accepts a sign, so a negative count can get this far. In records_due it would be
    // neither above zero nor zero, and the sounding would be passed over without a word.
    if (header.level_count < 0) return fail_at(state, "a negative number of levels");
    // The first header that passes the checks fixes the station and its position. Later headers
    // must repeat the id; their latitude and longitude have to be numbers but are not compared.
    if (!state.station_known) {
        state.station_known = true;
        archive.station = std::string(header.id);
        archive.latitude = header.latitude;
        archive.longitude = header.longitude;
    } else if (header.id != archive.station) {
        return fail_at(state, "a second station " + std::string(header.id) + " after " +
                                  archive.station + ": one station per file");
    }
    // The line's buffer is overwritten by the next read, so the text is copied and the id pointed
    // at the copy. Without this the id would refer to the wrong text during the data records.
    state.header_text.assign(line);
    state.header = header;
    state.header.id = std::string_view(state.header_text).substr(kId.first - 1, 11);
    state.header_line = state.line_number;
    state.records_due = header.level_count;
    state.records.clear();
    return true;
}

bool read_data_record(FileState& state, std::string_view line) {
    // Tested before the length, so that a sounding with too few records is reported as such and
    // not as a short data record. A blank line gets no exemption here: it fails one of the checks
    // below.
    if (!line.empty() && line.front() == '#')
        return fail_at(state, "a header where a data record is due (the sounding of line " +
                                  std::to_string(state.header_line) + " has " +
                                  std::to_string(state.records_due) + " more)");
    if (line.size() < kDataLength)
        return fail_at(state, "a data record shorter than 28 characters");
    const std::optional<int> major = number(field(line, kMajorType));
    const std::optional<int> minor = number(field(line, kMinorType));
    if (!major || !minor || *major < 1 || *major > 3 || *minor < 0 || *minor > 2)
        return fail_at(state,
                       "level types '" + std::string(line.substr(0, 2)) + "' outside 1-3 and 0-2");
    const std::optional<int> pressure = number(field(line, kPressure));
    const std::optional<int> temperature = number(field(line, kTemperature));
    // The height is checked to be a number but not stored; pressure and temperature go on as the
    // integers read.
    if (!pressure || !temperature || !number(field(line, kHeight)))
        return fail_at(state, "a pressure, height or temperature that is not a number");
    state.records.push_back({*major, *minor, *pressure, *temperature});
    --state.records_due;
    return true;
}

// A sounding read whole: kept when it is a usable sounding of the morning hour.
void keep_sounding(FileState& state, SoundingArchive& archive) {
    if (state.header.hour != state.morning_hour) return;
    std::string unusable;
    // A profile that cannot be used is skipped without a message and leaves no entry, so a later
    // usable sounding of the same local day can still serve.
    if (!profile_levels(state.records, state.levels, unusable)) return;
    const std::size_t count = levels_to_top(state.levels);
    MorningSounding morning;
    morning.local_day =
        local_day_of(state.header.date, state.header.hour, state.utc_offset_minutes);
    const Date& date = state.header.date;
    // Packs date and hour into one decimal number: 1 July 2000 at 12 UTC gives 2000070112.
    morning.date_hour =
        ((static_cast<long long>(date.year) * 100 + date.month) * 100 + date.day) * 100 +
        state.header.hour;
    std::vector<std::vector<SoundingLevel>>& blocks = archive.levels;
    // A sounding's levels stay together in one block. With 990 levels in a block of capacity 1000,
    // a sounding of 20 opens a new one, so a filled block is never reallocated. The maximum in
    // reserve covers a sounding larger than kLevelBlock.
    if (blocks.empty() || blocks.back().size() + count > blocks.back().capacity()) {
        blocks.emplace_back().reserve(std::max(kLevelBlock, count));
    }
    std::vector<SoundingLevel>& block = blocks.back();
    morning.block = static_cast<std::uint32_t>(blocks.size() - 1);
    // Must be taken before the insert below, while the block's size is still the index of this
    // sounding's first level.
    morning.first = static_cast<std::uint32_t>(block.size());
    morning.count = static_cast<std::uint32_t>(count);
    block.insert(block.end(), state.levels.begin(),
                 state.levels.begin() + static_cast<std::ptrdiff_t>(count));
    archive.mornings.push_back(morning);
}

// An empty line counts as blank too, which lets read_line call front() on whatever is left.
bool is_blank_line(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

// One line of the file, its line end removed.
bool read_line(FileState& state, std::string_view line, SoundingArchive& archive) {
    // The cast matters where char is signed: there a byte such as 0xE9 is negative and would not
    // compare above 0x7F.
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
        return fail_at(state, "a byte outside ASCII");
    if (state.records_due > 0) {
        if (!read_data_record(state, line)) return false;
        if (state.records_due == 0) keep_sounding(state, archive);
        return true;
    }
    if (is_blank_line(line)) return true;
    if (line.front() != '#') {
        if (!state.station_known) return fail_at(state, "the first line is not a header ('#')");
        return fail_at(state, "a data record where a header is due (the sounding of line " +
                                  std::to_string(state.header_line) + " has " +
                                  std::to_string(state.header.level_count) + " levels)");
    }
    if (!read_header(state, line, archive)) return false;
    // A header that announces no levels is already complete, so it is handed on here; otherwise
    // this happens after the last data record.
    if (state.records_due == 0) keep_sounding(state, archive);
    return true;
}

// Every line of the stream; false with the state's failure set.
bool read_lines(FileState& state, std::istream& in, SoundingArchive& archive) {
    std::string line;
    while (std::getline(in, line)) {
        ++state.line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Must come before read_line, which would report the archive as a malformed line instead
        // of saying what to do about it.
        if (state.line_number == 1 && line.starts_with(kZipSignature)) {
            state.failure = std::string(state.name) + ": a zip archive; unzip it first";
            return false;
        }
        if (!read_line(state, line, archive)) return false;
    }
    return true;
}

// The mornings by local day, the first in file order of each day.
void order_mornings(SoundingArchive& archive) {
    std::vector<MorningSounding>& mornings = archive.mornings;
    // The sort has to be stable: unique keeps the first entry of each run of equal days, and only
    // a stable sort makes that the first in file order. The levels of a dropped entry stay in
    // their block, as other entries count positions in it.
    std::stable_sort(mornings.begin(), mornings.end(),
                     [](const MorningSounding& a, const MorningSounding& b) {
                         return a.local_day < b.local_day;
                     });
    const auto last = std::unique(mornings.begin(), mornings.end(),
                                  [](const MorningSounding& a, const MorningSounding& b) {
                                      return a.local_day == b.local_day;
                                  });
    mornings.erase(last, mornings.end());
    mornings.shrink_to_fit();
}

// Holds for 0 to 99 only: 0 gives 00 and 12 gives 12.
std::string two_digits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

// Needs the mornings sorted by day, as a successful read_soundings leaves them. Gives null for a
// day without a sounding; otherwise the pointer is good until the mornings change.
const MorningSounding* SoundingArchive::morning_of(long long local_day) const {
    const auto found = std::lower_bound(
        mornings.begin(), mornings.end(), local_day,
        [](const MorningSounding& morning, long long day) { return morning.local_day < day; });
    return found != mornings.end() && found->local_day == local_day ? &*found : nullptr;
}

// At UTC-8, 00 UTC is 16:00 local, 10 hours from 06:00, and 12 UTC is 04:00, 2 hours from it, so
// the result is 12.
int morning_hour(int utc_offset_minutes) {
    constexpr int kMorning = 6 * 60;  // 06:00 local standard time, minutes
    // The local time of each routine hour, minutes from midnight, and its distance from
    // 06:00 round the clock.
    const auto local = [&](int hour) {
        // The remainder of a negative number is negative in C++, so a day is added and the
        // remainder taken again: -480 becomes 960.
        return ((hour * 60 + utc_offset_minutes) % kMinutesPerDay + kMinutesPerDay) %
               kMinutesPerDay;
    };
    const auto distance = [&](int minutes) {
        const int apart = std::abs(minutes - kMorning);
        return std::min(apart, kMinutesPerDay - apart);
    };
    const int at_00 = local(0);
    const int at_12 = local(12);
    // At offset 0 the local times are 00:00 and 12:00, both six hours away, and 0 is chosen; at
    // +12 they swap and 12 is chosen.
    if (distance(at_00) != distance(at_12)) return distance(at_00) < distance(at_12) ? 0 : 12;
    // A tie: six hours either side of 06:00; the one at or before it.
    return at_00 <= kMorning ? 0 : 12;
}

// At UTC-8, 03 UTC on 2 January 1970 is 19:00 on the 1st: 1440 + 180 - 480 + 360 = 1500 minutes,
// which is day 1, the 2nd. At 00 UTC the sum is 1320, still day 0.
long long local_day_of(const Date& date, int hour, int utc_offset_minutes) {
    // Minutes from 1970-01-01 00:00 local standard time, moved on by the six hours by which
    // a local day starts before its midnight.
    const long long minutes = days_from_civil(date) * kMinutesPerDay + hour * 60 +
                              utc_offset_minutes + kDayStartsBeforeMidnight;
    const long long day = minutes / kMinutesPerDay;
    // Division truncates toward zero, so a time before 1970 needs a step down: -60 minutes divides
    // to 0 but belongs to day -1.
    return minutes % kMinutesPerDay < 0 ? day - 1 : day;
}

bool read_soundings(const std::filesystem::path& path, std::string_view name, int morning_hour,
                    int utc_offset_minutes, SoundingArchive& archive, std::string& reason) {
    // Whatever the archive held is gone from here on, even if the reading fails; after a false its
    // contents may be partial and unsorted.
    archive = SoundingArchive{};
    archive.morning_hour = morning_hour;
    const auto input = std::make_unique<ArchiveInput>();
    if (!input->open(path)) {
        reason = file_problem("cannot open", name, input->error());
        return false;
    }
    std::istream in(input.get());
    FileState state;
    state.name = name;
    state.morning_hour = morning_hour;
    state.utc_offset_minutes = utc_offset_minutes;
    // The line loop ends the same way at a read error as at the end of the file, so true does not
    // yet mean that the whole file was read; the close below settles that.
    const bool read = read_lines(state, in, archive);
    // A failure of the bytes themselves comes first: the line that did not read may be
    // the broken end of gzip data cut short.
    if (!input->close()) {
        reason = file_problem("cannot read", name, input->error());
        return false;
    }
    if (!read) {
        reason = std::move(state.failure);
        return false;
    }
    // Only the end of the file can show this, since read_line judges a line when it arrives and
    // none came.
    if (state.records_due > 0) {
        reason = std::string(name) + ':' + std::to_string(state.line_number) +
                 ": the file ends before the " + std::to_string(state.records_due) +
                 " data records still due to the sounding of line " +
                 std::to_string(state.header_line);
        return false;
    }
    order_mornings(archive);
    // The file may be well formed and still end here, when no sounding had the morning hour and a
    // usable profile.
    if (archive.mornings.empty()) {
        reason = std::string(name) + ": no usable sounding at " + two_digits(morning_hour) + " UTC";
        return false;
    }
    return true;
}

}  // namespace obs2met
