#include "output/yearly.hpp"

namespace obs2met {

void write_year(Grid&, int, int&, std::ostream&, std::ostream&, std::ostream&) {
    // not built yet
}

}  // namespace obs2met
