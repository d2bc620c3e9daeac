// Precise ephemeris interpolation: Everett's formula to the eighth difference on a window
// of 10 consecutive epochs of the file that ieph opened, kept between calls and moved
// forward by reading only the epochs it gains.
#pragma once
#include <string_view>

#include "precise.h"
#include "table.h"

namespace geodesy {

constexpr int PEPH_WINDOW = 10;       // epochs in the window
constexpr int MAXPCOMP = MAXPVAL + 3; // value sums, then the derivative sums of 1..3

// Status of inteph for a satellite the file's list does not hold; the short-file
// statuses are PEPH_NOHDRVAL (-3, window before the first epoch) and PEPH_BADSYSTEM
// (-4, past the last) of precise.h.
constexpr int PEPH_NOSAT = -2;

// The window: slot w holds file epoch iend - 10 + w; satellites in list order,
// components in file order. iend is 0 while the window is empty. eofat is the epoch whose
// read first met the end of the file since ieph read the header (the file holds eofat - 1
// whole epochs), 0 while none did.
struct PephbufTable {
    Table<double, PEPH_WINDOW, MAXPCOMP, MAXPSV> slot; // (slot, component, satellite)
    int iend = 0;
    int eofat = 0;
    void reset() { *this = PephbufTable{}; }
};
extern PephbufTable pephbuf;

// The Everett sums of the window as last moved: d(n, side, c, s); side 1 belongs to
// slot 5, side 2 to slot 6; c = 1..V value sums, V + 1..V + 3 derivative sums.
struct PephdifTable {
    Table<double, 5, 2, MAXPCOMP, MAXPSV> d;
    void reset() { *this = PephdifTable{}; }
};
extern PephdifTable pephdif;

// Result vector of inteph: x(1..3) components 1-3, x(4..6) their rates per second,
// x(7..V + 3) components 4..V; file units (km and km/s for SP3).
using PephVec = Table<double, MAXPCOMP>;

// Interpolates satellite sv (numbered as in the file's list) at MJD mjd + fraction fmjd
// (time scale of the file). mode 1: positions, 2: rates and components 4..V, 3: rates
// only, other: everything. lu, name and code are those of ieph, which is called again
// when the window must move back. Returns 0, PEPH_NOSAT, -3 / -4 for a file of fewer
// than 10 epochs, ieph's status, or the status of a failed epoch read (-1 at the end of
// the file); x is all zero on every non-zero status.
int inteph(int mode, int mjd, double fmjd, int lu, std::string_view name, int& code, int sv,
           PephVec& x);

} // namespace geodesy
