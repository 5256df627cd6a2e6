// The archive reader: the table of forms and their detection, CSV quoting, line ends, and
// every kind of line that is skipped, each with its "FILE:LINE: reason"; lines of any length.
#include "import/archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "import/archive_csv.hpp"
#include "import/local_hours.hpp"
#include "import_support.hpp"

namespace obs2met::import {
namespace {

using testing::import_archive;
using testing::import_archives;

// "LINE ok MINUTES REPORT" or "LINE skip REASON" for every line the reader gives (of
// archives whose reports decode).
std::vector<std::string> read_all(const std::string& content) {
    std::istringstream in(content);
    ArchiveReader reader(*in.rdbuf(), DecoderOptions{});
    std::vector<std::string> lines;
    DecodedLine line;
    while (reader.next(line)) {
        std::string text = std::to_string(line.number);
        if (line.kind == DecodedLine::Kind::report) {
            text += " ok " + std::to_string(line.report.utc_minutes) + " " + std::string(line.text);
        } else {
            text += " skip " + line.reason;
        }
        lines.push_back(text);
    }
    return lines;
}

std::string minutes(int year, int month, int day, int hour, int minute) {
    // The optional is read without a check, so the arguments must form a time of the calendar.
    return std::to_string(*minutes_since_epoch(year, month, day, hour, minute));
}

const std::string kReport = "KATL 191152Z 19007KT 10SM CLR 27/22 A3000";

// The table of forms: the first line of an archive opens its form's decoder (a header or
// the first report), and a report of that form after it decodes to its kind and family.
TEST(ArchiveReader, TheFirstLineOpensItsForm) {
    const std::vector<std::string> isd =
        testing::lines_of(testing::read_test_file("isd-examples.txt"));
    const std::vector<std::string> isd_csv =
        testing::lines_of(testing::read_test_file("isd-examples.csv"));
    struct Case {
        std::string what;
        std::string first;
        bool opens;
        bool header;
        std::string next;  // decoded after the first line
        DecodedLine::Kind kind;
        bool isd;
    };
    const Case cases[] = {
        {"METAR text", "202407191152 " + kReport, true, false, "202407191252 KATL 191252Z NIL",
         DecodedLine::Kind::nil, false},
        {"METAR CSV", "valid,metar", true, true, "2024-07-19 11:52," + kReport,
         DecodedLine::Kind::report, false},
        {"ISD full", isd[0], true, false, isd[1], DecodedLine::Kind::report, true},
        {"ISD CSV", isd_csv[0], true, true, isd_csv[1], DecodedLine::Kind::report, true},
        {"ISD-Lite", "1901 01 01 06   -78 -9999 10200   270   159     8 -9999 -9999", true, false,
         "1901 01 01 07   -78 -9999 10200   270   159     8 -9999 -9999",
         DecodedLine::Kind::refused, false},
        {"a METAR report without its time", kReport, false, false, "", {}, false},
        {"a CSV header without metar", "valid,report", false, false, "", {}, false},
    };
    for (const Case& c : cases) {
        bool header = !c.header;
        const std::unique_ptr<LineDecoder> decoder =
            open_decoder(c.first, DecoderOptions{}, header);
        ASSERT_EQ(decoder != nullptr, c.opens) << c.what;
        if (!decoder) continue;
        EXPECT_EQ(header, c.header) << c.what;
        DecodedLine line;
        line.begin(2);
        decoder->decode(c.next, line);
        EXPECT_EQ(line.kind, c.kind) << c.what << ": " << line.reason;
        EXPECT_EQ(line.isd, c.isd) << c.what;
        if (c.kind == DecodedLine::Kind::report || c.kind == DecodedLine::Kind::nil) {
            EXPECT_FALSE(line.station.empty()) << c.what;
        }
    }
}

TEST(ArchiveReader, TextLines) {
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it, and the time that follows starts with digits.
    const std::string content =
        "\xEF\xBB\xBF"
        "202407191152 " +
        kReport +
        "\r\n"
        "\n"
        "   \t\r\n"
        "202407191230\t\t " +
        kReport + " =  \n" + "202407191300 " + kReport;  // no line end
    const std::vector<std::string> want = {
        "1 ok " + minutes(2024, 7, 19, 11, 52) + " " + kReport,
        "4 ok " + minutes(2024, 7, 19, 12, 30) + " " + kReport + " =",
        "5 ok " + minutes(2024, 7, 19, 13, 0) + " " + kReport,
    };
    EXPECT_EQ(read_all(content), want);
}

TEST(ArchiveReader, CsvForms) {
    // The cases share one time, so only the report differs from case to case.
    const std::string time = minutes(2024, 7, 19, 11, 52);
    struct Case {
        std::string what;
        std::string content;
        std::string report;  // of the one data line
    };
    // Columns are found by their names in the header, in any case and order. In the case with a
    // doubled quote, the comma inside the quotes splits nothing, each "" becomes one quotation
    // mark, and the blanks outside the quotes are dropped.
    const Case cases[] = {
        {"plain", "station,valid,metar\nATL,2024-07-19 11:52," + kReport + "\n", kReport},
        {"quoted",
         "\"station\",\"valid\",\"metar\"\r\n\"ATL\",\"2024-07-19 11:52\",\"" + kReport + "\"\r\n",
         kReport},
        {"other columns, another order, names in capitals, a byte order mark",
         "\xEF\xBB\xBF"
         "METAR,lon,Valid,lat\n" +
             kReport + ",-84.4,2024-07-19 11:52,33.6\n",
         kReport},
        {"without a station column", "valid,metar\n2024-07-19 11:52," + kReport + "\n", kReport},
        {"a doubled quote, commas inside quotes, blanks around a quoted field",
         "valid,metar,note\n2024-07-19 11:52 , \"KATL 191152Z \"\"x\"\", y\" ,\"a,b\"\n",
         "KATL 191152Z \"x\", y"},
        {"an empty field elsewhere",
         "station,valid,metar,extra\n,2024-07-19 11:52," + kReport + ",\n", kReport},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = read_all(c.content);
        // This stops the test when nothing was read, since lines[0] would then lie outside the
        // vector.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0], "2 ok " + time + " " + c.report) << c.what;
    }
}

// A CSV line cut anywhere, inside a quoted field or just after it: every cut reads as the
// fields before it or as one reason, never past the line's end.
TEST(ArchiveReader, CsvLinesCutInsideAQuote) {
    struct Case {
        std::string line;
        std::string fields;  // joined by '|', or the reason
    };
    const Case cases[] = {
        {"\"", "field 1: quotation mark not closed"},
        {"a,\"", "field 2: quotation mark not closed"},
        {"a,\"b", "field 2: quotation mark not closed"},
        {"a,\"b \"", "a|\"b \""},
        {"a,\"b \"\"", "field 2: quotation mark not closed"},
        {"a,\"b \"\"c", "field 2: quotation mark not closed"},
        {"a,\"b \"\"c\"", "a|\"b \"\"c\""},
        {"a,\"b \"\"c\"\"", "field 2: quotation mark not closed"},
        {"a,\"b \"\"c\"\" d\"", "a|\"b \"\"c\"\" d\""},
        {"a,\"b \"\"c\"\" d\" ", "a|\"b \"\"c\"\" d\" "},
        {"a,\"b \"\"c\"\" d\",", "a|\"b \"\"c\"\" d\"|"},
        {"a,\"b \"\"c\"\" d\",e", "a|\"b \"\"c\"\" d\"|e"},
        {"a,\"\"", "a|\"\""},
        {"a,\"\"\"", "field 2: quotation mark not closed"},
        {"a,\"b\"x", "field 2: text after its closing quotation mark"},
    };
    for (const Case& c : cases) {
        // The line alone in a buffer of its own length, so that a read past it is caught
        // by the sanitizers.
        const std::unique_ptr<char[]> bytes(new char[c.line.size()]);
        std::copy(c.line.begin(), c.line.end(), bytes.get());
        std::vector<std::string_view> fields;
        std::string reason;
        std::string got;
        if (split_csv({bytes.get(), c.line.size()}, fields, reason)) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0) got += '|';
                got.append(fields[i]);
            }
        } else {
            got = reason;
        }
        EXPECT_EQ(got, c.fields) << c.line;
    }
    // The same cut as the last line of an archive, without its line end: one diagnostic,
    // the lines before it used.
    const auto result = import_archives({{"a.csv", "valid,metar\n2024-07-19 11:52,\"" + kReport +
                                                       "\"\n2024-07-19 12:52,\"KATL 19"}});
    EXPECT_TRUE(result.ready);
    EXPECT_EQ(result.diagnostics, "a.csv:3: field 2: quotation mark not closed\n");
    EXPECT_EQ(result.counts.used, 1);
}

