/*
 * Splits a tday into integer MJD and fraction, then into calendar parts with the geodesy date
 * routines. written first rounds a copy of the MJD and fraction, so the seconds it yields never
 * show 60. datetime formats an epoch through that rounded path.
 */
#include "epochcal.h"

#include <cmath>

#include "caltime.h"
#include "fmtout.h"
#include "run.h"

namespace obsmerge {

EpochCal epochcal(double tday, double offset) {
    const double t = tday + offset;
    // Truncation toward zero: 59000.75 gives MJD 59000 and fraction 0.75.
    const int mjd = int(std::trunc(t));
    return epochcal(mjd, t - mjd);
}

EpochCal epochcal(int mjd, double frac) {
    EpochCal c{};
    c.mjd = mjd;
    c.frac = frac;
    geodesy::mjymd(c.mjd, c.year, c.month, c.day);
    geodesy::dayhms(c.frac, c.hour, c.minute, c.sec);
    // January 1 gives day 1.
    c.doy = c.mjd - geodesy::iymdmj(c.year, 1, 1) + 1;
    return c;
}

EpochCal written(const EpochCal& c, int ndec) {
    int mjd = c.mjd;
    double frac = c.frac;
    // Rounds the copies only, so c itself is left unchanged.
    geodesy::roundjd(mjd, frac, ndec);
    return epochcal(mjd, frac);
}

std::string datetime(double tday) {
    const EpochCal c = written(epochcal(tday, SPLITOFF), 0);
    std::string s;
    geodesy::putintz(s, c.year, 4, 4), s += '-', geodesy::putintz(s, c.month, 2, 2), s += '-';
    geodesy::putintz(s, c.day, 2, 2), s += ' ', geodesy::putintz(s, c.hour, 2, 2), s += ':';
    geodesy::putintz(s, c.minute, 2, 2), s += ':';
    geodesy::putintz(s, int(std::lround(c.sec)), 2, 2);
    return s;
}

} // namespace obsmerge
