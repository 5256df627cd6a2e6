// The record line as the observation file's writer lays it out (observation_format.hpp),
// read at its columns: the year in four digits, the month, day and hour right-aligned in
// three columns, the sky at its column (unquoted, or between apostrophes), the temperature
// and the wind speed right-aligned to the end of their columns in tenths or as their
// missing markers, and three characters of wind direction at the end of the line. Only
// forms that the general pass reads the same way are taken; anything else is left to it.
//
// Defined here, in line, so that the reader's loop takes the line's fields as they are
// read (record.hpp includes this file; read_common_record is declared there).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <common/characters.hpp>
#include <common/observation_format.hpp>

#include "input/record.hpp"

namespace obs2met {

namespace common_record {

namespace layout = observation_format;

// The columns (from 0) where each field of the layout ends.
inline constexpr std::size_t kYearEnd = layout::kYearWidth;
inline constexpr std::size_t kMonthEnd = kYearEnd + layout::kDateWidth;
inline constexpr std::size_t kDayEnd = kMonthEnd + layout::kDateWidth;
inline constexpr std::size_t kHourEnd = kDayEnd + layout::kDateWidth;
inline constexpr std::size_t kSkyStart = kHourEnd + 1;
inline constexpr std::size_t kSkyEnd = kSkyStart + layout::kSkyColumns;
inline constexpr std::size_t kTemperatureEnd = kSkyEnd + layout::kTemperatureWidth;
inline constexpr std::size_t kSpeedEnd = kTemperatureEnd + layout::kSpeedWidth;
inline constexpr std::size_t kDirectionStart = layout::kRecordLength - layout::kDirectionWidth;
static_assert(kSpeedEnd + layout::kDirectionColumns == layout::kRecordLength);
static_assert(layout::kYearWidth == 4 && layout::kDateWidth == 3);

// The characters of a text taken here: letters, digits, dashes, plus signs and points (and
// in a quoted text blanks too). Everything else (quotes, asterisks, the separators, other
// bytes) is left to the general pass.
inline constexpr std::array<bool, 256> plain_characters(bool with_blank) {
    std::array<bool, 256> plain{};
    for (char c = 'A'; c <= 'Z'; ++c) plain[static_cast<unsigned char>(c)] = true;
    for (char c = 'a'; c <= 'z'; ++c) plain[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c) plain[static_cast<unsigned char>(c)] = true;
    for (const char c : {'-', '+', '.'}) plain[static_cast<unsigned char>(c)] = true;
    plain[' '] = with_blank;
    return plain;
}
inline constexpr std::array<bool, 256> kPlain = plain_characters(false);
inline constexpr std::array<bool, 256> kQuotedPlain = plain_characters(true);

[[gnu::always_inline]] inline bool is_plain(const std::array<bool, 256>& plain, char c) {
    return plain[static_cast<unsigned char>(c)];
}

// Eight blanks as one word.
inline constexpr std::uint64_t kEightBlanks = 0x2020202020202020;

// Eight characters of the line from `p` as one word, the first in its low byte whatever
// the machine's byte order.
[[gnu::always_inline]] inline std::uint64_t word_at(const char* p) {
    static_assert(std::endian::native == std::endian::little ||
                  std::endian::native == std::endian::big);
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t reversed = 0;
        for (std::size_t i = 0; i < sizeof word; ++i, word >>= 8)
            reversed = (reversed << 8) | (word & 0xFF);
        word = reversed;
    }
    return word;
}

// [p, end) holds only blanks (spaces); the eight characters before `end` are on the line.
// Eight are looked at a time, the last eight ending at `end` (overlapping the ones before),
// a shorter run in the word that ends at `end`, so that no run needs a character at a time.
[[gnu::always_inline]] inline bool only_blanks(const char* p, const char* end) {
    const auto length = static_cast<std::size_t>(end - p);
    if (length < 8) {
        // The characters of the run are the last of the word, its high bytes.
        return length == 0 || (word_at(end - 8) ^ kEightBlanks) >> (8 * (8 - length)) == 0;
    }
    std::uint64_t eight = 0;
    for (; end - p > 8; p += 8) {
        std::memcpy(&eight, p, 8);
        if (eight != kEightBlanks) return false;
    }
    std::memcpy(&eight, end - 8, 8);
    return eight == kEightBlanks;
}

// The date columns 0-13 looked at eight at a time against their layout: in `shape`, '9'
// for a digit, '0' for a digit or a blank (a date field's tens), ' ' for a blank and '*'
// for a column not looked at here.
inline constexpr std::uint64_t kEachByte = 0x0101010101010101;

struct DateColumns {
    std::uint64_t expected = 0;  // '0' where a digit may stand, ' ' where a blank must
    std::uint64_t digits = 0;    // 0xFF where a digit must stand
    std::uint64_t tens = 0;      // 0xFF where a digit or a blank may stand
    std::uint64_t blanks = 0;    // 0xFF where a blank must stand

