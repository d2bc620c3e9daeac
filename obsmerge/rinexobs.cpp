#include "rinexobs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "caltime.h"
#include "fields.h"
#include "messages.h"
#include "rinexhdr.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

constexpr int LINELEN = 80;
constexpr int OBSW = 14;      // observation text columns
constexpr int OBSFLD = 16;    // text, loss-of-lock digit, signal strength
constexpr int OBSPERLINE = 5; // observations on one line
constexpr int SVPERLINE = 12; // satellites on an epoch line or its continuation
constexpr int MAXEPSV = 24;   // satellites an epoch may have

// The epoch reader's warnings: the errflg flag each one sets, and its first two lines.
struct Warning {
    int flag;
    const char* what;
    const char* lineis;
};
constexpr Warning E1{1, "ERROR READING EPOCH/EVENT LINE FROM ", "LAST LINE="};
constexpr Warning E2{2, "ERROR PARSING EPOCH/EVENT LINE FROM ", "LINE="};
constexpr Warning E3{3, "ERROR READING SV CONTINUATION LINE FROM ", "LAST LINE="};
constexpr Warning E4{3, "MORE THAN 24 SATELLITES AT THE EPOCH, FROM ", "LAST LINE="};
constexpr Warning E5{4, "ERROR READING DATA FROM ", "LAST LINE="};

// What is kept of an observation type.
enum class Role { none, l1, l2, c1, p1, p2 };

// Work areas of the epoch reader, made once for the run.
struct Work {
    std::string line = std::string(LINELEN, ' ');
    std::string msgbuf;
    char obstxt[MAXTYP][OBSW];
    Role role[MAXTYP];
    char letter[MAXEPSV];
    int number[MAXEPSV];
    Work() { msgbuf.reserve(2 * LINELEN); }
};
Work work;

// One line of a warning, built in msgbuf and cut to its 80 columns.
void msgline(std::string_view head, std::string_view text) {
    std::string& m = work.msgbuf;
    m.assign(head);
    m.append(text);
    if (m.size() > LINELEN)
        m.resize(LINELEN);
    wrnmsg(LUSUM, m);
}

// Writes warning w of station s unless its flag is already set.
void warn(const Warning& w, int s, const PerSta<std::string>& rnxnam) {
    int& f = obshdr.errflg(w.flag, s);
    if (f != 0)
        return;
    f = 1;
    msgline(w.what, rnxnam(s));
    msgline(w.lineis, work.line);
    wrnmsg(LUSUM, "SKIPPING EPOCH");
}

// Epoch t of station s, read from line ln of its file: the first epoch of the file that lies
// before the epoch read before it is named, with both lines, as the epochs behind the database
// epoch that it brings are passed over (an epoch dated ahead, or files joined out of order).
void backwards(int s, double t, long ln, const PerSta<std::string>& rnxnam) {
    ObsHdr& h = obshdr;
    if (h.bckflg(s) == 0 && h.lnprv(s) > 0 && t < h.tepprv(s)) {
        h.bckflg(s) = 1;
        wrnfile(LUSUM, rnxnam(s));
        std::string& m = work.msgbuf;
        m = "EPOCH ON LINE ";
        m += std::to_string(ln);
        m += " LIES BEFORE THE EPOCH ON LINE ";
        m += std::to_string(h.lnprv(s));
        wrnmsg(LUSUM, m);
        wrnmsg(LUSUM, "EPOCHS BEHIND THE DATABASE EPOCH ARE PASSED OVER");
    }
    h.tepprv(s) = t;
    h.lnprv(s) = ln;
}

struct EpochHead {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, flag = 0;
    double sec = 0;
};

// Date, time and flag of an epoch or event line (columns 1-29); false when a field does
// not read or column 27 or 30 is not blank.
bool epochhead(std::string_view ln, EpochHead& e) {
    return ln[26] == ' ' && ln[29] == ' ' && fldint(ln, 1, 3, e.year) == 0 &&
           fldint(ln, 4, 3, e.month) == 0 && fldint(ln, 7, 3, e.day) == 0 &&
           fldint(ln, 10, 3, e.hour) == 0 && fldint(ln, 13, 3, e.minute) == 0 &&
           fldreal(ln, 16, 11, 7, e.sec) == 0 && fldint(ln, 27, 3, e.flag) == 0;
}

