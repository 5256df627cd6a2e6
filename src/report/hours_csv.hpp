// obs2met-hours.csv: every hour written, one row each, in the order of the yearly files
// and of their records, as one tidy table for the tools a modeller plots with:
//   file,year,month,day,hour,flow_vector,wind_from,speed,temperature_k,class,
//   rural_mixing_height,urban_mixing_height,speed_source,direction_source,
//   temperature_source
//   REZ99.dat,1999,1,1,1,191.2500,11.2500,0.5000,270.5,7,300.0,300.0,observed,observed,observed
// The values as the record holds them (flow vector and speed with four decimals, the
// temperature in kelvin and the heights with one, the class 1..7, 9 or -9); `wind_from` the
// direction the wind blows from, the flow vector plus 180 degrees brought into 0..360, as
// the roses and the joint frequency count it (empty when the flow vector holds the missing
// code). The sources: `filled` when the log lists a fill of that quantity (WS for the
// speed, WD for the direction) at that hour, `unknown` for a speed or direction when no
// log was read (there is none, or it is another run's), `stand-in` for a
// temperature taken for the 25.0 C that obs2met writes for a missing one, `missing` for a
// field holding the missing code 999.0, else `observed`.
#pragma once

#include <ostream>

#include "report/report.hpp"

namespace obs2met::report {

void write_hours(std::ostream& csv, const Report& report);

}  // namespace obs2met::report
