// The control file "kolvane.inp": read once at start, echoed to the summary, checked.
#pragma once
#include "run.h"

namespace obsmerge {

// Status of a control file whose epoch loop could not reach the stop: an interval of zero
// or below, one that does not move the epoch on, or a span of more than 2147483647 records.
inline constexpr int IOS_BADINTERVAL = 124;

// Status of a start or stop that is no time from 1980-01-06 00:00 to the end of 2077-12-31;
// negative, as the codes of a start/stop line that is not a start and a stop.
inline constexpr int IOS_BADDATE = -24;

// Reads the control file on unit 10 into the control values, the RINEX file lines and
// station identifiers, and the exclusion flags; ends the run itself on every fault.
void rdinp(Control& ctl, PerSta<std::string>& rnxnam, PerSv<int>& svexcl,
           PerSta<std::string>& staid);

} // namespace obsmerge
