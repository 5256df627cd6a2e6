// The METAR archive forms: text lines of a UTC time and a report, and CSV with the columns
// valid and metar (see forms.hpp).
#include <optional>
#include <vector>

#include "import/archive_csv.hpp"
#include "import/forms.hpp"
#include "import/line_text.hpp"
#include "import/metar.hpp"

namespace obs2met::import {

namespace {

constexpr std::size_t kTextTimeDigits = 12;  // YYYYMMDDHHMM
constexpr std::string_view kCsvTimeForm = "YYYY-MM-DD HH:MM";
// The largest latitude and longitude, in thousandths of a degree.
constexpr std::int64_t kLargestLatitude = 90000;
constexpr std::int64_t kLargestLongitude = 180000;
// Decimals of a degree read from a position column: four, rounded to three.
constexpr std::size_t kDecimalsRead = 4;

// A 12-digit time, then a blank: the start of a line of the text form.
bool starts_text_line(std::string_view text) {
    return text.size() > kTextTimeDigits && is_digits(text.substr(0, kTextTimeDigits), 12) &&
           is_blank(text[kTextTimeDigits]);
}

std::string_view digits_at(std::string_view text, std::size_t at, std::size_t count) {
    return text.substr(at, count);
}

// YYYYMMDDHHMM
std::optional<std::int64_t> text_time(std::string_view t) {
    return minutes_since_epoch(digits_value(digits_at(t, 0, 4)), digits_value(digits_at(t, 4, 2)),
                               digits_value(digits_at(t, 6, 2)), digits_value(digits_at(t, 8, 2)),
                               digits_value(digits_at(t, 10, 2)));
}

// YYYY-MM-DD HH:MM
std::optional<std::int64_t> csv_time(std::string_view t) {
    if (t.size() != kCsvTimeForm.size()) return std::nullopt;
    return dashed_time(t, ' ');
}

// Decimal degrees "50.0333", "-87.9342" or "+8.57" to thousandths of a degree (half away
// from zero), within `largest` thousandths; nothing for any other text ("M", empty).
std::optional<std::int32_t> thousandths_of(std::string_view text, std::int64_t largest) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || whole.size() > 3 || !is_digits(whole, whole.size()) ||
        !is_digits(fraction, fraction.size()))
        return std::nullopt;
    // the degrees and the first four decimals, in ten-thousandths
    std::int64_t tenth_thousandths = 0;
    for (const char c : whole) tenth_thousandths = tenth_thousandths * 10 + (c - '0');
    for (std::size_t i = 0; i < kDecimalsRead; ++i) {
        tenth_thousandths *= 10;
        if (i < fraction.size()) tenth_thousandths += fraction[i] - '0';
    }
    // to thousandths, the fourth decimal rounding half up (away from zero with the sign)
    const std::int64_t thousandths = (tenth_thousandths + 5) / 10;
    if (thousandths > largest) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -thousandths : thousandths);
}

// The report of a line, decoded: NIL, a report, or skipped when it has no station or no
// day-time group.
void decode_metar(std::string_view text, std::int64_t utc_minutes, DecodedLine& line) {
    line.holds_report = true;
    line.text = text;
    const std::optional<Report> report = decode_report(text, line.reason);
    if (!report) {
        line.kind = DecodedLine::Kind::skipped;
        line.skip = Skip::not_a_report;
        return;
    }
    line.station = report->station;
    line.report.utc_minutes = utc_minutes;
    if (report->nil) {
        line.kind = DecodedLine::Kind::nil;
        return;
    }
    line.kind = DecodedLine::Kind::report;
    line.report.special = report->special;
    line.report.correction = report->correction;
    line.report.fields = report->fields;
}

// Lines "YYYYMMDDHHMM REPORT": a 12-digit UTC time, blanks, the report.
class MetarTextDecoder final : public LineDecoder {
  public:
    void decode(std::string_view text, DecodedLine& line) override {
        if (!starts_text_line(text)) {
            line.skipped(Skip::unreadable, "not a 12-digit UTC time YYYYMMDDHHMM and a report");
            return;
        }
        const std::optional<std::int64_t> time = text_time(text.substr(0, kTextTimeDigits));
        if (!time) {
            line.skipped(Skip::bad_time,
                         excerpt(text.substr(0, kTextTimeDigits)) + " is not a UTC date and time");
            return;
        }
        const std::string_view report = trim_blanks(text.substr(kTextTimeDigits));
        if (report.empty()) {
            line.skipped(Skip::not_a_report, "no report after the time");
            return;
        }
        decode_metar(report, *time, line);
    }
};

