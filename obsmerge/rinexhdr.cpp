#include "rinexhdr.h"

#include <cstring>

#include "caltime.h"
#include "fields.h"
#include "fixed.h"
#include "fmtout.h"
#include "messages.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

ObsHdr obshdr;

void ObsHdr::reset() {
    tfirst.fill(0);
    tlast.fill(0);
    obsint.fill(0);
    prnlst.fill(0);
    ntypes.fill(0);
    wlfact.fill(0);
    nprn = 0;
    nprntp = 0;
    nobsprn.fill(0);
    nsvhdr.fill(0);
    obstyp.fill(std::string(2, ' '));
    mrknum.fill(std::string(20, ' '));
    mrknam.fill(std::string(60, ' '));
    rcvtyp.fill(std::string(60, ' '));
    phsfrq.fill(0);
    errflg.fill(0);
    tepprv.fill(0);
    lnprv.fill(0);
    bckflg.fill(0);
    typln.fill(0);
    valflg.fill(0);
    ncodes = 0;
}

namespace {

constexpr int LINELEN = 80;
constexpr int NSLOT = 9;     // type codes or counts on one line
constexpr int WLPERLINE = 7; // satellites on one wavelength factor line

bool blankfld(std::string_view f) {
    return rtrim(f).empty();
}

// The three warnings of a refused header line, then the end of the run.
[[noreturn]] void refuse(std::string_view why, std::string_view line, int status) {
    wrnmsg(LUSUM, why);
    wrnmsg(LUSUM, line);
    wrnmsg(LUSUM, "Terminating program KOLVANE");
    endpgm(LUSUM, status);
}

// A header record that cannot be read, or a field of it: the read error, the file and the
// line, then the end of the run.
[[noreturn]] void badread(int lu, int ios, long line) {
    errread(LUSUM, ios, lu, "RINEX HEADER");
    errwhere(LUSUM, ufilename(lu), line);
    endpgm(LUSUM, ios);
}

// A version or type count that is not a number stops the run like any header field
// that does not read.
[[noreturn]] void badnumber(int s, int ios) {
    badread(LUOBS0 + s, ios, ureadcount(LUOBS0 + s));
}

int version(int s, std::string_view line) {
    double ver = 0;
    const int ios = fldreal(line, 1, 9, 2, ver);
    if (ios != 0)
        badnumber(s, ios);
    if (ver >= 3.0)
        refuse("ERROR  Rinex Version is >= 3.0 (up to 2.11 allowed)", line, IOS_RNXVERSION);
    const std::string_view sys = fldtext(line, 41, 1);
    const char c = sys.empty() ? ' ' : sys[0];
    if (c != ' ' && c != 'G' && c != 'M') {
        wrnmsg(LUSUM, "Satellite System code is not blank or G or M");
        wrnmsg(LUSUM, line);
        wrnmsg(LUSUM, "KOLVANE can only interpret GPS type Observation files");
        std::string msgbuf = "All non-GPS satellite ID's will";
        msgbuf += "be incremented by ";
        putint(msgbuf, 36, 2);
        wrnmsg(LUSUM, msgbuf);
        wrnmsg(LUSUM, "All non-GPS observations will be ignored");
    }
    return 0;
}

// Names each of the types first..last of station s, just read from the line that holds types
// first..lineend, that cannot be a RINEX 2 type (no value of it is taken, so a damaged "C1"
// costs the station its every range) or that an earlier type already is (the two fields are
// read as one type: the L2 phase written as a second "L1" leaves the station without an L2
// phase). A blank code that no code of the line follows is a type count above the codes
// listed: the end of the header names that.
void badtypes(int s, int first, int last, int lineend) {
    const int lu = LUOBS0 + s;
    bool named = false;
    for (int t = first; t <= last; ++t) {
        const std::string& code = obshdr.obstyp(s, t);
        int same = 0;
        if (blankfld(code)) {
            int u = t + 1;
            while (u <= lineend && blankfld(obshdr.obstyp(s, u)))
                ++u;
            if (u > lineend)
                continue;
        } else if (rnxtype(code)) {
            for (int u = 1; u < t && same == 0; ++u)
                if (obshdr.obstyp(s, u) == code)
                    same = u;
            if (same == 0)
                continue;
        }
        if (!named)
            wrnfile(LUSUM, ufilename(lu));
        named = true;
        wrnmsg(LUSUM, wrnquote("OBSERVATION TYPE " + std::to_string(t) + " OF " +
                                   std::to_string(obshdr.ntypes(s)) + " ON LINE " +
                                   std::to_string(ureadcount(lu)) + " IS ",
                               code));
        wrnmsg(LUSUM,
               same == 0
                   ? std::string("NOT A RINEX 2 OBSERVATION TYPE: ITS VALUES ARE NOT TAKEN")
                   : "THE SAME AS TYPE " + std::to_string(same) + ": BOTH ARE READ AS ONE TYPE");
    }
}

// At the end of station s's header: a type count other than the number of codes that its
// lines list is named with its line; the observation lines are read by the count.
void typcount(int s) {
    const ObsHdr& h = obshdr;
    const int nt = h.ntypes(s);
    if (h.typln(s) == 0 || h.ncodes == nt)
        return;
    wrnfile(LUSUM, ufilename(LUOBS0 + s));
    wrnmsg(LUSUM, "THE COUNT OF " + std::to_string(nt) + (nt == 1 ? " TYPE" : " TYPES") +
                      " ON LINE " + std::to_string(h.typln(s)) + " IS NOT THE " +
                      std::to_string(h.ncodes) + (h.ncodes == 1 ? " CODE" : " CODES") + " LISTED");
    wrnmsg(LUSUM, "EACH SATELLITE'S OBSERVATIONS ARE READ AS " + std::to_string(nt) +
                      (nt == 1 ? " TYPE" : " TYPES"));
}

int types(int s, std::string_view line) {
    int& nt = obshdr.ntypes(s);
    const bool nocount = blankfld(fldtext(line, 1, 6));
    if (!(nocount && nt > 0)) {
        if (nocount || nt != 0)
            refuse("ERROR  Number of Obs Types is incorrect", line, IOS_TYPECOUNT);
        const int ios = fldint(line, 1, 6, nt);
        if (ios != 0)
            badnumber(s, ios);
        obshdr.typln(s) = ureadcount(LUOBS0 + s);
    }
    for (int j = 0; j < NSLOT; ++j)
        if (!blankfld(fldtext(line, 11 + 6 * j, 2)))
            ++obshdr.ncodes;
    if (nt > MAXTYP)
        refuse("ERROR  Number of Obs Types is > 28", line, IOS_MANYTYPES);
    int k0 = 0;
    for (int t = 1; t <= nt; ++t)
        if (!blankfld(obshdr.obstyp(s, t)))
            k0 = t;
    // A line holds nine codes; the line read depends on how many are already stored.
    if (k0 == 0 || k0 == 9 || k0 == 18 || k0 == 27) {
        if (k0 == 0) {
            const int ios = fldint(line, 1, 6, nt);
            if (ios != 0)
                badnumber(s, ios);
        }
        const int lineend = k0 + NSLOT < MAXTYP ? k0 + NSLOT : MAXTYP;
        for (int t = k0 + 1; t <= lineend; ++t)
            setfixed(obshdr.obstyp(s, t), fldtext(line, 11 + 6 * (t - k0 - 1), 2));
        badtypes(s, k0 + 1, lineend < nt ? lineend : nt, lineend);
    }
    int& pf = obshdr.phsfrq(s);
    pf = 0;
    for (int t = 1; t <= nt && t <= MAXTYP; ++t) {
        if (obshdr.obstyp(s, t) == "L1")
            pf += 1;
        else if (obshdr.obstyp(s, t) == "L2")
            pf += 2;
    }
    return 0;
}

// TIME OF FIRST OBS / TIME OF LAST OBS into t; then the time system must be GPS.
int obstime(std::string_view line, double& t, int status) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    int ios = fldint(line, 1, 6, y);
    if (ios == 0)
        ios = fldint(line, 7, 6, mo);
    if (ios == 0)
        ios = fldint(line, 13, 6, d);
    if (ios == 0)
        ios = fldint(line, 19, 6, h);
    if (ios == 0)
        ios = fldint(line, 25, 6, mi);
    if (ios == 0)
        ios = fldreal(line, 31, 13, 7, sec);
    if (ios == 0)
        t = iymdmj(y, mo, d) + hmsday(h, mi, sec);
    const std::string_view sys = fldtext(line, 49, 3);
    if (!blankfld(sys) && sys != "GPS" && sys != "gps")
        refuse("ERROR  The Time System must be GPS Time", line, status);
    return ios;
}

