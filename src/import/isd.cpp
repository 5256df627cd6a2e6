#include "import/isd.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include <common/characters.hpp>
#include <common/messages.hpp>

#include "import/line_text.hpp"
#include "import/local_hours.hpp"

namespace obs2met::import {

namespace {

// ---- The mandatory data section ----

// A field of the mandatory section: its columns, 1-based and inclusive, as the format
// document's "POS:" lines give them.
struct Columns {
    std::size_t first;
    std::size_t last;
};

// The fields read, in the order of the format document.
enum Item : std::size_t {
    variable_length,
    usaf,
    wban,
    date,
    time,
    latitude,
    longitude,
    report_type,
    call_letters,
    wind,
    air_temperature,
    items
};

// clang-format off
constexpr std::array<Columns, items> kMandatory{{
    // POS       format document item
    {1, 4},     // TOTAL-VARIABLE-CHARACTERS
    {5, 10},    // FIXED-WEATHER-STATION USAF MASTER STATION CATALOG identifier
    {11, 15},   // FIXED-WEATHER-STATION NCEI WBAN identifier
    {16, 23},   // GEOPHYSICAL-POINT-OBSERVATION date (YYYYMMDD)
    {24, 27},   // GEOPHYSICAL-POINT-OBSERVATION time (HHMM, UTC)
    {29, 34},   // GEOPHYSICAL-POINT-OBSERVATION latitude coordinate (+99999 missing)
    {35, 41},   // GEOPHYSICAL-POINT-OBSERVATION longitude coordinate (+999999 missing)
    {42, 46},   // GEOPHYSICAL-REPORT-TYPE code
    {52, 56},   // FIXED-WEATHER-STATION call letter identifier (99999 missing)
    {61, 70},   // WIND-OBSERVATION direction angle, its quality code, type code, speed
                // rate and its quality code (61-63, 64, 65, 66-69, 70)
    {88, 93},   // AIR-TEMPERATURE-OBSERVATION air temperature and its quality code
                // (88-92, 93)
}};
// clang-format on

std::string_view field(std::string_view line, Item item) {
    const Columns& columns = kMandatory[item];
    return line.substr(columns.first - 1, columns.last - columns.first + 1);
}

// The text of the fields `first` to `last` (consecutive in the record) for a diagnostic:
// "'7205340016X' in columns 5-15".
std::string fields_text(std::string_view line, Item first, Item last) {
    const Columns columns{kMandatory[first].first, kMandatory[last].last};
    std::string text = excerpt(line.substr(columns.first - 1, columns.last - columns.first + 1));
    text += " in columns ";
    text += std::to_string(columns.first);
    text += '-';
    text += std::to_string(columns.last);
    return text;
}

// The start of the additional data, after the mandatory section.
constexpr std::string_view kAdditionalData = "ADD";
// Sections after the additional data: remarks, element quality data and original
// observation data.
constexpr std::string_view kRemarks = "REM";
constexpr std::string_view kElementQuality = "EQD";
constexpr std::string_view kOriginalObservation = "QNN";
constexpr std::size_t kIdentifierLength = 3;

// ---- The additional data section ----

// Groups of the additional data: identifiers from `first` to `last` (the last character a
// digit: AA1 to AA4), each followed by `length` characters, the sum of the document's
// "FLD LEN:" lines after its identifier.
struct Group {
    std::string_view first;
    std::string_view last;
    std::size_t length;
};

// clang-format off
constexpr auto kGroups = std::to_array<Group>({
    // identifiers   length   format document item
    {"AA1", "AA4",  8},  // LIQUID-PRECIPITATION occurrence
    {"AB1", "AB1",  7},  // LIQUID-PRECIPITATION MONTHLY TOTAL
    {"AC1", "AC1",  3},  // PRECIPITATION-OBSERVATION-HISTORY
    {"AD1", "AD1", 19},  // LIQUID-PRECIPITATION GREATEST AMOUNT IN 24 HOURS, FOR THE MONTH
    {"AE1", "AE1", 12},  // LIQUID-PRECIPITATION, NUMBER OF DAYS WITH SPECIFIC AMOUNTS
    {"AG1", "AG1",  4},  // PRECIPITATION-ESTIMATED-OBSERVATION
    {"AH1", "AH6", 15},  // LIQUID-PRECIPITATION MAXIMUM SHORT DURATION, FOR THE MONTH
    {"AI1", "AI6", 15},  // LIQUID-PRECIPITATION MAXIMUM SHORT DURATION, FOR THE MONTH
    {"AJ1", "AJ1", 14},  // SNOW-DEPTH
    {"AK1", "AK1", 12},  // SNOW-DEPTH GREATEST DEPTH ON THE GROUND, FOR THE MONTH
    {"AL1", "AL4",  7},  // SNOW-ACCUMULATION occurrence
    {"AM1", "AM1", 18},  // SNOW-ACCUMULATION GREATEST AMOUNT IN 24 HOURS, FOR THE MONTH
    {"AN1", "AN1",  9},  // SNOW-ACCUMULATION FOR THE DAY/MONTH occurrence
    {"AO1", "AO4",  8},  // LIQUID-PRECIPITATION occurrence (minutes)
    {"AP1", "AP4",  6},  // 15 Minute LIQUID-PRECIPITATION occurrence
    {"AT1", "AT8",  9},  // PRESENT-WEATHER-OBSERVATION automated occurrence (ASOS/AWOS)
    {"AU1", "AU9",  8},  // PRESENT-WEATHER-OBSERVATION (ASOS/AWOS)
    {"AW1", "AW9",  3},  // PRESENT-WEATHER-OBSERVATION automated occurrence (the document
                         // lists AW1-AW4; records hold AW5-AW9 of the same length)
    {"AX1", "AX6",  6},  // PAST-WEATHER-OBSERVATION summary of day occurrence
    {"AY1", "AY2",  5},  // PAST-WEATHER-OBSERVATION manual occurrence
    {"AZ1", "AZ2",  5},  // PAST-WEATHER-OBSERVATION automated occurrence
    {"CB1", "CB2", 10},  // Subhourly Observed Liquid Precipitation: Secondary Sensor
    {"CF1", "CF3",  6},  // Hourly Fan Speed
    {"CG1", "CG3",  8},  // Subhourly Observed Liquid Precipitation: Primary Sensor
    {"CH1", "CH2", 15},  // Hourly/Sub-Hourly Relative Humidity/Temperature
    {"CI1", "CI1", 28},  // Hourly Relative Humidity/Temperature
    {"CN1", "CN1", 18},  // Hourly Battery Voltage
    {"CN2", "CN2", 18},  // Hourly Diagnostic
    {"CN3", "CN3", 16},  // Secondary Hourly Diagnostic
    {"CN4", "CN4", 19},  // Secondary Hourly Diagnostic
    {"CO1", "CO1",  5},  // US-NETWORK-METADATA
    {"CO2", "CO9",  8},  // US-COOPERATIVE-NETWORK-ELEMENT-TIME-OFFSET
    {"CR1", "CR1",  7},  // CRN Control
    {"CT1", "CT3",  7},  // Subhourly Temperature
    {"CU1", "CU3", 13},  // Hourly Temperature
    {"CV1", "CV3", 26},  // Hourly Temperature Extreme
    {"CW1", "CW1", 14},  // Subhourly Wetness
    {"CX1", "CX3", 26},  // Hourly Geonor Vibrating Wire Summary
    {"ED1", "ED1",  8},  // RUNWAY-VISUAL-RANGE-OBSERVATION
    {"GA1", "GA6", 13},  // SKY-COVER-LAYER
    {"GD1", "GD6", 12},  // SKY-COVER-SUMMATION-STATE
    {"GE1", "GE1", 19},  // SKY-CONDITION-OBSERVATION (convective cloud, datum, ranges)
    {"GF1", "GF1", 23},  // SKY-CONDITION-OBSERVATION (coverage, genus, base height)
    {"GG1", "GG6", 15},  // BELOW-STATION-CLOUD-LAYER
    {"GH1", "GH1", 28},  // Hourly Solar Radiation
    {"GJ1", "GJ1",  5},  // SUNSHINE-OBSERVATION (duration)
    {"GK1", "GK1",  4},  // SUNSHINE-OBSERVATION (percent)
    {"GL1", "GL1",  6},  // SUNSHINE-OBSERVATION FOR THE MONTH
    {"GM1", "GM1", 30},  // Solar Irradiance
    {"GN1", "GN1", 28},  // Solar Radiation
    {"GO1", "GO1", 19},  // Net Solar Radiation
    {"GP1", "GP1", 31},  // Modeled Solar Irradiance
    {"GQ1", "GQ1", 14},  // Hourly Solar Angle
    {"GR1", "GR1", 14},  // Hourly Extraterrestrial Radiation
    {"HL1", "HL1",  4},  // HAIL (the document gives no identifier; records write HL1)
    {"IA1", "IA1",  3},  // GROUND-SURFACE-OBSERVATION
    {"IA2", "IA2",  9},  // GROUND-SURFACE-OBSERVATION minimum-temperature
    {"IB1", "IB1", 27},  // Hourly Surface Temperature
    {"IB2", "IB2", 13},  // Hourly Surface Temperature Sensor
    {"IC1", "IC1", 25},  // GROUND-SURFACE-OBSERVATION pan evaporation data
    {"KA1", "KA4", 10},  // EXTREME-AIR-TEMPERATURE
    {"KB1", "KB3", 10},  // AVERAGE-AIR-TEMPERATURE
    {"KC1", "KC2", 14},  // EXTREME AIR-TEMPERATURE FOR THE MONTH
    {"KD1", "KD2",  9},  // HEATING-COOLING-DEGREE-DAYS
    {"KE1", "KE1", 12},  // EXTREME TEMPERATURES, NUMBER OF DAYS EXCEEDING CRITERIA
    {"KF1", "KF1",  6},  // Hourly Calculated Temperature
    {"KG1", "KG2", 11},  // AVERAGE DEW POINT AND WET BULB TEMPERATURE occurrence
    {"MA1", "MA1", 12},  // ATMOSPHERIC-PRESSURE-OBSERVATION (altimeter, station pressure)
    {"MD1", "MD1", 11},  // ATMOSPHERIC-PRESSURE-CHANGE
    {"ME1", "ME1",  6},  // GEOPOTENTIAL-HEIGHT-ISOBARIC-LEVEL
    {"MF1", "MF1", 12},  // ATMOSPHERIC-PRESSURE-OBSERVATION (STP/SLP) occurrence
    {"MG1", "MG1", 12},  // ATMOSPHERIC-PRESSURE-OBSERVATION (average station pressure)
    {"MH1", "MH1", 12},  // ATMOSPHERIC-PRESSURE-OBSERVATION FOR THE MONTH (average)
    {"MK1", "MK1", 24},  // ATMOSPHERIC-PRESSURE-OBSERVATION FOR THE MONTH (extremes)
    {"MV1", "MV7",  3},  // PRESENT-WEATHER-IN-VICINITY-OBSERVATION occurrence
    {"MW1", "MW7",  3},  // PRESENT-WEATHER-OBSERVATION manual occurrence
    {"OA1", "OA3",  8},  // SUPPLEMENTARY-WIND-OBSERVATION
    {"OB1", "OB2", 28},  // Hourly/Sub-Hourly Wind
    {"OC1", "OC1",  5},  // WIND-GUST-OBSERVATION
    {"OD1", "OD3", 11},  // SUPPLEMENTARY-WIND-OBSERVATION (summary of day)
    {"OE1", "OE3", 16},  // SUMMARY-OF-DAY-WIND-OBSERVATION
    {"RH1", "RH3",  9},  // RELATIVE HUMIDITY occurrence
    {"SA1", "SA1",  5},  // SEA-SURFACE-TEMPERATURE-OBSERVATION
    {"ST1", "ST1", 17},  // SOIL-TEMPERATURE
    {"UA1", "UA1", 10},  // WAVE-MEASUREMENT
    {"UG1", "UG1",  9},  // WAVE-MEASUREMENT primary swell
    {"UG2", "UG2",  9},  // WAVE-MEASUREMENT secondary swell
    {"WA1", "WA1",  6},  // PLATFORM-ICE-ACCRETION
    {"WD1", "WD1", 20},  // WATER-SURFACE-ICE-OBSERVATION
    {"WG1", "WG1", 11},  // WATER-SURFACE-ICE-HISTORICAL-OBSERVATION
    {"WJ1", "WJ1", 19},  // WATER-LEVEL-OBSERVATION
});
// clang-format on

// The group lengths looked up at once: by the identifier's two letters (A to Z) and its
// digit, from kGroups; 0 where it lists no group.
constexpr std::size_t kLetters = 26;
constexpr std::size_t kDigits = 10;
using GroupLengths = std::array<std::uint8_t, kLetters * kLetters * kDigits>;

constexpr std::size_t group_index(char first, char second, char digit) {
    return (static_cast<std::size_t>(first - 'A') * kLetters +
            static_cast<std::size_t>(second - 'A')) *
               kDigits +
           static_cast<std::size_t>(digit - '0');
}

constexpr GroupLengths kGroupLengths = [] {
    GroupLengths lengths{};
    for (const Group& group : kGroups) {
        for (char digit = group.first[2]; digit <= group.last[2]; ++digit)
            lengths[group_index(group.first[0], group.first[1], digit)] =
                static_cast<std::uint8_t>(group.length);
    }
    return lengths;
}();

// ---- Report types ----

struct TypeClass {
    std::string_view type;
    IsdClass report_class;
};

// clang-format off
constexpr std::array<TypeClass, 13> kTypeClasses{{
    {"FM-15", IsdClass::routine},   // METAR Aviation routine weather report
    {"SAO",   IsdClass::routine},   // Airways report (includes record specials)
    {"SY-MT", IsdClass::routine},   // Synoptic and METAR merged report
    {"SY-SA", IsdClass::routine},   // Synoptic and airways merged report
    {"SY-AU", IsdClass::routine},   // Synoptic and auto merged report
    {"SY-AE", IsdClass::routine},   // Synoptic and aero merged report
    {"S-S-A", IsdClass::routine},   // Synoptic, airways, and auto merged report
    {"SA-AU", IsdClass::routine},   // Airways and auto merged report
    {"AUTO",  IsdClass::routine},   // Report from an automatic station
    {"FM-12", IsdClass::synoptic},  // SYNOP Report of surface observation from a fixed land station
    {"FM-14", IsdClass::synoptic},  // SYNOP MOBIL Report from a mobile land station
    {"FM-16", IsdClass::special},   // SPECI Aviation selected special weather report
    {"SAOSP", IsdClass::special},   // Airways special report (excluding record specials)
}};
// clang-format on

// Missing values of the mandatory section.
constexpr std::string_view kMissingCall = "99999";
constexpr std::string_view kMissingLatitude = "+99999";
constexpr std::string_view kMissingLongitude = "+999999";

// ---- The record ----

std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool all_letters_or_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), is_letter_or_digit);
}

