// libFuzzer target: arbitrary bytes read as a whole observation file (heading line
// first), every accepted record stored and its sky field decoded, as the run driver does.
// Besides crashes and sanitizer reports it traps when a record reaches the grid outside
// the calendar or with a value no valid field can give, when the console gets a byte that
// is not printable, and when the bytes read as one line give another record held whole
// than given in pieces (as a line longer than the reader's block is read), or read at the
// columns of the common record line, or straight from the block as a line of fields
// separated by blanks, than by the general pass.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "common/calendar.hpp"
#include "common/yearly_format.hpp"
#include "grid/grid.hpp"
#include "input/reader.hpp"
#include "input/sky.hpp"
#include "support/record_reading.hpp"

namespace {

using obs2met::Grid;
using obs2met::Observation;

// Reads the fuzzer's bytes in place.
class MemoryInput final : public std::streambuf {
  public:
    MemoryInput(const std::uint8_t* data, std::size_t size) {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(begin, begin, begin + size);
    }
};

// Console lines are checked as they pass (each starts with its blank in column 1) and
// then dropped.
class ConsoleCheck final : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (at_line_start_ && c != ' ') __builtin_trap();
        if (c != '\n' && (c < 0x20 || c > 0x7E)) __builtin_trap();  // echoed input included
        at_line_start_ = c == '\n';
        return c;
    }

  private:
    bool at_line_start_ = true;
};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void check_record(const Observation& record) {
    check(record.iyr >= obs2met::yearly_format::kFirstYear &&
          record.iyr <= obs2met::yearly_format::kLastYear);
    check(obs2met::is_date(record.iyr, record.imon, record.iday));
    check(record.ihr >= 1 && record.ihr <= obs2met::kHours);
    check(record.temp_tmp == obs2met::kMissingReal || record.temp_tmp >= -273.15f);
    check(record.wd_tmp >= 0 && record.wd_tmp <= 999);  // three digits or a draw 1..360
    check(record.temp_tmp == record.temp_tmp && record.ws_tmp == record.ws_tmp);  // no NaN
}

void check_sky(const Grid& grid, const Observation& record) {
    const float cover = grid.cover(record.imon, record.iday, record.ihr);
    const int height = grid.height(record.imon, record.iday, record.ihr);
    check(cover == obs2met::kMissingReal || (cover >= 0.0f && cover <= 1.0f));
    check(height >= 0 && height <= 999);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One grid for all inputs, reset once; each input puts back the missing codes of the
    // cells it wrote, so that inputs stay independent without a full reset every time.
    static const std::unique_ptr<Grid> grid = [] {
        auto fresh = std::make_unique<Grid>();
        obs2met::reset(*fresh);
        return fresh;
    }();
    static std::vector<Observation> stored;
    stored.clear();

    // The bytes up to the first line end as one line, whole and in pieces of a size taken
    // from the input.
    {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        const std::string_view line = text.substr(0, text.find('\n'));
        const std::size_t piece = 1 + (size == 0 ? 0 : data[0] % 64);
        check(obs2met::testing::reading_in_pieces(line, piece) ==
              obs2met::testing::reading_of(line));
        obs2met::RecordFields fields;
        if (obs2met::read_common_record(line, fields)) {
            check(obs2met::testing::reading_of(obs2met::LineKind::record, fields) ==
                  obs2met::testing::reading_of(line));
        }
        // Read straight from a buffer holding the line, its LF when it has one, and the
        // mark: taken only with its LF, and then as the general pass reads the line
        // without its line end.
        const bool ended = line.size() < size;
        std::string buffer(text.substr(0, line.size() + (ended ? 1 : 0)));
        buffer += '\n';
        const char* const mark = buffer.data() + buffer.size() - 1;
        if (const char* after = obs2met::read_blank_separated_line(buffer.data(), mark, fields)) {
            check(ended && after == mark);
            const std::string_view stripped =
                line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
            check(obs2met::testing::reading_of(obs2met::LineKind::record, fields) ==
                  obs2met::testing::reading_of(stripped));
        }
    }

    MemoryInput input(data, size);
    std::istream in(&input);
    ConsoleCheck console_check;
    std::ostream console(&console_check);

    obs2met::ObservationReader reader;
    if (obs2met::skip_heading(reader, in) == obs2met::HeadingStatus::missing) return 0;
    Observation record;
    std::int64_t last_line = reader.line_number;
    while (obs2met::read_observation(reader, in, record, console) == obs2met::ReadStatus::record) {
        check(reader.line_number > last_line);
        last_line = reader.line_number;
        check_record(record);
        obs2met::store_observation(*grid, record);
        obs2met::decode_sky(*grid, record, console);
        check_sky(*grid, record);
        stored.push_back(record);
    }
    for (const Observation& cell : stored) {
        grid->ws(cell.imon, cell.iday, cell.ihr) = obs2met::kMissingReal;
        grid->wd(cell.imon, cell.iday, cell.ihr) = obs2met::kMissingInt;
        grid->temp(cell.imon, cell.iday, cell.ihr) = obs2met::kMissingReal;
        grid->cover(cell.imon, cell.iday, cell.ihr) = obs2met::kMissingReal;
        grid->height(cell.imon, cell.iday, cell.ihr) = obs2met::kMissingInt;
    }
    return 0;
}
