// RINEX 2 observation file headers: the files are opened on their units, every header is
// read into the station header table obshdr, and each file is left just after its header
// for the epoch reader. Only RINEX below 3.0 in GPS time is accepted.
#pragma once
#include <string>
#include <string_view>

#include "run.h"

namespace obsmerge {

inline constexpr int MAXTYP = 28; // observation types a station may have

// Values of an epoch that the merge needs, as bits of valflg.
inline constexpr int VALL1 = 1;  // an L1 phase
inline constexpr int VALL2 = 2;  // an L2 phase
inline constexpr int VALRNG = 4; // an L1 range, from P1 or C1
inline constexpr int VALOBS = 8; // an observation record read at all

// Termination statuses of a refused header.
inline constexpr int IOS_RNXVERSION = 92; // RINEX version 3.0 or more
inline constexpr int IOS_TYPECOUNT = 502; // type count missing or given twice
inline constexpr int IOS_MANYTYPES = 102; // more than MAXTYP types
inline constexpr int IOS_TFIRSTSYS = 202; // time of first observation not in GPS time
inline constexpr int IOS_TLASTSYS = 302;  // time of last observation not in GPS time

// The station header table of the run: station s = 1..MAXST, satellite n = 1..MAXSV
// (svnum), type t = 1..MAXTYP. Texts are fixed-length and blank-padded.
struct ObsHdr {
    Table<double, MAXST> tfirst;        // TIME OF FIRST OBS as tday, 0 when none
    Table<double, MAXST> tlast;         // TIME OF LAST OBS as tday, 0 when none
    Table<double, MAXST> obsint;        // INTERVAL in seconds, 0 when none
    Table<int, MAXST, MAXSV> prnlst;    // satellites of "PRN / # OF OBS" in file order
    Table<int, MAXST> ntypes;           // observation types, 0..MAXTYP
    Table<int, MAXST, 2, MAXSV> wlfact; // wavelength factor L1 (1), L2 (2); -1 not given
    int nprn = 0;                       // "PRN / # OF OBS" satellites of the header being read
    int nprntp = 0; // types of the last such satellite whose counts have been read
    Table<int, MAXST, MAXSV, MAXTYP> nobsprn; // observation counts per satellite and type
    Table<int, MAXST> nsvhdr;                 // "# OF SATELLITES"
    Table<std::string, MAXST, MAXTYP> obstyp; // type codes, 2 characters; blank = none
    Table<std::string, MAXST> mrknum;         // MARKER NUMBER, 20 characters
    Table<std::string, MAXST> mrknam;         // MARKER NAME, 60 characters
    Table<std::string, MAXST> rcvtyp;         // REC # / TYPE / VERS, 60 characters
    Table<int, MAXST> phsfrq;                 // 1 for an "L1" type plus 2 for an "L2" type
    Table<int, 4, MAXST> errflg;              // once-only flags of the epoch reader's warnings
    // The epoch last read from the file (tday) and its line, 0 before the first; and whether
    // an epoch that lies before the one read before it has been named (once per file).
    Table<double, MAXST> tepprv;
    Table<long, MAXST> lnprv;
    Table<int, MAXST> bckflg;
    // The line of the type count, 0 when the header has none; and which values the epochs
    // read have given of each satellite (VALL1, VALL2, VALRNG; VALOBS once its record was read).
    Table<long, MAXST> typln;
    Table<int, MAXST, MAXSV> valflg;
    int ncodes = 0; // type codes on the "# / TYPES OF OBSERV" lines of the header being read

    ObsHdr() { reset(); }
    // Back to the program-start state: numbers 0, texts blank.
    void reset();
};

extern ObsHdr obshdr;

// svnum of satellite number n of a system other than GPS: ((n - 1) mod 36) + 37, the
// remainder taking the sign of n - 1.
constexpr int svnongps(int n) {
    return (n - 1) % 36 + 37;
}

// Opens the observation files rnxnam(1..n) (trailing blanks ignored) for reading on units
// lu0 + 1 .. lu0 + n; a file that does not open ends the run.
void fopen(int n, const PerSta<std::string>& rnxnam, int lu0);

// Reads the headers of stations 1..nsta (files on units lu0 + s) into obshdr, after
// writing each file name to the summary and clearing the station's rows of staxyz and
// antneu. Returns when every header is read; a refused header ends the run.
void rinex(int nsta, int lu0, const PerSta<std::string>& rnxnam, StaVec& staxyz, StaVec& antneu);

// Whether a type code can be a RINEX 2 observation type: L, C, D or S of band 1, 2, 5, 6, 7
// or 8, or P or T of band 1 or 2.
bool rnxtype(std::string_view code);

// Station s's entries of obshdr to their empty values (phsfrq excepted), nprn to 0.
void hdrinit(int s);

// Interprets one 80-column header line of station s: -1 when it ends the header, 0 when
// it was handled or ignored, else the status of a field that did not read. A refused
// version, type count or time system ends the run. A type code that cannot be a RINEX 2
// type, or that an earlier type of the station already is, is named with the file on unit
// LUOBS0 + s and its line there, and kept as written.
int hdrline(int s, std::string_view line);

} // namespace obsmerge