TEST(ArchiveReader, SkippedLinesNameFileAndLine) {
    struct Case {
        std::string what;
        std::string content;
        std::string diagnostics;
    };
    const Case cases[] = {
        {"text form",
         "202407191152 " + kReport +
             "\n"
             "\n"
             "2024071912 KATL 191200Z 19007KT\n"
             "202402301200 KATL 301200Z 19007KT\n"
             "202407191253 \n"
             "202407191253 KATL 191253Z NIL=\n"
             "202407191353 KAT 191353Z 19007KT\n"
             "202407191453 KATL 19007KT 10SM\n"
             "valid,metar\n"
             "\x01\x02\xff binary\n"
             "202407191553KATL 191553Z 19007KT\n"
             "190001010000 KATL 010000Z 19007KT\n"
             "202407191653 " +
             kReport + "\n",
         "a.txt:3: not a 12-digit UTC time YYYYMMDDHHMM and a report\n"
         "a.txt:4: '202402301200' is not a UTC date and time\n"
         "a.txt:5: no report after the time\n"
         "a.txt:6: NIL\n"
         "a.txt:7: 'KAT' is not a station (4 letters or digits)\n"
         "a.txt:8: no day-time group ddhhmmZ after the station\n"
         "a.txt:9: not a 12-digit UTC time YYYYMMDDHHMM and a report\n"
         "a.txt:10: not a 12-digit UTC time YYYYMMDDHHMM and a report\n"
         "a.txt:11: not a 12-digit UTC time YYYYMMDDHHMM and a report\n"
         "a.txt:12: local time outside the years 1900..2099\n"},
        {"CSV form",
         "valid,metar\n"
         "2024-07-19 11:52," +
             kReport +
             "\n"
             "2024-07-19 12:52\n"
             "2024-07-19 13:52,\"KATL 191352Z 19007KT\n"
             "2024-07-19 14:52,\"KATL 191452Z\" x\n"
             "2024/07/19 15:52,KATL 191552Z 19007KT\n"
             "2024-07-19 24:00,KATL 192400Z 19007KT\n"
             "2024-07-19 16:52,\n"
             "2024-07-19 17:52,KATL 191752Z 19007KT,extra\n"
             "valid,metar\n"
             "2024-07-19 18:52,\"KATL 191852Z NIL\"\n",
         "a.txt:3: 1 field where the header has 2\n"
         "a.txt:4: field 2: quotation mark not closed\n"
         "a.txt:5: field 2: text after its closing quotation mark\n"
         "a.txt:6: '2024/07/19 15:52' in column valid is not a UTC time YYYY-MM-DD HH:MM\n"
         "a.txt:7: '2024-07-19 24:00' in column valid is not a UTC time YYYY-MM-DD HH:MM\n"
         "a.txt:8: no report in column metar\n"
         "a.txt:9: 3 fields where the header has 2\n"
         "a.txt:10: 'valid' in column valid is not a UTC time YYYY-MM-DD HH:MM\n"
         "a.txt:11: NIL\n"},
        {"lines before the form is known",
         "# downloaded 2024-07-20\n"
         "station;valid;metar\n"
         "\n"
         "station,valid,metar\n"
         "ATL,2024-07-19 11:52," +
             kReport + "\n",
         "a.txt:1: neither a CSV header with the columns valid and metar nor a 12-digit UTC "
         "time and a report (nor an ISD record or global-hourly CSV header)\n"
         "a.txt:2: neither a CSV header with the columns valid and metar nor a 12-digit UTC "
         "time and a report (nor an ISD record or global-hourly CSV header)\n"},
    };
    for (const Case& c : cases) {
        const auto result = import_archives({{"a.txt", c.content}});
        // The whole text is compared, so a diagnostic too many, or one in another order, fails as
        // well.
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.what;
        // Skipped lines do not make an import fail as long as a report is left to use.
        EXPECT_TRUE(result.ready) << c.what;
        // Every line read is used or skipped for a reason.
        EXPECT_EQ(result.counts.read, result.counts.used + result.counts.skipped_total()) << c.what;
    }
}

