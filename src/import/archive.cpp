#include "import/archive.hpp"

#include <algorithm>
#include <cstring>

#include "common/characters.hpp"
#include "import/hours.hpp"
#include "import/isd.hpp"
#include "import/text.hpp"

namespace obs2met::import {

namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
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

void skip_line(ArchiveLine& line, Skip skip, std::string reason) {
    line.ok = false;
    line.skip = skip;
    line.reason = std::move(reason);
}

}  // namespace

// ---- CSV ----

bool split_csv(std::string_view line, std::vector<std::string_view>& fields, std::string& reason) {
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        const std::size_t start = i;
        std::size_t j = i;
        while (j < line.size() && is_blank(line[j])) ++j;
        std::size_t end = 0;  // of the field: at the comma after it or the end of the line
        if (j < line.size() && line[j] == '"') {
            std::size_t k = j + 1;
            for (;;) {
                if (k >= line.size()) {
                    reason = "field " + std::to_string(fields.size() + 1);
                    reason += ": quotation mark not closed";
                    return false;
                }
                if (line[k] == '"') {
                    if (k + 1 < line.size() && line[k + 1] == '"') {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            end = k + 1;
            while (end < line.size() && is_blank(line[end])) ++end;
            if (end < line.size() && line[end] != ',') {
                reason = "field " + std::to_string(fields.size() + 1);
                reason += ": text after its closing quotation mark";
                return false;
            }
        } else {
            end = std::min(line.find(',', i), line.size());
        }
        fields.push_back(line.substr(start, end - start));
        if (end == line.size()) return true;
        i = end + 1;
    }
}

std::string_view unquote(std::string_view field, std::string& storage) {
    field = trim_blanks(field);
    if (field.size() < 2 || field.front() != '"') return field;
    const std::string_view inner = field.substr(1, field.size() - 2);
    if (inner.find('"') == std::string_view::npos) return inner;
    storage.clear();
    for (std::size_t k = 0; k < inner.size(); ++k) {
        storage += inner[k];
        if (inner[k] == '"') ++k;  // the second of a doubled quote
    }
    return storage;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return to_lower(x) == to_lower(y);
           });
}

// ---- LineReader ----

LineReader::LineReader(std::streambuf& in) : in_(in), buffer_(kLongestLine + 2 + kBlock) {}

LineReader::Result LineReader::skip_long_line() {
    // The rest of the line is read as lines are, its pieces dropped: it ends at an LF, a
    // CR LF or a CR alone.
    BlockLine piece;
    while (find_block_line(buffer_, state_, in_, Take::room, kLongestLine + 2, piece,
                           LineEnds::lf_or_lone_cr) == BlockFound::long_line) {
        state_.next = state_.end - (buffer_[state_.end - 1] == '\r' ? 1 : 0);
    }
    return Result::too_long;
}

LineReader::Result LineReader::next(std::string_view& text) {
    // A line is too long once the longest line and its CR hold no LF.
    BlockLine line;
    switch (find_block_line(buffer_, state_, in_, Take::room, kLongestLine + 2, line,
                            LineEnds::lf_or_lone_cr)) {
        case BlockFound::line:
            text = {line.first, line.size};
            return text.size() > kLongestLine ? Result::too_long : Result::line;
        case BlockFound::long_line:
            return skip_long_line();
        case BlockFound::end:
            break;
    }
    return Result::end;
}

// ---- ArchiveReader ----

ArchiveReader::ArchiveReader(std::streambuf& in) : lines_(in) {}

