#include "inteph.h"

#include <cmath>
#include <cstdlib>

#include "caltime.h"
#include "fields.h"
#include "fixed.h"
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

// X, Y, Z from a position line l into v: SP3 in columns 5-18, 19-32, 33-46 (six implied
// decimals), the early text form in 6-18, 19-31, 32-44 (five). Returns PEPH_OK,
// PEPH_SVZERO for the position 0, 0, 0 that marks it absent, or PEPH_SVBAD for one that
// cannot be read (v all zero for both).
int position(std::string_view l, bool sp3, double (&v)[3]) {
    const int col0 = sp3 ? 5 : 6, width = sp3 ? 14 : 13, dec = sp3 ? 6 : 5;
    int kind = PEPH_SVZERO;
    for (int c = 0; c < 3; ++c) {
        v[c] = 0;
        if (fldreal(l, col0 + c * width, width, dec, v[c]) != 0) {
            kind = PEPH_SVBAD;
            break;
        }
        if (v[c] != 0)
            kind = PEPH_OK;
    }
    if (kind != PEPH_OK)
        v[0] = v[1] = v[2] = 0;
    return kind;
}

// The position line l of satellite s into slot w (line: its number); a position absent or
// unreadable is no value: the slot keeps zeros and the fault.
void rdvalues(std::string_view l, int line, bool sp3, int w, int s) {
    double v[3];
    const int kind = position(l, sp3, v);
    for (int c = 1; c <= 3; ++c)
        pephbuf.slot(w, c, s) = v[c - 1];
    if (kind != PEPH_OK) {
        pephbuf.svkind(w, s) = kind;
        pephbuf.svline(w, s) = line;
    }
}

// The first fault of an epoch in slot w (0: none kept) stays; sv as in PephFault.
void epfault(int w, int kind, int line, int sv = 0) {
    if (w >= 1 && pephbuf.epline(w) == 0) {
        pephbuf.epkind(w) = kind;
        pephbuf.epline(w) = line;
        pephbuf.epsv(w) = sv;
    }
}

// The list index of the satellite that an SP3 line (letter P or V) names; 0 for none of
// the list. expect: the index to try first.
int named(std::string_view l, int code, int expect) {
    int sv = 0;
    if (sp3id(fldtext(l, 2, 3), code, sv) != 0)
        return 0;
    const int nsv = peph.nsv < MAXPSV ? peph.nsv : MAXPSV;
    if (expect >= 1 && expect <= nsv && std::abs(peph.svlist(expect)) == sv)
        return expect;
    for (int s = 1; s <= nsv; ++s)
        if (peph.svlist(s) != 0 && std::abs(peph.svlist(s)) == sv)
            return s;
    return 0;
}

// A line of a block that is no line of a satellite of the list: passed over, the first told.
void stray(int lu) {
    if (pephbuf.strayline == 0)
        pephbuf.strayline = ureadcount(lu);
}