// Satellites first..last (slots, at most SVPERLINE) from column 33 of the line: letters and
// numbers as written, the numbers into svsta where they can index it. False when a field
// does not read.
bool slotsread(std::string_view ln, int first, int last, int s, SvSlots& svsta) {
    for (int k = first; k <= last; ++k) {
        const int col = 33 + 3 * (k - first);
        work.letter[k - 1] = ln[std::size_t(col - 1)];
        int& n = work.number[k - 1];
        if (fldint(ln, col + 1, 2, n) != 0)
            return false;
        svsta(k, s) = (n >= 0 && n <= MAXSV) ? n : 0;
    }
    return true;
}

// Slots first..last to svnum: a blank or "G" letter is GPS and its number must lie in
// 1..MAXSV; any other letter maps its number to 37..72. False on a GPS number out of range.
bool slotsmap(int first, int last, int s, SvSlots& svsta) {
    for (int k = first; k <= last; ++k) {
        const char c = work.letter[k - 1];
        const int n = work.number[k - 1];
        if (c == ' ' || c == 'G') {
            if (n < 1 || n > MAXSV)
                return false;
            svsta(k, s) = n;
        } else {
            svsta(k, s) = svnongps(n);
        }
    }
    return true;
}

Role role(const std::string& code) {
    if (code == "L1")
        return Role::l1;
    if (code == "L2")
        return Role::l2;
    if (code == "C1")
        return Role::c1;
    if (code == "P1")
        return Role::p1;
    if (code == "P2")
        return Role::p2;
    return Role::none;
}

enum class Got { epoch, retry, skipped, ended };

// Observation lines of a satellite of nt types: five types a line, one line at least.
int obslines(int nt) {
    return nt > OBSPERLINE ? (nt + OBSPERLINE - 1) / OBSPERLINE : 1;
}

// The observations of satellite n of station s: its lines, then its values by type.
Got satobs(int lu, int s, int n, int nt, SvSta2& phsrd, SvSta2& rngrd,
           const PerSta<std::string>& rnxnam) {
    double& ph1 = phsrd(n, s, 1);
    double& ph2 = phsrd(n, s, 2);
    double& rg1 = rngrd(n, s, 1);
    double& rg2 = rngrd(n, s, 2);
    ph1 = ph2 = rg1 = rg2 = missval;
    const int nlines = obslines(nt);
    std::string& ln = work.line;
    for (int j = 0; j < nlines; ++j) {
        const int ios = rdline(lu, ln);
        if (ios < 0)
            return Got::ended;
        if (ios > 0) {
            warn(E5, s, rnxnam);
            return Got::skipped;
        }
        for (int i = 0, t = OBSPERLINE * j; i < OBSPERLINE && t < nt; ++i, ++t) {
            std::memcpy(work.obstxt[t], ln.data() + OBSFLD * i, OBSW);
            if (!llidigit(ln[std::size_t(OBSFLD * i + OBSW)])) {
                warn(E5, s, rnxnam);
                return Got::skipped;
            }
        }
    }
    for (int t = 0; t < nt; ++t) {
        char* txt = work.obstxt[t];
        const std::string_view text(txt, OBSW);
        double v = missval;
        // The first carriage return of a text reads as a blank. No text that holds one
        // reads, so it is looked for only in a text that does not.
        int ios = obsvalue(text, v);
        if (ios != 0)
            if (char* cr = static_cast<char*>(std::memchr(txt, '\r', OBSW))) {
                *cr = ' ';
                ios = obsvalue(text, v);
            }
        if (ios != 0) {
            warn(E5, s, rnxnam);
            return Got::skipped;
        }
        switch (work.role[t]) {
        case Role::l1:
            ph1 = v;
            break;
        case Role::l2:
            ph2 = v;
            break;
        case Role::c1:
            if (missing(rg1))
                rg1 = v;
            break;
        case Role::p1: // a P1 wins over C1 unless it is 0 or missing
            if (std::fabs(v) > 0.1 && std::fabs(v - missval) > 0.1)
                rg1 = v;
            break;
        case Role::p2:
            rg2 = v;
            break;
        case Role::none:
            break;
        }
    }
    int& vf = obshdr.valflg(s, n);
    if (vf != (VALL1 | VALL2 | VALRNG | VALOBS))
        vf |= VALOBS | (missing(ph1) ? 0 : VALL1) | (missing(ph2) ? 0 : VALL2) |
              (missing(rg1) ? 0 : VALRNG);
    return Got::epoch;
}

