#include "residuals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "broadcast.h"
#include "fmtout.h"
#include "heapsort.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

constexpr double OMEGA = 7.2722052e-05; // rad/s, Earth rotation during the light time
constexpr double DEGRAD = 57.29577951;  // degrees per radian
constexpr double RADSHIFT = 1.1;        // m, satellite position moved toward the geocentre
constexpr double NOPOS = 0.1;           // m, all three coordinates below: no position
constexpr double NOCODE = 0.1;          // m, a pseudorange this small gives no clock
constexpr double MEDWIN = 900.0;        // microseconds around the median kept in the mean
constexpr double NSIGMA = 5.0;          // rejection bound in sigmas

// The console line of a negative variance, built once for the run so that the epoch loop
// does not allocate.
struct Work {
    std::string line;
    Work() { line.reserve(128); }
};
Work work;

double norm(const double (&v)[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Modelled geometry of satellite s seen from station position r: the satellite position
// corrected for light time (two passes) and Earth rotation, then moved RADSHIFT toward the
// geocentre; d the vector from the station to it. Returns the range |d|.
double geometry(const SvXyz& svxyz, const SvXyz& svvel, int s, const double (&r)[3],
                double (&d)[3]) {
    double sat[3];
    for (int k = 0; k < 3; ++k)
        d[k] = svxyz(s, k + 1) - r[k];
    double rho = norm(d);
    for (int pass = 0; pass < 2; ++pass) {
        const double tau = -rho / CLIGHT;
        const double theta = OMEGA * tau;
        const double x = svxyz(s, 1) + tau * svvel(s, 1);
        const double y = svxyz(s, 2) + tau * svvel(s, 2);
        const double z = svxyz(s, 3) + tau * svvel(s, 3);
        sat[0] = x * std::cos(theta) - y * std::sin(theta);
        sat[1] = y * std::cos(theta) + x * std::sin(theta);
        sat[2] = z;
        for (int k = 0; k < 3; ++k)
            d[k] = sat[k] - r[k];
        rho = norm(d);
    }
    const double rs = norm(sat);
    const double phi = std::asin(sat[2] / rs);
    const double lam = std::atan2(sat[1], sat[0]);
    sat[0] = (rs - RADSHIFT) * std::cos(phi) * std::cos(lam);
    sat[1] = (rs - RADSHIFT) * std::cos(phi) * std::sin(lam);
    sat[2] = (rs - RADSHIFT) * std::sin(phi);
    for (int k = 0; k < 3; ++k)
        d[k] = sat[k] - r[k];
    return norm(d);
}

// Missing values in every observation and result of a rejected satellite s at station i.
void reject(int i, int s, SvSta2& phsobs, SvSta2& rngobs, SvSta2& phsaux, SvSta2& phscor,
            SvSta2& rngcor, StaSv3& elev, StaSv3& rclk) {
    for (int j = 1; j <= 2; ++j) {
        phsobs(s, i, j) = missval;
        rngobs(s, i, j) = missval;
        phsaux(s, i, j) = missval;
        phscor(s, i, j) = missval;
        rngcor(s, i, j) = missval;
        elev(i, s, j) = missval;
        rclk(i, s, j) = missval;
    }
}

// Values that overflow (an elevation, delay or antenna vector of a station far from the
// Earth's surface, a satellite clock or an observation far beyond any real one) leave
// satellite s without values at station i: it is rejected, its delay and phase residuals
// missing.
void dropinf(int i, int s, SvSta2& phsobs, SvSta2& rngobs, SvSta2& phsaux, SvSta2& phscor,
             SvSta2& rngcor, StaSv3& elev, StaSv3& rclk, StaSv& trop, StaSv3& phsrng) {
    bool ok = std::isfinite(elev(i, s, 1)) && std::isfinite(trop(i, s));
    for (int j = 1; j <= 2; ++j)
        ok = ok && std::isfinite(rclk(i, s, j)) && std::isfinite(phscor(s, i, j)) &&
             std::isfinite(rngcor(s, i, j)) && std::isfinite(phsrng(i, s, j));
    if (ok)
        return;
    reject(i, s, phsobs, rngobs, phsaux, phscor, rngcor, elev, rclk);
    trop(i, s) = missval;
    for (int j = 1; j <= 2; ++j)
        phsrng(i, s, j) = missval;
}

} // namespace

double elvgeo(double rs, double rr, double rho) {
    double q = (rs * rs - rr * rr - rho * rho) / (-2.0 * rr * rho);
    if (q < -1.0)
        q = -1.0;
    if (q > 1.0)
        q = 1.0;
    return std::acos(q) * DEGRAD - 90.0;
}

bool tropwarm(double tc) {
    const double tk = tc + TROPK0;
    return tk - TROPPOLE > 0.0;
}

double tropdl(double tc, double p, double u, double lat, double h, double e) {
    const double tk = tc + TROPK0;
    const double hum = u / 100.0;
    const double hk = h / 1000.0;
    const double phi = lat / DEGRAD;
    const double elv = e / DEGRAD;
    const double x = 7.5 * (tk - TROPK0) / (tk - TROPPOLE);
    const double ew = 6.11 * hum * std::pow(10.0, x);
    const double z = 0.002277 * (p + (1255.0 / tk + 0.05) * ew);
    const double b = 0.002644 * std::exp(-0.14372 * hk);
    const double sphi = std::sin(phi);
    const double f = 1.0 - 0.0026 * (1.0 - 2.0 * sphi * sphi) - 0.00031 * hk;
    const double se = std::sin(elv);
    return (z + b) / (se + (b / (z + b)) / (se + 0.015)) / f;
}

int clkstat(std::span<const double> v, int n, double& mean, double& sigma, double& med) {
    // The median is taken from a sorted copy, so that the sums run in slot order.
    double w[MAXSV];
    std::copy_n(v.begin(), n, w);
    med = 0;
    if (n > 0) {
        sortd(w, MAXSV, n);
        med = w[std::size_t((n + 1) / 2 - 1)];
    }
    // Only the estimates kept go into the sums: one far off would leave no digit of the others
    // in a sum of squares it was taken out of again.
    double sum = 0, sum2 = 0;
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        const double x = v[std::size_t(k)];
        if (n > 1 && std::fabs(x - med) > MEDWIN)
            continue;
        sum += x;
        sum2 += x * x;
        ++kept;
    }
    if (kept <= 1)
        return kept;
    mean = sum / kept;
    const double var = (sum2 - kept * mean * mean) / (kept - 1);
    if (var < 0) {
        sigma = 0;
        std::string& s = work.line;
        s = "In phsres sigma bad: mean,sum2,knt";
        putexp(s, mean, 23, 15);
        putexp(s, sum2, 23, 15);
        putint(s, kept, 12);
        uwrite(LU_CONSOLE, s);
    } else {
        sigma = std::sqrt(var);
    }
    return kept;
}

