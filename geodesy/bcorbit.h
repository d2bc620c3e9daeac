// Broadcast orbit: Earth-fixed satellite position and velocity from the sets of bceph.
#pragma once
#include <array>

namespace geodesy {

using Vec3 = std::array<double, 3>;

// Position x (m) and, when ivel is 1, velocity v (m/s, rotating frame) of satellite prn
// from set bceph.ibcset at t (s of GPS week). ierr: 1 for prn 0 (nothing computed),
// else 0. v is left unwritten when ivel is not 1.
void bccalc(double t, int prn, Vec3 &x, Vec3 &v, int &ierr, int ivel);

// Position and velocity of satellite prn at t (s of GPS week) blended from the two sets
// whose reference times bracket t (the nearest end set alone outside them). t = 604800
// becomes 0. ierr: prn when the satellite holds no set (x, v zero), else 0.
void bcorb(double &t, int prn, Vec3 &x, Vec3 &v, int &ierr, int ivel);

} // namespace geodesy