// Passes over n lines of unit lu; ended at the end of the file or at a read error.
Got passlines(int lu, long n) {
    std::string_view rec;
    for (long i = 0; i < n; ++i)
        if (uread(lu, rec) != 0)
            return Got::ended;
    return Got::epoch;
}

// One try at the next epoch of station s. Reading its epoch lines only (heads), the epoch
// reader's way through the file is kept, but no observation is read, no warning written and
// no header line of an event interpreted: only an epoch that runs backwards is named.
Got readepoch(int lu, const PerSta<std::string>& rnxnam, int s, int irec, PerSta<double>& tsta,
              SvSta2& phsrd, SvSta2& rngrd, SvSlots& svsta, PerSta<int>& nsvsta,
              bool heads = false) {
    const auto fault = [&](const Warning& w) {
        if (!heads)
            warn(w, s, rnxnam);
    };
    // A read error skips the epoch; reading epoch lines only, it ends the reading.
    const auto unread = [&](const Warning& w) {
        fault(w);
        return heads ? Got::ended : Got::skipped;
    };
    std::string& ln = work.line;
    int ios = rdline(lu, ln);
    if (ios < 0)
        return Got::ended;
    if (ios > 0)
        return unread(E1);
    EpochHead e;
    if (!epochhead(ln, e)) {
        fault(E2);
        return Got::retry;
    }
    // From record 2 on an event record is passed over; its header lines are interpreted.
    if (irec > 1 && e.flag > 0) {
        int nev = 0;
        if (e.flag < 7 && fldint(ln, 30, 3, nev) != 0) {
            fault(E2);
            return Got::retry;
        }
        for (int i = 0; i < nev; ++i) {
            ios = rdline(lu, ln);
            if (ios < 0)
                return Got::ended;
            if (ios > 0)
                return unread(E1);
            if (e.flag == 4 && !heads)
                hdrline(s, ln);
        }
        return Got::retry;
    }

    int& count = nsvsta(s);
    if (fldint(ln, 30, 3, count) != 0) {
        fault(E2);
        return Got::retry;
    }
    const int first = count < SVPERLINE ? count : SVPERLINE;
    if (!slotsread(ln, 1, first, s, svsta)) {
        fault(E2);
        return Got::retry;
    }
    if (count > MAXEPSV) {
        fault(E4);
        return Got::skipped;
    }
    if (!slotsmap(1, first, s, svsta)) {
        fault(E2);
        return Got::retry;
    }
    if (count > SVPERLINE) {
        ios = rdline(lu, ln);
        if (ios < 0)
            return Got::ended;
        if (ios > 0)
            return unread(E3);
        if (!slotsread(ln, SVPERLINE + 1, count, s, svsta) ||
            !slotsmap(SVPERLINE + 1, count, s, svsta)) {
            fault(E3);
            return Got::skipped;
        }
    }
    tsta(s) = iymdmj(e.year, e.month, e.day) + hmsday(e.hour, e.minute, e.sec);
    if (e.year != 0 || e.month != 0 || e.day != 0) // a blank line has no date to compare
        backwards(s, tsta(s), ureadcount(lu) - (count > SVPERLINE ? 1 : 0), rnxnam);

    const int nt = obshdr.ntypes(s) < MAXTYP ? obshdr.ntypes(s) : MAXTYP;
    if (heads)
        return passlines(lu, long(count) * obslines(nt));
    for (int t = 0; t < nt; ++t)
        work.role[t] = role(obshdr.obstyp(s, t + 1));
    for (int k = 1; k <= count; ++k) {
        const Got g = satobs(lu, s, svsta(k, s), nt, phsrd, rngrd, rnxnam);
        if (g != Got::epoch)
            return g;
    }
    for (int k = 1; k <= 4; ++k)
        obshdr.errflg(k, s) = 0;
    return Got::epoch;
}

} // namespace

