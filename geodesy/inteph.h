// Precise ephemeris interpolation: Everett's formula to the eighth difference on a window
// of 10 consecutive epochs of the file that ieph opened, kept between calls and moved
// forward by reading only the epochs it gains.
#pragma once
#include <string_view>
#include <vector>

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

// What keeps an epoch of the window, or one satellite at it, from giving values. A block's
// place comes from its epoch line's time and its neighbours' (see PephBlock); an SP3 line
// is taken for the satellite it names.
enum PephFaultKind : int {
    PEPH_OK = 0,
    PEPH_EPMISS = 1,  // no block gives the epoch; line: the epoch line found in its place
    PEPH_EPTWICE = 2, // line: a second block of the epoch whose values differ from the first's
    PEPH_EPSHORT = 5, // unformatted form; line: the record, too short for its values
    PEPH_SVZERO = 6,  // line (record): the position 0, 0, 0 that marks it absent
    PEPH_SVBAD = 7,   // line: a position that cannot be read
    PEPH_SVMISS = 8,  // line: the epoch line of a block without a line of the satellite
    PEPH_SVTWICE = 9, // line: a second line of the satellite in its block that differs
};

// A fault of one epoch (place: its number in the file, from 1). sv: the satellite (its index
// in the list of peph) that has no value there (PEPH_SV kinds), else 0. line: the line of a
// text form, or the record of the unformatted form, that shows it, counted from 1.
struct PephFault {
    int kind = PEPH_OK;
    int line = 0;
    int place = 0;
    int sv = 0;
};

// What becomes of a block of a text form (an epoch line and the lines after it up to the
// next): taken for its place; the damaged epoch of its place (its time fits no place that
// its neighbours keep: no value there); an exact copy of the block taken for its place
// (the block once); a second block of a place that differs from the first (the place has no
// value); or passed over (a time that fits no place and neighbours that give it none).
enum PephBlockRole : int { PBLK_TAKE, PBLK_DAMAGED, PBLK_COPY, PBLK_TWICE, PBLK_PASS };

// One block as ieph found it: its epoch line, its last line, the time its epoch line gives
// (s after the first epoch of the header; NaN when it gives none), a hash of its lines, the
// place that time gives (0: none) and, once placed, its role and place (PBLK_TAKE,
// PBLK_DAMAGED: the place it stands for; PBLK_COPY, PBLK_TWICE: the place it repeats).
// twice: of a block taken, the epoch line of a second block that differs (0: none). upto:
// the last place assigned up to this block.
struct PephBlock {
    long line = 0, end = 0;
    double sec = 0;
    unsigned long long hash = 0;
    int claim = 0, role = PBLK_PASS, place = 0, upto = 0;
    long twice = 0;
};

// The window: slot w holds file epoch iend - 10 + w; satellites in list order,
// components in file order. iend is 0 while the window is empty. eofat is the epoch whose
// read first met the end of the file since ieph read the header (the file holds eofat - 1
// whole epochs), 0 while none did. Each slot keeps what is wrong with its epoch and with
// each satellite's values there (line 0: nothing); wep and wsv give the first slot of the
// window as last moved with such a fault, 0 when none. A text form's blocks are those ieph
// found (blk, filled without allocating anew when the same file is read again); nextblk is
// the next one to read.
struct PephbufTable {
    Table<double, PEPH_WINDOW, MAXPCOMP, MAXPSV> slot; // (slot, component, satellite)
    int iend = 0;
    int eofat = 0;
    Table<int, PEPH_WINDOW> epkind, epline, epsv;   // (slot)
    Table<int, PEPH_WINDOW, MAXPSV> svkind, svline; // (slot, satellite)
    int wep = 0;
    Table<int, MAXPSV> wsv;
    std::vector<PephBlock> blk;
    std::size_t nextblk = 0;
    // Of the last PEPH_NOVAL: the window's first epoch fault and the satellite's first
    // value fault (kind PEPH_OK where there is none).
    PephFault epfault, svfault;
    // The first line of a block that names no satellite of the list, or is no line of one,
    // passed over (0: none yet), and whether the caller has told it.
    long strayline = 0;
    bool straytold = false;
    // Set by the caller once it has told an epoch fault, and each satellite's (list index);
    // notes: once it has told what ieph found (the header, epoch lines passed over).
    bool eptold = false, notestold = false;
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