int wavelength(int s, std::string_view line) {
    int f1 = 0, f2 = 0, k = 0;
    int ios = fldint(line, 1, 6, f1);
    if (ios == 0)
        ios = fldint(line, 7, 6, f2);
    if (ios == 0)
        ios = fldint(line, 13, 6, k);
    if (ios != 0)
        return ios;
    if (k == 0) {
        for (int n = 1; n <= MAXSV; ++n) {
            obshdr.wlfact(s, 1, n) = f1;
            obshdr.wlfact(s, 2, n) = f2;
        }
        return 0;
    }
    // A count beyond what one line holds takes the satellites the line has.
    const int nsv = k < WLPERLINE ? k : WLPERLINE;
    int sv[WLPERLINE];
    for (int i = 0; i < nsv; ++i) {
        ios = fldint(line, 23 + 6 * i, 2, sv[i]);
        if (ios != 0)
            return ios;
    }
    for (int i = 0; i < nsv; ++i) {
        if (sv[i] >= 1 && sv[i] <= MAXSV) {
            obshdr.wlfact(s, 1, sv[i]) = f1;
            obshdr.wlfact(s, 2, sv[i]) = f2;
        }
    }
    return 0;
}

// Counts of types from..min(ntypes, from + 8) of satellite n from columns 7 on.
int counts(int s, int n, int from, std::string_view line) {
    const int nt = obshdr.ntypes(s);
    int c[NSLOT];
    int m = 0;
    for (int t = from; t <= nt && t < from + NSLOT; ++t, ++m) {
        const int ios = fldint(line, 7 + 6 * m, 6, c[m]);
        if (ios != 0)
            return ios;
    }
    if (n >= 1 && n <= MAXSV)
        for (int i = 0; i < m; ++i)
            obshdr.nobsprn(s, n, from + i) = c[i];
    obshdr.nprntp = from - 1 + m;
    return 0;
}