TEST(ArchiveReader, LinesOfAnyLength) {
    // The longest line read, and one character more, with either line end.
    const std::string report = "202407191152 " + kReport;
    // Padding with blanks brings the line to the limit without changing the report, because blanks
    // at the end are dropped.
    std::string longest = report;
    longest.resize(kLongestLine, ' ');
    // This is 5 * 2^20 = 5242880 characters, many times what the reader holds at once, so the line
    // cannot be in its buffer whole.
    const std::string huge(5 << 20, 'A');  // 5 MB without a line end
    struct Case {
        std::string what;
        std::string content;
        std::vector<std::string> lines;
    };
    const std::string ok = "ok " + minutes(2024, 7, 19, 11, 52) + " " + kReport;
    const std::string too_long = "skip line longer than 16384 characters";
    const Case cases[] = {
        {"the longest line", longest + "\n" + report + "\n", {"1 " + ok, "2 " + ok}},
        {"the longest line with CR LF", longest + "\r\n" + report, {"1 " + ok, "2 " + ok}},
        {"one more", longest + " \n" + report + "\n", {"1 " + too_long, "2 " + ok}},
        {"one more, last", report + "\n" + longest + " ", {"1 " + ok, "2 " + too_long}},
        {"5 MB between two reports",
         report + "\n" + huge + "\n" + report + "\n",
         {"1 " + ok, "2 " + too_long, "3 " + ok}},
        {"5 MB at the end without a line end", report + "\n" + huge, {"1 " + ok, "2 " + too_long}},
        {"5 MB of line ends", std::string(5 << 20, '\n') + report, {"5242881 " + ok}},
        {"5 MB first", huge + "\r\n" + report, {"1 " + too_long, "2 " + ok}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.content), c.lines) << c.what;

    // The last line across the point where the reader takes in the next part of the file:
    // it reads whole wherever it starts, with any line end. The reader holds the longest
    // line, its CR and LF, and a block of 64 KiB.
    const std::size_t refill_at = kLongestLine + 2 + (1 << 16);
    // The report has 54 characters and refill_at is 16384 + 2 + 65536 = 81922. The first start,
    // 81866, puts a report with CR LF just before that point, and the last one starts 2 characters
    // after it, so every split of the line and its end is tried.
    for (std::size_t start = refill_at - report.size() - 2; start <= refill_at + 2; ++start) {
        for (const char* end : {"", "\n", "\r\n"}) {
            std::string content;
            while (content.size() + report.size() + 1 <= start - 2) content += report + "\n";
            // Each report takes 55 characters with its LF. For start 81866 the loop above stops at
            // 1488 reports, or 81840 characters.
            const std::size_t reports = content.size() / (report.size() + 1);
            // The blank line fills up to start exactly: 25 blanks and the LF in the example. The
            // loop's limit of start - 2 leaves room for at least one blank and the LF.
            content += std::string(start - content.size() - 1, ' ') + "\n";  // a blank line
            content += report + end;
            // This checks the layout itself; if it were off, the last line would not cross the
            // intended point.
            ASSERT_EQ(content.size(), start + report.size() + std::string_view(end).size());
            const std::vector<std::string> lines = read_all(content);
            // The blank line is not given, so the lines are the filling reports and the last one.
            ASSERT_EQ(lines.size(), reports + 1) << start;
            // The last line comes after the filling reports and the blank line, hence reports + 2.
            EXPECT_EQ(lines.back(), std::to_string(reports + 2) + " " + ok)
                << "starting at " << start << " with the end '" << end << "'";
        }
    }

    // In an import the long line is reported with its file and line, and skipped.
    const auto result = import_archives({{"big.txt", report + "\n" + huge + "\n" + report}});
    EXPECT_EQ(result.diagnostics, "big.txt:2: line longer than 16384 characters\n");
    EXPECT_EQ(result.counts.skipped[static_cast<std::size_t>(Skip::too_long)], 1);
}

}  // namespace
}  // namespace obs2met::import
