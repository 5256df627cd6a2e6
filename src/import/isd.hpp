// Decoding of NOAA's Integrated Surface Data (ISD) records into the observation record's
// fields, with the station, time, report type and position each record carries.
//
// Two forms give the same records. The full fixed-width format: each line one record, a
// mandatory section of 105 columns (station, date and time in UTC, position, report type,
// call letters, wind, ceiling, visibility, temperature, pressure), then, when columns
// 106-108 hold ADD, the additional data: identifiers of three characters, each followed by
// a group of the length the format document gives it, up to the remarks (REM), the
// element quality data (EQD) or the original observation data (QNN). NOAA's
// global-hourly CSV (see isd_csv.hpp) holds the same elements, one per column, their
// subfields separated by commas.
//
// Of the additional data only the sky groups are read: GA1-GA6 (sky cover layers), GD1-GD6
// (sky cover summation states) and GF1 (sky condition). Every value has a quality code: 3
// and 7 (erroneous) make it missing, 2 and 6 (suspect) are kept unless suspect values are
// dropped, every other code is accepted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "import/metar.hpp"

namespace obs2met::import {

// The length of the mandatory section: a shorter record cannot be read.
inline constexpr std::size_t kIsdMandatoryLength = 105;
// Groups of one kind a record may hold (GA1-GA6, GD1-GD6).
inline constexpr std::size_t kIsdLayerGroups = 6;

// The length of the group after an additional-data identifier (the identifier excluded),
// as the format document gives it; 0 for an identifier it does not list.
std::size_t isd_group_length(std::string_view identifier);

// The report types in the order they are preferred for an hour; `other` is not used.
enum class IsdClass : std::uint8_t {
    routine,   // airways and METAR reports: FM-15, SAO, SY-MT, ...
    synoptic,  // SYNOP reports of land stations: FM-12, FM-14
    special,   // FM-16, SAOSP
    other,     // summaries, ships, buoys, networks, ...: skipped
};
// The class of a report type as the record writes it (blanks after it allowed).
IsdClass isd_class(std::string_view report_type);

// How a quality code counts.
enum class IsdQuality : std::uint8_t { accepted, suspect, erroneous };
IsdQuality isd_quality(char code);

// Values of a record whose quality code made them missing, or that were suspect and kept.
struct IsdQualityCounts {
    std::uint16_t erroneous = 0;        // made missing
    std::uint16_t suspect_dropped = 0;  // made missing (suspect values dropped)
    std::uint16_t suspect_kept = 0;
};

// Up to kIsdLayerGroups groups of one kind, in record order. Only the groups added are
// ever read, so the room for the others is left as it is: a record's elements are made
// for every line, and clearing room for twelve groups cost a fifth of the decoding.
class IsdGroups {
  public:
    IsdGroups() = default;
    IsdGroups(const IsdGroups&) = delete;  // the room left as it is is never read
    IsdGroups& operator=(const IsdGroups&) = delete;

    void add(std::string_view group) {
        starts_[count_] = group.data();
        lengths_[count_] = group.size();
        ++count_;
    }
    std::size_t size() const { return count_; }
    bool full() const { return count_ == kIsdLayerGroups; }
    std::string_view operator[](std::size_t i) const { return {starts_[i], lengths_[i]}; }

  private:
    std::array<const char*, kIsdLayerGroups> starts_;  // no initializer: see above
    std::array<std::size_t, kIsdLayerGroups> lengths_;
    std::size_t count_ = 0;
};

// The elements of a record the observation record is made of, each in the fixed format's
// layout (a view into the record's text, or into the CSV reader's copy of a row's
// subfields); an empty view is an element the record does not hold.
struct IsdElements {
    std::string_view wind;         // columns 61-70: direction 3, quality, type, speed 4, quality
    std::string_view temperature;  // columns 88-93: signed tenths 5, quality
    IsdGroups ga;                  // GA groups in record order
    IsdGroups gd;                  // GD groups in record order
    std::string_view gf;           // GF1
};

// The fields of the observation record from a record's elements; the quality codes that
// make values missing, or suspect values kept, are counted in `quality`.
Fields isd_fields(const IsdElements& elements, bool drop_suspect, IsdQualityCounts& quality);

// A station's id: USAF-WBAN, "725300-94846" (the USAF number may hold letters, "A51256").
inline constexpr std::size_t kIsdStationLength = 12;
// Call letters: up to five characters ("KMIA").
inline constexpr std::size_t kIsdCallLength = 5;
// A report type: up to five characters ("FM-15").
inline constexpr std::size_t kIsdTypeLength = 5;

// A position in thousandths of a degree, north and east positive.
struct IsdPosition {
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;

