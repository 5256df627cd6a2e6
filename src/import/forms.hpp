// The archive forms the importer reads, and their decoders. A form is found from the first
// line of an archive that is not empty, by the table of forms in forms.cpp, tried in turn:
// METAR text lines, an ISD record of the full format, a line of ISD-Lite (refused), a CSV
// header of METAR reports, a header of ISD global-hourly CSV. The form's decoder then takes
// each line after it (and the first one, when it is not a header): a line in, a report or
// the reason it is skipped out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "import/diagnostics.hpp"
#include "import/local_hours.hpp"

namespace obs2met::import {

// What a decoder makes of one line of its form.
struct DecodedLine {
    enum class Kind : std::uint8_t {
        report,      // a report (record) of `station` to import
        nil,         // a METAR report whose body is NIL: `station` and the time only
        other_type,  // an ISD record of a report type not used: counted by its type
        skipped,     // not used: `skip` and `reason` say why
        refused,     // an archive that cannot be used: `reason` says why
    };
    Kind kind = Kind::skipped;
    std::int64_t number = 0;  // 1 for the first line of the stream
    Skip skip = Skip::unreadable;
    std::string reason;
    // The line holds a report of its form (METAR: a time and a report; ISD: any line), even
    // one that cannot be decoded.
    bool holds_report = false;
    bool isd = false;               // a record of an ISD form, else a METAR report
    bool read_in_part = false;      // ISD: `reason` says what of the record was not read
    std::string_view text;          // the report as the archive gives it (METAR), or the line
    std::string_view station;       // views valid until the next line is read
    std::string_view call_letters;  // ISD
    std::string_view report_type;   // ISD
    TimedReport report;

    // The line `number`, nothing decoded yet.
    void begin(std::int64_t line_number);
    // The line skipped for `why`.
    void skipped(Skip why, std::string text_of_reason);
};

// The decoder of one archive form: each line after the one that opened it.
class LineDecoder {
  public:
    virtual ~LineDecoder() = default;
    virtual void decode(std::string_view line, DecodedLine& decoded) = 0;
};

struct DecoderOptions {
    bool drop_suspect = false;  // ISD: suspect values missing too
};

// The decoder of the form `first` (the first line of an archive that is not empty) opens,
// with `header` true when the line is the form's header and no report; null when no form
// starts so.
std::unique_ptr<LineDecoder> open_decoder(std::string_view first, const DecoderOptions& options,
                                          bool& header);

// The decoders of the METAR forms (metar_forms.cpp): text lines "YYYYMMDDHHMM REPORT",
// opened by such a line; CSV opened by a header with the columns valid and metar. Null
// when `first` does not open one.
std::unique_ptr<LineDecoder> open_metar_text(std::string_view first);
std::unique_ptr<LineDecoder> open_metar_csv(std::string_view first);

}  // namespace obs2met::import
