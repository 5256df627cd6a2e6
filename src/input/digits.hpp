// Three-digit fields of an observation record (a wind direction in whole degrees, a cloud
// layer height in hundreds of feet) turned into a whole number 0..999.
#pragma once

#include <ostream>
#include <string_view>

#include <common/characters.hpp>

namespace obs2met {

// Takes exactly three characters and gives 100 * d1 + 10 * d2 + d3. Every character that is
// not one of 0..9 counts as digit 0 and gives one console problem line naming the field,
// the character and the record's year, month, day and hour. No sign, no blank skipping:
// "90 " is 900 with one problem line. Keeps nothing from one call to the next.
// chartonum of a field that holds a character other than a digit in its three.
int chartonum_damaged(std::string_view field, int iyr, int imon, int iday, int ihr,
                      std::ostream& console);

// The value of a field's first three characters, each a digit (checked by the caller).
inline int three_digits(std::string_view field) {
    return ((field[0] - '0') * 10 + (field[1] - '0')) * 10 + (field[2] - '0');
}

// Three digits are read here; a field with another character goes to chartonum_damaged.
inline int chartonum(std::string_view field, int iyr, int imon, int iday, int ihr,
                     std::ostream& console) {
    if (is_digit(field[0]) && is_digit(field[1]) && is_digit(field[2])) return three_digits(field);
    return chartonum_damaged(field, iyr, imon, iday, ihr, console);
}

}  // namespace obs2met
