// The text header of the database ("hd.dat"): span, version, ephemeris, the stations and
// the satellites of the run, and per station its a-priori coordinates, weather values and
// antenna data.
#pragma once
#include <string>
#include <string_view>

#include "run.h"

namespace obsmerge {

// Writes the header file of database dbname on unit LUTMP: span tstart..tstop (tday),
// nsta stations staid with staxyz (m), stamet (C, mB, %), antneu and antl12 (m) and
// antnam; the satellites allsv(1..nall) not excluded by svexcl, in the ascending order
// isvord; the ephemeris by iprec (0 broadcast bname, 1 precise pname, else an error line
// also on the summary and the console). A file that does not open ends the run.
void wrthdr(const std::string& dbname, double tstart, double tstop, int nsta, int nall,
            const PerSv<int>& allsv, const PerSv<int>& isvord, const PerSv<int>& svexcl,
            const PerSta<std::string>& staid, const StaVec& staxyz, const StaVec& stamet,
            const StaVec& antneu, const PerSta<double>& antl12, std::string_view version,
            const PerSta<std::string>& antnam, int iprec, const std::string& bname,
            const std::string& pname);

} // namespace obsmerge
