#include "import/forms.hpp"

#include <array>

#include "import/isd.hpp"
#include "import/isd_csv.hpp"

namespace obs2met::import {

void DecodedLine::begin(std::int64_t line_number) {
    number = line_number;
    holds_report = false;
    isd = false;
    read_in_part = false;
    text = {};
    station = {};
    call_letters = {};
    report_type = {};
    report = TimedReport{};
}

void DecodedLine::skipped(Skip why, std::string text_of_reason) {
    kind = Kind::skipped;
    skip = why;
    reason = std::move(text_of_reason);
}

namespace {

// A decoded ISD record as the import takes it.
void take_record(IsdDecoded decoded, const IsdRecord& record, DecodedLine& line) {
    line.holds_report = true;
    line.isd = true;
    if (decoded == IsdDecoded::bad_record) {
        line.kind = DecodedLine::Kind::skipped;
        line.skip = Skip::unreadable;
        return;
    }
    line.read_in_part = decoded == IsdDecoded::partial;
    line.station = record.station_id();
    line.call_letters = record.call_letters();
    line.report_type = record.report_type();
    // Member by member: a whole report made aside and copied in stalls on reading back
    // what was just written.
    TimedReport& report = line.report;
    report.utc_minutes = record.utc_minutes;
    report.special = record.report_class == IsdClass::special;
    report.correction = false;
    report.fields = record.fields;
    report.rank = static_cast<std::uint8_t>(record.report_class);
    report.has_position = record.has_position;
    report.position = record.position;
    report.quality = record.quality;
    line.kind = record.report_class == IsdClass::other ? DecodedLine::Kind::other_type
                                                       : DecodedLine::Kind::report;
}

// Records of the full fixed-width format, one a line.
class IsdRecordDecoder final : public LineDecoder {
  public:
    explicit IsdRecordDecoder(const DecoderOptions& options) : options_(options) {}
    void decode(std::string_view text, DecodedLine& line) override {
        line.text = text;
        take_record(decode_isd_record(text, options_.drop_suspect, record_, line.reason), record_,
                    line);
    }

  private:
    DecoderOptions options_;
    IsdRecord record_;
};

// Rows of global-hourly CSV under the header that opened it.
class IsdCsvDecoder final : public LineDecoder {
  public:
    explicit IsdCsvDecoder(const DecoderOptions& options) : options_(options) {}
    bool read_header(std::string_view header) { return reader_.read_header(header); }
    void decode(std::string_view text, DecodedLine& line) override {
        line.text = text;
        take_record(reader_.decode(text, options_.drop_suspect, record_, line.reason), record_,
                    line);
    }

  private:
    DecoderOptions options_;
    IsdCsvReader reader_;
    IsdRecord record_;
};

// ISD-Lite: recognised, to be refused at its first line.
class IsdLiteDecoder final : public LineDecoder {
  public:
    void decode(std::string_view text, DecodedLine& line) override {
        line.text = text;
        line.kind = DecodedLine::Kind::refused;
        line.reason =
            "an archive of ISD-Lite, which gives the total sky cover only, without cloud "
            "heights, so no ceiling; obs2met needs them: use the full ISD format (the "
            "USAF-WBAN-YEAR.gz files) or its global-hourly CSV";
    }
};

std::unique_ptr<LineDecoder> open_isd_record(std::string_view first,
                                             const DecoderOptions& options) {
    if (!looks_like_isd_record(first)) return nullptr;
    return std::make_unique<IsdRecordDecoder>(options);
}

std::unique_ptr<LineDecoder> open_isd_lite(std::string_view first, const DecoderOptions&) {
    if (!looks_like_isd_lite(first)) return nullptr;
    return std::make_unique<IsdLiteDecoder>();
}

std::unique_ptr<LineDecoder> open_isd_csv(std::string_view first, const DecoderOptions& options) {
    auto decoder = std::make_unique<IsdCsvDecoder>(options);
    if (!decoder->read_header(first)) return nullptr;
    return decoder;
}

std::unique_ptr<LineDecoder> open_text(std::string_view first, const DecoderOptions&) {
    return open_metar_text(first);
}

std::unique_ptr<LineDecoder> open_csv(std::string_view first, const DecoderOptions&) {
    return open_metar_csv(first);
}

// The forms, tried in this order on the first line: `open` gives the decoder when the
// line opens an archive of the form; `header` when that line is a header, not a report.
struct Form {
    std::unique_ptr<LineDecoder> (*open)(std::string_view first, const DecoderOptions& options);
    bool header;
};
// clang-format off
constexpr std::array<Form, 5> kForms{{
    // opened by                                 header
    {open_text,        /* YYYYMMDDHHMM REPORT */ false},
    {open_isd_record,  /* a full ISD record */   false},
    {open_isd_lite,    /* a line of ISD-Lite */  false},
    {open_csv,         /* valid,metar,... */     true},
    {open_isd_csv,     /* STATION,DATE,... */    true},
}};
// clang-format on

}  // namespace

std::unique_ptr<LineDecoder> open_decoder(std::string_view first, const DecoderOptions& options,
                                          bool& header) {
    for (const Form& form : kForms) {
        if (auto decoder = form.open(first, options)) {
            header = form.header;
            return decoder;
        }
    }
    return nullptr;
}

}  // namespace obs2met::import
