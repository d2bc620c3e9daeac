// Limits, constants and the working state of one merge run. The main routine owns one
// RunState, allocated once at start; every routine gets the arrays it works on by
// reference, so nothing is allocated in the epoch loop.
#pragma once
#include <string>

#include "table.h"

namespace obsmerge {

using geodesy::Table;

inline constexpr const char* VERSION = "1310.18";
inline constexpr int MAXST = 150;
inline constexpr int MAXSV = 72;
inline constexpr int MAXECL = 10; // shadow passages kept per satellite
inline constexpr double missval = -9999.0;

// A missing value is anything within 0.1 of missval.
inline bool missing(double x) {
    return (x - missval < 0.1) && (missval - x < 0.1);
}
inline constexpr double STOPTOL = 5.787037037037037e-12; // 0.5 microseconds in days
inline constexpr double SPLITOFF = 1e-9;                 // day offset before splitting a tday
inline constexpr double CLIGHT = 299792458.0;            // m/s
inline constexpr double FREQL1 = 1575420000.0;           // Hz
inline constexpr double FREQL2 = 1227600000.0;           // Hz

// Units of the run.
inline constexpr int LUSUM = 9;   // summary file
inline constexpr int LUTMP = 10;  // control file, navigation file, observation database
inline constexpr int LUOR = 11;   // orbit database
inline constexpr int LUPREC = 12; // precise ephemeris
inline constexpr int LUOBS0 = 19; // observation file of station i on LUOBS0 + i

// Control values of the run, as the control file gives them.
struct Control {
    double tstart = 0, tstop = 0; // tday
    double intvl = 0;             // days
    int nphr = 0;
    double elvcut = 0;
    int nsta = 0;
    int iprec = 0;
    int idtflg = 0, iorflg = 0;
    // plot flags in control-file order: elv, cov, phs, clk, pmr, ion, wln
    int elvflg = 0, covflg = 0, phsflg = 0, clkflg = 0, pmrflg = 0, ionflg = 0, wlnflg = 0;
    std::string dbname = std::string(8, ' ');
    std::string bname = std::string(64, ' ');
    std::string pname = std::string(64, ' ');
};

// Whether the span of the control values runs no epoch: the start lies after the stop by more
// than the tolerance of the epoch loop.
inline bool norecord(const Control& ctl) {
    return ctl.tstart > ctl.tstop + STOPTOL;
}

template <class T> using PerSta = Table<T, MAXST>;
template <class T> using PerSv = Table<T, MAXSV>;
using StaVec = Table<double, MAXST, 3>;
using SvSta2 = Table<double, MAXSV, MAXST, 2>; // (satellite, station, frequency)
using StaSv3 = Table<double, MAXST, MAXSV, 3>; // (station, satellite, curve)
using StaSv3i = Table<int, MAXST, MAXSV, 3>;
using SvStaD = Table<double, MAXSV, MAXST>;
using SvStaI = Table<int, MAXSV, MAXST>;

// Every working array of the run, with the extents of the run.
struct RunState {
    Control ctl;
    int NWEPH = 0;
    int irec = 0;
    double tepoch = 0;
    int nstact = 0;
    int nsvep = 0;
    int nall = 0;

    PerSta<std::string> rnxnam; // 64 characters each
    PerSta<std::string> staid;  // 4 characters each
    PerSta<std::string> antnam; // 20 characters each
    PerSv<int> svexcl;

    StaVec staxyz, antneu, antxyz, staplh, stamet;
    PerSta<double> antl12;

    PerSta<double> tsta;
    SvSta2 phsrd, rngrd;
    PerSta<int> nsvsta;
    Table<int, MAXSV, MAXST> svsta; // (slot, station)
    PerSta<int> needrd;
    PerSta<int> ststat;
    SvSta2 phsobs, rngobs;
    PerSv<int> svep;
    Table<int, MAXST, MAXSV, 3> gapcnt;

    Table<double, MAXSV, 3> svxyz, svvel;
    StaSv3 elev;
    Table<double, MAXST, MAXSV> trop;
    StaSv3 rclk, phsrng;
    SvSta2 phscor, rngcor, phsaux;
    StaSv3 pmrval, ionval, wlnval, covval;
    StaSv3 elvmax, elvmin, phsmax, phsmin, clkmax, clkmin, pmrmax, pmrmin, ionmax, ionmin, wlnmax,
        wlnmin, covmax, covmin;
    StaSv3 phsfst, pmrfst, ionfst, wlnfst;
    StaSv3i phscnt, pmrcnt, ioncnt, wlncnt;
    SvStaI nobs, nion;
    SvStaD sumion, ionlst, tionlst;
    PerSv<int> eclflg, ecln;
    Table<double, MAXSV, MAXECL> eclbeg, eclend;
    PerSv<int> allsv, isvord;

    RunState() {
        rnxnam.fill(std::string(64, ' '));
        staid.fill(std::string(4, ' '));
        antnam.fill(std::string(20, ' '));
    }
};

} // namespace obsmerge