    consteval explicit DateColumns(std::string_view shape) {
        for (std::size_t i = 0; i < 8; ++i) {
            const std::uint64_t byte = std::uint64_t{0xFF} << (8 * i);
            if (shape[i] == '9') digits |= byte;
            if (shape[i] == '0') tens |= byte;
            if (shape[i] == ' ') blanks |= byte;
            if (shape[i] != '*') expected |= (shape[i] == ' ' ? ' ' : '0') * kEachByte & byte;
        }
    }
};
inline constexpr DateColumns kYearAndMonth("9999 09 ");  // columns 0-7
inline constexpr DateColumns kDayAndHour("09 09 **");    // columns 8-15
static_assert(kYearEnd == 4 && kMonthEnd == 7 && kDayEnd == 10 && kHourEnd == 13);

// The eight columns from `columns` against their layout. Each character less the layout's
// gives a digit's value 0..9 where a digit stands, 0x10 for a blank in a tens place and 0
// for a blank where one must stand; anything else has no place there. `values` gets the
// digits' values by column, a blank in a tens place being 0.
[[gnu::always_inline]] inline bool date_columns(const char* columns, const DateColumns& layout,
                                                std::uint64_t& values) {
    constexpr std::uint64_t kHighBits = 0x80 * kEachByte;
    const std::uint64_t difference = word_at(columns) ^ layout.expected;
    // Below 10 where a digit stands (bit 0x10 of a tens place set aside): adding 0x76 sets
    // a byte's high bit from 10 on; a byte from 0x80 on has it already.
    const std::uint64_t digit = difference & (layout.digits | (layout.tens & (0xEF * kEachByte)));
    const std::uint64_t not_digit = ((digit + 0x76 * kEachByte) | digit) & kHighBits;
    // A tens place with bit 0x10 and a low bit set is neither a blank nor a digit.
    const std::uint64_t tens = difference & layout.tens;
    const std::uint64_t not_tens =
        tens & (0x10 * kEachByte) & ((tens & (0x0F * kEachByte)) + 0x0F * kEachByte);
    const std::uint64_t not_blank = difference & layout.blanks;
    if ((not_digit | not_tens | not_blank) != 0) return false;
    values = difference & (0x0F * kEachByte);
    return true;
}

// Of the digits' values by column, the number of two of them from column `first` on.
// Each byte of `pairs` holds ten times its digit plus the next one (at most 165: no carry).
[[gnu::always_inline]] inline int two_digits(std::uint64_t values, std::size_t first) {
    const std::uint64_t pairs = values * 10 + (values >> 8);
    return static_cast<int>((pairs >> (8 * first)) & 0xFF);
}

// At most this many digits before the point, as many as the writer's columns hold: the
// tenths then stay far below 2^24, exact in single precision, and a number starts at
// least kMostWholeDigits + 3 columns before its end (sky_field relies on it).
inline constexpr int kMostWholeDigits = 4;
inline constexpr int kLargestDigitWorth = 10000;  // in tenths, of the first of those digits

// A number right-aligned to `end`, after blanks (one at least) from `from` on: a dash or
// two (the missing markers, read as zero), or an optional minus, digits, a point and one
// digit of tenths. The value is the tenths divided by ten, as the general pass converts
// it (one correctly rounded division).
[[gnu::always_inline]] inline bool tenths_field(const char* from, const char* end, float& value,
                                                Dashes& dashes) {
    const char* start = end - 1;
    if (*start == '-') {
        const bool second = start[-1] == '-';
        if (second) --start;
        value = 0.0f;
        dashes = {true, second};
    } else {
        if (!is_digit(end[-1]) || end[-2] != '.' || !is_digit(end[-3])) return false;
        start = end - 3;
        int tenths = (start[0] - '0') * 10 + (end[-1] - '0');
        // The further digits before the point, each worth ten times the one after it. The
        // scan stops at `from` at the latest: the character there ends the sky text, so it
        // is no digit, unless it follows a closing quote (a number glued to the quote, which
        // the test of its leading blanks then refuses).
        for (int worth = 100; worth <= kLargestDigitWorth && is_digit(start[-1]); worth *= 10) {
            --start;
            tenths += (start[0] - '0') * worth;
        }
        const bool negative = start[-1] == '-';
        if (negative) --start;
        value = static_cast<float>(tenths) / 10.0f;
        if (negative) value = -value;
        dashes = {negative, false};
    }
    return start > from && only_blanks(from, start);
}

// The sky text at its column into `sky`, unquoted or between apostrophes, padded with
// blanks; `after` is the column after it (after its closing quote). The sky's width of
// characters is copied from the line whatever the text's length: the caller checks that
// blanks follow the text up to the temperature, which starts at least kMostWholeDigits + 3
// columns before its end (at the last sky column at the earliest), so that the copy holds
// the text and then blanks, but the closing quote (made a blank here).
[[gnu::always_inline]] inline bool sky_field(const char* line, std::array<char, kSkyWidth>& sky,
                                             const char*& after) {
    static_assert(kSkyStart + 1 + kSkyWidth <= kTemperatureEnd - (kMostWholeDigits + 3));
    const char* text = line + kSkyStart;
    const char* p = text;
    if (*p == layout::kSkyQuote) {
        text = ++p;
        // The closing quote at the last sky column at the latest.
        while (p != line + kSkyEnd - 1 && is_plain(kQuotedPlain, *p)) ++p;
        if (*p != layout::kSkyQuote) return false;
        after = p + 1;
    } else {
        // A blank ends the text by the first column after the wind speed at the latest (the
        // caller has checked it), so that the scan needs no other end.
        while (is_plain(kPlain, *p)) ++p;
        if (p == text) return false;
        after = p;
    }
    const auto length = static_cast<std::size_t>(p - text);
    if (length > kSkyWidth) return false;
    std::memcpy(sky.data(), text, kSkyWidth);
    if (length < kSkyWidth) sky[length] = ' ';  // the closing quote, or already a blank
    return true;
}

}  // namespace common_record

