// Plot values and plot files: per epoch the values of the seven plot types (residuals,
// combinations, clocks, elevations, coverage), some made relative to the start of each
// observation arc, written one epoch record per type for the outside plot program, with
// the running range of every curve kept for the limit files.
//
// Every array of values, ranges and arcs is indexed (station, satellite, series).
#pragma once
#include <string_view>

#include "rinexobs.h"
#include "run.h"

namespace obsmerge {

// The seven plot types: file, unit, record length, title, series, summary line.
struct PlotType {
    const char* file;
    int lu;
    int recl;
    const char* title;
    int nser;
    const char* sumline;
};
inline constexpr PlotType PMRPLT{"pmr.plt", 13, 259200, "PHS-RNG (m)", 3, "    PMR PLOT"};
inline constexpr PlotType WLNPLT{"wln.plt", 14, 86400, "WIDE LANE (cy)", 1, "    WLN PLOT"};
inline constexpr PlotType IONPLT{"ion.plt", 15, 86400, "ION RES (cy)", 1, "    ION PLOT"};
inline constexpr PlotType ELVPLT{"elv.plt", 16, 86400, "ELV (deg)", 1, "    ELV PLOT"};
inline constexpr PlotType COVPLT{"cov.plt", 17, 86400, "COVERAGE", 1, "    COV PLOT"};
inline constexpr PlotType PHSPLT{"phs.plt", 18, 172800, "PHS RES (cy)", 2, "    PHS PLOT"};
inline constexpr PlotType CLKPLT{"clk.plt", 19, 172800, "RCVR CLK (us)", 2, "    CLK PLOT"};

inline constexpr double RANGEMAX0 = -99999999.0; // curve maximum before its first value
inline constexpr double RANGEMIN0 = 99999999.0;  // curve minimum before its first value
inline constexpr int VALSPERLINE = 1440;         // plot values per line
inline constexpr int SVSPERLINE = 35;            // satellite numbers per epoch line

// Opens the plot file of every type whose flag is not 0 (in unit order pmr, wln, ion, elv,
// cov, phs, clk), writes its header (title, counts, one label per series and station from
// the marker names of obshdr) and its line in the summary, and sets its range arrays to
// their starting values. A file that does not open ends the run with the open status.
void plthdr(int nsta, StaSv3& pmrmax, StaSv3& pmrmin, int pmrflg, StaSv3& ionmax, StaSv3& ionmin,
            int ionflg, StaSv3& wlnmax, StaSv3& wlnmin, int wlnflg, StaSv3& elvmax, StaSv3& elvmin,
            int elvflg, StaSv3& covmax, StaSv3& covmin, int covflg, StaSv3& phsmax, StaSv3& phsmin,
            int phsflg, StaSv3& clkmax, StaSv3& clkmin, int clkflg);

// Every value of stations 1..nsta, satellites 1..MAXSV and series 1..3 of one value array
// to missval.
void blankplt(int nsta, StaSv3& values);

// Every value of stations 1..nsta, satellites 1..MAXSV and series 1..3 of the seven value
// arrays to missval.
void initplt(int nsta, StaSv3& elev, StaSv3& phsrng, StaSv3& rclk, StaSv3& pmrval, StaSv3& ionval,
             StaSv3& wlnval, StaSv3& covval);

// The combination values of every station's satellites above elvcut (degrees), from the
// corrected phases phscor (cycles) and pseudoranges rngcor (m): phase minus range pmrval
// (m; L1, L2, ionosphere-free), geometry-free ionval and wide-lane wlnval (cycles), and the
// satellite's own number as its coverage covval.
void parmplt(int nsta, const PerSta<int>& nsvsta, const SvSlots& svsta, const StaSv3& elev,
             const SvSta2& phscor, const SvSta2& rngcor, double elvcut, StaSv3& pmrval,
             StaSv3& ionval, StaSv3& covval, StaSv3& wlnval);

// The epoch's plot records at epoch t (tday): pairs without phase on both frequencies
// blanked in every type, the relative types made relative to their arc start (an arc
// survives maxgap epochs without the satellite), and one record written for every type
// whose flag is exactly 1. irec 1 starts every arc afresh.
void plots(int nsta, int nsvep, const PerSv<int>& svep, const PerSv<int>& svexcl, double t,
           StaSv3i& gapcnt, int maxgap, int irec, const SvSta2& phsaux, StaSv3& pmrval,
           StaSv3& pmrmax, StaSv3& pmrmin, int pmrflg, StaSv3& pmrfst, StaSv3i& pmrcnt,
           StaSv3& ionval, StaSv3& ionmax, StaSv3& ionmin, int ionflg, StaSv3& ionfst,
           StaSv3i& ioncnt, StaSv3& wlnval, StaSv3& wlnmax, StaSv3& wlnmin, int wlnflg,
           StaSv3& wlnfst, StaSv3i& wlncnt, StaSv3& elev, StaSv3& elvmax, StaSv3& elvmin,
           int elvflg, StaSv3& covval, StaSv3& covmax, StaSv3& covmin, int covflg, StaSv3& phsrng,
           StaSv3& phsmax, StaSv3& phsmin, int phsflg, StaSv3& phsfst, StaSv3i& phscnt,
           StaSv3& rclk, StaSv3& clkmax, StaSv3& clkmin, int clkflg);

// One relative type: every present value of the epoch's satellites becomes its difference
// from the first value of its arc (so an arc starts at 0); count counts the arc's values,
// and a curve whose gapcnt exceeds maxgap starts a new arc with its next value.
void normplt(int nsta, int nsvep, const PerSv<int>& svep, StaSv3& values, StaSv3& first,
             StaSv3i& count, StaSv3i& gapcnt, int maxgap);

// One epoch record of one type on unit lu with nser series: the epoch line (date, time,
// the satellites of svep not excluded) and their values, VALSPERLINE to a line; the range
// arrays max and min follow the values written. Satellite numbers beyond the SVSPERLINE of
// the epoch line continue on following lines of up to SVSPERLINE numbers.
void varplt1(int lu, const StaSv3& values, double t, int nsvep, const PerSv<int>& svep,
             const PerSv<int>& svexcl, StaSv3& max, StaSv3& min, int nsta, int nser);

} // namespace obsmerge
