#include "substitution/pass.hpp"

namespace obs2met {

void write_log_heading(std::ostream& log) {
    log << " Missing Data Substitutions by EPA methods,\n\n\n";
}

void substitute_year(Grid&, int, SubstitutionCounts&, std::ostream&, std::ostream&) {
    // the gap fillers are not built yet
}

}  // namespace obs2met
