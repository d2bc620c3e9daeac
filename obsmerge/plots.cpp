/*
 * Builds the seven plot files of the run. plthdr opens each wanted type and resets its ranges.
 * initplt and blankplt set value arrays to missval, and parmplt fills the combination types from
 * corrected phases and ranges. Per epoch, plots blanks pairs without phase and makes phs, pmr, ion
 * and wln relative to their arc start through normplt. It then writes one record per type through
 * varplt1, which widens each curve's range. Values, ranges, first values and counts persist in the
 * caller's arrays between calls.
 */
#include "plots.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caltime.h"
#include "epochcal.h"
#include "fmtout.h"
#include "messages.h"
#include "rinexhdr.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

// A value takes 13 characters in exponent form, so a full line of VALSPERLINE values is 18720
// characters, which line reserves plus slack.
constexpr int VALW = 13, VALD = 6; // value field: width, digits

// The line of an epoch record, reserved once for the run so that the epoch loop does not
// allocate, and the field of a missing value, the most frequent one, formatted once.
struct Work {
    std::string line;
    std::string missing;
    Work() {
        line.reserve(std::size_t(VALSPERLINE) * VALW + 16);
        putexp(missing, missval, VALW, VALD);
    }
};
// A single shared instance: varplt1 reuses its line for every record, so one call's text lasts
// only until the next call.
Work work;

// A header line cut after its last non-blank character.
void hdrline(int lu, std::string_view text) {
    uwrite(lu, text.substr(0, std::size_t(lastnb(text))));
}

// Every curve over all MAXSV satellites is reset, not only those seen, so a satellite first seen
// late still starts from the empty range.
void setrange(StaSv3& max, StaSv3& min, int nsta, int nser) {
    for (int p = 1; p <= nser; ++p)
        for (int s = 1; s <= MAXSV; ++s)
            for (int i = 1; i <= nsta; ++i) {
                max(i, s, p) = RANGEMAX0;
                min(i, s, p) = RANGEMIN0;
            }
}

// One plot file: range arrays, open, header, summary line.
void openplt(const PlotType& ty, int nsta, StaSv3& max, StaSv3& min, int flag) {
    // Any flag other than 0 opens the file, while plots writes records only for flag 1.
    if (flag == 0)
        return;
    setrange(max, min, nsta, ty.nser);
    if (const int ios = openlrg(ty.lu, ty.recl, ty.file, "UNKNOWN", "FORMATTED"); ios != 0) {
        erropen(LUSUM, ios, ty.lu, ty.file);
        endpgm(LUSUM, ios);
    }
    hdrline(ty.lu, ty.title);
    std::string s;
    putint(s, nsta, 5);
    putint(s, ty.nser, 5);
    hdrline(ty.lu, s);
    for (int p = 1; p <= ty.nser; ++p)
        for (int i = 1; i <= nsta; ++i) {
            s.clear();
            if (ty.nser > 1) {
                // Multi-series types prefix each label with the series, e.g. " (L2)  ", before the
                // 12-character marker name of station i.
                s = " (L";
                putint(s, p, 1);
                s += ")  ";
            }
            putstr(s, obshdr.mrknam(i), 12);
            hdrline(ty.lu, s);
        }
    uwrite(LUSUM, ty.sumline);
}

} // namespace

void plthdr(int nsta, StaSv3& pmrmax, StaSv3& pmrmin, int pmrflg, StaSv3& ionmax, StaSv3& ionmin,
            int ionflg, StaSv3& wlnmax, StaSv3& wlnmin, int wlnflg, StaSv3& elvmax, StaSv3& elvmin,
            int elvflg, StaSv3& covmax, StaSv3& covmin, int covflg, StaSv3& phsmax, StaSv3& phsmin,
            int phsflg, StaSv3& clkmax, StaSv3& clkmin, int clkflg) {
    // Files open in unit order 13 to 19, which fixes the order of their summary lines.
    openplt(PMRPLT, nsta, pmrmax, pmrmin, pmrflg);
    openplt(WLNPLT, nsta, wlnmax, wlnmin, wlnflg);
    openplt(IONPLT, nsta, ionmax, ionmin, ionflg);
    openplt(ELVPLT, nsta, elvmax, elvmin, elvflg);
    openplt(COVPLT, nsta, covmax, covmin, covflg);
    openplt(PHSPLT, nsta, phsmax, phsmin, phsflg);
    openplt(CLKPLT, nsta, clkmax, clkmin, clkflg);
}

