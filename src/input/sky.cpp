#include "input/sky.hpp"

namespace obs2met {

void decode_sky(Grid&, const Observation&, std::ostream&) {}  // not built yet

}  // namespace obs2met
