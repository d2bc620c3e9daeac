// Satellite positions of an epoch: Earth-fixed position and velocity of every satellite
// seen, from the broadcast or the precise ephemeris; a satellite without orbit is reported
// once and excluded for the rest of the run.
#pragma once
#include <string>

#include "run.h"

namespace obsmerge {

using SvXyz = Table<double, MAXSV, 3>;

// Seconds of the GPS week (0 to below 604800 from MJD 44244 on) of the epoch t (tday).
double tsecwk(double t);

// For each of the nsvep satellites of svep not excluded by svexcl: position svxyz (m) and
// velocity svvel (m/s) at t (tday), from the broadcast tables when iprec is 0, else from
// the precise ephemeris on unit lu (file pname, type code nweph). A satellite without
// orbit, or whose orbit is not finite, gets a warning and svexcl set; any other precise
// failure ends the run. A precise file that ends before an epoch the interpolation needs
// at t (it holds fewer epochs than its header gives) gives zero positions and, once per
// run, warnings saying how many epochs it holds. An epoch the precise file lacks or holds
// damaged, or a position it gives as absent or that cannot be read, gives a zero position and
// velocity at every epoch whose interpolation needs it, with warnings naming the file and the
// line: the first such epoch once per run, the first such position of each satellite once.
// In a broadcast run an epoch more than
// BCREACH from the reference time of every set of a satellite gives it a zero position and
// velocity there and, once per satellite, warnings naming the navigation file and the epoch.
void svpos(int iprec, int nsvep, const PerSv<int>& svep, double t, int lu, const std::string& pname,
           int& nweph, PerSv<int>& svexcl, SvXyz& svxyz, SvXyz& svvel);

} // namespace obsmerge
