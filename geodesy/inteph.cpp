#include "inteph.h"

#include <cmath>
#include <cstdlib>

#include "caltime.h"
#include "fields.h"
#include "precio.h"
#include "units.h"

namespace geodesy {

PephbufTable pephbuf;
PephdifTable pephdif;

namespace {

bool sp3form(int code) {
    return code >= PEPH_SP3NOVER && code <= PEPH_SP3CV;
}
bool knownform(int code) {
    return code == PEPH_UNFORMATTED || code == PEPH_EARLY || code == PEPH_SP3NOVER ||
           code == PEPH_SP3AP || code == PEPH_SP3AV || code == PEPH_SP3BP || code == PEPH_SP3BV ||
           code == PEPH_SP3CP || code == PEPH_SP3CV;
}

// Next satellite line of an SP3 epoch block. The correlation lines of SP3 version c
// ("EP", "EV") belong to the line before them and are passed over.
int sp3line(int lu, std::string_view& l) {
    int ios;
    do
        ios = ureadtext(lu, l);
    while (ios == 0 && l.size() >= 2 && l[0] == 'E' && (l[1] == 'P' || l[1] == 'V'));
    return ios;
}

bool blankline(std::string_view l) {
    return l.find_first_not_of(" \t") == std::string_view::npos;
}

// An epoch line's time, by the header's first epoch and interval, to within a millisecond.
constexpr double PLACETOL = 1e-3; // s

// The epoch (from 1) whose time an epoch line gives: SP3 year, month, day, hour, minute in
// columns 4-7, 9-10, 12-13, 15-16, 18-19 and seconds in 21-31; the early text form in 5-8,
// 9-11, 12-14, 15-17, 18-20 and 21-26. 0 when the line gives no time, or one that is no
// epoch of the file.
int placeof(std::string_view l, bool sp3) {
    static constexpr int sp3col[6][2] = {{4, 4}, {9, 2}, {12, 2}, {15, 2}, {18, 2}, {21, 11}};
    static constexpr int earlycol[6][2] = {{5, 4}, {9, 3}, {12, 3}, {15, 3}, {18, 3}, {21, 6}};
    const auto& col = sp3 ? sp3col : earlycol;
    int ymdhm[5];
    double sec = 0;
    for (int k = 0; k < 5; ++k)
        if (fldint(l, col[k][0], col[k][1], ymdhm[k]) != 0)
            return 0;
    if (fldreal(l, col[5][0], col[5][1], 0, sec) != 0 || !ymdvalid(ymdhm[0], ymdhm[1], ymdhm[2]) ||
        ymdhm[3] < 0 || ymdhm[3] > 24 || ymdhm[4] < 0 || ymdhm[4] > 60 || !(sec >= 0 && sec <= 61))
        return 0;
    const double dsec = (double(iymdmj(ymdhm[0], ymdhm[1], ymdhm[2])) - double(peph.mjd1) +
                         (hmsday(ymdhm[3], ymdhm[4], sec) - peph.fmjd1)) *
                        86400.0;
    const double k = std::nearbyint(dsec * peph.rate);
    if (!(k >= 0 && k <= peph.nepoch - 1.0) || std::fabs(dsec - k / peph.rate) > PLACETOL)
        return 0;
    return int(k) + 1;
}

// Holds the epoch line l just read, or the end of the file (l null).
void hold(int lu, const std::string_view* l, bool sp3) {
    pephbuf.held = l ? 1 : 2;
    pephbuf.heldplace = l ? placeof(*l, sp3) : 0;
    pephbuf.heldline = int(ureadcount(lu));
}

// Reads on to the next epoch line of an SP3 file and holds it (the end of the file, or its
// "EOF" line, held as the end). Lines that are not blank on the way are passed over; stray
// receives the first of them (0: none). Returns 0 or the status of a read that failed.
int sp3seek(int lu, int& stray) {
    stray = 0;
    for (;;) {
        std::string_view l;
        const int ios = sp3line(lu, l);
        if (ios == IOS_EOF || (ios == 0 && l.starts_with("EOF"))) {
            hold(lu, nullptr, true);
            return 0;
        }
        if (ios != 0)
            return ios;
        if (l.starts_with("* ")) {
            hold(lu, &l, true);
            return 0;
        }
        if (stray == 0 && !blankline(l))
            stray = int(ureadcount(lu));
    }
}

// Holds the next epoch line (see sp3seek); in the early text form the next line is one.
int seekepoch(int lu, int code, int& stray) {
    if (sp3form(code))
        return sp3seek(lu, stray);
    stray = 0;
    std::string_view l;
    const int ios = ureadtext(lu, l);
    if (ios == IOS_EOF)
        hold(lu, nullptr, false);
    else if (ios == 0)
        hold(lu, &l, false);
    return ios == IOS_EOF ? 0 : ios;
}

// The first fault of an epoch in slot w (0: none kept) stays; sv as in PephFault.
void epfault(int w, int kind, int line, int sv = 0) {
    if (w >= 1 && pephbuf.epline(w) == 0) {
        pephbuf.epkind(w) = kind;
        pephbuf.epline(w) = line;
        pephbuf.epsv(w) = sv;
    }
}

// An SP3 line of satellite s of the list: its letter (P or V) and id.
bool names(std::string_view l, char letter, int code, int s) {
    int sv = 0;
    return !l.empty() && l[0] == letter && sp3id(fldtext(l, 2, 3), code, sv) == 0 &&
           sv == std::abs(peph.svlist(s));
}

// X, Y, Z of satellite s from its line l into slot w: SP3 in columns 5-18, 19-32, 33-46
// (six implied decimals), the early text form in 6-18, 19-31, 32-44 (five). A position of
// 0, 0, 0, or one that cannot be read, is no value: the slot keeps zeros and the fault.
void rdvalues(std::string_view l, int line, bool sp3, int w, int s) {
    const int col0 = sp3 ? 5 : 6, width = sp3 ? 14 : 13, dec = sp3 ? 6 : 5;
    int kind = PEPH_SVZERO;
    for (int c = 1; c <= 3; ++c) {
        double& v = pephbuf.slot(w, c, s);
        v = 0;
        if (fldreal(l, col0 + (c - 1) * width, width, dec, v) != 0) {
            kind = PEPH_SVBAD;
            break;
        }
        if (v != 0 && kind == PEPH_SVZERO)
            kind = PEPH_OK;
    }
    if (kind == PEPH_SVBAD)
        for (int c = 1; c <= 3; ++c)
            pephbuf.slot(w, c, s) = 0;
    if (kind != PEPH_OK) {
        pephbuf.svkind(w, s) = kind;
        pephbuf.svline(w, s) = line;
    }
}

// The SP3 line l, just read, does not name satellite s of its place: the block in slot w is
// damaged, and the lines up to the next epoch line (l itself when it is one) are passed over.
int damaged(int lu, std::string_view l, int w, int s) {
    epfault(w, PEPH_EPNAME, int(ureadcount(lu)), s);
    if (l.starts_with("* ") || l.starts_with("EOF")) {
        hold(lu, l.starts_with("* ") ? &l : nullptr, true);
        return 0;
    }
    int stray;
    return sp3seek(lu, stray);
}

// The lines of the block whose epoch line was taken, into slot w (0: passed over): the
// position line of each satellite of the list, followed in the SP3 velocity forms by its
// velocity line, which is passed over. An SP3 line must name the satellite of its place.
int rdblock(int lu, int code, int w) {
    const bool sp3 = sp3form(code);
    const bool vel = code % 10 == 1 && sp3;
    for (int s = 1; s <= peph.nsv; ++s) {
        std::string_view l;
        int ios = sp3 ? sp3line(lu, l) : ureadtext(lu, l);
        if (ios != 0)
            return ios;
        const bool listed = s <= MAXPSV;
        if (sp3 && listed && !names(l, 'P', code, s))
            return damaged(lu, l, w, s);
        if (w >= 1 && listed)
            rdvalues(l, int(ureadcount(lu)), sp3, w, s);
        if (!vel)
            continue;
        if ((ios = sp3line(lu, l)) != 0)
            return ios;
        if (listed && !names(l, 'V', code, s))
            return damaged(lu, l, w, s);
    }
    return 0;
}

// Brings epoch e of a text form into slot w (0: passes it over). The block taken is the one
// whose epoch line gives e's time; a block of another time, or of none, before it is passed
// over. When the next epoch line gives a later time (or the file ends after such a block),
// epoch e is missing: its slot is marked, and that line stays held for its own epoch. A block
// taken after a gap is taken only when a later block follows it, which tells that its time
// was not written wrong. A line that stands where an epoch line belongs damages the block
// taken before it. Returns 0 or the status of the read that failed (-1 at the end).
int rdtextplace(int lu, int code, int e, int w) {
    int found = 0; // the first epoch line met in e's place
    int taken = 0; // the epoch line of the block taken
    if (w >= 1) {
        pephbuf.epkind(w) = pephbuf.epline(w) = pephbuf.epsv(w) = 0;
        for (int s = 1; s <= MAXPSV; ++s) {
            pephbuf.svkind(w, s) = pephbuf.svline(w, s) = 0;
            for (int c = 1; c <= 3; ++c)
                pephbuf.slot(w, c, s) = 0;
        }
    }
    // The slot of the block taken last, while the window holds it.
    const int lastw = w >= 1 ? w - (e - pephbuf.lastplace) : 0;
    for (;;) {
        if (pephbuf.held == 0) {
            int stray = 0;
            if (const int ios = seekepoch(lu, code, stray); ios != 0)
                return ios;
            if (stray != 0)
                epfault(lastw, PEPH_EPSTRAY, stray);
        }
        if (pephbuf.held == 2) {
            if (found == 0)
                return IOS_EOF;
            epfault(w, PEPH_EPMISS, found);
            return 0;
        }
        const int p = pephbuf.heldplace;
        if (p > e) {
            epfault(w, PEPH_EPMISS, found != 0 ? found : pephbuf.heldline);
            return 0;
        }
        if (found == 0)
            found = pephbuf.heldline;
        taken = pephbuf.heldline;
        pephbuf.held = 0;
        if (p == e)
            break;
        if (const int ios = rdblock(lu, code, 0); ios != 0)
            return ios;
    }
    const bool aftergap = pephbuf.lastplace != e - 1;
    if (const int ios = rdblock(lu, code, w); ios != 0)
        return ios;
    pephbuf.lastplace = e;
    if (aftergap && pephbuf.held == 0) {
        int stray = 0;
        if (const int ios = seekepoch(lu, code, stray); ios != 0)
            return ios;
        if (stray != 0)
            epfault(w, PEPH_EPSTRAY, stray);
        if (pephbuf.held == 1 && pephbuf.heldplace != 0 && pephbuf.heldplace < e)
            epfault(w, PEPH_EPORDER, taken);
    }
    return 0;
}

int rdepoch(int lu, int code, int e, int w) {
    return code == PEPH_UNFORMATTED ? rdunfepoch(lu, w) : rdtextplace(lu, code, e, w);
}

// Everett sums of the window for every satellite of the list: value sums of every
// component, derivative sums of components 1..3.
void formsums(int nv) {
    const int nsv = peph.nsv < MAXPSV ? peph.nsv : MAXPSV;
    const int nd = nv < 3 ? nv : 3;
    for (int s = 1; s <= nsv; ++s)
        for (int c = 1; c <= nv; ++c)
            for (int m = 1; m <= 2; ++m) {
                const int z = 4 + m;
                for (int n = 1; n <= 5; ++n) {
                    double d = 0;
                    for (int i = 5; i >= 2; --i)
                        d += evcoef.c(i, n) *
                             (pephbuf.slot(z + i - 1, c, s) + pephbuf.slot(z - i + 1, c, s));
                    d += evcoef.c(1, n) * pephbuf.slot(z, c, s);
                    pephdif.d(n, m, c, s) = d;
                    if (c <= nd)
                        pephdif.d(n, m, c + nv, s) = d * evcoef.fac(n) * peph.rate;
                }
            }
}

// The first slot of the window with an epoch fault, and per satellite the first with a
// value fault.
void faults(int nsv) {
    pephbuf.wep = 0;
    for (int w = PEPH_WINDOW; w >= 1; --w)
        if (pephbuf.epline(w) != 0)
            pephbuf.wep = w;
    for (int s = 1; s <= nsv; ++s) {
        pephbuf.wsv(s) = 0;
        for (int w = PEPH_WINDOW; w >= 1; --w)
            if (pephbuf.svline(w, s) != 0)
                pephbuf.wsv(s) = w;
    }
}

// The fault of slot w of the window (w 0: none): of its epoch, or of satellite s there.
PephFault fault(int w, int s) {
    PephFault f;
    if (w == 0)
        return f;
    f.kind = s == 0 ? pephbuf.epkind(w) : pephbuf.svkind(w, s);
    f.line = s == 0 ? pephbuf.epline(w) : pephbuf.svline(w, s);
    f.place = pephbuf.iend - PEPH_WINDOW + w;
    f.sv = s == 0 ? pephbuf.epsv(w) : s;
    return f;
}

// Window epochs from a real epoch number, kept within what an int holds.
int cutepoch(double t) {
    const double f = std::trunc(t + 0.5 - 4.0);
    if (!(f > -1e9))
        return -1000000000;
    if (f > 1e9)
        return 1000000000;
    return int(f);
}

} // namespace

int inteph(int mode, int mjd, double fmjd, int lu, std::string_view name, int& code, int sv,
           PephVec& x) {
    const int nv = peph.nval;
    x.fill(0.0);
    if (!knownform(code) || nv < 3 || nv > MAXPVAL)
        return IOS_NOTOPEN;

    int s = 0;
    const int nsv = peph.nsv < MAXPSV ? peph.nsv : MAXPSV;
    for (int i = 1; i <= nsv && s == 0; ++i)
        if (sv > 0 && peph.svlist(i) == sv)
            s = i;
    if (s == 0)
        return PEPH_NOSAT;

    const double t =
        1.0 + (double(mjd) - double(peph.mjd1) + fmjd - peph.fmjd1) * 86400.0 * peph.rate;
    int first = cutepoch(t);
    int last = first + 9;
    if (first < 1) {
        first = 1;
        last = PEPH_WINDOW;
        if (peph.nepoch < PEPH_WINDOW)
            return PEPH_NOHDRVAL;
    }
    if (last > peph.nepoch) {
        last = peph.nepoch;
        first = last - 9;
        if (first < 1)
            return PEPH_BADSYSTEM;
    }

    const int iend = pephbuf.iend;
    const bool keep = last == iend || (iend > 0 && std::fabs(t + 5.0 - iend) <= peph.rate);
    if (!keep) {
        if (iend > last) {
            const int ios = ieph(lu, name, code);
            if (ios != 0)
                return ios;
        }
        const int have = pephbuf.iend;
        const int m = have - first + 1;
        if (m > 0) {
            for (int w = 1; w <= m; ++w) {
                const int from = w + PEPH_WINDOW - m;
                pephbuf.epkind(w) = pephbuf.epkind(from);
                pephbuf.epline(w) = pephbuf.epline(from);
                pephbuf.epsv(w) = pephbuf.epsv(from);
            }
            for (int k = 1; k <= nsv; ++k)
                for (int w = 1; w <= m; ++w) {
                    const int from = w + PEPH_WINDOW - m;
                    pephbuf.svkind(w, k) = pephbuf.svkind(from, k);
                    pephbuf.svline(w, k) = pephbuf.svline(from, k);
                    for (int c = 1; c <= nv; ++c)
                        pephbuf.slot(w, c, k) = pephbuf.slot(from, c, k);
                }
        }
        // Epochs before the window are passed over, those of the window read into it.
        for (int e = have + 1; e <= last; ++e)
            if (const int ios = rdepoch(lu, code, e, e < first ? 0 : e - first + 1); ios != 0) {
                // Only the first end met reads from where the window left the file.
                if (ios == IOS_EOF && pephbuf.eofat == 0)
                    pephbuf.eofat = e;
                return ios;
            }
        pephbuf.iend = last;
        formsums(nv);
        faults(nsv);
    }

    // No value across an epoch the window lacks or a value the satellite lacks in it.
    if (pephbuf.wep != 0 || pephbuf.wsv(s) != 0) {
        pephbuf.epfault = fault(pephbuf.wep, 0);
        pephbuf.svfault = fault(pephbuf.wsv(s), s);
        return PEPH_NOVAL;
    }

    const double p = t - pephbuf.iend + 5.0, q = 1.0 - p;
    const double p2 = p * p, q2 = q * q;
    int k1 = 1, k2 = nv + 3;
    if (mode == 1)
        k2 = 3;
    else if (mode == 2)
        k1 = 4;
    else if (mode == 3)
        k1 = nv + 1;
    for (int k = k1; k <= k2; ++k) {
        double a = 0, b = 0;
        for (int n = 5; n >= 2; --n) {
            a = (a + pephdif.d(n, 2, k, s)) * p2;
            b = (b + pephdif.d(n, 1, k, s)) * q2;
        }
        double r;
        if (k <= nv)
            r = (a + pephdif.d(1, 2, k, s)) * p + (b + pephdif.d(1, 1, k, s)) * q;
        else
            r = (a + pephdif.d(1, 2, k, s)) - (b + pephdif.d(1, 1, k, s));
        if (k <= 3)
            x(k) = r;
        else if (k <= nv)
            x(k + 3) = r;
        else
            x(k - nv + 3) = r;
    }
    return 0;
}

} // namespace geodesy
