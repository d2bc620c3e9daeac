#include "sidereal.h"

#include <cmath>

#include "nutation.h"

namespace geodesy {

namespace {

constexpr double J2000 = 2451545.0; // Julian day of J2000.0
constexpr double CENTURY = 36525.0; // days

} // namespace

void sidtim(int day, double frac, int ieq, double& gst) {
    // Whole days and the fraction of the day kept apart, so the large linear terms lose no
    // digits.
    double t0, tf;
    if (day > 100000) {
        t0 = (double(day) - J2000) / CENTURY;
        tf = frac / CENTURY;
    } else {
        t0 = (double(day) + 2400000.0 - J2000) / CENTURY;
        tf = (frac + 0.5) / CENTURY;
    }
    const double t = t0 + tf;

    // Equation of the equinoxes in seconds of time.
    double eqeq = 0;
    if (ieq > 0) {
        const double eps0 =
            (84381.448 - 46.815 * t - 0.00059 * t * t + 0.001813 * t * t * t) / ARCSEC_PER_RAD;
        double dpsi, deps;
        nod(t, dpsi, deps);
        eqeq = dpsi / 15.0 * std::cos(eps0 + deps / ARCSEC_PER_RAD);
    }

    const double sec = eqeq - 6.2e-6 * t * t * t + 0.093104 * t * t + 67310.54841 +
                       8640184.812866 * tf + 3155760000.0 * tf + 8640184.812866 * t0 +
                       3155760000.0 * t0;
    gst = std::fmod(sec / 3600.0, 24.0);
    if (gst < 0)
        gst += 24.0;
}

} // namespace geodesy