// The additional data from its first identifier on: the sky groups into `elements`; false,
// with `reason`, at an identifier the decoder does not know or a group cut short by the
// end of the record (what was read before stays).
bool read_additional_data(std::string_view data, IsdElements& elements, std::string& reason) {
    while (data.size() >= kIdentifierLength) {
        // Blanks at the end of a record are no identifier (a group may end in blanks of
        // its own: it is read whole before).
        if (without_trailing_blanks(data).empty()) return true;
        const std::string_view identifier = data.substr(0, kIdentifierLength);
        if (identifier == kRemarks || identifier == kElementQuality ||
            identifier == kOriginalObservation)
            return true;
        const std::size_t length = isd_group_length(identifier);
        if (length == 0) {
            reason = "additional data: unknown identifier ";
            reason += excerpt(identifier);
            reason += "; the rest of the record's additional data is not read";
            return false;
        }
        if (data.size() < kIdentifierLength + length) {
            reason = "additional data: group ";
            reason += identifier;
            reason += " cut short by the end of the record";
            return false;
        }
        const std::string_view group = data.substr(kIdentifierLength, length);
        if (identifier.starts_with("GA") && !elements.ga.full()) {
            elements.ga.add(group);
        } else if (identifier.starts_with("GD") && !elements.gd.full()) {
            elements.gd.add(group);
        } else if (identifier == "GF1") {
            elements.gf = group;
        }
        data.remove_prefix(kIdentifierLength + length);
    }
    return true;
}

}  // namespace

