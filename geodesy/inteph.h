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
// Status of inteph when the window of the requested time holds an epoch that the file lacks
// or that is damaged, or no value of the satellite at one of its epochs: no value is
// interpolated across it. pephbuf.epfault and svfault say what and where.
constexpr int PEPH_NOVAL = -5;

// What keeps an epoch of the window, or one satellite at it, from giving values. An epoch
// is taken only from the block whose epoch line gives the time that the header's first
// epoch and interval give for its place; the lines of an SP3 block must name the
// satellites of the header's list in its order.
enum PephFaultKind : int {
    PEPH_OK = 0,
    PEPH_EPMISS = 1,  // no block gives the epoch; line: the epoch line found in its place
    PEPH_EPORDER = 2, // line: the epoch line of a block after a gap that earlier ones follow
    PEPH_EPNAME = 3,  // line: a position or velocity line not of the satellite of its place
    PEPH_EPSTRAY = 4, // line: a line too many after the block, where an epoch line belongs
    PEPH_EPSHORT = 5, // unformatted form; line: the record, too short for its values
    PEPH_SVZERO = 6,  // line (record): the position 0, 0, 0 that marks it absent
    PEPH_SVBAD = 7,   // line: a position that cannot be read
};

// A fault of one epoch (place: its number in the file, from 1). sv: the satellite (its index
// in the list of peph) that has no value there (PEPH_SVZERO, PEPH_SVBAD) or whose line a
// damaged block lacks in its place (PEPH_EPNAME), else 0. line: the line of a text form, or
// the record of the unformatted form, that shows it, counted from 1.
struct PephFault {
    int kind = PEPH_OK;
    int line = 0;
    int place = 0;
    int sv = 0;
};

// The window: slot w holds file epoch iend - 10 + w; satellites in list order,
// components in file order. iend is 0 while the window is empty. eofat is the epoch whose
// read first met the end of the file since ieph read the header (the file holds eofat - 1
// whole epochs), 0 while none did. Each slot keeps what is wrong with its epoch and with
// each satellite's values there (line 0: nothing); wep and wsv give the first slot of the
// window as last moved with such a fault, 0 when none. The reader of a text form may hold
// the epoch line it has read past (held 1, its place heldplace, 0 when it has none) or the
// end of the file (held 2); lastplace is the epoch of the block it took last.
struct PephbufTable {
    Table<double, PEPH_WINDOW, MAXPCOMP, MAXPSV> slot; // (slot, component, satellite)
    int iend = 0;
    int eofat = 0;
    Table<int, PEPH_WINDOW> epkind, epline, epsv;   // (slot)
    Table<int, PEPH_WINDOW, MAXPSV> svkind, svline; // (slot, satellite)
    int wep = 0;
    Table<int, MAXPSV> wsv;
    int held = 0, heldplace = 0, heldline = 0, lastplace = 0;
    // Of the last PEPH_NOVAL: the window's first epoch fault and the satellite's first
    // value fault (kind PEPH_OK where there is none).
    PephFault epfault, svfault;
    // Set by the caller once it has told an epoch fault, and each satellite's (list index).
    bool eptold = false;
    Table<int, MAXPSV> svtold;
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
// the file) or PEPH_NOVAL; x is all zero on every non-zero status.
int inteph(int mode, int mjd, double fmjd, int lu, std::string_view name, int& code, int sv,
           PephVec& x);

} // namespace geodesy
