#include "inteph.h"

#include <cmath>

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

// Reads the next epoch block of a text form: the epoch line, then per satellite of the
// list its line (and, in the SP3 velocity forms, its velocity line). X, Y, Z go to slot
// w of the window; w 0 passes the block over.
int rdtextepoch(int lu, int code, int w) {
    std::string_view l;
    const bool sp3 = sp3form(code);
    int ios = sp3 ? sp3line(lu, l) : ureadtext(lu, l);
    if (ios != 0)
        return ios;
    const bool vel = code % 10 == 1 && sp3;
    const int col0 = sp3 ? 5 : 6, width = sp3 ? 14 : 13, dec = sp3 ? 6 : 5;
    for (int s = 1; s <= peph.nsv; ++s) {
        if ((ios = sp3 ? sp3line(lu, l) : ureadtext(lu, l)) != 0)
            return ios;
        if (w >= 1 && s <= MAXPSV)
            for (int c = 1; c <= 3; ++c)
                if ((ios = fldreal(l, col0 + (c - 1) * width, width, dec, pephbuf.slot(w, c, s))) !=
                    0)
                    return ios;
        if (vel && (ios = sp3line(lu, l)) != 0)
            return ios;
    }
    return 0;
}

int rdepoch(int lu, int code, int w) {
    return code == PEPH_UNFORMATTED ? rdunfepoch(lu, w) : rdtextepoch(lu, code, w);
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
        if (m > 0)
            for (int k = 0; k < nsv; ++k)
                for (int c = 1; c <= nv; ++c)
                    for (int w = 1; w <= m; ++w)
                        pephbuf.slot(w, c, k + 1) = pephbuf.slot(w + PEPH_WINDOW - m, c, k + 1);
        // Epochs before the window are passed over, those of the window read into it.
        for (int e = have + 1; e <= last; ++e)
            if (const int ios = rdepoch(lu, code, e < first ? 0 : e - first + 1); ios != 0) {
                // Only the first end met reads from where the window left the file.
                if (ios == IOS_EOF && pephbuf.eofat == 0)
                    pephbuf.eofat = e;
                return ios;
            }
        pephbuf.iend = last;
        formsums(nv);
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
