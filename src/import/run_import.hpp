// One import, the work of obs2met-import behind its command line: the archives read in
// turn, the reports of the station chosen reduced to one per local hour, and the
// observation file written (or one per station, or the list of the stations). Its main
// reads the command line, hands the arguments here, and alone writes the failure and picks
// the exit status.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "import/arguments.hpp"

namespace obs2met::import {

inline constexpr std::string_view kProgram = "obs2met-import";

// Why an import stopped.
struct ImportFailure {
    // The use of the program (exit status 2): several stations without --station, no
    // report of the station, an offset that changes within the reports, a time zone that
    // does not load. Otherwise a file that cannot be read or written (exit status 1).
    bool usage = false;
    std::string reason;  // one line, without the program's name
};

// Runs the import of `arguments`. The lines skipped ("NAME:LINE: reason"), the notes and
// the summary go to `messages` as they arise, the observation file (when no output file is
// named) and the station list to `out`. False with `failure` set when the import stops;
// the files it writes are then left as they were.
bool run_import(Arguments& arguments, std::ostream& out, std::ostream& messages,
                ImportFailure& failure);

}  // namespace obs2met::import
