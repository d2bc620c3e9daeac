// Broadcast ephemeris: the process-wide tables of the sets of every satellite, the
// navigation file reader that fills them and the quality control that thins them.
#pragma once
#include <string>
#include <string_view>

#include "table.h"

namespace geodesy {

constexpr int BCMAXSV = 72;   // satellite numbers 1 .. 72
constexpr int MAXBCSET = 160; // sets per satellite
constexpr int NBCPAR = 24;    // parameters of a set

// Faults of a damaged set: its reference time is no time of week (finite, from 0 to below
// 604800 s), or its clock epoch no GPS time from 1980-01-06 to the end of 2077; a line of it
// cannot be read; it holds too few lines (a first line stands among its orbit lines); the
// file ends inside it; it holds too many lines (an orbit line stands where the next first
// line is due); orbit lines stand with no first line before them.
constexpr int BCBAD_TOE = 1;
constexpr int BCBAD_TCLK = 2;
constexpr int BCBAD_READ = 3;
constexpr int BCBAD_SHORT = 4;
constexpr int BCBAD_CUT = 5;
constexpr int BCBAD_LONG = 6;
constexpr int BCBAD_NOFIRST = 7;

// Places of the parameters of a set (1-based), in the order of the orbit lines.
enum BcPar : int {
    BC_IODE = 1,
    BC_CRS,
    BC_DN,
    BC_M0,
    BC_CUC,
    BC_ECC,
    BC_CUS,
    BC_SQRTA,
    BC_TOE,
    BC_CIC,
    BC_OMEGA0,
    BC_CIS,
    BC_I0,
    BC_CRC,
    BC_OMEGA,
    BC_OMEGADOT,
    BC_IDOT,
    BC_L2CODES,
    BC_WEEK,
    BC_L2PFLAG,
    BC_TCLK,
    BC_HEALTH,
    BC_TGD,
    BC_IODC
};

// bcset(k, set, sv): parameter k of set `set` of satellite sv, sets in ascending order
// of clock epoch (parameter BC_TCLK, a tday). nbcset(sv): sets held. ibcset: the set
// that bccalc evaluates. bcclk(k, sv): clock bias (s), drift (s/s), drift rate (s/s2)
// of the record nearest the middle of the database span; tbcclk(sv): its clock epoch.
// bcfile: the file read, trimmed. bcfar(sv): 1 once the orbit's caller has told that an
// epoch lay beyond the reach of the satellite's sets (reset by every read). nbcbad: sets of
// the last read left out as damaged, that cannot be read whole or placed in time; of the
// first of them: bcbadsv the satellite (-1 when none reads; bcbadid: columns 1-2 of its
// first line as written, empty without one), bcbadln the line of its record, bcbadwhy the
// fault (BCBAD_...), bcbadat the line of the fault (the line that cannot be read, the
// first line that ends it short, the last line of a file that ends inside it, the first
// line passed over) and bcbadto the last line passed over. bcnoend: the RINEX header has no
// end (no END OF HEADER line); its records were then read from line bcrecat, the first of
// the header after its first line that begins one (0: none does). bcerrln: the line of a
// read that failed, with the status that bcread returns above 0.
struct Bceph {
    Table<double, NBCPAR, MAXBCSET, BCMAXSV> bcset;
    Table<int, BCMAXSV> nbcset;
    int ibcset = 0;
    Table<double, 3, BCMAXSV> bcclk;
    Table<double, BCMAXSV> tbcclk;
    std::string bcfile;
    Table<int, BCMAXSV> bcfar;
    int nbcbad = 0, bcbadsv = 0, bcbadln = 0, bcbadwhy = 0, bcbadat = 0, bcbadto = 0;
    std::string bcbadid;
    bool bcnoend = false;
    int bcrecat = 0, bcerrln = 0;
    void reset();
    void clearbad(); // no damaged set counted, no fault of the header or read
};
extern Bceph bceph;

// Reads the navigation file name (RINEX 2 or the unlabelled form) on unit lu into bceph
// for a database from tstart to tstop (tday), then runs bcqc on every satellite with
// sets. A line begins a record only where its epoch fields read as a date and time. A set
// that cannot be read whole or placed in time is not stored, and counted in nbcbad; the
// reading goes on with the next record. A RINEX header without its end is told (bcnoend)
// and the records are read from the first of its lines that begins one. Returns 0 when
// read to the end, else the status of the failed open, of a failed read of the header or
// of a read the system refused (negative: the end of the file inside a header none of
// whose lines begins a record); bcerrln names the line of a status above 0.
int bcread(int lu, std::string_view name, double tstart, double tstop);

// Removes sets whose reference time lies more than a day from their clock epoch, the
// copies of a set held more than once (the first that passes that test is kept) and sets
// whose orbit disagrees with both near neighbours (satellite prn).
void bcqc(int prn);

} // namespace geodesy
