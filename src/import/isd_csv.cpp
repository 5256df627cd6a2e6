/*
 * Turns rows of a CSV with a header into ISD records by rebuilding each element in the full
 * format's fixed layout, so that isd_fields reads the packed text by position. read_header must
 * succeed first: it stores where each wanted column sits and how many fields a row has, and decode
 * relies on both. For a row, decode splits the text, checks the station and time, then packs the
 * wind, temperature and cloud elements. A bad width, station or time rejects the row, while a
 * malformed element is only left empty and makes the result partial.
 */
#include "import/isd_csv.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include "import/archive_csv.hpp"
#include "import/line_text.hpp"
#include "import/local_hours.hpp"

namespace obs2met::import {

namespace {

// clang-format off
// The header's names of the columns read, in the order of IsdCsvReader::Column.
constexpr std::array<std::string_view, 8 + 2 * kIsdLayerGroups + 1> kNames{
    "STATION", "DATE", "REPORT_TYPE", "WND", "TMP", "LATITUDE", "LONGITUDE", "CALL_SIGN",
    "GA1", "GA2", "GA3", "GA4", "GA5", "GA6",
    "GD1", "GD2", "GD3", "GD4", "GD5", "GD6",
    "GF1"};
// The widths of an element's subfields, as in the full format.
constexpr std::array<std::size_t, 5> kWindWidths{3, 1, 1, 4, 1};
constexpr std::array<std::size_t, 2> kTemperatureWidths{5, 1};
// Here and below the widths add up to the group lengths that isd_fields tests, 13, 12 and 23; a
// group of another length is read there as a missing layer.
constexpr std::array<std::size_t, 6> kCoverLayerWidths{2, 1, 6, 1, 2, 1};
constexpr std::array<std::size_t, 6> kSummationWidths{1, 2, 1, 6, 1, 1};
constexpr std::array<std::size_t, 13> kConditionWidths{2, 2, 1, 2, 1, 2, 1, 5, 1, 2, 1, 2, 1};
// clang-format on
constexpr std::size_t kRequired = 5;  // STATION, DATE, REPORT_TYPE, WND, TMP
constexpr std::string_view kDateForm = "YYYY-MM-DDTHH:MM:SS";
constexpr std::int32_t kThousandths = 1000;

// YYYY-MM-DDTHH:MM:SS
std::optional<std::int64_t> csv_time(std::string_view t) {
    // The length test comes first, so that index 16 and the two characters from 17 lie within the
    // text.
    if (t.size() != kDateForm.size() || t[16] != ':' || !is_digits(t.substr(17, 2), 2))
        return std::nullopt;
    return dashed_time(t, 'T');
}

// Decimal degrees ("-80.31694") in thousandths, rounded half away from zero; nothing when
// the text is not a number of at most 3 digits before the point and 9 after it.
std::optional<std::int32_t> thousandths(std::string_view text) {
    const SignedParts parts = split_signed(text, '.');
    const std::string_view whole = parts.whole;
    const std::string_view fraction = parts.fraction;
    // The limit of 3 digits keeps the result within 32 bits: at most 999 * 10000 plus 9999 before
    // rounding.
    if (whole.empty() || whole.size() > 3 || !all_digits(whole) || fraction.size() > 9 ||
        !all_digits(fraction))
        return std::nullopt;
    // The value in ten-thousandths, then rounded to thousandths.
    std::int64_t ten_thousandths = digits_value(whole) * std::int64_t{10 * kThousandths};
    // "-80.31694" gives 800000 + 3000 + 100 + 60 + 9 = 803169. The scale reaches 0 after the
    // fourth digit, which ends the loop; later digits cannot change the rounding, as the fourth
    // alone decides it.
    std::int64_t scale = 1000;
    for (std::size_t i = 0; i < fraction.size() && scale > 0; ++i, scale /= 10)
        ten_thousandths += (fraction[i] - '0') * scale;
    // Rounds the magnitude and puts the sign on afterwards, so halves go away from zero: 803169
    // becomes 80317, then -80317.
    const auto rounded = static_cast<std::int32_t>((ten_thousandths + 5) / 10);
    return parts.negative ? -rounded : rounded;
}

}  // namespace

bool IsdCsvReader::read_header(std::string_view header) {
    std::string reason;
    if (!split_csv(header, fields_, reason)) return false;
    index_.fill(kAbsent);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::string_view name = unquote(fields_[i], storage_);
        for (std::size_t c = 0; c < columns; ++c) {
            // Of two header fields with the same name the first is used.
            if (index_[c] == kAbsent && equals_ignoring_case(name, kNames[c])) index_[c] = i;
        }
    }
    // Kept apart because decode refills fields_ with each row.
    width_ = fields_.size();
    // Relies on the required columns being the first five of Column; the others may stay absent
    // and then read as empty.
    for (std::size_t c = 0; c < kRequired; ++c) {
        if (index_[c] == kAbsent) return false;
    }
    return true;
}

// Gives the same empty text for an absent column and a blank field. The index is in range only
// once decode has matched the row's field count to width_.
std::string_view IsdCsvReader::value(Column column) {
    if (index_[column] == kAbsent) return {};
    return trim_blanks(unquote(fields_[index_[column]], storage_));
}

