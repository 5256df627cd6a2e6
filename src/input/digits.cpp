/*
 * Turns three characters into a number even when some are damaged, reporting each damaged one on
 * the console and reading on.
 */
#include "input/digits.hpp"

#include "common/characters.hpp"
#include "lines/console.hpp"

namespace obs2met {

int chartonum_damaged(std::string_view field, int iyr, int imon, int iday, int ihr,
                      std::ostream& console) {
    int num = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = field[i];
        int isky = 0;  // digit value of position i; a damaged position counts as 0
        if (is_digit(c)) {
            isky = c - '0';
        } else {
            write_console_line(
                console, {" Problem with case construct ", ConsoleItem::echo(field.substr(0, 3)),
                          ConsoleItem::echo(field.substr(i, 1)), iyr, imon, iday, ihr});
        }
        // Shifting on every pass keeps the later digits in place: "1x5" goes 1, 10, 105.
        num = num * 10 + isky;
    }
    return num;
}

}  // namespace obs2met
