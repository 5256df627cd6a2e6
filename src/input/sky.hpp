// Sky condition decoding: the 20-column sky field of a record (up to three cloud layers)
// becomes the hour's total sky cover (fraction) and ceiling height (hundreds of feet).
#pragma once

#include <ostream>

#include "input/reader.hpp"
#include "run/grid.hpp"

namespace obs2met {

// Sets cover and height of the record's grid cell from its sky field; reports unknown
// layer types and a zero first-layer height on the console.
void decode_sky(Grid& grid, const Observation& record, std::ostream& console);

}  // namespace obs2met
