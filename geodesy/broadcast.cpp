#include "broadcast.h"

#include <cctype>
#include <cmath>
#include <string>

#include "bcorbit.h"
#include "caltime.h"
#include "fields.h"
#include "fixed.h"
#include "units.h"

namespace geodesy {

Bceph bceph;

void Bceph::reset() {
    bcset.fill(0);
    nbcset.fill(0);
    ibcset = 0;
    bcclk.fill(0);
    tbcclk.fill(0);
    bcfile.clear();
    bcfar.fill(0);
    clearbad();
}

void Bceph::clearbad() {
    nbcbad = bcbadsv = bcbadln = bcbadwhy = bcbadat = bcbadto = 0;
    bcbadid.clear();
    bcnoend = false;
    bcrecat = bcerrln = 0;
}

namespace {

constexpr int HDRLEN = 80;                   // header lines are read as 80 characters
constexpr double VERS11 = 1.100000023841858; // 1.1 in single precision, widened
constexpr double CLKDIST = 10.0;             // days: farthest clock record taken
constexpr double WEEKSEC = 604800.0;

// Lines of the file read so far: the line of a record's first line names a damaged set.
// errln: the line of a read that failed, in the header or refused by the system.
int nline = 0, errln = 0;

// Reads the next line of the file as text, counting it.
int navline(int lu, std::string_view& line) {
    const int ios = ureadtext(lu, line);
    nline += ios == 0;
    if (ios > 0)
        errln = nline + 1;
    return ios;
}

// Record first line: satellite, date and time, clock terms.
constexpr int COL_SV = 1, W_SV = 2;
constexpr int COL_DATE = 3, W_DATE = 3; // year, month, day, hour, minute
constexpr int COL_SEC = 18, W_SEC = 5, D_SEC = 1;
constexpr int COL_CLK = 23, W_D = 19, D_D = 12; // three fields of 19 columns
// Orbit lines: three skipped columns, then four fields of 19 columns.
constexpr int COL_ORB = 4;

// Reads one header line as 80 characters, lower-cased.
int hdrline(int lu, std::string& line) {
    std::string_view text;
    const int ios = navline(lu, text);
    line.assign(HDRLEN, ' ');
    if (ios != 0)
        return ios;
    for (std::size_t k = 0; k < text.size() && k < line.size(); ++k)
        line[k] = char(std::tolower(static_cast<unsigned char>(text[k])));
    return 0;
}

// A field that holds characters but ends with its line before its last column was cut
// inside it: the value it holds is not the value written, so it cannot be read. The field
// readers of record lines, which give IOS_BADVALUE for such a field.
bool cutinside(std::string_view line, int col, int w) {
    return line.size() < std::size_t(col - 1 + w) && !rtrim(fldtext(line, col, w)).empty();
}

int navint(std::string_view line, int col, int w, int& v) {
    return cutinside(line, col, w) ? IOS_BADVALUE : fldint(line, col, w, v);
}

int navreal(std::string_view line, int col, int w, int d, double& v) {
    return cutinside(line, col, w) ? IOS_BADVALUE : fldreal(line, col, w, d, v);
}

// The clock epoch t (tday) of a line that begins a record: year, month, day, hour and
// minute of columns 3 to 17 and seconds of columns 18 to 22. False when they read as no
// date and time; a line is a record's first line only where they do. An orbit line's first
// field fills these columns with a number, so whatever columns 1 to 3 of an orbit line
// hold, it is never taken for a first line.
bool epochof(std::string_view line, double& t) {
    int v[5];
    double sec;
    for (int k = 0; k < 5; ++k)
        if (navint(line, COL_DATE + k * W_DATE, W_DATE, v[k]) != 0)
            return false;
    if (navreal(line, COL_SEC, W_SEC, D_SEC, sec) != 0)
        return false;
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 || v[4] < 0 ||
        v[4] > 59)
        return false;
    t = iymdmj(v[0], v[1], v[2]) + hmsday(v[3], v[4], sec);
    return true;
}

// The satellite of columns 1-2 of a first line, -1 when they read as no number (blank
// columns are none either).
int svof(std::string_view line) {
    int sv = -1;
    if (rtrim(fldtext(line, COL_SV, W_SV)).empty() || navint(line, COL_SV, W_SV, sv) != 0)
        return -1;
    return sv;
}

// Reads the next line; begins tells whether it begins a record (t: its clock epoch), blank
// whether it holds nothing but blanks and tabs.
int nextline(int lu, std::string_view& line, bool& blank, bool& begins, double& t) {
    const int ios = navline(lu, line);
    blank = ios == 0 && blankline(line);
    begins = ios == 0 && !blank && epochof(line, t);
    return ios;
}

// Reads the header; norb receives the orbit lines per record, skip7 whether a seventh
// line follows them. A RINEX header that the file ends inside (noend) gives IOS_EOF, with
// recat the first of its lines but the first that begins a record (0 when none does).
int rdhead(int lu, int& norb, bool& skip7, bool& noend, int& recat) {
    std::string line;
    noend = false;
    recat = 0;
    int ios = hdrline(lu, line);
    if (ios != 0)
        return ios;
    if (line.compare(60, 5, "rinex") == 0) {
        int major = 0;
        if ((ios = fldint(line, 1, 6, major)) != 0) {
            errln = nline;
            return ios;
        }
        norb = 6;
        skip7 = major > 1;
        double t;
        for (;;) {
            if ((ios = hdrline(lu, line)) != 0) {
                noend = ios == IOS_EOF;
                return ios;
            }
            if (blankline(line) || line.compare(60, 3, "end") == 0)
                return 0;
            if (recat == 0 && svof(line) >= 0 && epochof(line, t))
                recat = nline;
        }
    }
    double version = 0;
    if ((ios = fldreal(line, 70, 11, 2, version)) != 0) {
        errln = nline;
        return ios;
    }
    norb = version < VERS11 ? 4 : 6;
    skip7 = false;
    return hdrline(lu, line);
}

// Parameters that nothing takes once they are read: the L2 codes and the L2 P flag of the
// fifth orbit line, and the sixth line's accuracy (its place holds the clock epoch), health,
// group delay and clock issue.
constexpr bool untaken(int k) {
    return k == BC_L2CODES || k == BC_L2PFLAG || k >= BC_TCLK;
}

// Reads the four fields of orbit line l (from 0) into parameters 4l + 1 to 4l + 4 of par;
// false when a field that is taken cannot be read, or the line is blank. A field that
// nothing takes costs its set nothing: where it cannot be read it stays 0, and a line of
// such fields alone may be blank.
bool orbline(std::string_view line, bool blank, int l, double (&par)[NBCPAR]) {
    bool whole = true, taken = false;
    for (int f = 0; f < 4; ++f) {
        const int k = 4 * l + f + 1;
        double v = 0;
        const bool read = navreal(line, COL_ORB + f * W_D, W_D, D_D, v) == 0;
        taken = taken || !untaken(k);
        if (!untaken(k))
            whole = whole && read;
        par[k - 1] = read ? v : 0;
    }
    return whole && !(blank && taken);
}

// The satellite and clock terms of a record's first line; a satellite number that reads
// as none cannot be read.
int recfirst(std::string_view line, int& sv, double (&clk)[3]) {
    sv = svof(line);
    int ios = sv < 0 ? IOS_BADVALUE : 0;
    for (int k = 0; k < 3 && ios == 0; ++k)
        ios = navreal(line, COL_CLK + k * W_D, W_D, D_D, clk[k]);
    return ios;
}

// Elements that can give an orbit: a blank square root of the semi-major axis reads as 0
// and would make every position of the set NaN, which no later test catches.
bool orbitok(const double (&par)[NBCPAR]) {
    for (double p : par)
        if (!std::isfinite(p))
            return false;
    const double e = par[BC_ECC - 1];
    return par[BC_SQRTA - 1] > 0 && e >= 0 && e < 1;
}

// Why a set cannot be placed in time (BCBAD_TOE, BCBAD_TCLK), or 0: a reference time that
// is no time of week, a clock epoch t (tday) outside GPS time as the run counts it.
int baddate(const double (&par)[NBCPAR], double t) {
    const double toe = par[BC_TOE - 1];
    if (!(toe >= 0 && toe < WEEKSEC))
        return BCBAD_TOE;
    if (!(t >= MJDGPS0 && t < MJDRNXEND))
        return BCBAD_TCLK;
    return 0;
}

// Puts a set after every held set whose clock epoch is not later than its own.
void store(int sv, const double (&par)[NBCPAR], double t) {
    const int n = bceph.nbcset(sv);
    if (n >= MAXBCSET)
        return;
    int p = 1;
    while (p <= n && t >= bceph.bcset(BC_TCLK, p, sv))
        ++p;
    for (int j = n; j >= p; --j)
        for (int k = 1; k <= NBCPAR; ++k)
            bceph.bcset(k, j + 1, sv) = bceph.bcset(k, j, sv);
    for (int k = 1; k <= NBCPAR; ++k)
        bceph.bcset(k, p, sv) = par[k - 1];
    bceph.bcset(BC_TCLK, p, sv) = t;
    bceph.nbcset(sv) = n + 1;
}

// A record as read, held until the line after it shows where it ended: the line of its
// first line, its satellite (-1 when columns 1-2 read as no number; id holds them as
// written), clock epoch (tday) and terms, parameters, and its fault (BCBAD_..., 0 when
// whole) with the line of it (at) and the last line passed over (to).
struct Rec {
    int line = 0, sv = -1;
    std::string id;
    double t = 0, clk[3] = {}, par[NBCPAR] = {};
    int why = 0, at = 0, to = 0;
};

// The first fault found in a record is the one told.
void fault(Rec& rec, int why, int at, int to = 0) {
    if (rec.why != 0)
        return;
    rec.why = why;
    rec.at = at;
    rec.to = to;
}

// Counts a set left out as damaged; the first of them is kept to be named.
void damaged(const Rec& rec) {
    if (bceph.nbcbad++ != 0)
        return;
    bceph.bcbadsv = rec.sv;
    bceph.bcbadid = rec.id;
    bceph.bcbadln = rec.line;
    bceph.bcbadwhy = rec.why;
    bceph.bcbadat = rec.at;
    bceph.bcbadto = rec.to;
}

// A record read to its end: stored when it can be, and a candidate for the clock terms when
// it was read whole.
void commit(Rec& rec, double tmid, Table<double, BCMAXSV>& clkdist) {
    if (rec.why != 0) {
        damaged(rec);
        return;
    }
    // The tables hold satellites 1 to 72 only; other numbers are passed over.
    const int sv = rec.sv;
    if (sv < 1 || sv > BCMAXSV)
        return;
    if (const int why = baddate(rec.par, rec.t); why != 0) {
        rec.why = why;
        damaged(rec);
    } else if (orbitok(rec.par)) {
        store(sv, rec.par, rec.t);
    }
    const double d = std::fabs(rec.t - tmid);
    if (d < clkdist(sv)) {
        for (int k = 0; k < 3; ++k)
            bceph.bcclk(k + 1, sv) = rec.clk[k];
        bceph.tbcclk(sv) = rec.t;
        clkdist(sv) = d;
    }
}

// Reads the records up to the end of the file; returns 0 or the status of a read that the
// system refused. A record that cannot be read whole is left out and counted, and the
// reading goes on with the next first line. Blank lines between records are passed over.
int rdrecs(int lu, int norb, bool skip7, double tmid, Table<double, BCMAXSV>& clkdist) {
    const int nrest = norb + (skip7 ? 1 : 0); // lines of a record after its first line
    Rec rec;
    std::string first; // rec's first line as written
    bool held = false; // rec is read and waits for the line after it
    // prev: a record read whole, then stray lines (from sfrom to sto) that begin no record,
    // fewer than a record holds. When the record after them lacks as many, they are its
    // own, standing before its first line, and prev stays; otherwise prev holds too many.
    Rec prev;
    int stray = 0, sfrom = 0, sto = 0;
    const auto settle = [&](bool whole) {
        if (!whole)
            fault(prev, BCBAD_LONG, sfrom, sto);
        commit(prev, tmid, clkdist);
        stray = 0;
    };
    std::string_view line;
    bool blank, begins;
    double t = 0;
    int ios = nextline(lu, line, blank, begins, t);
    for (;;) {
        // Here line stands where a first line is due.
        if (ios != 0) {
            if (stray > 0)
                settle(false);
            if (held)
                commit(rec, tmid, clkdist);
            return ios == IOS_EOF ? 0 : ios;
        }
        if (blank) {
            ios = nextline(lu, line, blank, begins, t);
            continue;
        }
        if (!begins) {
            // Lines that begin no record, up to the next one that does. One more than a
            // record holds after its first line: a record whose first line is damaged, the
            // one before it whole. As many: a record that lost its first line. Fewer: the
            // next record tells whether they are its own (see prev). More: the record
            // before them holds too many lines. With no record before them, they are orbit
            // lines with no first line.
            Rec lost;
            lost.line = nline;
            lost.sv = svof(line);
            const std::string id(fldtext(line, COL_SV, W_SV));
            int n = 0, to = nline;
            do {
                if (!blank)
                    ++n, to = nline;
                ios = nextline(lu, line, blank, begins, t);
            } while (ios == 0 && !begins);
            if (n == nrest + 1) {
                lost.id = id;
                fault(lost, BCBAD_READ, lost.line);
            } else {
                lost.sv = -1;
                fault(lost, BCBAD_NOFIRST, lost.line, to);
            }
            if (held && n < nrest) {
                prev = rec;
                stray = n, sfrom = lost.line, sto = to;
            } else if (held && n > nrest + 1) {
                fault(rec, BCBAD_LONG, lost.line, to);
                commit(rec, tmid, clkdist);
            } else {
                if (held)
                    commit(rec, tmid, clkdist);
                damaged(lost);
            }
            held = false;
            continue;
        }
        if (held)
            commit(rec, tmid, clkdist);
        rec = Rec{};
        held = true;
        rec.line = nline;
        rec.t = t;
        rec.id = fldtext(line, COL_SV, W_SV);
        first = rtrim(line);
        if (recfirst(line, rec.sv, rec.clk) != 0)
            fault(rec, BCBAD_READ, nline);
        int l = 0;
        for (; l < nrest; ++l) {
            if ((ios = nextline(lu, line, blank, begins, t)) != 0 || begins)
                break;
            if (l < norb && !orbline(line, blank, l, rec.par))
                fault(rec, BCBAD_READ, nline);
        }
        if (ios > 0)
            return ios; // the record read so far is lost with the rest
        if (stray > 0)
            settle(l == nrest - stray);
        if (ios == IOS_EOF && l < nrest)
            fault(rec, BCBAD_CUT, nline);
        else if (l < nrest && rtrim(line) == first)
            held = false; // its first line doubled: the record follows whole
        else if (l < nrest)
            fault(rec, BCBAD_SHORT, nline); // line begins the next record
        else
            ios = nextline(lu, line, blank, begins, t);
    }
}

} // namespace

