// The blocks of a precise file of a text form: found once as ieph reads the file after its
// header, each placed by the time of its epoch line and by its neighbours', so that a time
// written wrong costs its own epoch and a header that its lines contradict costs nothing.
#include <cmath>
#include <cstdint>
#include <limits>

#include "caltime.h"
#include "fields.h"
#include "fixed.h"
#include "precio.h"

namespace geodesy {

namespace {

// An epoch line's time fits a place when it lies within a millisecond of it.
constexpr double PLACETOL = 1e-3; // s

// The time an epoch line gives, in s after the header's first epoch: SP3 year, month, day,
// hour, minute in columns 4-7, 9-10, 12-13, 15-16, 18-19 and seconds in 21-31; the early
// text form in 5-8, 9-11, 12-14, 15-17, 18-20 and 21-26. NaN when it gives none.
double epochsec(std::string_view l, bool sp3) {
    static constexpr int sp3col[6][2] = {{4, 4}, {9, 2}, {12, 2}, {15, 2}, {18, 2}, {21, 11}};
    static constexpr int earlycol[6][2] = {{5, 4}, {9, 3}, {12, 3}, {15, 3}, {18, 3}, {21, 6}};
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const auto& col = sp3 ? sp3col : earlycol;
    int ymdhm[5];
    double sec = 0;
    for (int k = 0; k < 5; ++k)
        if (fldint(l, col[k][0], col[k][1], ymdhm[k]) != 0)
            return none;
    if (fldreal(l, col[5][0], col[5][1], 0, sec) != 0 || !ymdvalid(ymdhm[0], ymdhm[1], ymdhm[2]) ||
        ymdhm[3] < 0 || ymdhm[3] > 24 || ymdhm[4] < 0 || ymdhm[4] > 60 || !(sec >= 0 && sec <= 61))
        return none;
    return (double(iymdmj(ymdhm[0], ymdhm[1], ymdhm[2])) - double(peph.mjd1) +
            (hmsday(ymdhm[3], ymdhm[4], sec) - peph.fmjd1)) *
           86400.0;
}

// The place (from 1) that time sec gives by the span of peph; 0 when it fits none.
int placeat(double sec) {
    const double k = std::nearbyint(sec * peph.rate);
    if (!(k >= 0 && k <= peph.nepoch - 1.0) || std::fabs(sec - k / peph.rate) > PLACETOL)
        return 0;
    return int(k) + 1;
}

// A time in whole milliseconds, for counting equal spacings.
long long millis(double s) {
    return std::llround(s * 1000.0);
}

} // namespace

void blkclear() {
    pephbuf.blk.clear();
    peph.npass = 0;
    peph.passline = 0;
}

void blkstart(long line, std::string_view l, bool sp3) {
    PephBlock b;
    b.line = b.end = line;
    b.sec = epochsec(l, sp3);
    b.hash = 0; // no line yet: an empty block
    pephbuf.blk.push_back(b);
}

void blkline(long line, std::string_view l) {
    if (pephbuf.blk.empty())
        return;
    PephBlock& b = pephbuf.blk.back();
    b.end = line;
    l = rtrim(l);
    if (blankline(l))
        return;
    // FNV-1a over the lines that are not blank, each ended by a line feed.
    std::uint64_t h = b.hash == 0 ? 14695981039346656037ull : b.hash;
    for (char c : l)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ '\n') * 1099511628211ull;
    b.hash = h == 0 ? 1 : h;
}

bool blkfix(double& interval, int hdrline) {
    auto& blk = pephbuf.blk;
    const std::size_t n = blk.size();
    // The spacing of blocks i and i + 1 in whole milliseconds; false where either gives no
    // time or they lie too far apart to be neighbours.
    const auto gap = [&](std::size_t i, long long& m) {
        const double d = blk[i + 1].sec - blk[i].sec;
        if (!std::isfinite(d) || std::fabs(d) > 1e9)
            return false;
        m = millis(d);
        return true;
    };
    // The spacing that most pairs of neighbouring epoch lines keep (a majority vote).
    long long cand = 0, m = 0;
    int votes = 0, pairs = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!gap(i, m))
            continue;
        ++pairs;
        if (votes == 0)
            cand = m, votes = 1;
        else
            votes += m == cand ? 1 : -1;
    }
    int agree = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        agree += gap(i, m) && m == cand ? 1 : 0;
    if (pairs < 2 || 2 * agree <= pairs || cand <= 0)
        return false;
    const double spacing = double(cand) / 1000.0;
    // The first block that its successor confirms gives the grid; blocks before it are
    // taken to follow each other.
    std::size_t i0 = 0;
    while (i0 + 1 < n && !(gap(i0, m) && m == cand))
        ++i0;
    const double k0 = std::nearbyint(blk[i0].sec / spacing);
    double shift = 0;
    if (std::fabs(blk[i0].sec - k0 * spacing) > PLACETOL || k0 < double(i0) ||
        k0 > peph.nepoch - 1.0)
        shift = blk[i0].sec - double(i0) * spacing;
    const bool badint =
        !(std::fabs(interval - spacing) * (peph.nepoch > 1 ? peph.nepoch - 1 : 1) <= PLACETOL);
    if (shift == 0 && !badint)
        return false;
    interval = spacing;
    peph.fmjd1 += shift / 86400.0;
    normjd(peph.mjd1, peph.fmjd1);
    for (PephBlock& b : blk)
        b.sec -= shift;
    peph.fixline = hdrline;
    return true;
}

void blkplan() {
    auto& blk = pephbuf.blk;
    const std::size_t n = blk.size();
    for (PephBlock& b : blk)
        b.claim = b.hash == 0 ? 0 : placeat(b.sec);
    // The block taken for place p before block i: blocks taken have rising places, so the
    // places assigned up to each block (upto) rise too and are searched by halving.
    auto taken = [&](std::size_t i, int p) -> PephBlock* {
        std::size_t lo = 0, hi = i;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (blk[mid].upto < p)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < i && blk[lo].role == PBLK_TAKE && blk[lo].place == p ? &blk[lo] : nullptr;
    };
    int e = 1; // the place that follows the last one assigned
    for (std::size_t i = 0; i < n; ++i) {
        PephBlock& b = blk[i];
        const int p = b.claim;
        const int q = i + 1 < n ? blk[i + 1].claim : peph.nepoch + 1;
        PephBlock* first = p != 0 && p < e ? taken(i, p) : nullptr;
        b.role = PBLK_PASS;
        b.place = 0;
        if (e > peph.nepoch) {
        } else if (p == e) {
            b.role = PBLK_TAKE, b.place = e;
        } else if (first && first->hash == b.hash) {
            b.role = PBLK_COPY, b.place = p;
        } else if (q == e + 1) {
            b.role = PBLK_DAMAGED, b.place = e;
        } else if (p > e && q == p + 1) {
            b.role = PBLK_TAKE, b.place = p;
        } else if (first) {
            b.role = PBLK_TWICE, b.place = p;
            if (first->twice == 0)
                first->twice = b.line;
        }
        if (b.role == PBLK_TAKE || b.role == PBLK_DAMAGED)
            e = b.place + 1;
        b.upto = e - 1;
        if (b.role == PBLK_PASS || b.role == PBLK_TWICE) {
            if (peph.npass++ == 0)
                peph.passline = b.line;
        }
    }
}

} // namespace geodesy
