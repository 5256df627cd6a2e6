/*
 * Joins error texts for input that does not read; bad_field opens with the text from columns, and
 * line_error puts the line number before whatever reason it is given.
 */
#include "report/fields.hpp"

namespace obs2met::report {

std::string columns(const yearly_format::Field& field) {
    // The last column is inclusive, hence the minus one: first column 18 with width 9 ends at 26.
    return "columns " + std::to_string(field.first_column) + "-" +
           std::to_string(field.first_column + field.width - 1);
}

std::string bad_field(const yearly_format::Field& field, std::string_view text,
                      std::string_view wanted) {
    std::string reason = columns(field) + " (" + std::string(field.name) + ") hold '";
    reason.append(text);
    reason += "', not ";
    reason.append(wanted);
    return reason;
}

std::string line_error(std::size_t number, const std::string& reason) {
    return "line " + std::to_string(number) + ": " + reason;
}

}  // namespace obs2met::report
