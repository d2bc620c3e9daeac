// Phase and range residuals of an epoch: modelled ranges from the stations' antennas to the
// satellites, elevations, tropospheric delays, receiver clock estimates from the
// pseudoranges, observations moved to the nominal epoch, phase-minus-range residuals, and
// per station the rejection of satellites whose clock estimate disagrees with the others.
#pragma once
#include <span>

#include "positions.h"
#include "rinexobs.h"
#include "run.h"

namespace obsmerge {

using StaSv = Table<double, MAXST, MAXSV>; // (station, satellite)

// For every station i with ststat(i) <= 0 and every satellite s of its slots svsta(., i):
// elev(i, s, 1) (degrees, missval at or below elvcut), trop(i, s) (m), rclk(i, s, 1..2)
// (receiver clock from each pseudorange, microseconds), phsrng(i, s, 1..2) (observed phase
// minus modelled range, cycles), phscor and rngcor (phase in cycles and pseudorange in
// metres moved from the station's epoch tsta(i) to the nominal epoch t, the pseudorange
// corrected by the broadcast satellite clock) and phsaux (0 where phscor is formed).
// svxyz and svvel (m, m/s) are the satellite states at t (tday); staxyz, antxyz (m),
// staplh (degrees, degrees, m) and stamet (degrees C, mbar, %) the station a-priori values.
// A satellite whose clock estimate lies more than 5 sigma from the station's mean is
// rejected: missval in its observations and its results of that station.
void phsres(int nsta, const PerSta<int>& nsvsta, const SvSlots& svsta, const PerSta<int>& ststat,
            const PerSv<int>& svexcl, const SvXyz& svxyz, const SvXyz& svvel, const StaVec& staxyz,
            const StaVec& antxyz, const StaVec& staplh, const StaVec& stamet, double elvcut,
            SvSta2& rngobs, double t, const PerSta<double>& tsta, SvSta2& phsobs, StaSv3& elev,
            StaSv& trop, StaSv3& rclk, SvSta2& phscor, SvSta2& rngcor, StaSv3& phsrng,
            SvSta2& phsaux);

// Geocentric elevation in degrees of a satellite at rs (m) from the geocentre, seen at the
// range rho (m) from a station at rr (m) from the geocentre (law of cosines, the cosine
// clamped to -1..1).
double elvgeo(double rs, double rr, double rho);

// Temperatures of the tropospheric delay: the kelvin of 0 degrees C (TROPK0), and the pole
// (K) of the exponent of its water vapour pressure, -237.3 degrees C.
constexpr double TROPK0 = 273.16, TROPPOLE = 35.86;

// Tropospheric delay in metres at elevation e (degrees) for temperature tc (degrees C),
// pressure p (mbar), relative humidity u (%), latitude lat (degrees) and height h (m):
// Saastamoinen zenith delay, Magnus-form water vapour pressure.
double tropdl(double tc, double p, double u, double lat, double h, double e);

// Whether tropdl can take temperature tc (degrees C): warmer than the pole of its water
// vapour term, tested with the delay's own arithmetic. Above it and below 0 degrees C the
// vapour pressure lies between 0 (where 10^x underflows) and its value at 0 degrees C; at
// or below it the delay is infinite or beyond any real one.
bool tropwarm(double tc);

// Clock statistics of one station over its estimates v(1..n) (microseconds, slot order):
// estimates more than 900 from the median med (for an even count the lower middle value) are
// left out, and take no share in the sums. Returns the number of estimates kept; when above 1,
// mean and sigma of those kept. A variance that rounding makes negative gives sigma 0 and a
// console line.
int clkstat(std::span<const double> v, int n, double& mean, double& sigma, double& med);

// Whether estimate x (microseconds) rejects its satellite: farther than 5 sigma from the mean,
// or, where sigma is 0 (estimates that agree but for rounding), left out by the median test.
bool clkbad(double x, double mean, double sigma, double med);

} // namespace obsmerge