    friend bool operator==(const IsdPosition&, const IsdPosition&) = default;
    friend auto operator<=>(const IsdPosition&, const IsdPosition&) = default;
};

// The position of a station from its records used: the one most of them carry, on a tie
// the one of the latest record; and how far, in thousandths of a degree of latitude or
// longitude, the record farthest from it lies, and how many lie more than the tolerance
// away.
struct IsdSite {
    IsdPosition position;
    std::int32_t farthest = 0;
    std::int64_t elsewhere = 0;
};
// The tolerance before the records' positions are said to differ: 0.01 degree.
inline constexpr std::int32_t kIsdPositionTolerance = 10;

class IsdPositions {
  public:
    void add(const IsdPosition& position, std::int64_t utc_minutes);
    // Nothing when no record carried a position.
    std::optional<IsdSite> site() const;

  private:
    struct Tally {
        std::int64_t count = 0;
        std::int64_t latest = 0;  // UTC minutes of the latest record carrying it
    };
    std::map<IsdPosition, Tally> tallies_;
};

// One record, decoded.
struct IsdRecord {
    std::array<char, kIsdStationLength> station{};
    std::array<char, kIsdCallLength> call{};  // call letters, trailing blanks dropped
    std::uint8_t call_length = 0;             // 0: the record names none
    std::array<char, kIsdTypeLength> type{};  // report type, trailing blanks dropped
    std::uint8_t type_length = 0;
    IsdClass report_class = IsdClass::other;
    std::int64_t utc_minutes = 0;  // since 1970-01-01 00:00 UTC
    bool has_position = false;
    IsdPosition position;
    Fields fields;
    IsdQualityCounts quality;

    std::string_view station_id() const { return {station.data(), station.size()}; }
    std::string_view call_letters() const { return {call.data(), call_length}; }
    std::string_view report_type() const { return {type.data(), type_length}; }
};

// What became of a line.
enum class IsdDecoded : std::uint8_t {
    ok,          // the record, whole
    partial,     // the record, without what could not be read (`reason` says what): the
                 // additional data from an identifier the decoder does not know on, a
                 // group cut short, or an element of a CSV row not in its form
    bad_record,  // no record: too short, or a station, date or time it cannot read
};

// Decodes one line of the full format into `record`; `reason` says what is wrong when the
// result is not ok.
IsdDecoded decode_isd_record(std::string_view line, bool drop_suspect, IsdRecord& record,
                             std::string& reason);

// True when `line` starts as a record of the full format does: four digits of the length
// of its variable data, a station, a date and a time.
bool looks_like_isd_record(std::string_view line);

// True when `line` is one of ISD-Lite: year, month, day and hour, then numbers in columns
// of six ("1901 01 01 06   -78 -9999 10200   270   159     8 -9999 -9999").
bool looks_like_isd_lite(std::string_view line);

// The station, the call letters, the report type and the position of a record, filled in
// from their texts; false when the station is not one (USAF 6 letters or digits, WBAN 5
// digits).
bool set_isd_station(std::string_view usaf, std::string_view wban, IsdRecord& record);
void set_isd_call_letters(std::string_view call, IsdRecord& record);
void set_isd_report_type(std::string_view type, IsdRecord& record);

// Station forms of --station: USAF-WBAN, the 11 characters run together (then given as
// USAF-WBAN), or call letters (3 to 5 letters or digits). Empty when `text` is none of
// them; letters are taken in upper case.
std::string isd_station_option(std::string_view text);
// True when `option` (as isd_station_option gives it) names the record's station.
bool isd_station_matches(std::string_view option, const IsdRecord& record);

}  // namespace obs2met::import