int prnobs(int s, std::string_view line) {
    const int nt = obshdr.ntypes(s);
    // With more than nine types a satellite's counts go on over the next lines, whose
    // letter and number columns are blank.
    if (blankfld(fldtext(line, 1, 6)) && obshdr.nprn > 0 && obshdr.nprntp < nt) {
        const int from = obshdr.nprntp + 1;
        const int ios = counts(s, obshdr.prnlst(s, obshdr.nprn), from, line);
        if (ios != 0)
            obshdr.nprntp = nt;
        return ios;
    }
    const std::string_view sys = fldtext(line, 4, 1);
    const char c = sys.empty() ? ' ' : sys[0];
    int n = 0;
    int ios = fldint(line, 5, 2, n);
    if (ios == 0 && c != 'G' && c != 'g' && c != ' ')
        n = svnongps(n);
    if (ios == 0)
        ios = counts(s, n, 1, line);
    if (ios != 0) {
        obshdr.nprntp = nt;
        return ios;
    }
    // A satellite the table has no place for is left out of the list.
    if (n >= 1 && n <= MAXSV && obshdr.nprn < MAXSV) {
        ++obshdr.nprn;
        obshdr.prnlst(s, obshdr.nprn) = n;
    } else {
        obshdr.nprntp = nt;
    }
    return 0;
}

// One header record into the 80-column buffer, blank first. A carriage return that ends
// the record is the CR of a CR LF line end and is not part of the line.
int rdhdr(int lu, std::string& line) {
    line.assign(LINELEN, ' ');
    std::string_view rec;
    const int ios = ureadtext(lu, rec);
    if (ios != 0)
        return ios;
    std::memcpy(line.data(), rec.data(), rec.size() < LINELEN ? rec.size() : LINELEN);
    return 0;
}

} // namespace

