/*
 * Writes the text header file of a database. wrthdr opens it on LUTMP and writes, in order, the
 * span line, the version line and the ephemeris line. It then writes a "$" block with the station
 * and satellite counts and the non-excluded satellite numbers in ascending order, followed by one
 * block per station, and closes the file. putspan formats the span epochs, and putvals writes one
 * labelled row of fixed-width values.
 */
#include "hdrfile.h"

#include <cmath>

#include "caltime.h"
#include "database.h"
#include "epochcal.h"
#include "fmtout.h"
#include "messages.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

// "yyyy ddd  hh mm ss.ss" of a tday, split without any rounding offset; seconds that show
// 60.00 are the next minute.
void putspan(std::string& s, double tday) {
    // Rounded to 2 decimals, so 59.996 s shows as 00.00 of the following minute rather than 60.00.
    const EpochCal c = written(epochcal(tday), 2);
    putint(s, c.year, 4);
    s += ' ';
    putint(s, c.doy, 3);
    s += "  ";
    putint(s, c.hour, 2);
    s += ' ';
    putint(s, c.minute, 2);
    s += ' ';
    putfix(s, c.sec, 5, 2);
}

// A 23-character label followed by values of width w with d decimals.
void putvals(int lu, const char* label, std::initializer_list<double> vals, int w, int d) {
    std::string s = label;
    // Every label is 23 characters, so values of the same width line up in the same columns from
    // row to row.
    for (double v : vals)
        putfix(s, v, w, d);
    uwrite(lu, s);
}

} // namespace

void wrthdr(const std::string& dbname, double tstart, double tstop, int nsta, int nall,
            const PerSv<int>& allsv, const PerSv<int>& isvord, const PerSv<int>& svexcl,
            const PerSta<std::string>& staid, const StaVec& staxyz, const StaVec& stamet,
            const StaVec& antneu, const PerSta<double>& antl12, std::string_view version,
            const PerSta<std::string>& antnam, int iprec, const std::string& bname,
            const std::string& pname) {
    // The observation database also uses this unit; in finish it is closed before this call.
    const int lu = LUTMP;
    const std::string name = dbfile(dbname, "hd.dat");
    if (const int ios = uopen(lu, name, "UNKNOWN", "FORMATTED"); ios != 0) {
        erropen(LUSUM, ios, lu, name);
        endpgm(LUSUM, ios);
    }

    std::string s = "* TSTRT: ";
    putspan(s, tstart);
    s += "  TSTOP: ";
    putspan(s, tstop);
    uwrite(lu, s);
    uwrite(lu, "* kolvane versn:" + std::string(version));

    if (iprec == 1) {
        uwrite(lu, "* Precise  : " + pname);
    } else if (iprec == 0) {
        uwrite(lu, "* Broadcast: " + bname);
    } else {
        const std::string_view err = "* ERROR in the Precise Ephemeris Control flag. ";
        uwrite(lu, err);
        uwrite(LUSUM, err);
        uwrite(LU_CONSOLE, err);
    }

    // Subtracts the excluded satellites so that the count matches the satellite lines written
    // below.
    int nsv = nall;
    for (int k = 1; k <= nall; ++k)
        if (svexcl(allsv(k)) != 0)
            --nsv;
    uwrite(lu, "$");
    s = "  TOTAL # STATIONS:";
    putint(s, nsta, 3);
    uwrite(lu, s);
    s = "TOTAL # SATELLITES:";
    putint(s, nsv, 3);
    uwrite(lu, s);
    for (int k = 1; k <= nall; ++k) {
        // isvord lists indices into allsv in ascending order of satellite number, as ordsvs builds
        // it.
        const int sv = allsv(isvord(k));
        if (svexcl(sv) != 0)
            continue;
        s.clear();
        putint(s, sv, 2);
        uwrite(lu, s);
    }
    uwrite(lu, "");

    for (int i = 1; i <= nsta; ++i) {
        uwrite(lu, staid(i) + std::string(18, ' ') + staid(i) + "  1  1");
        putvals(lu, "             X,Y,Z (m):", {staxyz(i, 1), staxyz(i, 2), staxyz(i, 3)}, 14, 4);
        putvals(lu, "          TEMP(t)  (C):", {stamet(i, 1)}, 13, 3);
        putvals(lu, "          PRES(t) (mB):", {stamet(i, 2)}, 13, 3);
        putvals(lu, "          RELH(t)  (%):", {stamet(i, 3)}, 13, 3);
        uwrite(lu, "          CLOCK (usec):");
        s = " ANT - N,E,U,L1-L2 (m):";
        for (double v : {antneu(i, 1), antneu(i, 2), antneu(i, 3), antl12(i)})
            putfix(s, v, 13, 4);
        s += "    ";
        // The antenna name is trimmed and follows four spaces after the last value.
        s += trimmed(antnam(i));
        uwrite(lu, s);
    }
    closeout(lu);
}

} // namespace obsmerge
