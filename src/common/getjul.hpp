// Day of year: the ordinal day of a date counted as in a common year, for every year.
//
// Takes month 1..12 and day of month 1..31; gives 1 (1 January) to 365 (31 December).
// 29 February gives 60, the number of 1 March. A day past the end of its month (other
// than 29 February) gives the number of that month's last day (31 April gives 120).
#pragma once

namespace obs2met {

int getjul(int IMON, int IDAY);

}  // namespace obs2met