std::size_t isd_group_length(std::string_view identifier) {
    if (identifier.size() != kIdentifierLength || !is_upper(identifier[0]) ||
        !is_upper(identifier[1]) || !is_digit(identifier[2]))
        return 0;
    return kGroupLengths[group_index(identifier[0], identifier[1], identifier[2])];
}

IsdClass isd_class(std::string_view report_type) {
    report_type = without_trailing_blanks(report_type);
    for (const TypeClass& entry : kTypeClasses) {
        if (entry.type == report_type) return entry.report_class;
    }
    return IsdClass::other;
}

bool set_isd_station(std::string_view usaf, std::string_view wban, IsdRecord& record) {
    if (usaf.size() != 6 || !all_letters_or_digits(usaf) || !is_digits(wban, 5)) return false;
    for (std::size_t i = 0; i < 6; ++i) record.station[i] = to_upper(usaf[i]);
    record.station[6] = '-';
    for (std::size_t i = 0; i < 5; ++i) record.station[7 + i] = wban[i];
    return true;
}

void set_isd_call_letters(std::string_view call, IsdRecord& record) {
    call = trim_blanks(call);
    if (call == kMissingCall || call.size() > kIsdCallLength || !all_letters_or_digits(call)) {
        record.call_length = 0;
        return;
    }
    std::size_t length = 0;
    for (; length < call.size() && length < kIsdCallLength; ++length)
        record.call[length] = to_upper(call[length]);
    record.call_length = static_cast<std::uint8_t>(length);
}