int bcread(int lu, std::string_view name, double tstart, double tstop) {
    Table<double, BCMAXSV> clkdist;
    clkdist.fill(CLKDIST);
    bceph.nbcset.fill(0);
    bceph.bcfile = rtrim(name);
    bceph.bcfar.fill(0);
    bceph.clearbad();
    nline = errln = 0;
    const double tmid = (tstart + tstop) / 2;

    int ios = uopen(lu, name, "OLD");
    if (ios != 0)
        return ios;
    int norb = 4, recat = 0;
    bool skip7 = false, noend = false;
    ios = rdhead(lu, norb, skip7, noend, recat);
    if (noend) {
        // A header without its end: the records are read from the first line that begins one.
        bceph.bcnoend = true;
        bceph.bcrecat = recat;
        if (recat > 0 && (ios = urewind(lu)) == 0) {
            nline = 0;
            std::string_view skip;
            while (ios == 0 && nline < recat - 1)
                ios = navline(lu, skip);
        }
    }
    if (ios == 0)
        ios = rdrecs(lu, norb, skip7, tmid, clkdist);
    if (ios > 0)
        bceph.bcerrln = errln;
    uclose(lu);
    for (int sv = 1; sv <= BCMAXSV; ++sv)
        if (bceph.nbcset(sv) > 0)
            bcqc(sv);
    return ios;
}