bool clkbad(double x, double mean, double sigma, double med) {
    // A sigma of 0 is rounding of estimates that agree: only those the median test left out
    // lie off them.
    if (sigma > 0)
        return std::fabs(x - mean) > NSIGMA * sigma;
    return std::fabs(x - med) > MEDWIN;
}

void phsres(int nsta, const PerSta<int>& nsvsta, const SvSlots& svsta, const PerSta<int>& ststat,
            const PerSv<int>& svexcl, const SvXyz& svxyz, const SvXyz& svvel, const StaVec& staxyz,
            const StaVec& antxyz, const StaVec& staplh, const StaVec& stamet, double elvcut,
            SvSta2& rngobs, double t, const PerSta<double>& tsta, SvSta2& phsobs, StaSv3& elev,
            StaSv& trop, StaSv3& rclk, SvSta2& phscor, SvSta2& rngcor, StaSv3& phsrng,
            SvSta2& phsaux) {
    const double freq[3] = {0, FREQL1, FREQL2};
    for (int i = 1; i <= nsta; ++i) {
        if (ststat(i) > 0)
            continue;
        // A failed epoch can leave a count beyond the slots.
        const int nslot = std::min(nsvsta(i), MAXSV);
        const double r[3] = {staxyz(i, 1), staxyz(i, 2), staxyz(i, 3)};
        const double rr = norm(r);
        for (int k = 1; k <= nslot; ++k) {
            const int s = svsta(k, i);
            if (s < 1 || s > MAXSV)
                continue;
            for (int j = 1; j <= 2; ++j) {
                phscor(s, i, j) = missval;
                rngcor(s, i, j) = missval;
            }
            if (svexcl(s) > 0 || (std::fabs(svxyz(s, 1)) < NOPOS &&
                                  std::fabs(svxyz(s, 2)) < NOPOS && std::fabs(svxyz(s, 3)) < NOPOS))
                continue;

            double d[3];
            double rho = geometry(svxyz, svvel, s, r, d);

            elev(i, s, 1) = missval;
            const double rs = std::sqrt(svxyz(s, 1) * svxyz(s, 1) + svxyz(s, 2) * svxyz(s, 2) +
                                        svxyz(s, 3) * svxyz(s, 3));
            const double e = elvgeo(rs, rr, rho);
            if (e <= elvcut)
                continue;
            elev(i, s, 1) = e;

            trop(i, s) =
                tropdl(stamet(i, 1), stamet(i, 2), stamet(i, 3), staplh(i, 1), staplh(i, 3), e);
            double ua = 0;
            for (int m = 0; m < 3; ++m)
                ua += d[m] / rho * antxyz(i, m + 1);
            rho = rho + trop(i, s) - ua;

            // Elapsed time from the clock epoch, right across a week boundary.
            const double dtclk = (t - bceph.tbcclk(s)) * 86400.0;
            const double dts = bceph.bcclk(1, s) + bceph.bcclk(2, s) * dtclk;

            for (int j = 1; j <= 2; ++j) {
                const double p = rngobs(s, i, j);
                if (!missing(p) && std::fabs(p) > NOCODE)
                    rclk(i, s, j) = ((dts * CLIGHT + p) - rho) / CLIGHT * 1e6;
            }
            // Without a clock estimate there is no epoch offset to correct for.
            if (!missing(rclk(i, s, 1))) {
                double rdot = 0;
                for (int m = 0; m < 3; ++m)
                    rdot += d[m] * svvel(s, m + 1);
                rdot /= rho;
                const double dt = (tsta(i) - t) * 86400.0 - rclk(i, s, 1) * 1e-6;

                for (int j = 1; j <= 2; ++j) {
                    if (!missing(phsobs(s, i, j))) {
                        phscor(s, i, j) = phsobs(s, i, j) - rdot * dt * freq[j] / CLIGHT;
                        phsaux(s, i, j) = 0.0;
                    }
                    if (!missing(rngobs(s, i, j)))
                        rngcor(s, i, j) = rngobs(s, i, j) - rdot * dt + CLIGHT * dt + CLIGHT * dts;
                    if (!missing(phsobs(s, i, j)))
                        phsrng(i, s, j) = phsobs(s, i, j) - rho * freq[j] / CLIGHT;
                }
            }
            dropinf(i, s, phsobs, rngobs, phsaux, phscor, rngcor, elev, rclk, trop, phsrng);
        }

        // Clock check: satellites whose estimate disagrees with the others.
        double v[MAXSV];
        int n = 0;
        for (int k = 1; k <= nslot; ++k) {
            const int s = svsta(k, i);
            if (s >= 1 && s <= MAXSV && !missing(rclk(i, s, 1)))
                v[n++] = rclk(i, s, 1);
        }
        double mean = 0, sigma = 0, med = 0;
        if (clkstat({v, std::size_t(n)}, n, mean, sigma, med) <= 1)
            continue;
        for (int k = 1; k <= nslot; ++k) {
            const int s = svsta(k, i);
            if (s >= 1 && s <= MAXSV && !missing(rclk(i, s, 1)) &&
                clkbad(rclk(i, s, 1), mean, sigma, med))
                reject(i, s, phsobs, rngobs, phsaux, phscor, rngcor, elev, rclk);
        }
    }
}

} // namespace obsmerge