void set_isd_report_type(std::string_view type, IsdRecord& record) {
    type = trim_blanks(type);
    std::size_t length = 0;
    for (; length < type.size() && length < kIsdTypeLength; ++length) {
        record.type[length] = printable_byte(type[length]);
    }
    record.type_length = static_cast<std::uint8_t>(length);
    record.report_class = isd_class(type);
}

bool looks_like_isd_record(std::string_view line) {
    return line.size() >= kMandatory[time].last && is_digits(field(line, variable_length), 4) &&
           all_letters_or_digits(field(line, usaf)) && is_digits(field(line, wban), 5) &&
           is_digits(field(line, date), 8) && is_digits(field(line, time), 4);
}

bool looks_like_isd_lite(std::string_view line) {
    // Year, month, day, hour: "YYYY MM DD HH", then at least one column of six.
    constexpr std::size_t kDateColumns = 13;
    if (line.size() < kDateColumns + 6) return false;
    const auto two = [&](std::size_t at) {
        return (is_digit(line[at]) || line[at] == ' ') && is_digit(line[at + 1]);
    };
    if (!is_digits(line.substr(0, 4), 4) || line[4] != ' ' || !two(5) || line[7] != ' ' ||
        !two(8) || line[10] != ' ' || !two(11))
        return false;
    return std::all_of(line.begin() + kDateColumns, line.end(),
                       [](char c) { return is_digit(c) || c == ' ' || c == '-'; });
}

