// Broadcast orbit: Earth-fixed satellite position and velocity from the sets of bceph.
#pragma once
#include <array>

namespace geodesy {

using Vec3 = std::array<double, 3>;

// Position x (m) and, when ivel is 1, velocity v (m/s, rotating frame) of satellite prn
// from set bceph.ibcset at t (s of GPS week). ierr: 1 for prn 0 (nothing computed),
// else 0. v is left unwritten when ivel is not 1.
void bccalc(double t, int prn, Vec3& x, Vec3& v, int& ierr, int ivel);

// Position and velocity of satellite prn at t (s of GPS week), the epoch tepoch (tday): of
// the sets within BCREACH of the epoch, their reference times taken as whole times (bctoe),
// the latest at or before it and the earliest after it are blended by time; where only one
// of them is, it alone gives the orbit. A set of another week at the same time of week is a
// week away and takes no part. t = 604800 becomes 0. ierr: prn when the satellite holds no
// set, BCFAR when none lies within reach (x, v zero in both), else 0.
void bcorb(double& t, int prn, Vec3& x, Vec3& v, int& ierr, int ivel, double tepoch);

// A broadcast orbit is computed only within this time of a set's reference time (s): past it
// the orbit of the set drifts by tens of metres an hour, and more the farther it goes. An
// epoch counts as within it up to BCREACHTOL beyond, the rounding of the day counts.
inline constexpr double BCREACH = 4 * 3600.0;
inline constexpr double BCREACHTOL = 1e-3;

// Status of bcorb for an epoch beyond the reach of every set of the satellite.
inline constexpr int BCFAR = -1;

// Reference time (toe) of set k of satellite prn as a tday, GPS weeks counted: in the week
// of the set's clock epoch, or the one next to it where the toe lies more than half a week
// from the clock epoch's time of week.
double bctoe(int k, int prn);

// Of the sets of every satellite: the number whose reference time lies from t1 to t2
// (tday), and the first and the last reference time of them all (0 when there is no set).
int bcspan(double t1, double t2, double& first, double& last);

} // namespace geodesy