// Reads the lines of block b (its epoch line first) into slot w (0: passed over). SP3: each
// position line is taken for the satellite it names, followed in the velocity forms by a
// velocity line of that satellite, which is passed over; a satellite of the list without a
// line of its own, or with two that differ, has no value there. The early text form: one
// line per satellite of the list in its order.
int rdblock(int lu, int code, const PephBlock& b, int w) {
    const bool sp3 = sp3form(code);
    const bool vel = sp3 && code % 10 == 1;
    const int nsv = peph.nsv < MAXPSV ? peph.nsv : MAXPSV;
    bool seen[MAXPSV + 1] = {};
    int last = 0, next = 1; // the satellite of the last position line; the one expected next
    int listed = 0, nseen = 0;
    for (int s = 1; s <= nsv; ++s)
        listed += peph.svlist(s) != 0 ? 1 : 0;
    bool over = false; // a second run of the list: the lines of a block whose epoch line is lost
    std::string_view l;
    while (ureadcount(lu) < b.end) {
        if (const int ios = ureadtext(lu, l); ios != 0)
            return ios;
        const long at = ureadcount(lu);
        if (at <= b.line)
            continue;
        if (!sp3) {
            const int s = int(at - b.line);
            if (w >= 1 && s <= nsv)
                rdvalues(l, int(at), false, w, s);
            continue;
        }
        if (blankline(l) || (l.size() >= 2 && l[0] == 'E' && (l[1] == 'P' || l[1] == 'V')))
            continue;
        if (vel && l[0] == 'V') {
            if (last == 0 || named(l, code, last) != last)
                stray(lu);
            last = 0;
            continue;
        }
        int s = l[0] == 'P' ? named(l, code, next) : 0;
        if (s != 0 && seen[s] && nseen == listed)
            over = true;
        if (over)
            s = 0;
        last = s;
        if (s == 0) {
            stray(lu);
            continue;
        }
        next = s + 1;
        if (!seen[s]) {
            seen[s] = true;
            ++nseen;
            if (w >= 1)
                rdvalues(l, int(at), true, w, s);
            continue;
        }
        if (w < 1)
            continue;
        // A second line of the satellite: the same values are the line once.
        double v[3];
        const int kind = position(l, true, v);
        bool same = kind == pephbuf.svkind(w, s) || pephbuf.svkind(w, s) == PEPH_SVTWICE;
        for (int c = 1; c <= 3; ++c)
            same = same && v[c - 1] == pephbuf.slot(w, c, s);
        if (!same) {
            pephbuf.svkind(w, s) = PEPH_SVTWICE;
            pephbuf.svline(w, s) = int(at);
        }
    }
    if (sp3 && w >= 1)
        for (int s = 1; s <= nsv; ++s)
            if (!seen[s] && peph.svlist(s) != 0) {
                pephbuf.svkind(w, s) = PEPH_SVMISS;
                pephbuf.svline(w, s) = int(b.line);
            }
    return 0;
}

// Brings epoch e of a text form into slot w (0: passes it over) from the block placed there
// (ieph placed the blocks). Blocks before it that stand for no place are passed over. A
// block placed later leaves e missing: its slot is marked with the first epoch line met in
// its place. The damaged block of a place gives no value there, nor does a place that a
// second block repeats with other values. Returns 0 or the status of the read that failed
// (-1 at the end, where no block is left for e).
int rdtextplace(int lu, int code, int e, int w) {
    if (w >= 1) {
        pephbuf.epkind(w) = pephbuf.epline(w) = pephbuf.epsv(w) = 0;
        for (int s = 1; s <= MAXPSV; ++s) {
            pephbuf.svkind(w, s) = pephbuf.svline(w, s) = 0;
            for (int c = 1; c <= 3; ++c)
                pephbuf.slot(w, c, s) = 0;
        }
    }
    long found = 0; // the first epoch line met in e's place
    for (;;) {
        if (pephbuf.nextblk >= pephbuf.blk.size()) {
            if (found == 0)
                return IOS_EOF;
            epfault(w, PEPH_EPMISS, int(found));
            return 0;
        }
        const PephBlock& b = pephbuf.blk[pephbuf.nextblk];
        const bool placed = b.role == PBLK_TAKE || b.role == PBLK_DAMAGED;
        if (placed && b.place > e) {
            epfault(w, PEPH_EPMISS, int(found != 0 ? found : b.line));
            return 0;
        }
        ++pephbuf.nextblk;
        const bool here = placed && b.place == e;
        if (!here && found == 0 && (b.role == PBLK_PASS || b.role == PBLK_TWICE))
            found = b.line;
        if (const int ios = rdblock(lu, code, b, here && b.role == PBLK_TAKE ? w : 0); ios != 0)
            return ios;
        if (!here)
            continue;
        if (b.role == PBLK_DAMAGED)
            epfault(w, PEPH_EPMISS, int(b.line));
        else if (b.twice != 0)
            epfault(w, PEPH_EPTWICE, int(b.twice));
        return 0;
    }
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
