// The unformatted precise ephemeris form: records framed by their byte count; 4-byte
// little-endian integers, 8-byte little-endian IEEE doubles, texts as plain bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "caltime.h"
#include "fields.h"
#include "leapsec.h"
#include "precio.h"
#include "units.h"

namespace geodesy {

namespace {

// PRN of each NAVSTAR space vehicle number 1-60 (0: none).
constexpr int VEHPRN[60] = {1,  7,  6,  8,  5,  9,  7,  11, 13, 12, 3,  12, 2,  14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                            31, 1,  3,  4,  5,  6,  7,  8,  9,  10, 14, 12, 13, 28, 21,
                            11, 22, 0,  0,  0,  20, 0,  0,  18, 0,  16, 0,  0,  19, 23};

constexpr std::size_t TITLE = 80;
constexpr std::size_t DATE = 3 * 4 + 3 * 8; // month, day, year; hours, minutes, seconds
constexpr std::size_t PROBELEN = TITLE + DATE;
constexpr std::size_t REC1LEN = TITLE + 3 * DATE + 8 + 4 + 3 * 8;
constexpr std::size_t REC2HEAD = 3 * TITLE + 2 * 4;
constexpr std::size_t SVNAME = 16;

// Header records and one epoch record of the satellites the tables hold.
unsigned char hdrbuf[REC2HEAD + MAXPSV * (SVNAME + 8 * 99)];
double epbuf[MAXPSV * MAXPVAL];

std::int32_t geti4(const unsigned char* p) {
    const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                            std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return std::int32_t(u);
}

double getr8(const unsigned char* p) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | p[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

std::string_view text(const unsigned char* p, std::size_t n) {
    return {reinterpret_cast<const char*>(p), n};
}

// Reads one record that must hold at least need bytes.
int getrec(int lu, void* buf, std::size_t cap, std::size_t need, std::size_t& got) {
    const int ios = ureadu(lu, buf, cap, got);
    if (ios == 0 && got < need)
        return IOS_SHORTREC;
    return ios;
}

// Date (month, day, year) and time (hours, minutes, seconds) of an epoch to MJD and
// day fraction.
void getepoch(const unsigned char* p, int& mjd, double& frac) {
    mjd = iymdmj(geti4(p + 8), geti4(p), geti4(p + 4));
    frac = ((getr8(p + 28) / 60 + getr8(p + 20)) / 60 + getr8(p + 12)) / 24;
}

void utc2gps(int& mjd, double& frac) {
    double utctai, nleap;
    lpsec(mjd, utctai, nleap);
    frac += nleap / 86400.0;
    normjd(mjd, frac);
}

} // namespace

int unfprobe(int lu) {
    std::size_t got;
    return getrec(lu, hdrbuf, sizeof hdrbuf, PROBELEN, got);
}

int rdunf(int lu) {
    std::size_t got;
    int ios = getrec(lu, hdrbuf, sizeof hdrbuf, REC1LEN, got);
    if (ios != 0)
        return ios;
    const unsigned char* p = hdrbuf;
    getepoch(p + TITLE, peph.mjdr, peph.fmjdr);
    getepoch(p + TITLE + DATE, peph.mjd1, peph.fmjd1);
    getepoch(p + TITLE + 2 * DATE, peph.mjd2, peph.fmjd2);
    const double interval = getr8(p + TITLE + 3 * DATE);
    peph.nepoch = geti4(p + TITLE + 3 * DATE + 8);
    if ((ios = fldint(text(p, TITLE), 79, 2, peph.nhdrv)) != 0)
        return ios;
    if (peph.nhdrv <= 0)
        return PEPH_NOHDRVAL;

    // Record 2: three texts, satellite count, values per satellite, then per satellite
    // its name and header values.
    const std::size_t rec2cap = sizeof hdrbuf;
    ios = ureadu(lu, hdrbuf, rec2cap, got);
    if (ios == 0 && got < REC2HEAD)
        ios = IOS_SHORTREC;
    if (ios != 0)
        return ios;
    peph.nsvfil = geti4(p + 3 * TITLE);
    peph.nval = geti4(p + 3 * TITLE + 4);
    const std::size_t per = SVNAME + 8 * std::size_t(peph.nhdrv);
    const int nfil = peph.nsvfil > 0 ? peph.nsvfil : 0;
    if (got < REC2HEAD + std::size_t(nfil) * per)
        return IOS_SHORTREC;
    if (peph.nval < 3 || peph.nval > MAXPVAL)
        return PEPH_BADLAYOUT;

    const std::string_view t1 = text(p, TITLE);
    setfixed(peph.frame, fldtext(t1, 36, 5) == "J2000" ? "J2000" : "B1950");
    getcel(peph.frame);
    const std::string_view tsys = fldtext(t1, 11, 4);
    if (tsys != "UTC " && tsys != "GPST")
        return PEPH_BADSYSTEM;
    if ((ios = setspan(interval)) != 0)
        return ios;
    if (tsys == "UTC ") {
        utc2gps(peph.mjdr, peph.fmjdr);
        utc2gps(peph.mjd1, peph.fmjd1);
        utc2gps(peph.mjd2, peph.fmjd2);
    }

    // The tables follow the first MAXPSV satellites of the file; names that carry no
    // number are left out of the list, and each entry keeps its place in the file.
    peph.nsv = 0;
    for (int i = 1; i <= nfil && i <= MAXPSV; ++i) {
        const unsigned char* sp = p + REC2HEAD + std::size_t(i - 1) * per;
        for (int k = 1; k <= peph.nhdrv && k <= MAXPHV; ++k)
            peph.hdrval(k, i) = getr8(sp + SVNAME + 8 * std::size_t(k - 1));
        const std::string_view nm = text(sp, SVNAME);
        int n = 0;
        if (nm[0] == 'N' || nm[0] == 'n') {
            if ((ios = fldint(nm, 3, 2, n)) != 0)
                return ios;
            if (n >= 1 && n <= 60)
                n = VEHPRN[n - 1];
        } else if (nm[0] == 'P' || nm[0] == 'p') {
            if ((ios = fldint(nm, 5, 2, n)) != 0)
                return ios;
        } else {
            continue;
        }
        ++peph.nsv;
        peph.svlist(peph.nsv) = n;
        peph.filpos(peph.nsv) = i;
    }
    return 0;
}

int rdunfepoch(int lu, int w) {
    std::size_t got;
    const int v = peph.nval;
    int last = 0;
    for (int s = 1; s <= peph.nsv; ++s)
        if (peph.filpos(s) > last)
            last = peph.filpos(s);
    const int ios = getrec(lu, epbuf, sizeof epbuf, std::size_t(last) * v * 8, got);
    if ((ios != 0 && ios != IOS_SHORTREC) || w < 1)
        return ios == IOS_SHORTREC ? 0 : ios;
    const int rec = int(ureadcount(lu));
    pephbuf.epkind(w) = pephbuf.epline(w) = pephbuf.epsv(w) = 0;
    // A record too short for its values is a damaged epoch; the next record is whole again.
    if (ios == IOS_SHORTREC) {
        pephbuf.epkind(w) = PEPH_EPSHORT;
        pephbuf.epline(w) = rec;
    }
    for (int s = 1; s <= peph.nsv; ++s) {
        pephbuf.svkind(w, s) = pephbuf.svline(w, s) = 0;
        bool zero = true;
        for (int c = 1; c <= v; ++c) {
            // The record is raw bytes: reassemble each little-endian double.
            const auto* b = reinterpret_cast<const unsigned char*>(
                epbuf + std::size_t(peph.filpos(s) - 1) * v + (c - 1));
            double& x = pephbuf.slot(w, c, s);
            x = ios == 0 ? getr8(b) : 0.0;
            if (c <= 3 && x != 0)
                zero = false;
        }
        // A position of 0, 0, 0 marks it absent.
        if (ios == 0 && zero) {
            pephbuf.svkind(w, s) = PEPH_SVZERO;
            pephbuf.svline(w, s) = rec;
        }
    }
    return 0;
}

} // namespace geodesy
