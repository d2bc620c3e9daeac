// Greenwich sidereal time: mean (IAU 1982) or apparent, with the equation of the equinoxes
// from the IAU 1980 nutation.
#pragma once

namespace geodesy {

// Greenwich sidereal time gst in hours, 0 <= gst < 24, of an epoch given as a Julian day
// number day (above 100000) with frac days from its start, or as an MJD day with frac the
// fraction of the day from midnight. ieq > 0 asks for apparent sidereal time, else mean.
void sidtim(int day, double frac, int ieq, double& gst);

} // namespace geodesy
