// libFuzzer target: the whole conversion of an observation file built from arbitrary
// bytes, in a scratch directory: reader, grid, substitution, derivation and every writer,
// with the outputs committed. The bytes are the file's lines as they are, but the year of
// every record is brought into two years (see two_year_file), so that a run costs at most
// two years of hourly passes and the fuzzer explores the records rather than the years. Besides
// crashes and sanitizer reports it traps when the run does not finish, when standard error gets
// anything but the warning about a heading that reads as a record, when a yearly line is not 48
// characters or does not read back by the consumer's format (4I2,2F9.4,F6.1,I2,2F7.1), when a check
// line is not 76 characters, or when a log line is neither the heading, a fill line nor a
// missing-day line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include <common/log_format.hpp>
#include <common/names.hpp>
#include <run/driver.hpp>
#include <support/fortran_record.hpp>

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Calls `each` with every line of `text` (each ends with LF).
template <typename Each>
void each_line(const std::string& text, Each each) {
    check(text.empty() || text.back() == '\n');
    std::size_t start = 0;
    for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        each(std::string_view(text).substr(start, lf - start));
}

void check_log(const std::string& log) {
    int number = 0;
    each_line(log, [&](std::string_view line) {
        ++number;
        if (number == 1) return check(line == obs2met::log_format::kHeading);
        // Line 2 records the settings when the heading gave some.
        if (number == 2) return check(line.empty() || line.starts_with(" Settings: "));
        if (number == 3) return check(line.empty());
        if (line.substr(0, obs2met::log_format::kMissingDayLabel.size()) ==
            obs2met::log_format::kMissingDayLabel)
            return check(line.size() == obs2met::log_format::kMissingDayLength);
        for (const auto& quantity : obs2met::log_format::kQuantities) {
            if (line.substr(0, quantity.label.size()) == quantity.label) {
                return check(line.size() ==
                             obs2met::log_format::kValueColumn + quantity.value_width + 6);
            }
        }
        check(false);
    });
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The input with the year of every line that starts (after blanks) with a year of the
// calendar, 1900..2099, in plain digits, rewritten: the first such year becomes 1999, and
// from the first line of another year on every year is 2000 (a leap year, after a year
// boundary). Years never go back, so at most two years are finished; every other byte is
// kept, lines that do not read and years outside the calendar included.
std::string two_year_file(std::string_view input) {
    std::string file;
    file.reserve(input.size());
    bool first_line = true;  // the heading, kept as it is
    bool seen = false;
    int first_year = 0;
    bool second = false;
    while (!input.empty()) {
        const std::size_t lf = input.find('\n');
        const std::string_view line =
            input.substr(0, lf == std::string_view::npos ? input.size() : lf + 1);
        input.remove_prefix(line.size());
        std::size_t start = 0;
        while (start < line.size() && is_blank(line[start])) ++start;
        std::size_t end = start;
        int year = 0;
        while (end < line.size() && end - start < 5 && line[end] >= '0' && line[end] <= '9')
            year = year * 10 + (line[end++] - '0');
        const bool has_year = !first_line && end - start == 4 && year >= 1900 && year <= 2099 &&
                              (end == line.size() || !(line[end] >= '0' && line[end] <= '9'));
        first_line = false;
        if (!has_year) {
            file.append(line);
            continue;
        }
        if (!seen) {
            seen = true;
            first_year = year;
        } else if (year != first_year) {
            second = true;
        }
        file.append(line.substr(0, start));
        file.append(second ? "2000" : "1999");
        file.append(line.substr(end));
    }
    return file;
}

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-conversion-XXXXXX");
        check(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The directory is kept from one input to the next, without the last run's yearly
    // files (which this run would remove, saying so).
    const std::filesystem::path& dir = scratch();
    for (const std::string_view name : obs2met::kFixedYearlyNames) ::unlink((dir / name).c_str());
    const std::string file =
        two_year_file(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        std::ofstream out(dir / obs2met::kObservationFile, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    std::ostringstream console;
    obs2met::RunNotes notes;
    std::string failure;
    const auto end = obs2met::run(obs2met::in_directory(dir), console, notes, failure);
    if (size == 0) return 0;  // no heading line: a fatal error, as it should be
    // The notes and the failure hold only the lines a run may give: the heading that reads
    // as a record, the heading's settings (a bad one is fatal, and so is one that names a
    // station without its site), a key given twice, an offset far from the longitude's
    // solar time, a year that wrote no hour, a check year no record reaches; fatal too: a
    // file of which no line reads as a record, one whose lines end with CR alone, and a
    // record line that holds another record after a CR.
    const std::string heading = "Dovudivadav_QUIL_9903.out:1: ";
    bool fatal = false;
    std::vector<std::string> lines = notes;
    if (!end) lines.push_back(failure);
    for (const std::string& line : lines) {
        const bool twice = line.starts_with(heading + "heading setting ") &&
                           line.ends_with(" is given more than once; the last one is used");
        const bool known =
            line == heading +
                        "warning: the heading line reads as an observation record; it is "
                        "skipped as the heading (line 1 is always the heading)" ||
            line.starts_with(heading + "--") ||
            line.starts_with(heading + "unknown heading setting ") || twice ||
            line.find(" lies more than 2 hours from the solar time of ") != line.npos ||
            (line.starts_with("REZ") && line.find(": no hour of ") != line.npos) ||
            line.starts_with("no record of the check year ");
        const bool bad = (!twice && line.starts_with(heading + "heading setting ")) ||
                         line.starts_with(heading + "the heading's settings ") ||
                         line.starts_with(heading + "the heading line holds a carriage return ") ||
                         (line.starts_with("Dovudivadav_QUIL_9903.out:") &&
                          line.find(": the line holds a carriage return that ends no line, "
                                    "with a record after it: ") != line.npos) ||
                         line.starts_with("Dovudivadav_QUIL_9903.out: none of its ");
        fatal = fatal || bad;
        check(known || bad);
    }
    if (fatal) {
        check(!end.has_value());
        return 0;
    }
    check(end.has_value());

    for (const std::string_view name : obs2met::kFixedYearlyNames) {
        each_line(slurp(dir / name), [](std::string_view line) {
            check(line.size() == 48);
            check(obs2met::testing::read_met_record(line).has_value());
        });
    }
    each_line(slurp(dir / obs2met::kCheckFile),
              [](std::string_view line) { check(line.size() == 76); });
    check_log(slurp(dir / obs2met::kLogFile));
    return 0;
}