void blankplt(int nsta, StaSv3& values) {
    // In storage order (station fastest): one run of nsta values per satellite and series,
    // the runs MAXST values apart.
    double* run = values.data();
    // Run k is series k / MAXSV + 1 of satellite k % MAXSV + 1. Stations beyond nsta keep what
    // they held.
    for (int k = 0; k < MAXSV * 3; ++k, run += MAXST)
        std::fill_n(run, nsta, missval);
}

void initplt(int nsta, StaSv3& elev, StaSv3& phsrng, StaSv3& rclk, StaSv3& pmrval, StaSv3& ionval,
             StaSv3& wlnval, StaSv3& covval) {
    for (StaSv3* v : {&elev, &phsrng, &rclk, &pmrval, &ionval, &wlnval, &covval})
        blankplt(nsta, *v);
}

void parmplt(int nsta, const PerSta<int>& nsvsta, const SvSlots& svsta, const StaSv3& elev,
             const SvSta2& phscor, const SvSta2& rngcor, double elvcut, StaSv3& pmrval,
             StaSv3& ionval, StaSv3& covval, StaSv3& wlnval) {
    // (f1^2 + f2^2)/(f1^2 - f2^2), 2 f1 f2/(f1^2 - f2^2), f1/c and f2/c (cycles per metre)
    constexpr double A = 4.09145556032632, B = 3.967367969085444;
    constexpr double K1 = 5.255035468570727, K2 = 4.094832832652514;
    constexpr double F1SQ = 2.4819481764e18, F2SQ = 1.50700176e18, DSQ = 9.749464164e17;
    constexpr double WLF = 0.12408759124087591; // (f1 - f2)/(f1 + f2)
    constexpr double F1F2 = 1.2833333333333334; // f1/f2
    for (int i = 1; i <= nsta; ++i) {
        // A failed epoch can leave a count beyond the slots.
        const int nslot = std::min(nsvsta(i), MAXSV);
        for (int k = 1; k <= nslot; ++k) {
            const int s = svsta(k, i);
            // The negated test also skips an elevation that compares false, such as NaN. A skipped
            // pair's outputs are left as they were.
            if (s < 1 || s > MAXSV || !(elev(i, s, 1) > elvcut))
                continue;
            const double ph1 = phscor(s, i, 1), ph2 = phscor(s, i, 2);
            const double rg1 = rngcor(s, i, 1), rg2 = rngcor(s, i, 2);
            const bool phs = !missing(ph1) && !missing(ph2);
            // Each phase-minus-range series needs both phases and its own range. Without them the
            // earlier value stays in place.
            if (phs && !missing(rg1))
                pmrval(i, s, 1) = (A * ph1 - B * ph2) / K1 - rg1;
            if (phs && !missing(rg2))
                pmrval(i, s, 2) = (B * ph1 - A * ph2) / K2 - rg2;
            // The ionosphere-free series needs both earlier series, hence all four observables,
            // and the wide lane in turn needs the ionosphere-free series.
            if (!missing(pmrval(i, s, 1)) && !missing(pmrval(i, s, 2)))
                pmrval(i, s, 3) =
                    CLIGHT * (FREQL1 * ph1 - FREQL2 * ph2) / DSQ - (F1SQ * rg1 - F2SQ * rg2) / DSQ;
            if (!missing(pmrval(i, s, 3)))
                wlnval(i, s, 1) = (ph1 - ph2) - WLF * (K1 * rg1 + K2 * rg2);
            if (phs)
                ionval(i, s, 1) = ph1 - F1F2 * ph2;
            // Coverage stores the satellite number itself, so each curve is flat at its own
            // number.
            if (phs && !missing(rg1))
                covval(i, s, 1) = s;
        }
    }
}