bool rnxtype(std::string_view code) {
    if (code.size() != 2)
        return false;
    const char band = code[1];
    switch (code[0]) {
    case 'L':
    case 'C':
    case 'D':
    case 'S':
        return band == '1' || band == '2' || (band >= '5' && band <= '8');
    case 'P':
    case 'T':
        return band == '1' || band == '2';
    default:
        return false;
    }
}

void fopen(int n, const PerSta<std::string>& rnxnam, int lu0) {
    for (int s = 1; s <= n; ++s) {
        const int ios = uopen(lu0 + s, rnxnam(s), "OLD", "FORMATTED");
        if (ios != 0) {
            erropen(LUSUM, ios, lu0 + s, rnxnam(s));
            endpgm(LUSUM, ios);
        }
    }
}

void hdrinit(int s) {
    ObsHdr& h = obshdr;
    setfixed(h.mrknam(s), "");
    setfixed(h.mrknum(s), "");
    setfixed(h.rcvtyp(s), "");
    h.tfirst(s) = h.tlast(s) = h.obsint(s) = 0;
    h.nsvhdr(s) = h.ntypes(s) = 0;
    for (int t = 1; t <= MAXTYP; ++t)
        setfixed(h.obstyp(s, t), "");
    for (int k = 1; k <= 4; ++k)
        h.errflg(k, s) = 0;
    h.tepprv(s) = 0;
    h.lnprv(s) = 0;
    h.bckflg(s) = 0;
    h.typln(s) = 0;
    h.ncodes = 0;
    for (int n = 1; n <= MAXSV; ++n) {
        h.wlfact(s, 1, n) = h.wlfact(s, 2, n) = -1;
        h.prnlst(s, n) = 0;
        h.valflg(s, n) = 0;
        for (int t = 1; t <= MAXTYP; ++t)
            h.nobsprn(s, n, t) = 0;
    }
    h.nprn = 0;
    h.nprntp = 0;
}

int hdrline(int s, std::string_view line) {
    const std::string_view label = rtrim(fldtext(line, 61, 20));
    ObsHdr& h = obshdr;
    if (label.empty() || label == "END OF HEADER")
        return -1;
    if (label == "RINEX VERSION / TYPE")
        return version(s, line);
    if (label == "MARKER NAME") {
        setfixed(h.mrknam(s), fldtext(line, 1, 60));
        return 0;
    }
    if (label == "MARKER NUMBER") {
        setfixed(h.mrknum(s), fldtext(line, 1, 20));
        return 0;
    }
    if (label == "REC # / TYPE / VERS") {
        setfixed(h.rcvtyp(s), fldtext(line, 1, 60));
        return 0;
    }
    if (label == "WAVELENGTH FACT L1/2")
        return wavelength(s, line);
    if (label == "# / TYPES OF OBSERV")
        return types(s, line);
    if (label == "INTERVAL")
        return fldreal(line, 1, 10, 3, h.obsint(s));
    if (label == "TIME OF FIRST OBS")
        return obstime(line, h.tfirst(s), IOS_TFIRSTSYS);
    if (label == "TIME OF LAST OBS")
        return obstime(line, h.tlast(s), IOS_TLASTSYS);
    if (label == "# OF SATELLITES")
        return fldint(line, 1, 6, h.nsvhdr(s));
    if (label == "PRN / # OF OBS")
        return prnobs(s, line);
    return 0;
}

void rinex(int nsta, int lu0, const PerSta<std::string>& rnxnam, StaVec& staxyz, StaVec& antneu) {
    std::string line(LINELEN, ' ');
    for (int s = 1; s <= nsta; ++s) {
        const int lu = lu0 + s;
        echoline(LUSUM, "     " + rnxnam(s));
        for (int k = 1; k <= 3; ++k)
            staxyz(s, k) = antneu(s, k) = 0;
        hdrinit(s);
        urewind(lu);
        for (;;) {
            const int ios = rdhdr(lu, line);
            if (ios > 0)
                badread(lu, ios, ureadcount(lu) + 1); // the record that did not come
            const int r = hdrline(s, line);
            if (r < 0)
                break;
            if (r > 0)
                badread(lu, r, ureadcount(lu));
        }
        typcount(s);
    }
}

} // namespace obsmerge