namespace {

// Sets i and j of satellite sv carry the same orbit (parameters 1 to 16 but toe).
bool sameorb(int sv, int i, int j) {
    for (int k = 1; k <= 16; ++k) {
        if (k == BC_TOE)
            continue;
        const double a = bceph.bcset(k, i, sv), b = bceph.bcset(k, j, sv);
        if (a != 0 ? !(std::fabs((b - a) / a) <= 5e-7) : b != 0)
            return false;
    }
    return true;
}

// Seconds between the reference times of sets i and j (weeks of parameter 19).
double toedist(int sv, int i, int j) {
    const auto& s = bceph.bcset;
    return std::fabs((s(BC_WEEK, i, sv) - s(BC_WEEK, j, sv)) * WEEKSEC + s(BC_TOE, i, sv) -
                     s(BC_TOE, j, sv));
}

// The unflagged set nearest to set i in time, other than i and other; i itself at
// 1e10 s when there is none.
int nearest(int sv, int n, int i, int other, const bool* flag, double& dist) {
    int best = i;
    dist = 1e10;
    for (int j = 1; j <= n; ++j) {
        if (j == i || j == other || flag[j])
            continue;
        const double d = toedist(sv, i, j);
        if (d < dist) {
            dist = d;
            best = j;
        }
    }
    return best;
}

// Distance (m) between the position of set j and p0, both at time t (s of week).
double orbdiff(int sv, int j, double t, const Vec3& p0) {
    Vec3 x{}, v{};
    int ierr;
    bceph.ibcset = j;
    bccalc(t, sv, x, v, ierr, 0);
    return std::hypot(x[0] - p0[0], x[1] - p0[1], x[2] - p0[2]);
}

} // namespace

