// Precise ephemeris reader: recognises the form of a precise orbit file (SP3 a, b and c
// with positions or positions and velocities, SP3 without a version letter, the early
// text form, the unformatted form), reads its header into peph and leaves the file at its
// first epoch for inteph. Also the Everett coefficient table and the celestial frame name.
#pragma once
#include <string>
#include <string_view>

#include "fixed.h"
#include "table.h"

namespace geodesy {

constexpr int MAXPSV = 60;  // satellites of a precise file held in the tables
constexpr int MAXPHV = 15;  // header values per satellite (unformatted form)
constexpr int MAXPVAL = 48; // values per epoch and satellite

// File type codes returned by ieph.
constexpr int PEPH_UNFORMATTED = 0;
constexpr int PEPH_EARLY = 1;      // first line begins " #"
constexpr int PEPH_SP3NOVER = 300; // "#  "
constexpr int PEPH_SP3AP = 310, PEPH_SP3AV = 311;
constexpr int PEPH_SP3BP = 410, PEPH_SP3BV = 411;
constexpr int PEPH_SP3CP = 510, PEPH_SP3CV = 511;

// Statuses of ieph besides the unit layer's.
constexpr int PEPH_NOHDRVAL = -3;    // unformatted title gives no header values
constexpr int PEPH_BADSYSTEM = -4;   // SP3 system letter or unformatted time system not known
constexpr int PEPH_ACCFIRST = 5101;  // SP3 accuracy line before any satellite id line
constexpr int PEPH_BADLAYOUT = 5102; // interval not above 0 or over a day, or values per
                                     // satellite not 3..48
constexpr int PEPH_BADEPOCH = 5103;  // first or last epoch not a finite day of the MJD range

// The header of the open precise file. Epochs are MJD and day fraction in the time scale
// of the file (the unformatted form brought from UTC to GPS time).
struct PephTable {
    Table<double, MAXPHV, MAXPSV> hdrval; // unformatted form: header values per satellite
    double rate = 0;                      // epochs per second (1 / interval)
    double fmjd1 = 0, fmjd2 = 0;          // day fraction of the first and last epoch
    double fmjdr = 0;                     // unformatted form: reference epoch fraction
    // Satellite numbers in file order: GPS n, GLONASS n + 100, Galileo n + 1000; negated
    // when marked unusable, 0 for a vehicle without PRN. Neither kind is ever found.
    Table<int, MAXPSV> svlist;
    // Unformatted form: position (from 1) in the file's satellite order of each list
    // entry, so that epoch values are taken from the right place; text forms: the entry.
    Table<int, MAXPSV> filpos;
    int nsvfil = 0;         // satellites the file names (unformatted), else the list count
    int nepoch = 0;         // epochs in the file
    int nhdrv = 0;          // unformatted form: header values per satellite
    int nval = 0;           // values per epoch and satellite (3 for the text forms)
    int nsv = 0;            // satellites per epoch (lines per epoch of the text forms)
    int mjd1 = 0, mjd2 = 0; // MJD of the first and last epoch
    int mjdr = 0;           // unformatted form: reference epoch MJD
    std::string pcv = fixed("UNKNOWN", 10);
    std::string mod2 = fixed("UNKNOWN", 8);
    std::string mod1 = fixed("UNKNOWN", 8);
    std::string frame = std::string(5, ' ');
    std::string ptyp2 = "N/A";
    std::string ptyp1 = "N/A";
    std::string flag2 = "N";
    std::string flag1 = "N";
    // Text forms: the header line of the interval and first epoch; fixline that line when
    // the epoch lines, evenly spaced, gave another first epoch or interval, which were taken
    // instead. listline: the first satellite id line of SP3, whose count (listcount) differs
    // from the ids its lines name (listids) where listline is not 0. npass epoch lines were
    // passed over, the first on line passline. errline: the line of a header fault that
    // ends ieph (0: none, or no line to name).
    int hdrline = 0, fixline = 0;
    int listline = 0, listcount = 0, listids = 0;
    int npass = 0;
    long passline = 0;
    long errline = 0;

    void reset() { *this = PephTable{}; }
};
extern PephTable peph;

// Everett's formula to the eighth central difference as an odd polynomial in the
// interpolation fraction: c(i, n) is the weight of the pair of values i - 1 steps from
// the centre in the coefficient of p^(2n-1); fac(n) = 2n - 1 for the derivative.
struct EvcoefTable {
    Table<double, 5, 5> c;
    Table<double, 5> fac;
    void reset() { *this = EvcoefTable{}; }
};
extern EvcoefTable evcoef;

// The celestial frame name of the run: "J2000" or "B1950", blank until getcel.
struct CelnamTable {
    std::string name = std::string(5, ' ');
    void reset() { *this = CelnamTable{}; }
};
extern CelnamTable celnam;

// Opens (or re-reads, when already open) the precise file on unit lu, recognises its form
// (code: the file type code, -1 on every failure), reads its header into peph and leaves
// the unit at the first epoch. Empties the interpolation window. Returns 0, the unit
// layer's status of the failed open or read, or one of the PEPH_ statuses.
int ieph(int lu, std::string_view name, int& code);

// Fills evcoef.
void evdata();

// Sets celnam to "J2000" for "J2000" or "j2000" (blank-padded), else "B1950".
void getcel(std::string_view frame);

// Assigns the frame of celnam to frame ("J2000" or "B1950"), blank-padded to its length.
void celfrm(std::string& frame);

} // namespace geodesy