IsdDecoded decode_isd_record(std::string_view line, bool drop_suspect, IsdRecord& record,
                             std::string& reason) {
    // What the decoding may leave as it was is reset; the rest is always set before the
    // record is given (the whole record cleared and copied cost more than its decoding).
    record.has_position = false;
    record.position = {};
    record.quality = {};
    if (line.size() < kIsdMandatoryLength) {
        reason = "a record of ";
        reason += std::to_string(line.size());
        reason += " characters, shorter than its mandatory section of ";
        reason += std::to_string(kIsdMandatoryLength);
        return IsdDecoded::bad_record;
    }
    if (!set_isd_station(field(line, usaf), field(line, wban), record)) {
        reason = fields_text(line, usaf, wban);
        reason += " is not a station USAF (6 letters or digits) and WBAN (5 digits)";
        return IsdDecoded::bad_record;
    }
    const std::string_view day = field(line, date);
    const std::string_view hhmm = field(line, time);
    std::optional<std::int64_t> minutes;
    if (is_digits(day, 8) && is_digits(hhmm, 4)) {
        minutes =
            minutes_since_epoch(digits_value(day.substr(0, 4)), digits_value(day.substr(4, 2)),
                                digits_value(day.substr(6, 2)), digits_value(hhmm.substr(0, 2)),
                                digits_value(hhmm.substr(2, 2)));
    }
    if (!minutes) {
        reason = fields_text(line, date, time);
        reason += " is not a UTC date and time YYYYMMDDHHMM";
        return IsdDecoded::bad_record;
    }
    record.utc_minutes = *minutes;
    set_isd_call_letters(field(line, call_letters), record);
    set_isd_report_type(field(line, report_type), record);

    const std::string_view lat = field(line, latitude);
    const std::string_view lon = field(line, longitude);
    const std::optional<std::int32_t> north = signed_value(lat, 5);
    const std::optional<std::int32_t> east = signed_value(lon, 6);
    if (lat != kMissingLatitude && lon != kMissingLongitude && north && east && *north >= -90000 &&
        *north <= 90000 && *east >= -180000 && *east <= 180000) {
        record.has_position = true;
        record.position = {*north, *east};
    }

    IsdElements elements;
    elements.wind = field(line, wind);
    elements.temperature = field(line, air_temperature);
    IsdDecoded decoded = IsdDecoded::ok;
    const std::string_view variable = line.substr(kIsdMandatoryLength);
    if (variable.starts_with(kAdditionalData) &&
        !read_additional_data(variable.substr(kAdditionalData.size()), elements, reason))
        decoded = IsdDecoded::partial;
    record.fields = isd_fields(elements, drop_suspect, record.quality);
    return decoded;
}

