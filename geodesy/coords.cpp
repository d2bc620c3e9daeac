/*
 * Converts Earth-centred coordinates to geodetic ones, turns local north-east-up offsets into
 * Earth-centred components and models seasonal weather from latitude, height and date. The three
 * functions share no state.
 */
#include "coords.h"

#include <cmath>

namespace geodesy {

void xyz2plh(const double (&xyz)[3], double (&plh)[3], double pi, double a, double f) {
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    double b = (1.0 - f) * a;
    // b takes the sign of z, so the closed form solves in the point's own hemisphere and southern
    // latitudes come out negative.
    if (z < 0)
        b = -b;
    const double r = std::sqrt(x * x + y * y);
    double lon = std::atan2(y, x);
    // atan2 returns -pi to pi, so adding 2pi moves western longitudes into 0 to 2pi: x = 0, y = -1
    // gives 3pi/2, that is 270 degrees.
    if (lon < 0)
        lon += 2.0 * pi;
    if (r == 0) {
        // The closed form divides by r; on the axis the answer is plain.
        plh[0] = z < 0 ? -90.0 : 90.0;
        plh[1] = lon * 180.0 / pi;
        plh[2] = std::fabs(z) - std::fabs(b);
        return;
    }
    const double e = (b * z - (a * a - b * b)) / (a * r);
    const double g0 = (b * z + (a * a - b * b)) / (a * r);
    const double p = (e * g0 + 1.0) * (4.0 / 3.0);
    const double q = 2.0 * (e * e - g0 * g0);
    const double d = p * p * p + q * q;
    constexpr double third = 0.3333333333333333;
    double v;
    // With d >= 0 the cubic in v has one real root, formed from two cube roots; otherwise v comes
    // from the trigonometric form of the real roots.
    if (d >= 0) {
        const double s = std::sqrt(d);
        v = std::pow(s - q, third) - std::pow(s + q, third);
    } else {
        const double s = std::sqrt(-p);
        v = 2.0 * s * std::cos(std::acos(q / (p * s)) / 3.0);
    }
    // Refines v where the difference of the cube roots has lost digits.
    if (std::fabs(p) > v * v)
        v = -(v * v * v + 2.0 * q) / (3.0 * p);
    const double g = (std::sqrt(e * e + v) + e) / 2.0;
    const double t = std::sqrt(g * g + (g0 - v * g) / (2.0 * g - e)) - g;
    const double lat = std::atan(a * (1.0 - t * t) / (2.0 * b * t));
    plh[2] = (r - a * t) * std::cos(lat) + (z - b) * std::sin(lat);
    plh[0] = lat * 180.0 / pi;
    plh[1] = lon * 180.0 / pi;
}

void neuxyz(double lat, double lon, double& dx, double& dy, double& dz, double dn, double de,
            double du) {
    constexpr double k = 0.01745329238474369; // pi/180 in single precision
    const double sp = std::sin(lat * k), cp = std::cos(lat * k);
    const double sl = std::sin(lon * k), cl = std::cos(lon * k);
    // The columns of this rotation are the north, east and up unit vectors in Earth-centred axes:
    // at lat 0, lon 0, du = 1 alone gives dx = 1.
    dx = -sp * cl * dn - sl * de + cp * cl * du;
    dy = -sp * sl * dn + cl * de + cp * sl * du;
    dz = cp * dn + sp * du;
}

void met_seas(double& t, double& p, double& rh, double lat, double h, int mjd, double frac) {
    // Single-precision coefficients of the model, widened to double.
    constexpr double pis = 3.1415927410125732;
    constexpr double c1 = 3.299999952316284, c2 = -14.300000190734863, c3 = 48.400001525878906,
                     c4 = 3.0999999046325684, c5 = 1.100000023841858, c6 = -4.699999809265137;
    // Fraction of a Julian year since 2000 January 1 12h, negative before it.
    const double r = std::fmod((mjd + frac + 2400000.5 - 2451545.0) / 365.25, 1.0);
    const double theta = 2.0 * pis * r;
    t = (c1 * h + c2) * std::sin(lat) * std::cos(theta) + (c3 * std::cos(lat) - 20.5 - c4 * h) +
        (c5 * h + c6) * std::sin(lat) * std::sin(theta);
    const double tk = t + 273.15;
    // Pressure starts at 1013.25 hPa for h = 0 and falls with a 6.5 K per km lapse from the
    // temperature t found above.
    p = 1013.25 * std::pow(tk / (tk + 6.5 * h), 5.26);
    rh = 0.5;
}

} // namespace geodesy
