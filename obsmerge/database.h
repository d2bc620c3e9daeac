// Binary observation and orbit databases: per epoch, the satellites usable at two or more
// stations with every station's phases, ranges and delays, and those satellites' orbits;
// plus the per-pair counts and ionospheric rates that the observation summary prints.
#pragma once
#include <string>
#include <string_view>

#include "positions.h"
#include "run.h"

namespace obsmerge {

// Record lengths the two databases are opened with: MAXST x MAXSV x 7 and MAXSV x 6 reals.
inline constexpr int RECLDT = MAXST * MAXSV * 7 * 8;
inline constexpr int RECLOR = MAXSV * 6 * 8;

// 77/60, the ratio of the L1 and L2 frequencies.
inline constexpr double FRQRAT = 1.2833333333333334;

// Ionospheric rates (cycles per second) from this value on are left out of the sums.
inline constexpr double IONRATMAX = 0.1;

// Name of a database file in a 12-character field: dbname trimmed at both ends, then the
// suffix; a name of more than 6 characters loses the end of the suffix.
std::string dbfile(std::string_view dbname, std::string_view suffix);

// Creates the observation database ("dt.dat", on ludt) when idtflg is 1 and the orbit database
// ("or.dat", on luor) when iorflg is 1, replacing the files of an earlier run; a file that does
// not open ends the run.
void opendbs(int ludt, int luor, const std::string& dbname, int idtflg, int iorflg);

// One epoch of the databases. At irec 1 the observation database ("dt.dat", on ludt) is
// opened when idtflg is 1 and the orbit database ("or.dat", on luor) when iorflg is 1; a
// file that does not open ends the run. For every satellite of svep and station 1..nsta:
// equal L1 and L2 ranges (within 1 cm) make the pair's phsaux missing; a usable pair
// (phsaux and range present for the frequencies the station declares, obshdr.phsfrq)
// counts in nobs and adds its ionospheric rate (cycles/s, below 0.1) into sumion/nion;
// ionlst/tionlst keep the last combination and its epoch t (tday). Satellites usable at
// two or more stations enter the epoch's two records of each open file.
void wrtdat(int ludt, int luor, int irec, double t, const SvSta2& phscor, const SvSta2& rngcor,
            SvSta2& phsaux, const Table<double, MAXST, MAXSV>& trop, const SvXyz& svxyz,
            const SvXyz& svvel, int nsta, int nsvep, const PerSv<int>& svep,
            const std::string& dbname, int idtflg, int iorflg, SvStaI& nobs, SvStaD& sumion,
            SvStaI& nion, SvStaD& ionlst, SvStaD& tionlst);

} // namespace obsmerge
