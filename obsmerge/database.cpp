/*
 * Writes one epoch at a time of the binary observation database and the binary orbit database.
 * wrtdat opens the requested files at record 1 through opendbs. It then keeps the epoch's
 * satellites that are usable at two or more stations and updates the per-pair counts and
 * ionospheric-rate sums. Each open file then gets a header record and a data record, built in the
 * single buffer rec and written and emptied by flush. Because rec is shared, each record must be
 * flushed before the next one is begun. dtname and orname exist only so that a failed write can
 * name its file.
 */
#include "database.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "caltime.h"
#include "epochcal.h"
#include "fixed.h"
#include "messages.h"
#include "rinexhdr.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

// One record's values, little-endian, in a buffer as long as the longest record, so
// that the epoch loop allocates nothing.
struct Record {
    // Sized for the observation data record, at most MAXST x MAXSV x 7 reals of 8 bytes; every
    // other record written here is shorter.
    std::array<unsigned char, RECLDT> buf;
    // Count of bytes filled so far; put appends at this position.
    std::size_t n = 0;

    // Stores the low `bytes` bytes of v, least significant first: 0x01020304 with 4 bytes gives 04
    // 03 02 01.
    void put(std::uint64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            buf[n++] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Conversion to uint32_t is modulo 2^32, so -1 is stored as FF FF FF FF, the two's-complement
    // pattern.
    Record& i4(int v) {
        put(std::uint32_t(v), 4);
        return *this;
    }
    // bit_cast keeps the double's bit pattern unchanged in the 8 bytes written.
    Record& r8(double v) {
        put(std::bit_cast<std::uint64_t>(v), 8);
        return *this;
    }
};

Record rec;

// The files' names, for the message of a write that fails.
std::string dtname, orname;

// Writes rec as one record of unit lu and empties it. The run cannot go on with a
// database that lost a record: the failure is reported and the program ends.
void flush(int lu, const std::string& name) {
    const int ios = uwriteu(lu, rec.buf.data(), rec.n);
    // Emptied before the status is looked at, so the next record starts from an empty buffer.
    rec.n = 0;
    if (ios != 0)
        errwrite(ios, lu, name);
}

void opendb(int lu, const std::string& name, int recl) {
    const int ios = openlrg(lu, recl, name, "UNKNOWN", "UNFORMATTED");
    if (ios != 0) {
        erropen(LUSUM, ios, lu, name);
        endpgm(LUSUM, ios);
    }
}

} // namespace

// Example: "mydb" with "dt.dat" gives "mydbdt.dat", 10 characters in the 12-character field.
std::string dbfile(std::string_view dbname, std::string_view suffix) {
    std::string name(trimmed(dbname));
    name += suffix;
    return fixed(name, 12);
}

void opendbs(int ludt, int luor, const std::string& dbname, int idtflg, int iorflg) {
    if (idtflg == 1) {
        dtname = dbfile(dbname, "dt.dat");
        opendb(ludt, dtname, RECLDT);
    }
    if (iorflg == 1) {
        orname = dbfile(dbname, "or.dat");
        opendb(luor, orname, RECLOR);
    }
}

void wrtdat(int ludt, int luor, int irec, double t, const SvSta2& phscor, const SvSta2& rngcor,
            SvSta2& phsaux, const Table<double, MAXST, MAXSV>& trop, const SvXyz& svxyz,
            const SvXyz& svvel, int nsta, int nsvep, const PerSv<int>& svep,
            const std::string& dbname, int idtflg, int iorflg, SvStaI& nobs, SvStaD& sumion,
            SvStaI& nion, SvStaD& ionlst, SvStaD& tionlst) {
    // Relies on the epoch loop numbering records from 1; later records write to the units left
    // open.
    if (irec == 1)
        opendbs(ludt, luor, dbname, idtflg, iorflg);

    const EpochCal c = epochcal(t);

    PerSv<int> dbsv;
    int ndbsv = 0;
    for (int k = 1; k <= nsvep; ++k) {
        const int s = svep(k);
        int nusable = 0;
        for (int i = 1; i <= nsta; ++i) {
            // Calling opendbs here is what makes a pair unusable further down, whatever the
            // station declares, because every value of frq tests at least one of the two auxiliary
            // phases.
            if (std::fabs(rngcor(s, i, 1) - rngcor(s, i, 2)) < 0.01) {
                phsaux(s, i, 1) = missval;
                phsaux(s, i, 2) = missval;
            }
            // A value of 1 needs only the L1 auxiliary phase and range. A value of 2 needs only
            // the L2 auxiliary phase. Any other value needs all three.
            const int frq = obshdr.phsfrq(i);
            if (frq != 2 && (missing(phsaux(s, i, 1)) || missing(rngcor(s, i, 1))))
                continue;
            if (frq != 1 && missing(phsaux(s, i, 2)))
                continue;
            ++nusable;
            // nobs counts across epochs, so the sums are reset only at the pair's first usable
            // epoch.
            if (++nobs(s, i) == 1) {
                sumion(s, i) = 0;
                nion(s, i) = 0;
            }
            const double ion = phscor(s, i, 1) - FRQRAT * phscor(s, i, 2);
            if (nobs(s, i) >= 2) {
                // The rate is the change of the combination over the seconds since the pair's last
                // usable epoch. Example: a change of 3 over 30 s gives 0.1, which is not below
                // IONRATMAX and is left out.
                const double rate =
                    std::fabs((ion - ionlst(s, i)) / ((t - tionlst(s, i)) * 86400.0));
                if (rate < IONRATMAX) {
                    sumion(s, i) += rate;
                    ++nion(s, i);
                }
            }
            ionlst(s, i) = ion;
            tionlst(s, i) = t;
        }
        if (nusable >= 2)
            dbsv(++ndbsv) = s;
    }

    if (idtflg == 1) {
        // Only the last two digits of the year are written: 2024 is stored as 24.
        rec.i4(c.year % 100).i4(c.month).i4(c.day).i4(c.hour).i4(c.minute).r8(c.sec);
        rec.i4(c.doy).i4(ndbsv).i4(nsta).i4(irec);
        for (int k = 1; k <= ndbsv; ++k)
            rec.i4(dbsv(k));
        flush(ludt, dtname);
        // The data record is ordered station by station, with the kept satellites in dbsv order
        // and 7 reals each. A reader needs ndbsv and nsta from the header record to split it.
        for (int i = 1; i <= nsta; ++i) {
            for (int k = 1; k <= ndbsv; ++k) {
                const int s = dbsv(k);
                rec.r8(phscor(s, i, 1)).r8(rngcor(s, i, 1)).r8(phsaux(s, i, 1));
                rec.r8(phscor(s, i, 2)).r8(rngcor(s, i, 2)).r8(phsaux(s, i, 2));
                // trop is indexed (station, satellite), unlike the (satellite, station) tables
                // above.
                rec.r8(trop(i, s));
            }
        }
        flush(ludt, dtname);
    }
    if (iorflg == 1) {
        for (int k = 1; k <= ndbsv; ++k)
            rec.i4(dbsv(k));
        rec.i4(irec);
        flush(luor, orname);
        for (int k = 1; k <= ndbsv; ++k) {
            const int s = dbsv(k);
            // Position and velocity alternate per axis: x, vx, y, vy, z, vz.
            for (int x = 1; x <= 3; ++x)
                rec.r8(svxyz(s, x)).r8(svvel(s, x));
        }
        flush(luor, orname);
    }
}

} // namespace obsmerge