void plots(int nsta, int nsvep, const PerSv<int>& svep, const PerSv<int>& svexcl, double t,
           StaSv3i& gapcnt, int maxgap, int irec, const SvSta2& phsaux, StaSv3& pmrval,
           StaSv3& pmrmax, StaSv3& pmrmin, int pmrflg, StaSv3& pmrfst, StaSv3i& pmrcnt,
           StaSv3& ionval, StaSv3& ionmax, StaSv3& ionmin, int ionflg, StaSv3& ionfst,
           StaSv3i& ioncnt, StaSv3& wlnval, StaSv3& wlnmax, StaSv3& wlnmin, int wlnflg,
           StaSv3& wlnfst, StaSv3i& wlncnt, StaSv3& elev, StaSv3& elvmax, StaSv3& elvmin,
           int elvflg, StaSv3& covval, StaSv3& covmax, StaSv3& covmin, int covflg, StaSv3& phsrng,
           StaSv3& phsmax, StaSv3& phsmin, int phsflg, StaSv3& phsfst, StaSv3i& phscnt,
           StaSv3& rclk, StaSv3& clkmax, StaSv3& clkmin, int clkflg) {
    // Zeroing the counts is enough to restart every arc, because normplt takes a curve's next
    // present value as its new first value.
    if (irec == 1)
        for (StaSv3i* c : {&phscnt, &pmrcnt, &ioncnt, &wlncnt})
            for (int p = 1; p <= 3; ++p)
                for (int s = 1; s <= MAXSV; ++s)
                    for (int i = 1; i <= nsta; ++i)
                        (*c)(i, s, p) = 0;

    // No phase at all: the pair is missing in every plot, elevation and clock included.
    // The pairs are found once, then the arrays are walked in their storage order.
    bool nophs[MAXSV][MAXST];
    // phsaux holds a station's satellites contiguously per frequency, so l1[s] is satellite s+1. A
    // pair counts as without phase only when both frequencies are missing.
    for (int i = 1; i <= nsta; ++i) {
        const double* l1 = &phsaux(1, i, 1);
        const double* l2 = &phsaux(1, i, 2);
        for (int s = 0; s < MAXSV; ++s)
            nophs[s][i - 1] = missing(l1[s]) && missing(l2[s]);
    }
    for (StaSv3* v : {&elev, &phsrng, &rclk, &pmrval, &ionval, &wlnval, &covval}) {
        double* run = v->data(); // series p, satellite s: run (p - 1) MAXSV + s - 1
        // k % MAXSV selects the satellite's row of nophs for every series. All seven arrays are
        // blanked, elevation and clock included.
        for (int k = 0; k < MAXSV * 3; ++k, run += MAXST) {
            const bool* none = nophs[k % MAXSV];
            for (int i = 0; i < nsta; ++i)
                run[i] = none[i] ? missval : run[i];
        }
    }

    // Only phs, pmr, ion and wln get arc arrays. Normalising before varplt1 makes both the written
    // values and the ranges relative.
    const auto write = [&](const PlotType& ty, StaSv3& v, StaSv3& max, StaSv3& min, int flag,
                           StaSv3* first, StaSv3i* count) {
        if (flag != 1)
            return;
        if (first)
            normplt(nsta, nsvep, svep, v, *first, *count, gapcnt, maxgap);
        varplt1(ty.lu, v, t, nsvep, svep, svexcl, max, min, nsta, ty.nser);
    };
    write(ELVPLT, elev, elvmax, elvmin, elvflg, nullptr, nullptr);
    write(PHSPLT, phsrng, phsmax, phsmin, phsflg, &phsfst, &phscnt);
    write(PMRPLT, pmrval, pmrmax, pmrmin, pmrflg, &pmrfst, &pmrcnt);
    write(IONPLT, ionval, ionmax, ionmin, ionflg, &ionfst, &ioncnt);
    write(WLNPLT, wlnval, wlnmax, wlnmin, wlnflg, &wlnfst, &wlncnt);
    write(CLKPLT, rclk, clkmax, clkmin, clkflg, nullptr, nullptr);
    write(COVPLT, covval, covmax, covmin, covflg, nullptr, nullptr);
}

