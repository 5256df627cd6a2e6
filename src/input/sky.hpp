// Sky condition decoding: the 20-column sky field of a record (up to three cloud layers)
// becomes the hour's total sky cover (fraction) and ceiling height (hundreds of feet).
//
// Columns 1-6 hold layer 1 (type in 1-3, height in 4-6; or VV in 1-2 with the height of
// the vertical visibility in 3-5), columns 8-13 layer 2 and 15-20 layer 3. The cover is
// the largest cover of the layers present, the height the smallest layer height; a "-" in
// column 1 marks the whole field missing.
#pragma once

#include <ostream>

#include "grid/grid.hpp"
#include "input/reader.hpp"

namespace obs2met {

// Sets cover and height of the record's grid cell from its sky field; reports unknown
// layer types and a zero first-layer height on the console. An unknown layer-1 type leaves
// the cell's cover as it was; an unknown layer-2 or layer-3 type contributes cover 0.0.
void decode_sky(Grid& grid, const Observation& record, std::ostream& console);

}  // namespace obs2met
