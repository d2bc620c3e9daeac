/*
 * Reads the header of a precise ephemeris into the shared peph. The early text form and the SP3
 * text forms are told apart by the first line's mark; when no mark matches, the file is probed as
 * unformatted. While reading, the epoch blocks are recorded through blkstart and blkline so that
 * blkfix and blkplan can check and place them. ieph resets peph, opens the unit and picks the
 * reader, and each text reader leaves the unit just before the first epoch line. setspan turns the
 * interval into peph.rate and bounds both epochs, while peph.errline names the line a failure
 * belongs to and is 0 after success.
 */
#include "precise.h"

#include <cmath>

#include "caltime.h"
#include "fields.h"
#include "inteph.h"
#include "leapsec.h"
#include "precio.h"
#include "units.h"

namespace geodesy {

PephTable peph;
EvcoefTable evcoef;
CelnamTable celnam;

namespace {

// Everett weights as fractions: row n, pair i (i = 1 the centre value).
constexpr double EVNUM[5][5] = {{563, -125, 38, -5, 1},
                                {-1213, 785, -529, 1261, -41},
                                {1367, -253, 199, -19, 13},
                                {-59, 23, -53, 13, -1},
                                {1, -1, 1, -1, 1}};
// Each weight is EVNUM over EVDEN at the same place; evdata stores row n, pair i as evcoef.c(i,
// n), so c(1, 1) = 563/315.
constexpr double EVDEN[5][5] = {{315, 252, 315, 252, 630},
                                {1296, 1296, 3240, 45360, 18144},
                                {8640, 2160, 4320, 2160, 17280},
                                {6048, 3024, 15120, 15120, 12096},
                                {5184, 6480, 12960, 45360, 362880}};

// Form of a precise file by its first line; -1 when none matches.
int recognise(std::string_view line) {
    // No SP3 mark begins with a blank, so the early form can be tested first.
    if (line.starts_with(" #"))
        return PEPH_EARLY;
    static constexpr struct {
        const char* head;
        int code;
    } marks[] = {{"#  ", PEPH_SP3NOVER}, {"#aP", PEPH_SP3AP}, {"#aV", PEPH_SP3AV},
                 {"#bP", PEPH_SP3BP},    {"#bV", PEPH_SP3BV}, {"#cP", PEPH_SP3CP},
                 {"#cV", PEPH_SP3CV}};
    // The marks are compared on their first three characters; "#  " is SP3 without a version
    // letter.
    for (const auto& m : marks)
        if (line.starts_with(m.head))
            return m.code;
    return -1;
}

// An epoch that is a finite day inside the range that an MJD holds.
bool inmjd(int mjd, double frac) {
    const double day = double(mjd) + frac;
    // The sum is formed in double, so it cannot overflow an int, and a NaN fraction fails both
    // bounds.
    return day > -2147483648.0 && day < 2147483647.0;
}

// Early text form: interval and first epoch on line 1, the satellites on line 2, then the
// epoch blocks, which are counted to find the last epoch.
int rdearly(int lu) {
    std::string_view l;
    int ios = ureadtext(lu, l);
    double interval = 0;
    peph.errline = 1;
    peph.hdrline = 1;
    if (ios == 0)
        ios = fldreal(l, 35, 12, 7, interval);
    if (ios == 0)
        ios = fldint(l, 47, 6, peph.mjd1);
    if (ios == 0)
        ios = fldreal(l, 53, 16, 14, peph.fmjd1);
    if (ios != 0)
        return ios;
    int n = 0;
    peph.errline = 2;
    if ((ios = ureadtext(lu, l)) != 0 || (ios = fldint(l, 4, 2, n)) != 0)
        return ios;
    peph.nsv = n > 0 ? n : 0;
    for (int i = 1; i <= peph.nsv && i <= 36; ++i)
        if ((ios = fldint(l, 7 + 2 * (i - 1), 2, peph.svlist(i))) != 0)
            return ios;
    peph.nsvfil = peph.nsv;
    peph.nval = 3;
    peph.nepoch = 0;
    for (;;) {
        int y, mo, d, h, mi;
        double sec;
        if (ureadtext(lu, l) != 0 || fldint(l, 5, 4, y) != 0 || fldint(l, 9, 3, mo) != 0 ||
            fldint(l, 12, 3, d) != 0 || fldint(l, 15, 3, h) != 0 || fldint(l, 18, 3, mi) != 0 ||
            fldreal(l, 21, 6, 0, sec) != 0)
            break;
        // The line count after the epoch line becomes the block's line, and its nsv position lines
        // are numbered from at + 1.
        const long at = ureadcount(lu);
        blkstart(at, l, false);
        // A position that cannot be read is no value of its satellite there (inteph),
        // not the end of the file.
        bool whole = true;
        for (int i = 1; i <= peph.nsv && whole; ++i)
            if ((whole = ureadtext(lu, l) == 0))
                blkline(at + i, l);
        if (!whole) {
            // A block cut short by the end of the file is dropped and does not count toward nepoch
            // or the last epoch.
            pephbuf.blk.pop_back();
            break;
        }
        peph.mjd2 = iymdmj(y, mo, d);
        peph.fmjd2 = hmsday(h, mi, sec);
        ++peph.nepoch;
    }
    peph.errline = 1;
    if ((ios = setspan(interval)) != 0) {
        // A last epoch beyond the range of the MJD is its epoch line's.
        if (ios == PEPH_BADEPOCH && inmjd(peph.mjd1, peph.fmjd1) && !pephbuf.blk.empty())
            peph.errline = pephbuf.blk.back().line;
        return ios;
    }
    // blkfix may replace the interval and first epoch with those the lines give, so the span is
    // checked again.
    if (blkfix(interval, 1) && (ios = setspan(interval)) != 0)
        return ios;
    peph.errline = 0;
    blkplan();
    // Rewinding and rereading the two header lines leaves the next read at the first epoch line.
    urewind(lu);
    ureadtext(lu, l);
    ureadtext(lu, l);
    return 0;
}

// The blocks of an SP3 file after its first epoch line (line first, l): every line up to
// its "EOF" line or its end.
void sp3blocks(int lu, long first, std::string_view l) {
    blkstart(first, l, true);
    // The scan ends at a line starting "EOF", or at the first read that fails.
    while (ureadtext(lu, l) == 0 && !l.starts_with("EOF")) {
        if (l.starts_with("* "))
            blkstart(ureadcount(lu), l, true);
        else
            blkline(ureadcount(lu), l);
    }
}

// An SP3 id slot of the filler that follows the list ("  0"): no satellite.
bool sp3filler(std::string_view id3) {
    const std::string_view t = rtrim(id3);
    return t.empty() || t == "  0";
}

// SP3 header: dispatched line by line up to the first epoch line, then the blocks are
// found and the unit is brought back to that line.
int rdsp3(int lu, int code) {
    std::string_view l;
    int nline = 0, pos = 0, apos = 0, nid = 0;
    bool idseen = false, marking = false;
    double interval = 0;
    for (;;) {
        int ios = ureadtext(lu, l);
        if (ios != 0)
            return ios;
        ++nline;
        peph.errline = nline;
        if (l.starts_with("##")) {
            peph.hdrline = nline;
            if ((ios = fldreal(l, 25, 14, 0, interval)) != 0 ||
                (ios = fldint(l, 40, 5, peph.mjd1)) != 0 ||
                (ios = fldreal(l, 45, 16, 0, peph.fmjd1)) != 0)
                return ios;
        } else if (l.starts_with("# ") || l.starts_with("#a") || l.starts_with("#b") ||
                   l.starts_with("#c")) {
            // The epoch count and frame come from the first line; a failed count stops the header
            // there.
            if ((ios = fldint(l, 33, 7, peph.nepoch)) != 0)
                return ios;
            setfixed(peph.frame, fldtext(l, 47, 5));
        } else if (l.starts_with("++")) {
            // Accuracy lines before any id line cannot be matched to satellites.
            if (!idseen)
                return PEPH_ACCFIRST;
            int e[17];
            for (int k = 0; k < 17; ++k)
                if ((ios = fldint(l, 10 + 3 * k, 3, e[k])) != 0)
                    return ios;
            // Accuracy lines of only zeros are passed over until one holds a value above 0. From
            // that line on, every slot advances apos, and a zero slot negates that satellite's
            // number in svlist.
            for (int k = 0; k < 17 && !marking; ++k)
                if (e[k] > 0)
                    marking = true, apos = 0;
            for (int k = 0; k < 17 && marking; ++k)
                if (++apos <= peph.nsv && apos <= MAXPSV && e[k] == 0)
                    peph.svlist(apos) = -peph.svlist(apos);
        } else if (l.starts_with("+_") || l.starts_with("+ ")) {
            if (!idseen) {
                int n = 0;
                if ((ios = fldint(l, 5, 2, n)) != 0)
                    return ios;
                // Only the first id line gives the count, and later id lines continue at pos.
                peph.nsv = n > 0 ? n : 0;
                peph.listline = nline;
                pos = 0;
                idseen = true;
            }
            // A slot of the filler within the count is a list shorter than its count.
            for (int k = 0; k < 17; ++k) {
                const std::string_view id = fldtext(l, 10 + 3 * k, 3);
                const bool filler = sp3filler(id);
                // nid counts every non-filler id, including those past the count, for the
                // comparison with nsv below.
                nid += filler ? 0 : 1;
                if (++pos <= peph.nsv && pos <= MAXPSV && !filler)
                    if ((ios = sp3id(id, code, peph.svlist(pos))) != 0)
                        return ios;
            }
        } else if (l.starts_with("/* PCV")) {
            setfixed(peph.pcv, fldtext(l, 8, 10));
            setfixed(peph.mod1, fldtext(l, 25, 8));
            setfixed(peph.mod2, fldtext(l, 34, 8));
            setfixed(peph.flag1, fldtext(l, 43, 1));
            setfixed(peph.flag2, fldtext(l, 44, 1));
            setfixed(peph.ptyp1, fldtext(l, 50, 3));
            setfixed(peph.ptyp2, fldtext(l, 58, 3));
        } else if (l.starts_with("* ")) {
            // Span failures are charged to the "##" line, or to this first epoch line when no "##"
            // line came.
            peph.errline = peph.hdrline != 0 ? peph.hdrline : nline;
            sp3blocks(lu, nline, l);
            // A header that can be tabulated gives way to the epoch lines it contradicts.
            for (bool fixed = false;; fixed = true) {
                peph.mjd2 = peph.mjd1;
                // With 96 epochs at 900 s, fmjd2 = fmjd1 + 95 * 900 / 86400, about fmjd1 + 0.9896;
                // normjd then carries any whole day into mjd2.
                peph.fmjd2 = peph.fmjd1 + (peph.nepoch - 1.0) * interval / 86400.0;
                if ((ios = setspan(interval)) != 0)
                    return ios;
                // A second pass runs only if blkfix changed the interval, recomputing the last
                // epoch from it; then the loop stops.
                if (fixed || !blkfix(interval, peph.hdrline))
                    break;
            }
            normjd(peph.mjd2, peph.fmjd2);
            peph.errline = 0;
            blkplan();
            // listline stays set only when the ids read differ in number from the header's count.
            if (nid == peph.nsv)
                peph.listline = 0;
            peph.listcount = peph.nsv;
            peph.listids = nid;
            peph.nsvfil = peph.nsv;
            peph.nval = 3;
            urewind(lu);
            // Reading nline - 1 lines after the rewind leaves the first epoch line as the next
            // read.
            for (int i = 1; i < nline; ++i)
                ureadtext(lu, l);
            return 0;
        }
    }
}

} // namespace

int sp3id(std::string_view id3, int code, int& sv) {
    const std::string id = fixed(id3, 3);
    const bool blankgps = code == PEPH_SP3NOVER || code == PEPH_SP3AP || code == PEPH_SP3AV;
    int base;
    // A blank letter counts as GPS only in the forms without version letter and version a; in
    // later forms it is PEPH_BADSYSTEM. For example, "R05" gives 105.
    if (id[0] == 'G' || (id[0] == ' ' && blankgps))
        base = 0;
    else if (id[0] == 'R')
        base = 100;
    else if (id[0] == 'E')
        base = 1000;
    else
        return PEPH_BADSYSTEM;
    int n = 0;
    const int ios = fldint(id, 2, 2, n);
    if (ios == 0)
        sv = n + base;
    return ios;
}

int setspan(double interval) {
    // The rate is formed first, so an interval so small that its reciprocal is infinite is
    // refused; a NaN interval fails interval > 0.
    const double rate = 1.0 / interval;
    if (!(interval > 0 && interval <= 86400.0 && std::isfinite(rate)))
        return PEPH_BADLAYOUT;
    if (!inmjd(peph.mjd1, peph.fmjd1) || !inmjd(peph.mjd2, peph.fmjd2))
        return PEPH_BADEPOCH;
    // The rate changes only when both tests pass.
    peph.rate = rate;
    return 0;
}

int ieph(int lu, std::string_view name, int& code) {
    evdata();
    peph.svlist.fill(0);
    peph.nsv = 0;
    for (int i = 1; i <= MAXPSV; ++i)
        peph.filpos(i) = i;
    pephbuf.iend = 0;
    pephbuf.eofat = 0;
    pephbuf.nextblk = 0;
    blkclear();
    peph.hdrline = peph.fixline = peph.listline = 0;
    peph.listcount = peph.listids = 0;
    peph.errline = 0;
    // getcel with "J2000" sets celnam to J2000; the frame is then blanked until an SP3 header
    // gives one.
    setfixed(peph.frame, "J2000");
    getcel(peph.frame);
    setfixed(peph.frame, "");
    setfixed(peph.pcv, "UNKNOWN");
    setfixed(peph.mod2, "UNKNOWN");
    setfixed(peph.mod1, "UNKNOWN");
    setfixed(peph.ptyp2, "N/A");
    setfixed(peph.ptyp1, "N/A");
    setfixed(peph.flag2, "N");
    setfixed(peph.flag1, "N");

    code = -1;
    // A unit already open is used as it stands; only a unit ieph opened itself is reopened
    // unformatted after the text test fails.
    const bool wasopen = uisopen(lu);
    int ios = 0;
    if (!wasopen && (ios = uopen(lu, name, "OLD", "FORMATTED")) != 0)
        return ios;
    urewind(lu);
    std::string_view first;
    int form = -1;
    // A first read that fails leaves form at -1 and sends the file to the unformatted probe.
    if (uread(lu, first) == 0)
        form = recognise(first);
    if (form < 0) {
        if (!wasopen) {
            uclose(lu);
            if ((ios = uopen(lu, name, "OLD", "UNFORMATTED")) != 0)
                return ios;
        }
        urewind(lu);
        if ((ios = unfprobe(lu)) != 0)
            return ios;
        form = PEPH_UNFORMATTED;
    }
    urewind(lu);
    if (form == PEPH_UNFORMATTED)
        ios = rdunf(lu);
    else if (form == PEPH_EARLY)
        ios = rdearly(lu);
    else
        ios = rdsp3(lu, form);
    // code stays -1 unless the chosen reader succeeded.
    if (ios == 0)
        code = form;
    return ios;
}

void evdata() {
    for (int n = 1; n <= 5; ++n) {
        for (int i = 1; i <= 5; ++i)
            evcoef.c(i, n) = EVNUM[n - 1][i - 1] / EVDEN[n - 1][i - 1];
        // fac(n) is 2n - 1, which is 1, 3, 5, 7 and 9.
        evcoef.fac(n) = 2.0 * n - 1.0;
    }
}

namespace {
bool isj2000(std::string_view s) {
    // Trailing blanks are ignored, and any other text, all-blank included, counts as B1950.
    s = rtrim(s);
    return s == "J2000" || s == "j2000";
}
} // namespace

void getcel(std::string_view frame) {
    setfixed(celnam.name, isj2000(frame) ? "J2000" : "B1950");
}

void celfrm(std::string& frame) {
    setfixed(frame, isj2000(celnam.name) ? "J2000" : "B1950");
}

} // namespace geodesy
