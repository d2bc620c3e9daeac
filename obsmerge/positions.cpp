#include "positions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "bcorbit.h"
#include "broadcast.h"
#include "epochcal.h"
#include "fixed.h"
#include "fmtout.h"
#include "inteph.h"
#include "messages.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

// "NO ORBIT DATA FOR PRNnn IN <source> EPHEMERIS", once per satellite and run.
void noorbit(int prn, const char* source) {
    std::string msgbuf = "NO ORBIT DATA FOR PRN";
    putintz(msgbuf, prn, 2, 2);
    msgbuf += " IN ";
    msgbuf += source;
    msgbuf += " EPHEMERIS";
    wrnmsg(LUSUM, msgbuf);
}

// The precise file on two warnings, once per run: the interpolation met the end of the file
// before an epoch of its window, and every position whose window needs an epoch the file
// lacks is zero.
void shortprec(const std::string& pname) {
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    wrnfile(LUSUM, pname);
    std::string msgbuf = "THE PRECISE EPHEMERIS HOLDS ";
    if (pephbuf.eofat > 0) {
        msgbuf += std::to_string(pephbuf.eofat - 1);
        msgbuf += " OF";
    } else { // the end met when the header was read again
        msgbuf += "FEWER THAN";
    }
    msgbuf += " THE ";
    msgbuf += std::to_string(peph.nepoch);
    msgbuf += " EPOCHS OF ITS HEADER";
    wrnmsg(LUSUM, msgbuf);
}

// The epoch (tday) of the place-th epoch of the precise file, in its time scale.
double placetime(int place) {
    return peph.mjd1 + peph.fmjd1 + (place - 1) / peph.rate / 86400.0;
}

// What keeps the window of the precise file from giving a satellite its orbit, on warnings
// that name the file, the line (the record of the unformatted form) and what it holds, and
// what the run gives there: a fault of an epoch once per run, the first met; an absent or
// unreadable position once per satellite, its first. The satellite has no orbit there.
void precfault(int prn, const std::string& pname, int nweph) {
    const PephFault& e = pephbuf.epfault;
    const PephFault& v = pephbuf.svfault;
    const bool epoch = e.kind != PEPH_OK && !pephbuf.eptold;
    const bool value = v.kind != PEPH_OK && pephbuf.svtold(v.sv) == 0;
    if (!epoch && !value)
        return;
    wrnfile(LUSUM, pname);
    const std::string line = nweph == PEPH_UNFORMATTED ? "RECORD " : "LINE ";
    if (epoch) {
        pephbuf.eptold = true;
        const std::string at = datetime(placetime(e.place));
        const std::string n = std::to_string(e.line);
        std::string msgbuf;
        if (e.kind == PEPH_EPMISS) {
            msgbuf = "EPOCH LINE " + n + " IS NOT " + at + " OF ITS PLACE";
        } else if (e.kind == PEPH_EPTWICE) {
            msgbuf = "EPOCH LINE " + n + " REPEATS " + at + " WITH OTHER VALUES";
        } else {
            msgbuf = line + n + " IS TOO SHORT FOR THE EPOCH " + at;
        }
        wrnmsg(LUSUM, msgbuf);
        wrnmsg(LUSUM, "NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS THAT EPOCH");
    }
    if (value) {
        pephbuf.svtold(v.sv) = 1;
        std::string sv = "PRN";
        putintz(sv, prn, 2, 2);
        wrnmsg(LUSUM, line + std::to_string(v.line) + ": THE POSITION OF " + sv + " AT " +
                          datetime(placetime(v.place)) +
                          (v.kind == PEPH_SVZERO   ? " IS ABSENT"
                           : v.kind == PEPH_SVBAD  ? " IS NO NUMBER"
                           : v.kind == PEPH_SVMISS ? " IS MISSING"
                                                   : " IS DOUBLED"));
        wrnmsg(LUSUM, sv + " HAS NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS IT");
    }
}

// The interval of a precise file in seconds, to the millisecond, without trailing zeros.
std::string seconds(double interval) {
    std::string t;
    putfix(t, interval, 12, 3);
    t = std::string(rtrim(t));
    while (t.back() == '0')
        t.pop_back();
    if (t.back() == '.')
        t.pop_back();
    return t.substr(t.find_first_not_of(' '));
}

