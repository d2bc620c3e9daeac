#include "bcorbit.h"

#include <algorithm>
#include <cmath>

#include "broadcast.h"
#include "caltime.h"

namespace geodesy {

namespace {

constexpr double GM = 3.986008e14;          // m3/s2, the broadcast orbit's value
constexpr double OMEGAE = 7.292115147e-5;   // rad/s, Earth rotation rate
constexpr double HALFWEEK = 302400.0;       // s
constexpr double WEEK = 604800.0;           // s
constexpr double TWOPI = 6.283185307179586; // rad

// Reference time of a set brought to within half a week of t (s).
double toenear(double toe, double t) {
    if (t - toe > HALFWEEK)
        return toe + WEEK;
    if (t - toe < -HALFWEEK)
        return toe - WEEK;
    return toe;
}

constexpr double DAY = 86400.0; // s

} // namespace

double bctoe(int k, int prn) {
    const double tclk = bceph.bcset(BC_TCLK, k, prn);
    const int mjd = int(std::trunc(tclk));
    double sow = 0;
    igpswk(mjd, tclk - mjd, sow);
    return tclk + (toenear(bceph.bcset(BC_TOE, k, prn), sow) - sow) / DAY;
}

int bcspan(double t1, double t2, double& first, double& last) {
    int n = 0;
    bool any = false;
    first = last = 0;
    for (int sv = 1; sv <= BCMAXSV; ++sv)
        for (int k = 1; k <= bceph.nbcset(sv); ++k) {
            const double toe = bctoe(k, sv);
            first = any ? std::min(first, toe) : toe;
            last = any ? std::max(last, toe) : toe;
            any = true;
            n += toe >= t1 && toe <= t2;
        }
    return n;
}

void bccalc(double t, int prn, Vec3& x, Vec3& v, int& ierr, int ivel) {
    const int k = bceph.ibcset;
    if (prn < 1 || prn > BCMAXSV || k < 1 || k > MAXBCSET) {
        ierr = 1;
        return;
    }
    auto p = [&](int par) { return bceph.bcset(par, k, prn); };
    const double sqrta = p(BC_SQRTA), e = p(BC_ECC), toe = p(BC_TOE);
    const double a = sqrta * sqrta;
    const double n = std::sqrt(GM) / (sqrta * sqrta * sqrta) + p(BC_DN);

    double tk = t - toe;
    if (tk > HALFWEEK)
        tk -= WEEK;
    else if (tk < -HALFWEEK)
        tk += WEEK;

    double m = std::fmod(p(BC_M0) + n * tk, TWOPI);
    m = std::fmod(m + TWOPI, TWOPI);

    // Four fixed passes; s and c are those of the third update of E.
    double ea = m, edot = n, s = 0, c = 0;
    for (int pass = 0; pass < 4; ++pass) {
        s = std::sin(ea);
        c = std::cos(ea);
        ea = m + e * s;
        edot = n + e * c * edot;
    }

    const double roote = std::sqrt(1.0 - e * e);
    const double phi = std::atan2(roote * s, c - e) + p(BC_OMEGA);
    const double phi2 = std::fmod(2.0 * phi, TWOPI);
    const double c2 = std::cos(phi2), s2 = std::sin(phi2);
    const double du = p(BC_CUC) * c2 + p(BC_CUS) * s2;
    const double dr = p(BC_CRC) * c2 + p(BC_CRS) * s2;
    const double di = p(BC_CIC) * c2 + p(BC_CIS) * s2;

    const double u = std::fmod(phi + du, TWOPI);
    const double r = a * (1.0 - e * c) + dr;
    // The rate of inclination counts: without it the orbit drifts by tens of metres
    // within the two hours of a set.
    const double inc = p(BC_I0) + di + p(BC_IDOT) * tk;
    const double xp = r * std::cos(u), yp = r * std::sin(u);

    const double omdotk = p(BC_OMEGADOT) - OMEGAE;
    const double om = std::fmod(p(BC_OMEGA0) + omdotk * tk - OMEGAE * toe, TWOPI);
    const double co = std::cos(om), so = std::sin(om), ci = std::cos(inc), si = std::sin(inc);

    x[0] = xp * co - yp * ci * so;
    x[1] = xp * so + yp * ci * co;
    x[2] = yp * si;
    ierr = 0;
    if (ivel != 1)
        return;

    const double nudot = n * roote * (a / r) * (a / r);
    const double udot = nudot + 2.0 * nudot * (p(BC_CUS) * c2 - p(BC_CUC) * s2);
    const double rdot = a * e * s * edot + 2.0 * nudot * (p(BC_CRS) * c2 - p(BC_CRC) * s2);
    const double idot = p(BC_IDOT) + 2.0 * nudot * (p(BC_CIS) * c2 - p(BC_CIC) * s2);
    const double xpdot = rdot * std::cos(u) - udot * yp;
    const double ypdot = rdot * std::sin(u) + udot * xp;

    v[0] = xpdot * co - ypdot * ci * so - omdotk * (xp * so + yp * ci * co) + yp * si * so * idot;
    v[1] = xpdot * so + ypdot * ci * co + omdotk * (xp * co - yp * ci * so) - yp * si * co * idot;
    v[2] = ypdot * si + yp * ci * idot;
}

void bcorb(double& t, int prn, Vec3& x, Vec3& v, int& ierr, int ivel, double tepoch) {
    x = {0, 0, 0};
    v = {0, 0, 0};
    // A number outside the tables has no sets; 0 must not read as success.
    const int nset = prn >= 1 && prn <= BCMAXSV ? bceph.nbcset(prn) : 0;
    if (nset < 1) {
        ierr = prn == 0 ? 1 : prn;
        return;
    }
    auto tnear = [&](int j) { return toenear(bceph.bcset(BC_TOE, j, prn), t); };

    // Within reach the time of week brought near t is the whole time less the epoch's week,
    // so the sets are ordered by it; of equal ones the last in the table comes before the
    // epoch and the first after it.
    int i1 = 0, i2 = 0;
    for (int j = 1; j <= nset; ++j) {
        if (std::fabs(bctoe(j, prn) - tepoch) * DAY > BCREACH + BCREACHTOL)
            continue;
        const double tj = tnear(j);
        if (tj <= t) {
            if (i1 == 0 || tj >= tnear(i1))
                i1 = j;
        } else if (i2 == 0 || tj < tnear(i2)) {
            i2 = j;
        }
    }
    if (i1 == 0 && i2 == 0) {
        ierr = BCFAR;
        return;
    }
    if (i1 == 0)
        i1 = i2;
    if (i2 == 0)
        i2 = i1;

    if (t == WEEK)
        t = 0;

    Vec3 x1{}, v1{}, x2{}, v2{};
    bceph.ibcset = i1;
    bccalc(t, prn, x1, v1, ierr, ivel);
    bceph.ibcset = i2;
    bccalc(t, prn, x2, v2, ierr, ivel);

    double w1 = 0.5, w2 = 0.5;
    if (i1 != i2) {
        const double t1 = tnear(i1), t2 = tnear(i2);
        w1 = (t2 - t) / (t2 - t1);
        w2 = (t - t1) / (t2 - t1);
    }
    for (int k = 0; k < 3; ++k) {
        x[k] = w1 * x1[k] + w2 * x2[k];
        v[k] = w1 * v1[k] + w2 * v2[k];
    }
}

} // namespace geodesy