int obsvalue(std::string_view text, double& value) {
    static constexpr double TEN[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    if (i == n) {
        value = missval;
        return 0;
    }
    bool neg = false;
    if (text[i] == '-' || text[i] == '+')
        neg = text[i++] == '-';
    unsigned long long m = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        for (unsigned d; i < n && (d = unsigned(text[i] - '0')) <= 9; ++i)
            m = m * 10 + d;
        return int(i - from);
    };
    int ndig = digits();
    int frac = -1; // digits after the point; -1 without a point
    if (i < n && text[i] == '.') {
        ++i;
        frac = digits();
        ndig += frac;
    }
    while (i < n && text[i] == ' ')
        ++i;
    // Up to 15 digits the integer is exact in a double, and one correctly rounded division
    // by an exact power of ten gives the correctly rounded decimal value, as fldreal does.
    if (i < n || ndig == 0 || ndig > 15)
        return fldreal(text, 1, int(n), OBSDEC, value);
    const double v = double(m) / TEN[frac < 0 ? OBSDEC : frac];
    value = neg ? -v : v;
    return 0;
}

int rdline(int lu, std::string& line) {
    std::string_view rec;
    const int ios = uread(lu, rec);
    if (ios != 0)
        return ios;
    if (line.size() != LINELEN)
        line.assign(LINELEN, ' ');
    const std::size_t n = rec.size() < LINELEN ? rec.size() : LINELEN;
    std::memcpy(line.data(), rec.data(), n);
    std::memset(line.data() + n, ' ', LINELEN - n);
    if (char* cr = static_cast<char*>(std::memchr(line.data(), '\r', LINELEN)))
        *cr = ' ';
    return 0;
}

void rdepoch(int lu, const PerSta<std::string>& rnxnam, int s, int& nstact, int irec,
             PerSta<double>& tsta, SvSta2& phsrd, SvSta2& rngrd, PerSta<int>& ststat,
             SvSlots& svsta, PerSta<int>& nsvsta) {
    for (;;) {
        switch (readepoch(lu, rnxnam, s, irec, tsta, phsrd, rngrd, svsta, nsvsta)) {
        case Got::epoch:
            return;
        case Got::retry:
            continue;
        case Got::skipped:
            ststat(s) = 1;
            return;
        case Got::ended:
            ststat(s) = 2;
            --nstact;
            return;
        }
    }
}