// What the reader of the precise file found in it before any epoch, once per run, each on
// warnings that name the file: a header line whose first epoch or interval the epoch lines
// contradict (theirs are taken), a satellite list whose count differs from the ids it
// names, epoch lines passed over (the first and how many). Later, once: the first line of a
// block passed over because it is no line of a satellite of the list.
void precnotes(const std::string& pname) {
    if (!pephbuf.notestold) {
        pephbuf.notestold = true;
        if (peph.fixline != 0) {
            wrnfile(LUSUM, pname);
            wrnmsg(LUSUM, "LINE " + std::to_string(peph.fixline) +
                              " GIVES ANOTHER FIRST EPOCH OR INTERVAL THAN THE EPOCH LINES");
            wrnmsg(LUSUM, "THE EPOCH LINES GIVE " + datetime(peph.mjd1 + peph.fmjd1) + ", EVERY " +
                              seconds(1.0 / peph.rate) + " S");
        }
        if (peph.listline != 0) {
            wrnfile(LUSUM, pname);
            wrnmsg(LUSUM, "LINE " + std::to_string(peph.listline) + ": THE SATELLITE LIST COUNTS " +
                              std::to_string(peph.listcount) + " AND NAMES " +
                              std::to_string(peph.listids));
        }
        if (peph.npass != 0) {
            wrnfile(LUSUM, pname);
            const std::string first = std::to_string(peph.passline);
            wrnmsg(LUSUM, peph.npass == 1
                              ? "EPOCH LINE " + first + " IS PASSED OVER"
                              : std::to_string(peph.npass) +
                                    " EPOCH LINES ARE PASSED OVER, THE FIRST LINE " + first);
        }
    }
    if (pephbuf.strayline != 0 && !pephbuf.straytold) {
        pephbuf.straytold = true;
        wrnfile(LUSUM, pname);
        wrnmsg(LUSUM, "LINE " + std::to_string(pephbuf.strayline) +
                          " IS PASSED OVER: NO LINE OF A SATELLITE OF THE LIST");
    }
}

// The navigation file and the satellite on two warnings, once per satellite and file read:
// the epoch t lies beyond the reach of every set of the satellite, which gives nothing there.
void farorbit(int prn, double t) {
    if (bceph.bcfar(prn) != 0)
        return;
    bceph.bcfar(prn) = 1;
    wrnfile(LUSUM, bceph.bcfile);
    std::string msgbuf = "PRN";
    putintz(msgbuf, prn, 2, 2);
    msgbuf += " HAS NO BROADCAST SET WITHIN 4 HOURS OF ";
    msgbuf += datetime(t);
    wrnmsg(LUSUM, msgbuf);
}

// A position and velocity that a database may hold.
bool finite(const Vec3& x, const Vec3& v) {
    for (std::size_t i = 0; i < 3; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(v[i]))
            return false;
    return true;
}

} // namespace

double tsecwk(double t) {
    const int d = int(std::trunc(t - 44244.0));
    const int w = d - 7 * (d / 7);
    return (w + (t - std::trunc(t))) * 86400.0;
}

void svpos(int iprec, int nsvep, const PerSv<int>& svep, double t, int lu, const std::string& pname,
           int& nweph, PerSv<int>& svexcl, SvXyz& svxyz, SvXyz& svvel) {
    for (int k = 1; k <= nsvep; ++k) {
        const int prn = svep(k);
        if (svexcl(prn) != 0)
            continue;
        if (iprec == 0) {
            double ts = tsecwk(t);
            Vec3 x, v;
            int ierr = 0;
            bcorb(ts, prn, x, v, ierr, 1, t);
            // Beyond the reach of its sets a satellite has no position at the epoch.
            if (ierr == BCFAR) {
                farorbit(prn, t);
                for (int i = 1; i <= 3; ++i)
                    svxyz(prn, i) = svvel(prn, i) = 0;
                continue;
            }
            if (ierr != 0 || !finite(x, v)) {
                noorbit(prn, "BROADCAST");
                svexcl(prn) = 1;
                continue;
            }
            for (int i = 1; i <= 3; ++i) {
                svxyz(prn, i) = x[std::size_t(i - 1)];
                svvel(prn, i) = v[std::size_t(i - 1)];
            }
            continue;
        }
        const int mjd = int(std::trunc(t));
        PephVec x;
        const int ios = inteph(0, mjd, t - mjd, lu, pname, nweph, prn, x);
        precnotes(pname);
        // No value across a missing or damaged epoch or an absent position: no orbit at
        // this epoch, as at the end of a short file; the satellite stays included.
        if (ios == PEPH_NOVAL) {
            precfault(prn, pname, nweph);
            for (int i = 1; i <= 3; ++i)
                svxyz(prn, i) = svvel(prn, i) = 0;
            continue;
        }
        if (ios == 0 || ios == IOS_EOF) {
            const Vec3 xs{1000.0 * x(1), 1000.0 * x(2), 1000.0 * x(3)};
            const Vec3 vs{1000.0 * x(4), 1000.0 * x(5), 1000.0 * x(6)};
            if (!finite(xs, vs)) {
                noorbit(prn, "PRECISE");
                svexcl(prn) = 1;
                continue;
            }
            if (ios == IOS_EOF)
                shortprec(pname);
            for (int i = 1; i <= 3; ++i) {
                svxyz(prn, i) = xs[std::size_t(i - 1)];
                svvel(prn, i) = vs[std::size_t(i - 1)];
            }
        } else if (ios == PEPH_NOSAT) {
            noorbit(prn, "PRECISE");
            svexcl(prn) = 1;
        } else {
            errread(LUSUM, ios, lu, pname);
            endpgm(LUSUM, ios);
        }
    }
}

} // namespace obsmerge