bool ArchiveReader::next(ArchiveLine& line) {
    for (;;) {
        std::string_view text;
        const LineReader::Result result = lines_.next(text);
        if (result == LineReader::Result::end) return false;
        line.number = ++number_;
        if (result == LineReader::Result::too_long) {
            skip_line(line, Skip::too_long,
                      "line longer than " + std::to_string(kLongestLine) + " characters");
            return true;
        }
        if (number_ == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        if (trim_blanks(text).empty()) continue;

        switch (form_) {
            case Form::undecided:
                if (starts_text_line(text)) {
                    form_ = Form::text;
                    read_text_line(text, line);
                    return true;
                }
                if (looks_like_isd_record(text)) {
                    form_ = Form::isd;
                    give_line(text, line);
                    return true;
                }
                if (looks_like_isd_lite(text)) {
                    form_ = Form::isd_lite;
                    give_line(text, line);
                    return true;
                }
                if (read_header(text)) {
                    form_ = Form::csv;
                    continue;
                }
                if (isd_csv_.read_header(text)) {
                    form_ = Form::isd_csv;
                    continue;
                }
                skip_line(line, Skip::unreadable,
                          "neither a CSV header with the columns valid and metar nor a "
                          "12-digit UTC time and a report (nor an ISD record or "
                          "global-hourly CSV header)");
                return true;
            case Form::isd:
            case Form::isd_csv:
            case Form::isd_lite:
                give_line(text, line);
                return true;
            case Form::text:
                read_text_line(text, line);
                return true;
            case Form::csv:
                read_csv_line(text, line);
                return true;
        }
    }
}

bool ArchiveReader::read_header(std::string_view text) {
    std::string reason;
    if (!split_csv(text, fields_, reason)) return false;
    bool valid = false;
    bool metar = false;
    latitude_column_.reset();
    longitude_column_.reset();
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

void ArchiveReader::give_line(std::string_view text, ArchiveLine& line) {
    line.ok = true;
    line.utc_minutes = 0;
    line.report = text;
}

void ArchiveReader::read_text_line(std::string_view text, ArchiveLine& line) {
    if (!starts_text_line(text)) {
        skip_line(line, Skip::unreadable, "not a 12-digit UTC time YYYYMMDDHHMM and a report");
        return;
    }
    const std::optional<std::int64_t> time = text_time(text.substr(0, kTextTimeDigits));
    if (!time) {
        skip_line(line, Skip::bad_time,
                  excerpt(text.substr(0, kTextTimeDigits)) + " is not a UTC date and time");
        return;
    }
    line.report = trim_blanks(text.substr(kTextTimeDigits));
    if (line.report.empty()) {
        skip_line(line, Skip::not_a_report, "no report after the time");
        return;
    }
    line.ok = true;
    line.utc_minutes = *time;
}

void ArchiveReader::read_csv_line(std::string_view text, ArchiveLine& line) {
    std::string reason;
    if (!split_csv(text, fields_, reason)) {
        skip_line(line, Skip::unreadable, std::move(reason));
        return;
    }
    if (fields_.size() != columns_) {
        reason = std::to_string(fields_.size());
        reason += fields_.size() == 1 ? " field" : " fields";
        reason += " where the header has ";
        reason += std::to_string(columns_);
        skip_line(line, Skip::unreadable, std::move(reason));
        return;
    }
    std::string storage;
    const std::string_view valid = unquote(fields_[valid_column_], storage);
    const std::optional<std::int64_t> time = csv_time(valid);
    if (!time) {
        reason = excerpt(valid);
        reason += " in column valid is not a UTC time ";
        reason += kCsvTimeForm;
        skip_line(line, Skip::bad_time, std::move(reason));
        return;
    }
    line.report = trim_blanks(unquote(fields_[metar_column_], unquoted_));
    if (line.report.empty()) {
        skip_line(line, Skip::not_a_report, "no report in column metar");
        return;
    }
    line.ok = true;
    line.utc_minutes = *time;
    read_csv_position(line);
}

namespace {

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

}  // namespace

void ArchiveReader::read_csv_position(ArchiveLine& line) {
    line.has_position = false;
    if (!latitude_column_ || !longitude_column_) return;
    std::string storage;
    const auto latitude =
        thousandths_of(trim_blanks(unquote(fields_[*latitude_column_], storage)), kLargestLatitude);
    const auto longitude = thousandths_of(
        trim_blanks(unquote(fields_[*longitude_column_], storage)), kLargestLongitude);
    if (!latitude || !longitude) return;
    line.has_position = true;
    line.position = {*latitude, *longitude};
}

}  // namespace obs2met::import
