// The CSV of the archives and station lists: a line split into its fields, a field's
// value, and column names compared as their headers write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace obs2met::import {

// Splits a CSV line into its fields as written (blanks and quotes kept); false with
// `reason` when a quoted field is not closed or text follows its closing quote. Blanks
// before an opening quote and after a closing one are allowed.
bool split_csv(std::string_view line, std::vector<std::string_view>& fields, std::string& reason);

// A field's value: without the blanks around it and its quotes, a doubled quote read as
// one (copied into `storage` only then).
std::string_view unquote(std::string_view field, std::string& storage);

// True when two names are equal but for the case of ASCII letters.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace obs2met::import
