// Plot limit files: per plot type that received epoch records, the time span of the run
// and the largest and smallest value of every curve, per satellite, station and series,
// so that the plot program can scale its axes without reading the plot file first.
#pragma once
#include <string_view>

#include "run.h"

namespace obsmerge {

inline constexpr double LIMCLIP = 999999999.0; // a curve range is clipped to +-LIMCLIP
inline constexpr int CURVESPERGROUP = 99;      // curve lines before an empty line

// Writes the limit file of every type whose flag is exactly 1, in the order elv, phs, clk,
// pmr, ion, wln, cov, over the run's satellites allsv(1..nall) in the ascending order
// isvord. tstart and tstop (tday) are put in order.
void wrlim(double& tstart, double& tstop, int nsta, int nall, const PerSv<int>& allsv,
           const PerSv<int>& isvord, const PerSv<int>& svexcl, int elvflg, StaSv3& elvmax,
           StaSv3& elvmin, int phsflg, StaSv3& phsmax, StaSv3& phsmin, int clkflg, StaSv3& clkmax,
           StaSv3& clkmin, int pmrflg, StaSv3& pmrmax, StaSv3& pmrmin, int ionflg, StaSv3& ionmax,
           StaSv3& ionmin, int wlnflg, StaSv3& wlnmax, StaSv3& wlnmin, int covflg, StaSv3& covmax,
           StaSv3& covmin);

// The limit file type + ".lim" on unit LUTMP: start line (day of year, time, nfield),
// stop line, then per satellite not excluded its number and one line per curve (station,
// maximum, minimum), nser series of nsta stations, the ranges clipped first. A file that
// does not open is reported and skipped.
void limit(std::string_view type, double& tstart, double& tstop, StaSv3& max, StaSv3& min,
           const PerSv<int>& allsv, const PerSv<int>& isvord, const PerSv<int>& svexcl, int nall,
           int nsta, int nser, int nfield);

} // namespace obsmerge