[[gnu::always_inline, gnu::flatten]] inline bool read_common_record(std::string_view text,
                                                                    RecordFields& fields) {
    using namespace common_record;
    if (text.size() < layout::kRecordLength) return false;
    const char* const line = text.data();
    // The direction ends the line, or a blank ends it (nothing after it is looked at).
    if (text.size() > layout::kRecordLength && line[layout::kRecordLength] != ' ') return false;

    std::uint64_t first = 0;
    std::uint64_t second = 0;
    if (!date_columns(line, kYearAndMonth, first) ||
        !date_columns(line + kMonthEnd + 1, kDayAndHour, second)) {
        return false;
    }
    fields.year = two_digits(first, 0) * 100 + two_digits(first, 2);
    fields.month = two_digits(first, kMonthEnd - 2);
    fields.day = static_cast<float>(two_digits(second, kDayEnd - 2 - (kMonthEnd + 1)));
    fields.hour = static_cast<float>(two_digits(second, kHourEnd - 2 - (kMonthEnd + 1)));
    fields.dashes[index_of(Field::year)] = {};
    fields.dashes[index_of(Field::month)] = {};
    fields.dashes[index_of(Field::day)] = {};
    fields.dashes[index_of(Field::hour)] = {};

    // The two blanks before the direction, looked at first: they end an unquoted sky's scan.
    static_assert(kDirectionStart - kSpeedEnd == 2);
    if (line[kSpeedEnd] != ' ' || line[kSpeedEnd + 1] != ' ') return false;
    const char* after_sky = nullptr;
    if (!sky_field(line, fields.sky, after_sky)) return false;
    if (!tenths_field(after_sky, line + kTemperatureEnd, fields.temperature,
                      fields.dashes[index_of(Field::temperature)]) ||
        !tenths_field(line + kTemperatureEnd, line + kSpeedEnd, fields.speed,
                      fields.dashes[index_of(Field::speed)])) {
        return false;
    }

    const char* const direction = line + kDirectionStart;
    if (!is_plain(kPlain, direction[0]) || !is_plain(kPlain, direction[1]) ||
        !is_plain(kPlain, direction[2])) {
        return false;
    }
    std::memcpy(fields.direction.data(), direction, kDirectionWidth);
    return true;
}

}  // namespace obs2met