void IsdPositions::add(const IsdPosition& position, std::int64_t utc_minutes) {
    Tally& tally = tallies_[position];
    if (tally.count == 0 || utc_minutes > tally.latest) tally.latest = utc_minutes;
    ++tally.count;
}

std::optional<IsdSite> IsdPositions::site() const {
    if (tallies_.empty()) return std::nullopt;
    auto best = tallies_.begin();
    for (auto it = tallies_.begin(); it != tallies_.end(); ++it) {
        if (it->second.count > best->second.count ||
            (it->second.count == best->second.count && it->second.latest > best->second.latest))
            best = it;
    }
    IsdSite site;
    site.position = best->first;
    for (const auto& [position, tally] : tallies_) {
        const std::int32_t away = std::max(std::abs(position.latitude - site.position.latitude),
                                           std::abs(position.longitude - site.position.longitude));
        site.farthest = std::max(site.farthest, away);
        if (away > kIsdPositionTolerance) site.elsewhere += tally.count;
    }
    return site;
}

std::string isd_station_option(std::string_view text) {
    std::string id;
    if (text.size() == kIsdStationLength && text[6] == '-' &&
        all_letters_or_digits(text.substr(0, 6)) && is_digits(text.substr(7), 5)) {
        id = text;
    } else if (text.size() == kIsdStationLength - 1 && all_letters_or_digits(text.substr(0, 6)) &&
               is_digits(text.substr(6), 5)) {
        id = text.substr(0, 6);
        id += '-';
        id += text.substr(6);
    } else if (text.size() >= 3 && text.size() <= kIsdCallLength && all_letters_or_digits(text)) {
        id = text;
    }
    std::transform(id.begin(), id.end(), id.begin(), to_upper);
    return id;
}

bool isd_station_matches(std::string_view option, const IsdRecord& record) {
    if (option.size() == kIsdStationLength) return option == record.station_id();
    return option == record.call_letters();
}

}  // namespace obs2met::import
