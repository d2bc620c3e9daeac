/*
 * Writes the plot limit files after the epoch loop. wrlim picks each type whose flag is 1 and
 * gives it its series count. limit writes that type's file from the range arrays the plot records
 * filled, clipping those arrays in place first. Times go out as day of year and time of day
 * through limtime.
 */
#include "plotlims.h"

#include <cmath>
#include <string>
#include <utility>

#include "caltime.h"
#include "epochcal.h"
#include "fmtout.h"
#include "messages.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

// "ddd hh mm ss.ss" of a tday (integer part the MJD, no rounding offset); seconds that show
// 60.00 are the next minute.
std::string limtime(double t) {
    const EpochCal c = written(epochcal(t), 2);
    std::string s;
    putintz(s, c.doy, 3, 3);
    s += ' ';
    putintz(s, c.hour, 2, 2);
    s += ' ';
    putintz(s, c.minute, 2, 2);
    s += ' ';
    putfix(s, c.sec, 5, 2);
    return s;
}

} // namespace

void wrlim(double& tstart, double& tstop, int nsta, int nall, const PerSv<int>& allsv,
           const PerSv<int>& isvord, const PerSv<int>& svexcl, int elvflg, StaSv3& elvmax,
           StaSv3& elvmin, int phsflg, StaSv3& phsmax, StaSv3& phsmin, int clkflg, StaSv3& clkmax,
           StaSv3& clkmin, int pmrflg, StaSv3& pmrmax, StaSv3& pmrmin, int ionflg, StaSv3& ionmax,
           StaSv3& ionmin, int wlnflg, StaSv3& wlnmax, StaSv3& wlnmin, int covflg, StaSv3& covmax,
           StaSv3& covmin) {
    // nfield is always 0 here. The series counts are 1 for elv, ion, wln and cov, 2 for phs and
    // clk, and 3 for pmr.
    const auto one = [&](std::string_view type, int flag, StaSv3& max, StaSv3& min, int nser) {
        if (flag == 1)
            limit(type, tstart, tstop, max, min, allsv, isvord, svexcl, nall, nsta, nser, 0);
    };
    one("elv", elvflg, elvmax, elvmin, 1);
    one("phs", phsflg, phsmax, phsmin, 2);
    one("clk", clkflg, clkmax, clkmin, 2);
    one("pmr", pmrflg, pmrmax, pmrmin, 3);
    one("ion", ionflg, ionmax, ionmin, 1);
    one("wln", wlnflg, wlnmax, wlnmin, 1);
    one("cov", covflg, covmax, covmin, 1);
}

void limit(std::string_view type, double& tstart, double& tstop, StaSv3& max, StaSv3& min,
           const PerSv<int>& allsv, const PerSv<int>& isvord, const PerSv<int>& svexcl, int nall,
           int nsta, int nser, int nfield) {
    // The swap reaches the caller through the references, so after the first file is written both
    // times stay in order.
    if (tstart > tstop)
        std::swap(tstart, tstop);
    const std::string name = std::string(type) + ".lim";
    if (const int ios = uopen(LUTMP, name, "UNKNOWN", "FORMATTED"); ios != 0) {
        erropen(LUSUM, ios, LUTMP, name);
        return;
    }
    std::string s = limtime(tstart);
    putint(s, nfield, 5);
    uwrite(LUTMP, s);
    uwrite(LUTMP, limtime(tstop));
    for (int k = 1; k <= nall; ++k) {
        // isvord indexes allsv in ascending order, so satellites are listed by number rather than
        // by first appearance.
        const int sv = allsv(isvord(k));
        if (sv < 1 || sv > MAXSV || svexcl(sv) != 0)
            continue;
        for (int p = 1; p <= nser; ++p)
            for (int i = 1; i <= nsta; ++i) {
                // A curve that got no value still holds RANGEMAX0 below RANGEMIN0 from plthdr, and
                // the clip leaves that as it is. The caller's arrays keep the clipped values.
                max(i, sv, p) = std::fmin(max(i, sv, p), LIMCLIP);
                min(i, sv, p) = std::fmax(min(i, sv, p), -LIMCLIP);
            }
        s.clear();
        putint(s, sv, 2);
        uwrite(LUTMP, s);
        int ncurve = 0;
        for (int p = 1; p <= nser; ++p)
            for (int i = 1; i <= nsta; ++i) {
                // A blank line comes before the 100th, 199th and each later curve of that spacing:
                // with nser 3 and nsta 40, the 120 curves get one blank line after the 99th.
                if (ncurve > 0 && ncurve % CURVESPERGROUP == 0)
                    uwrite(LUTMP, "");
                ++ncurve;
                s.clear();
                putint(s, i, 4);
                putfix(s, max(i, sv, p), 15, 3);
                putfix(s, min(i, sv, p), 15, 3);
                uwrite(LUTMP, s);
            }
    }
    closeout(LUTMP);
}

} // namespace obsmerge