void rdobsf(int irec, double tepoch, int nsta, int& nstact, const PerSta<std::string>& rnxnam,
            int lu0, PerSta<double>& tsta, SvSta2& phsobs, SvSta2& rngobs, SvSta2& phsrd,
            SvSta2& rngrd, PerSta<int>& nsvsta, SvSlots& svsta, int& nsvep, PerSv<int>& svep,
            PerSta<int>& needrd, PerSta<int>& ststat, StaSv3i& gapcnt, SvSta2& phsaux) {
    const double T = tepoch;
    if (irec == 1) {
        nstact = nsta;
        for (int s = 1; s <= nsta; ++s) {
            needrd(s) = 1;
            ststat(s) = 0;
        }
        gapcnt.fill(0);
    }
    // Every table walked in its storage order.
    for (int p = 1; p <= 3; ++p)
        for (int n = 1; n <= MAXSV; ++n) {
            int* g = &gapcnt(1, n, p);
            for (int s = 0; s < nsta; ++s)
                ++g[s];
        }
    nsvep = 0;
    std::array<bool, MAXSV + 1> listed{};

    for (int s = 1; s <= nsta; ++s) {
        if (ststat(s) == 2)
            continue;
        ststat(s) = 0;
        for (int f = 1; f <= 2; ++f)
            for (SvSta2* a : {&phsobs, &rngobs, &phsaux})
                std::fill_n(&(*a)(1, s, f), MAXSV, missval);
        // A held epoch that T has passed is dropped: read on.
        if (needrd(s) == 0 && T - SYNCTOL > tsta(s))
            needrd(s) = 1;
        if (needrd(s) == 1) {
            do
                rdepoch(lu0 + s, rnxnam, s, nstact, irec, tsta, phsrd, rngrd, ststat, svsta,
                        nsvsta);
            while (ststat(s) == 0 && T - SYNCTOL > tsta(s));
            if (ststat(s) > 0)
                continue;
        }
        if (std::fabs(tsta(s) - T) < SYNCTOL) {
            needrd(s) = 1;
            for (int k = 1; k <= nsvsta(s); ++k) {
                const int n = svsta(k, s);
                if (n == 0)
                    continue;
                for (int f = 1; f <= 2; ++f) {
                    phsobs(n, s, f) = phsrd(n, s, f);
                    rngobs(n, s, f) = rngrd(n, s, f);
                }
                if (!listed[std::size_t(n)]) {
                    listed[std::size_t(n)] = true;
                    svep(++nsvep) = n;
                }
            }
        } else {
            ststat(s) = 1;
            if (T + SYNCTOL < tsta(s))
                needrd(s) = 0; // ahead of T: held for a later database epoch
        }
    }

    // A failed epoch may leave a count beyond the slots; only the slots are looked at.
    for (int s = 1; s <= nsta; ++s) {
        const int m = nsvsta(s) < MAXSV ? nsvsta(s) : MAXSV;
        for (int k = 1; k <= m; ++k) {
            const int n = svsta(k, s);
            if (n >= 1 && n <= MAXSV)
                for (int p = 1; p <= 3; ++p)
                    gapcnt(s, n, p) = 0;
        }
    }
}

void rdrest(int nsta, const PerSta<std::string>& rnxnam, int lu0, const PerSta<int>& ststat,
            PerSta<double>& tsta, SvSta2& phsrd, SvSta2& rngrd, SvSlots& svsta,
            PerSta<int>& nsvsta) {
    for (int s = 1; s <= nsta; ++s) {
        if (ststat(s) == 2)
            continue;
        // Once named, the file has nothing more to tell. Events are passed over, as from
        // record 2 on.
        while (obshdr.bckflg(s) == 0)
            if (readepoch(lu0 + s, rnxnam, s, 2, tsta, phsrd, rngrd, svsta, nsvsta, true) ==
                Got::ended)
                break;
    }
}

void typlack(int nsta, const PerSta<std::string>& rnxnam, const PerSv<int>& svexcl,
             const SvStaI& nobs) {
    static constexpr struct {
        int bit;
        const char* what;
    } lacks[] = {{VALL1, " NO L1 PHASE"}, {VALL2, " NO L2 PHASE"}, {VALRNG, " NO C1 OR P1 RANGE"}};
    for (int s = 1; s <= nsta; ++s) {
        long total = 0;
        int vf = 0; // what the satellites of an orbit gave
        for (int n = 1; n <= MAXSV; ++n) {
            total += nobs(n, s);
            if (svexcl(n) == 0)
                vf |= obshdr.valflg(s, n);
        }
        const int pf = obshdr.phsfrq(s);
        const int need = VALRNG | (pf != 2 ? VALL1 : 0) | (pf != 1 ? VALL2 : 0);
        if (total > 0 || (vf & VALOBS) == 0 || (need & ~vf) == 0)
            continue;
        wrnfile(LUSUM, rnxnam(s));
        if (obshdr.typln(s) == 0) {
            wrnmsg(LUSUM, "NO OBSERVATION IS TAKEN: THE HEADER LISTS NO OBSERVATION TYPE");
            continue;
        }
        wrnmsg(LUSUM,
               "NO OBSERVATION IS TAKEN FROM THE TYPES ON LINE " + std::to_string(obshdr.typln(s)));
        std::string m;
        for (const auto& l : lacks)
            if ((need & ~vf & l.bit) != 0)
                m += (m.empty() ? "" : ",") + std::string(l.what);
        wrnmsg(LUSUM, "THEY GIVE" + m);
    }
}

} // namespace obsmerge