// The subfields of an element, joined in the full format's layout into `packed`; an empty
// field gives an empty element. False, with `reason`, when the subfields are not of their
// widths.
bool IsdCsvReader::pack(Column column, std::string& packed, std::string& reason) {
    packed.clear();
    const std::string_view text = value(column);
    if (text.empty()) return true;
    std::span<const std::size_t> widths;
    // The range tests rely on the order of Column, GA before GD before GF1.
    if (column == wind) {
        widths = kWindWidths;
    } else if (column == temperature) {
        widths = kTemperatureWidths;
    } else if (column >= ga1 && column < gd1) {
        widths = kCoverLayerWidths;
    } else if (column >= gd1 && column < gf1) {
        widths = kSummationWidths;
    } else {
        widths = kConditionWidths;
    }
    const std::size_t subfields =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    // Clears what was packed so far, so a refused element looks like an empty one to the caller.
    const auto refuse = [&](const std::string& what) {
        reason = "column ";
        reason += kNames[column];
        reason += ": ";
        reason += excerpt(text);
        reason += what;
        reason += "; the element is missing";
        packed.clear();
        return false;
    };
    if (subfields != widths.size()) {
        return refuse(" is " + std::to_string(subfields) +
                      (subfields == 1 ? " subfield, not the " : " subfields, not the ") +
                      std::to_string(widths.size()) + " of the full format");
    }
    std::size_t at = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        // The last subfield has no comma after it, so its end is the end of the text. The count
        // checked above keeps `at` from being used beyond that.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view part = text.substr(at, comma - at);
        if (part.size() != widths[k]) {
            return refuse(": its subfield " + std::to_string(k + 1) + " " + excerpt(part) + " is " +
                          std::to_string(part.size()) + " characters, not the " +
                          std::to_string(widths[k]) + " of the full format");
        }
        // "270,1,N,0046,1" becomes "2701N00461", the 10 characters read_wind expects.
        packed += part;
        at = comma + 1;
    }
    return true;
}

namespace {

// The station's position from the LATITUDE and LONGITUDE columns, when both read and lie on
// the globe.
void set_position(std::string_view latitude_text, std::string_view longitude_text,
                  IsdRecord& record) {
    const std::optional<std::int32_t> north = thousandths(latitude_text);
    const std::optional<std::int32_t> east = thousandths(longitude_text);
    // Both values must hold, or the record keeps no position; the row itself is still used.
    if (north && east && *north >= -90 * kThousandths && *north <= 90 * kThousandths &&
        *east >= -180 * kThousandths && *east <= 180 * kThousandths) {
        record.has_position = true;
        record.position = {*north, *east};
    }
}

}  // namespace

IsdDecoded IsdCsvReader::decode(std::string_view row, bool drop_suspect, IsdRecord& record,
                                std::string& reason) {
    // Clears what an earlier row left in a reused record, its quality counts included.
    record = IsdRecord{};
    if (!split_csv(row, fields_, reason)) return IsdDecoded::bad_record;
    if (fields_.size() != width_) {
        reason = std::to_string(fields_.size());
        reason += fields_.size() == 1 ? " field" : " fields";
        reason += " where the header has ";
        reason += std::to_string(width_);
        return IsdDecoded::bad_record;
    }
    const std::string_view id = value(station);
    // The length is tested before the text is cut, since substr(6) throws on a text shorter than 6
    // characters.
    if (id.size() != kIsdStationLength - 1 ||
        !set_isd_station(id.substr(0, 6), id.substr(6), record)) {
        reason = excerpt(id);
        reason += " in column STATION is not a station (USAF and WBAN, 11 characters)";
        return IsdDecoded::bad_record;
    }
    const std::string_view when = value(date);
    const std::optional<std::int64_t> minutes = csv_time(when);
    if (!minutes) {
        reason = excerpt(when);
        reason += " in column DATE is not a UTC time ";
        reason += kDateForm;
        return IsdDecoded::bad_record;
    }
    record.utc_minutes = *minutes;
    // Nothing from here on rejects the row; the result is ok or partial.
    set_isd_report_type(value(report_type), record);
    set_isd_call_letters(value(call_sign), record);
    set_position(value(latitude), value(longitude), record);

    IsdDecoded decoded = IsdDecoded::ok;
    // Each column packs into its own string, so a view given here is not overwritten by the next
    // call. Only the first failure sets `reason`; the remaining elements are still read.
    const auto take = [&](Column column) -> std::string_view {
        std::string why;
        if (!pack(column, packed_[column], why) && decoded == IsdDecoded::ok) {
            decoded = IsdDecoded::partial;
            reason = std::move(why);
        }
        return packed_[column];
    };
    IsdElements elements;
    elements.wind = take(wind);
    elements.temperature = take(temperature);
    // Empty groups are skipped and the rest close up: with GA1 blank, GA2 becomes the first layer,
    // the one that decides the kind of sky.
    for (std::size_t i = 0; i < kIsdLayerGroups; ++i) {
        const std::string_view layer = take(static_cast<Column>(ga1 + i));
        if (!layer.empty()) elements.ga.add(layer);
    }
    for (std::size_t i = 0; i < kIsdLayerGroups; ++i) {
        const std::string_view layer = take(static_cast<Column>(gd1 + i));
        if (!layer.empty()) elements.gd.add(layer);
    }
    elements.gf = take(gf1);
    record.fields = isd_fields(elements, drop_suspect, record.quality);
    return decoded;
}

}  // namespace obs2met::import
