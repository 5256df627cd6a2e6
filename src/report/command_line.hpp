// The command line of obs2met-report: -C DIR, --yearly-names PATTERN and the site's
// settings for the caption, with the same option texts as obs2met takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/report.hpp"

namespace obs2met::report {

inline constexpr std::string_view kProgram = "obs2met-report";

// What --help prints.
extern const std::string_view kUsage;

struct ReportCommand {
    bool help = false;
    bool version = false;
    ReportOptions options;
};

// Reads argv; nothing, with `reason` set to one line naming the option and the reason,
// on a usage error (an unknown option, a missing value, an option given twice, a value
// out of range, an operand).
std::optional<ReportCommand> read_report_command(int argc, char** argv, std::string& reason);

}  // namespace obs2met::report
