// Station coordinates and weather: Cartesian to geodetic coordinates, local north-east-up
// vectors to Earth-centred ones, and a seasonal standard atmosphere.
#pragma once

namespace geodesy {

// Geodetic latitude (deg), longitude (deg, 0 <= lon < 360) and ellipsoidal height (m) of
// the Earth-centred point xyz (m) on the ellipsoid of semi-major axis a (m) and flattening
// f, in closed form (Borkowski). pi is the caller's value of pi, used for the longitude
// wrap and the conversion to degrees. A point on the polar axis gets latitude +-90
// (+90 for Z = 0), longitude 0 and height |Z| - b.
void xyz2plh(const double (&xyz)[3], double (&plh)[3], double pi, double a, double f);

// Earth-centred components dx, dy, dz (m) of the local vector dn, de, du (m: north, east,
// up) at latitude lat and longitude lon (deg).
void neuxyz(double lat, double lon, double& dx, double& dy, double& dz, double dn, double de,
            double du);

// Seasonal standard weather at latitude lat (rad) and height h (km) on the day mjd + frac:
// temperature t (deg C), pressure p (hPa) and relative humidity rh (fraction, always 0.5).
void met_seas(double& t, double& p, double& rh, double lat, double h, int mjd, double frac);

} // namespace geodesy
