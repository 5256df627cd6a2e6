// The report page and the text summary.
//
// The page is one self-contained HTML document: inline CSS and inline SVG, no script
// and no external asset, so it reads offline and prints. It opens with a table of
// contents and a summary of the run, then gives every yearly file a section with its
// completeness counts, its stability classes (table and bar chart), its wind rose and
// its substitutions and incomplete days from the log.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "report/report.hpp"

namespace obs2met::report {

// Text with &, <, >, " and ' replaced by their character references.
std::string html_escape(std::string_view text);

void write_page(std::ostream& html, const Report& report);

// A few lines on stdout: one per yearly file, and what the page could not count.
void write_summary(std::ostream& out, const Report& report);

}  // namespace obs2met::report
