// Station files and the a-priori values of every station: coordinates, geodetic position,
// antenna offsets and name, and the seasonal weather values.
#pragma once
#include <string>

#include "run.h"

namespace obsmerge {

// Sets up stations 1..nsta from their station files: clears every station's values
// (antenna "NULL"), then reads each station file, maps its antenna name through anttab,
// takes the weather from the seasonal model at the station's position on the day of
// tstart (relative humidity in %), and writes one source line per station to the
// summary. Returns 0, or 101 after an error line at the first station without a-priori
// coordinates (all within 0.1 m of zero), more than 10 km below or 50 km above the
// ellipsoid, or with an antenna offset (north, east, up) or L1-L2 offset longer than
// 1 km, as far as its station file was read, or whose values, the seasonal weather among
// them, are not finite or not physical (a temperature at or below -237.3 C, the pole of
// the troposphere's water vapour term, a pressure at or below 0); later stations are then
// not set up.
int setapc(double tstart, StaVec& staxyz, StaVec& antneu, StaVec& stamet, PerSta<double>& antl12,
           StaVec& antxyz, StaVec& staplh, int nsta, PerSta<std::string>& antnam,
           const PerSta<std::string>& rnxnam, const PerSta<std::string>& staid);

// Reads station i's station file on unit 10, the first of three names derived from its
// RINEX line rnxnam(i) that opens (abcd0010.99o: abcd.pom, abcd0010.pom, abcd0010.99p):
// X Y Z (m); north east up offsets and the L1-L2 offset (m); temperature, pressure,
// humidity; the antenna name (first 20 characters of the line, "NULL" when missing).
// Then the geodetic position on GRS80 and the Earth-centred antenna offset. Returns 0,
// the status of the last open when no name opens (no message), or the status of a failed
// read after an error line; what was read before a failure stays, nothing is derived.
int rdpoms(int i, const PerSta<std::string>& rnxnam, StaVec& staxyz, StaVec& antneu, StaVec& stamet,
           PerSta<double>& antl12, StaVec& antxyz, StaVec& staplh, PerSta<std::string>& antnam);

} // namespace obsmerge