// CSV under a header naming the columns valid and metar, and lat and lon when there.
class MetarCsvDecoder final : public LineDecoder {
  public:
    // False when `header` does not name the columns valid and metar.
    bool read_header(std::string_view header);
    void decode(std::string_view text, DecodedLine& line) override;

  private:
    bool read_fields(std::string_view text, DecodedLine& line);
    void read_position(DecodedLine& line);

    std::size_t columns_ = 0;  // of the header
    std::size_t valid_column_ = 0;
    std::size_t metar_column_ = 0;
    std::optional<std::size_t> latitude_column_;
    std::optional<std::size_t> longitude_column_;
    std::vector<std::string_view> fields_;  // of the current line
    std::string unquoted_;                  // a quoted field with doubled quotes
};

bool MetarCsvDecoder::read_header(std::string_view text) {
    std::string reason;
    if (!split_csv(text, fields_, reason)) return false;
    bool valid = false;
    bool metar = false;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::string_view name = unquote(fields_[i], unquoted_);
        if (!valid && equals_ignoring_case(name, "valid")) {
            valid = true;
            valid_column_ = i;
        } else if (!metar && equals_ignoring_case(name, "metar")) {
            metar = true;
            metar_column_ = i;
        } else if (!latitude_column_ && equals_ignoring_case(name, "lat")) {
            latitude_column_ = i;
        } else if (!longitude_column_ && equals_ignoring_case(name, "lon")) {
            longitude_column_ = i;
        }
    }
    columns_ = fields_.size();
    return valid && metar;
}

// The fields of a line, as many as the header's; false with the line skipped otherwise.
bool MetarCsvDecoder::read_fields(std::string_view text, DecodedLine& line) {
    std::string reason;
    if (!split_csv(text, fields_, reason)) {
        line.skipped(Skip::unreadable, std::move(reason));
        return false;
    }
    if (fields_.size() != columns_) {
        reason = std::to_string(fields_.size());
        reason += fields_.size() == 1 ? " field" : " fields";
        reason += " where the header has ";
        reason += std::to_string(columns_);
        line.skipped(Skip::unreadable, std::move(reason));
        return false;
    }
    return true;
}

void MetarCsvDecoder::decode(std::string_view text, DecodedLine& line) {
    if (!read_fields(text, line)) return;
    std::string storage;
    const std::string_view valid = unquote(fields_[valid_column_], storage);
    const std::optional<std::int64_t> time = csv_time(valid);
    if (!time) {
        std::string reason = excerpt(valid);
        reason += " in column valid is not a UTC time ";
        reason += kCsvTimeForm;
        line.skipped(Skip::bad_time, std::move(reason));
        return;
    }
    const std::string_view report = trim_blanks(unquote(fields_[metar_column_], unquoted_));
    if (report.empty()) {
        line.skipped(Skip::not_a_report, "no report in column metar");
        return;
    }
    decode_metar(report, *time, line);
    read_position(line);
}

// The station's position from the columns lat and lon, when both give one.
void MetarCsvDecoder::read_position(DecodedLine& line) {
    if (!latitude_column_ || !longitude_column_) return;
    std::string storage;
    const auto latitude =
        thousandths_of(trim_blanks(unquote(fields_[*latitude_column_], storage)), kLargestLatitude);
    const auto longitude = thousandths_of(
        trim_blanks(unquote(fields_[*longitude_column_], storage)), kLargestLongitude);
    if (!latitude || !longitude) return;
    line.report.has_position = true;
    line.report.position = {*latitude, *longitude};
}

}  // namespace

std::unique_ptr<LineDecoder> open_metar_text(std::string_view first) {
    if (!starts_text_line(first)) return nullptr;
    return std::make_unique<MetarTextDecoder>();
}

std::unique_ptr<LineDecoder> open_metar_csv(std::string_view first) {
    auto decoder = std::make_unique<MetarCsvDecoder>();
    if (!decoder->read_header(first)) return nullptr;
    return decoder;
}

}  // namespace obs2met::import
