/*
 * Builds yearly file names from a position or a year, takes such names apart again, and decides
 * which names belong to a set of outputs. An empty pattern_ stands for the fixed names, so callers
 * of match test by_position first. A pattern is checked once, in from_pattern; name and match then
 * rely on every '%' being followed by y, Y or another '%', and read the next character without a
 * bounds test. Those two mirror each other: a change to how one writes a year must be made to how
 * the other reads it.
 */
#include "common/names.hpp"

#include <algorithm>

#include "common/characters.hpp"
#include "common/messages.hpp"
#include "common/yearly_format.hpp"

namespace obs2met {

namespace {

// The value of `count` digits at `at` of `text`; -1 when they are not all digits.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
    // Tested first, so that the loop never reads past the end: four digits asked of "99" give -1.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!is_digit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// The year is not padded: is_year_page knows the result again only when the year has exactly four
// digits.
std::string year_page_name(int year) {
    return std::string(kYearPagePrefix) + std::to_string(year) + std::string(kYearPageSuffix);
}

std::optional<YearlyNames> YearlyNames::from_pattern(std::string_view pattern,
                                                     std::string& reason) {
    bool has_year = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '/') {
            reason = about(pattern, "holds a slash: it names a file, not a path");
            return std::nullopt;
        }
        // Without the cast a byte from 0x80 up would be negative where char is signed, and a name
        // with accented letters would be refused as holding control characters.
        if (static_cast<unsigned char>(pattern[i]) <= ' ' || pattern[i] == '\x7f') {
            reason = about(pattern, "holds a blank or a control character");
            return std::nullopt;
        }
        if (pattern[i] != '%') {
            continue;
        }
        // A '%' that ends the pattern gives '\0' here and is refused below, with the '%' alone in
        // the message.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (next == 'y' || next == 'Y') {
            has_year = true;
        } else if (next == '%') {
        } else {
            std::string sequence = "holds '%";
            if (next != '\0') sequence += next;
            sequence += "': only %y, %Y and %% are known";
            reason = about(pattern, sequence);
            return std::nullopt;
        }
        // Steps over the character after '%', so that "%%y" is a percent sign and a plain y, not a
        // year.
        ++i;
    }
    if (!has_year) {
        reason = about(pattern, "holds neither %y nor %Y");
        return std::nullopt;
    }
    YearlyNames names;
    names.pattern_ = std::string(pattern);
    const std::optional<std::string> example = names.name(0, 2000);
    if (!example || *example == "." || *example == "..") {
        reason = about(pattern, "names no file");
        return std::nullopt;
    }
    // One sample year settles this for all years: the prefix holds no two digits in a row, so a
    // year's digits can never form part of it.
    if (is_reserved_name(*example)) {
        std::string what = "begins with ";
        what.append(kReservedPrefix);
        what += ", the start of the names of temporaries and commit records";
        reason = about(pattern, what);
        return std::nullopt;
    }
    // A page of a year of the report: the report would write over a yearly file, or
    // remove it as the page of an earlier report.
    for (int year = yearly_format::kFirstYear; year <= yearly_format::kLastYear; ++year) {
        // name always gives a value here, since the pattern is not empty by now.
        // "obs2met-report-%Y.html" is refused at the first year tried.
        const std::string file = *names.name(0, year);
        if (is_report_file(file)) {
            reason = about(pattern, "gives " + file + ", the name of a page of the report, for " +
                                        std::to_string(year));
            return std::nullopt;
        }
    }
    return names;
}

// The fixed names use only the position and a pattern only the year. A sixth year, position 5, has
// no fixed name.
std::optional<std::string> YearlyNames::name(int position, int year) const {
    if (by_position()) {
        if (position < 0 || position >= static_cast<int>(kFixedYearlyNames.size()))
            return std::nullopt;
        return std::string(kFixedYearlyNames[static_cast<std::size_t>(position)]);
    }
    std::string name;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        if (pattern_[i] != '%') {
            name += pattern_[i];
            continue;
        }
        const char next = pattern_[++i];
        if (next == '%') {
            name += '%';
        } else {
            // The second remainder keeps the value in 0..99 for a negative year too: -1 gives 99.
            // 1905 gives 5, padded below to "05".
            const int value = next == 'Y' ? year : ((year % 100) + 100) % 100;
            const int width = next == 'Y' ? 4 : 2;
            std::string digits = std::to_string(value);
            if (static_cast<int>(digits.size()) < width)
                digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
            name += digits;
        }
    }
    return name;
}

bool YearlyNames::match(std::string_view file, int& four_digits, int& two_digits) const {
    four_digits = -1;
    two_digits = -1;
    std::size_t at = 0;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        // A literal character, or "%%", whose first '%' is compared with the file's and whose
        // second is skipped.
        if (pattern_[i] != '%' || pattern_[i + 1] == '%') {
            if (at >= file.size() || file[at] != pattern_[i]) return false;
            ++at;
            if (pattern_[i] == '%') ++i;
            continue;
        }
        const bool four = pattern_[++i] == 'Y';
        const int value = digits_at(file, at, four ? 4 : 2);
        if (value < 0) return false;
        int& seen = four ? four_digits : two_digits;
        // A pattern may hold the same sequence twice; both places must then show the same digits.
        if (seen >= 0 && seen != value) return false;
        seen = value;
        at += four ? 4 : 2;
    }
    if (at != file.size()) return false;
    // %Y must lie in the years a yearly file can hold, and a %y beside it must agree: 1999 goes
    // with 99 only. With %y alone any two digits pass, as each pair ends some year of 1900..2099.
    if (four_digits >= 0) {
        if (four_digits < yearly_format::kFirstYear || four_digits > yearly_format::kLastYear)
            return false;
        if (two_digits >= 0 && two_digits != four_digits % 100) return false;
    }
    return true;
}

bool YearlyNames::is_yearly_name(std::string_view file) const {
    if (by_position()) {
        return std::find(kFixedYearlyNames.begin(), kFixedYearlyNames.end(), file) !=
               kFixedYearlyNames.end();
    }
    int four_digits = -1;
    int two_digits = -1;
    return match(file, four_digits, two_digits);
}

// The fixed names count even when a pattern is in use. Without a pattern the last test would only
// repeat the search above it, so it is left out.
bool is_set_member(std::string_view file, const YearlyNames& yearly) {
    if (file == kLogFile || file == kCheckFile || is_report_file(file)) return true;
    if (std::find(kFixedYearlyNames.begin(), kFixedYearlyNames.end(), file) !=
        kFixedYearlyNames.end())
        return true;
    return !yearly.by_position() && yearly.is_yearly_name(file);
}

std::optional<int> YearlyNames::year_of(std::string_view file) const {
    int four_digits = -1;
    int two_digits = -1;
    // With %y alone four_digits stays -1 and no year is given: 99 could be 1999 or 2099.
    if (by_position() || !match(file, four_digits, two_digits) || four_digits < 0)
        return std::nullopt;
    return four_digits;
}

}  // namespace obs2met
