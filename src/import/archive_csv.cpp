/*
 * Cuts a CSV line into raw fields and takes the quotes off one field on request. Splitting copies
 * nothing: the fields are views of the line, quotes and blanks included, and hold only while its
 * characters do. Unquoting comes second and relies on the quote checks made by the split.
 */
#include "import/archive_csv.hpp"

#include <algorithm>

#include "common/characters.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

bool split_csv(std::string_view line, std::vector<std::string_view>& fields, std::string& reason) {
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        const std::size_t start = i;
        std::size_t j = i;
        while (j < line.size() && is_blank(line[j])) ++j;
        std::size_t end = 0;  // of the field: at the comma after it or the end of the line
        if (j < line.size() && line[j] == '"') {
            std::size_t k = j + 1;
            for (;;) {
                if (k >= line.size()) {
                    reason = "field " + std::to_string(fields.size() + 1);
                    reason += ": quotation mark not closed";
                    return false;
                }
                if (line[k] == '"') {
                    // A doubled quote is a character of the field, not its end, so a comma after
                    // it does not split.
                    if (k + 1 < line.size() && line[k + 1] == '"') {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            end = k + 1;
            while (end < line.size() && is_blank(line[end])) ++end;
            if (end < line.size() && line[end] != ',') {
                reason = "field " + std::to_string(fields.size() + 1);
                reason += ": text after its closing quotation mark";
                return false;
            }
        } else {
            // Without a further comma the search gives npos, which the minimum turns into the end
            // of the line.
            end = std::min(line.find(',', i), line.size());
        }
        fields.push_back(line.substr(start, end - start));
        // Tested before stepping over the comma, so "a," gives two fields, the second empty, and
        // an empty line gives one.
        if (end == line.size()) return true;
        i = end + 1;
    }
}

std::string_view unquote(std::string_view field, std::string& storage) {
    field = trim_blanks(field);
    // Only the opening quote is tested; the closing one is taken as present, as split_csv ensures.
    if (field.size() < 2 || field.front() != '"') return field;
    const std::string_view inner = field.substr(1, field.size() - 2);
    // Storage is needed only for doubled quotes: "a""b" becomes a"b there, and the view returned
    // lasts until storage changes.
    if (inner.find('"') == std::string_view::npos) return inner;
    storage.clear();
    for (std::size_t k = 0; k < inner.size(); ++k) {
        storage += inner[k];
        if (inner[k] == '"') ++k;  // the second of a doubled quote
    }
    return storage;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return to_lower(x) == to_lower(y);
           });
}

}  // namespace obs2met::import