void normplt(int nsta, int nsvep, const PerSv<int>& svep, StaSv3& values, StaSv3& first,
             StaSv3i& count, StaSv3i& gapcnt, int maxgap) {
    // Each curve is a run of stations (the tables' storage order).
    for (int k = 1; k <= nsvep; ++k) {
        // Only the epoch's satellites are normalised, always over all three series whatever the
        // type uses.
        const int s = svep(k);
        for (int p = 1; p <= 3; ++p) {
            double* val = &values(1, s, p);
            double* fst = &first(1, s, p);
            int* cnt = &count(1, s, p);
            int* gap = &gapcnt(1, s, p);
            for (int i = 0; i < nsta; ++i) {
                const double v = val[i];
                if (missing(v))
                    continue;
                // A present value clears its curve's gap counter. The arc's first value is stored,
                // so that value itself becomes 0.
                gap[i] = 0;
                if (++cnt[i] == 1)
                    fst[i] = v;
                val[i] = v - fst[i];
            }
        }
    }
    // This pass runs after the values, so curves seen this epoch have gap 0 and keep their count.
    // A curve whose gapcnt exceeds maxgap (e.g. 3 with maxgap 2) gets count 0, and its next value
    // starts a new arc.
    const int* gap = gapcnt.data();
    int* cnt = count.data();
    for (int k = 0; k < MAXSV * 3; ++k, gap += MAXST, cnt += MAXST)
        for (int i = 0; i < nsta; ++i)
            cnt[i] = gap[i] > maxgap ? 0 : cnt[i];
}

void varplt1(int lu, const StaSv3& values, double t, int nsvep, const PerSv<int>& svep,
             const PerSv<int>& svexcl, StaSv3& max, StaSv3& min, int nsta, int nser) {
    const EpochCal c = written(epochcal(t), 3); // seconds that show 60.000: the next minute

    // n counts only the satellites not excluded, matching the numbers written after it.
    int n = 0;
    for (int k = 1; k <= nsvep; ++k)
        n += svexcl(svep(k)) == 0;

    std::string& s = work.line;
    s.clear();
    for (int v : {c.year, c.month, c.day, c.hour, c.minute})
        putint(s, v, 4);
    putfix(s, c.sec, 7, 3);
    putint(s, n, 3);
    // More satellites than one epoch line holds go on following lines.
    int onl = 0;
    // With 40 such satellites, the epoch line carries 35 numbers and the next line the other 5.
    for (int k = 1; k <= nsvep; ++k) {
        if (svexcl(svep(k)) != 0)
            continue;
        if (onl == SVSPERLINE) {
            uwrite(lu, s);
            s.clear();
            onl = 0;
        }
        putint(s, svep(k), 3);
        ++onl;
    }
    uwrite(lu, s);

    s.clear();
    int online = 0;
    // Values go satellite by satellite and series by series, station fastest. With 50 satellites,
    // 3 series and 10 stations, the 1500 values make one line of 1440 and one of 60.
    for (int k = 1; k <= nsvep; ++k) {
        const int sv = svep(k);
        if (svexcl(sv) != 0)
            continue;
        for (int p = 1; p <= nser; ++p) {
            const double* val = &values(1, sv, p);
            double* mx = &max(1, sv, p);
            double* mn = &min(1, sv, p);
            for (int i = 0; i < nsta; ++i) {
                const double v = val[i];
                // Missing values are still written but never widen the range.
                if (!missing(v)) {
                    if (v > mx[i])
                        mx[i] = v;
                    if (v < mn[i])
                        mn[i] = v;
                }
                if (online == VALSPERLINE) {
                    uwrite(lu, s);
                    s.clear();
                    online = 0;
                }
                if (v == missval)
                    s += work.missing;
                else
                    putexp(s, v, VALW, VALD);
                ++online;
            }
        }
    }
    // The last, possibly partial, value line is always written, even when no value was added.
    uwrite(lu, s);
}

} // namespace obsmerge
