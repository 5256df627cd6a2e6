// Numbers and dates as the report writes them. Rounding is done in integers, half away
// from zero, so that a figure does not depend on binary fractions.
#pragma once

#include <locale>
#include <string>
#include <vector>

#include <common/calendar.hpp>

namespace obs2met::report {

// part / whole as a percent with one decimal ("99.2"); "-" when whole is 0.
std::string percent_text(long long part, long long whole);

// As percent_text, but empty (a blank field of a table) when whole is 0.
std::string percent_field(long long part, long long whole);

// part / whole in tenths of a percent, rounded; 0 when whole is 0.
long long percent_tenths(long long part, long long whole);

// A value in tenths with one decimal ("-9.6", "0.0").
std::string tenths_text(long long tenths);

// A value scaled by 10^decimals with its decimals ("12.345" for 12345 and 3).
std::string decimal_text(long long scaled, int decimals);

// sum / count rounded to a whole number (of tenths, where the sum is in tenths).
long long rounded_mean(long long sum, long long count);

// 10^exponent, for an exponent of 0 to 18.
constexpr long long power_of_ten(int exponent) {
    long long value = 1;
    for (int i = 0; i < exponent; ++i) value *= 10;
    return value;
}

// A whole number in decimal ("-12"), appended to `text`.
void append_integer(std::string& text, long long value);

// A real with `decimals` decimals, as printf's "%.Nf" writes it ("12.35", "-0.00").
std::string fixed_text(double value, int decimals);
// The same, appended to `text`.
void append_fixed(std::string& text, double value, int decimals);

// A real in printf's "%g" (six significant digits, the shorter of fixed and exponent).
std::string general_text(double value);

// The locale of the report's outputs: the classic one, its reals written by std::to_chars
// as the stream would write them through the C library (a real in the stream's default
// notation, without a width, as "%.Pg" of the stream's precision P; any other is left to
// the standard writer).
std::locale output_locale();

// Dates in order, runs of consecutive days joined: "1999-01-01, 1999-03-03 to 1999-03-05";
// "none" for no date.
std::string date_ranges_text(const std::vector<Date>& dates);

}  // namespace obs2met::report
