#include "eclipses.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caltime.h"
#include "epochcal.h"
#include "fmtout.h"
#include "messages.h"
#include "sidereal.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

// Pi and two pi as single-precision values, as the Sun and shadow computations use them.
constexpr double PI = 3.1415927410125732;
constexpr double TWOPI = 6.2831854820251465;
constexpr double SHADOW = 6378145.0;  // shadow radius, m
constexpr double AU = 149597870660.0; // astronomical unit, m
constexpr double NOPOS = 0.1;         // m, all three coordinates below: no position
constexpr int PERLINE = 4;            // passages per line of the summary

// Brings an angle into [0, 2 pi] by whole turns.
double turns(double x) {
    for (;;) {
        if (x < 0)
            x += TWOPI;
        else if (x > TWOPI)
            x -= TWOPI;
        else
            return x;
    }
}

// Date and time of a tday, the seconds rounded to whole seconds; seconds that round to 60
// are the next minute, carried on into the hour, the day, the month and the year.
struct Clock {
    int year, month, day, hour, minute, second;
};

Clock clockof(double t) {
    const EpochCal e = written(epochcal(t), 0);
    return Clock{e.year, e.month, e.day, e.hour, e.minute, int(std::lround(e.sec))};
}

// Time of a passage group: hour in 4 columns, minute and second in 2.
void puthms(std::string& s, const Clock& c) {
    putint(s, c.hour, 4);
    s += ':';
    putint(s, c.minute, 2);
    s += ':';
    putint(s, c.second, 2);
}

} // namespace

void sunpos(int mjd, double fmjd, double& dec, double& lon, Table<double, 3>& xsun) {
    const double d = (mjd - 51544.5) + fmjd; // days from 2000 January 1, 12:00
    const double l = turns(4.895055139898415 + 0.01720279239372155 * d); // mean longitude
    const double g = turns(6.240040768070284 + 0.01720197034364386 * d); // mean anomaly
    const double lam =
        l + 0.0334230551756914 * std::sin(g) + 0.00034906585039886577 * std::sin(2 * g);
    const double eps = 0.4091051766674707 - 6.981317007977316e-09 * d;
    // Right ascension in the quadrant of the ecliptic longitude.
    double alpha = std::atan(std::cos(eps) * std::tan(lam));
    for (;;) {
        if (lam - alpha < -PI / 2)
            alpha -= PI;
        else if (lam - alpha > PI / 2)
            alpha += PI;
        else
            break;
    }
    const double delta = std::asin(std::sin(eps) * std::sin(lam));
    double gst;
    sidtim(mjd, fmjd, 1, gst);
    lon = turns(alpha - gst * PI / 12);
    dec = delta;
    const double r = (1.00014 - 0.01671 * std::cos(g) - 0.00014 * std::cos(2 * g)) * AU;
    xsun(1) = r * std::cos(delta) * std::cos(lon);
    xsun(2) = r * std::cos(delta) * std::sin(lon);
    xsun(3) = r * std::sin(delta);
}

void eclipse(int irec, int nsvep, const PerSv<int>& svep, const PerSv<int>& svexcl,
             const Table<double, MAXSV, 3>& svxyz, double t, PerSv<int>& eclflg, PerSv<int>& ecln,
             EclTimes& eclbeg, EclTimes& eclend) {
    if (irec == 1) {
        eclflg.fill(0);
        ecln.fill(0);
    }
    const int mjd = int(std::trunc(t));
    double dec, lon;
    Table<double, 3> xsun;
    sunpos(mjd, t - mjd, dec, lon, xsun);
    // Unit vector away from the Sun.
    const double anti[3] = {std::cos(-dec) * std::cos(lon + PI),
                            std::cos(-dec) * std::sin(lon + PI), std::sin(-dec)};
    for (int k = 1; k <= nsvep; ++k) {
        const int s = svep(k);
        if (svexcl(s) != 0)
            continue;
        // A satellite without a position (zero where the precise file ended) is not a
        // satellite at the centre of the Earth: it is not tested and keeps its flag.
        if (std::fabs(svxyz(s, 1)) < NOPOS && std::fabs(svxyz(s, 2)) < NOPOS &&
            std::fabs(svxyz(s, 3)) < NOPOS)
            continue;
        const double r = std::sqrt(svxyz(s, 1) * svxyz(s, 1) + svxyz(s, 2) * svxyz(s, 2) +
                                   svxyz(s, 3) * svxyz(s, 3));
        double dist2 = 0;
        for (int i = 1; i <= 3; ++i) {
            const double di = r * anti[i - 1] - svxyz(s, i);
            dist2 += di * di;
        }
        if (std::sqrt(dist2) > SHADOW) {
            eclflg(s) = 0;
            continue;
        }
        if (eclflg(s) == 0) {
            // A new passage; the count goes on past the tables, which keep the first ones.
            eclflg(s) = 1;
            ++ecln(s);
            if (ecln(s) <= MAXECL)
                eclbeg(s, ecln(s)) = t;
        }
        if (ecln(s) <= MAXECL)
            eclend(s, ecln(s)) = t;
    }
}

void wrtecl(int nall, const PerSv<int>& allsv, const PerSv<int>& svexcl, const PerSv<int>& ecln,
            const EclTimes& eclbeg, const EclTimes& eclend) {
    const int ios = uopen(LUTMP, "eclipse", "UNKNOWN", "FORMATTED");
    if (ios != 0) {
        erropen(LUSUM, ios, LUTMP, "eclipse");
        endpgm(LUSUM, ios);
    }
    std::string line;
    for (int k = 1; k <= nall; ++k) {
        const int s = allsv(k);
        if (svexcl(s) != 0 || ecln(s) <= 0)
            continue;
        const int n = std::min(ecln(s), MAXECL);
        uwrite(LUTMP, "");
        // Start lines: the satellite number, then four passages per line; a further line
        // of passages begins directly with its first group.
        line.clear();
        putint(line, s, 5);
        for (int m = 1; m <= n; ++m) {
            const Clock c = clockof(eclbeg(s, m));
            putint(line, c.year, 7);
            line += '/';
            putint(line, c.month, 2);
            line += '/';
            putint(line, c.day, 2);
            puthms(line, c);
            if (m % PERLINE == 0 || m == n) {
                uwrite(LUTMP, line);
                line.clear();
            }
        }
        // End lines: each end time under the time of its start.
        line = "     ";
        for (int m = 1; m <= n; ++m) {
            line += std::string(13, ' ');
            puthms(line, clockof(eclend(s, m)));
            if (m % PERLINE == 0 || m == n) {
                uwrite(LUTMP, line);
                line.clear();
            }
        }
    }
    closeout(LUTMP);
}

} // namespace obsmerge