void bcqc(int prn) {
    if (prn < 1 || prn > BCMAXSV)
        return;
    const int n = bceph.nbcset(prn);
    if (n < 3)
        return;
    auto& s = bceph.bcset;
    bool flag[MAXBCSET + 1] = {};

    // Reference time more than a day from the clock epoch. Sets of the short form carry
    // no week (0): they are not tested, or every one of them would go.
    for (int i = 1; i <= n; ++i) {
        if (s(BC_WEEK, i, prn) == 0)
            continue;
        const double tclk = s(BC_TCLK, i, prn);
        const int mjd = int(tclk);
        double sow = 0;
        const int week = igpswk(mjd, tclk - mjd, sow);
        flag[i] =
            std::fabs((s(BC_WEEK, i, prn) - week) * WEEKSEC + s(BC_TOE, i, prn) - sow) > 86400.0;
    }

    // Copies: a set with the orbit and reference time of one before it that stays goes, so
    // a set that joined files hold twice is kept once. The time test runs first, so the one
    // before it is one that test keeps; the continuity test weighs it as it would the copy.
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i && !flag[i]; ++j)
            flag[i] = !flag[j] && sameorb(prn, i, j) &&
                      std::fabs(s(BC_TOE, j, prn) - s(BC_TOE, i, prn)) < 1.0;
    }

    // Orbit continuity: a set that both near neighbours contradict.
    for (int i = 1; i <= n; ++i) {
        const double toe = s(BC_TOE, i, prn);
        Vec3 p0{}, v{};
        int ierr;
        bceph.ibcset = i;
        bccalc(toe, prn, p0, v, ierr, 0);
        double t1, t2;
        const int j1 = nearest(prn, n, i, i, flag, t1);
        const double d1 = orbdiff(prn, j1, toe, p0);
        const int j2 = nearest(prn, n, i, j1, flag, t2);
        const double d2 = orbdiff(prn, j2, toe, p0);
        if (t1 <= 16200.0 && t2 <= 16200.0 && d1 > 1000.0 && d2 > 1000.0)
            flag[i] = true;
    }

    int kept = 0;
    for (int i = 1; i <= n; ++i) {
        if (flag[i])
            continue;
        if (++kept != i)
            for (int k = 1; k <= NBCPAR; ++k)
                s(k, kept, prn) = s(k, i, prn);
    }
    bceph.nbcset(prn) = kept;
}

} // namespace geodesy
