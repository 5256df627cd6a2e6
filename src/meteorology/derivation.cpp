#include "meteorology/derivation.hpp"

namespace obs2met {

void derive_year(Grid&, int, const Site&, StabilityMemory&, int&, std::ostream&) {
    // not built yet
}

}  // namespace obs2met
