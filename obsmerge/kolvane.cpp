#include "kolvane.h"

#include <cmath>
#include <csignal>
#include <memory>
#include <string>

#include "bcorbit.h"
#include "broadcast.h"
#include "caltime.h"
#include "control.h"
#include "database.h"
#include "eclipses.h"
#include "epochcal.h"
#include "fmtout.h"
#include "hdrfile.h"
#include "leapsec.h"
#include "listsearch.h"
#include "messages.h"
#include "obssum.h"
#include "plotlims.h"
#include "plots.h"
#include "positions.h"
#include "precise.h"
#include "residuals.h"
#include "rinexhdr.h"
#include "rinexobs.h"
#include "stations.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

void leapwarn(int ios) {
    wrnmsg(LUSUM, "LEAP SECONDS IN " + lpstab.lpfile);
    std::string msgbuf;
    if (ios == LPS_NODATE) {
        wrnmsg(LUSUM, "THE FILE HOLDS NO DATE");
        return;
    }
    // What the record is, by status from LPS_NOTDATE on.
    static constexpr const char* what[] = {
        " IS NOT A DATE", " IS NOT A CALENDAR DAY", " IS NOT AFTER 1980-01-06",
        " IS NOT LATER THAN THE DATE BEFORE", " IS A DATE BEYOND THE TABLE"};
    const bool record = ios >= LPS_NOTDATE && ios <= LPS_FULL && lpstab.lprecno != 0;
    if (record) {
        msgbuf = "LINE ";
        msgbuf += std::to_string(lpstab.lprecno);
        msgbuf += what[ios - LPS_NOTDATE];
    } else { // a read the system refused
        msgbuf = "IOS=";
        putint(msgbuf, ios, 5);
        msgbuf += " READING THE FILE";
    }
    msgbuf += ", ";
    msgbuf += std::to_string(lpstab.nlpsec);
    msgbuf += lpstab.nlpsec == 1 ? " DATE TAKEN" : " DATES TAKEN";
    wrnmsg(LUSUM, record ? wrnquote(msgbuf + ": ", lpstab.lprec) : msgbuf);
}

namespace {

void blank() {
    uwrite(LUSUM, "");
}

// Blank line, then a progress line on console and summary.
void progress(std::string_view text) {
    blank();
    ttmsg(LUSUM, text);
}

// Record counter line, console only: " kolvane(1310.18) - rec   nnnn @ yy/mm/dd  hh:mm:ss.mmm"
void reccount(int irec, double tepoch) {
    const EpochCal c = written(epochcal(tepoch, SPLITOFF), 3); // 60.000 s: the next minute
    const long long ms = std::llround(c.sec * 1000.0);
    std::string s = " kolvane(";
    s += VERSION;
    s += ") - rec";
    putint(s, irec, 7);
    s += " @ ";
    putintz(s, c.year % 100, 2, 2), s += '/', putintz(s, c.month, 2, 2), s += '/';
    putintz(s, c.day, 2, 2);
    s += "  ";
    putintz(s, c.hour, 2, 2), s += ':', putintz(s, c.minute, 2, 2), s += ':';
    putintz(s, ms / 1000, 2, 2);
    s += '.';
    putintz(s, ms % 1000, 3, 3);
    uwrite(LU_CONSOLE, s);
}

// Span message: a 29-character label, then " yy/mm/dd hh:mm:ss.ss" of MJD and fraction;
// seconds that show 60.00 are the next minute.
std::string spanmsg(std::string_view label, const EpochCal& epoch) {
    const EpochCal c = written(epoch, 2);
    std::string s(label);
    s += ' ';
    putintz(s, c.year % 100, 2, 2), s += '/', putintz(s, c.month, 2, 2), s += '/';
    putintz(s, c.day, 2, 2);
    s += ' ';
    putintz(s, c.hour, 2, 2), s += ':', putintz(s, c.minute, 2, 2), s += ':';
    putfix(s, c.sec, 5, 2);
    return s;
}

// What is wrong with the first damaged set of the navigation file.
std::string navwhy() {
    const std::string at = std::to_string(bceph.bcbadat);
    const std::string passed =
        bceph.bcbadat == bceph.bcbadto
            ? "LINE " + at + " IS PASSED OVER"
            : "LINES " + at + " TO " + std::to_string(bceph.bcbadto) + " ARE PASSED OVER";
    switch (bceph.bcbadwhy) {
    case BCBAD_TOE:
        return "ITS REFERENCE TIME IS NO TIME OF WEEK";
    case BCBAD_TCLK:
        return "ITS CLOCK EPOCH IS NO GPS TIME FROM 1980 TO 2077";
    case BCBAD_READ:
        return "ITS LINE " + at + " CANNOT BE READ";
    case BCBAD_SHORT:
        return "IT HOLDS TOO FEW LINES: LINE " + at + " BEGINS THE NEXT SET";
    case BCBAD_CUT:
        return "THE FILE ENDS INSIDE IT, AFTER LINE " + at;
    case BCBAD_LONG:
        return "IT HOLDS TOO MANY LINES: " + passed;
    default:
        return "IT HAS NO FIRST LINE: " + passed;
    }
}

// A navigation file whose header has no end: the file, and the line its sets were read
// from, the first after the header's first line that begins one.
void navnoend(const Control& ctl) {
    if (!bceph.bcnoend)
        return;
    wrnfile(LUSUM, ctl.bname);
    wrnmsg(LUSUM, "THE NAVIGATION FILE'S HEADER HAS NO END OF HEADER LINE");
    if (bceph.bcrecat > 0)
        wrnmsg(LUSUM, "ITS SETS ARE READ FROM LINE " + std::to_string(bceph.bcrecat) +
                          ", THE FIRST THAT BEGINS ONE");
}

// Sets of the navigation file left out as damaged: the file, the first of them with its
// satellite and the line of its record, and what is wrong with it.
void navdamage(const Control& ctl) {
    if (bceph.nbcbad == 0)
        return;
    wrnfile(LUSUM, ctl.bname);
    std::string msgbuf =
        bceph.nbcbad == 1 ? std::string("DAMAGED SET LEFT OUT")
                          : "FIRST OF " + std::to_string(bceph.nbcbad) + " DAMAGED SETS LEFT OUT";
    const std::string online = " ON LINE " + std::to_string(bceph.bcbadln);
    if (bceph.bcbadsv >= 0) {
        msgbuf += ": PRN";
        putintz(msgbuf, bceph.bcbadsv, 2, 2);
        wrnmsg(LUSUM, msgbuf + online);
    } else if (!bceph.bcbadid.empty()) { // a satellite number that cannot be read
        wrnmsg(LUSUM, wrnquote(msgbuf + ": PRN ", bceph.bcbadid, online));
    } else {
        wrnmsg(LUSUM, msgbuf + online);
    }
    wrnmsg(LUSUM, navwhy());
}

// A navigation file of another time than the database: no set within BCREACH of its span
// (the orbits come from sets that near, and in a precise run the satellite clocks from the
// file). Warns, naming the file and the span of its sets; the run goes on.
void navspan(const Control& ctl) {
    const double reach = (BCREACH + BCREACHTOL) / 86400.0;
    double first = 0, last = 0;
    if (bcspan(ctl.tstart - reach, ctl.tstop + reach, first, last) > 0)
        return;
    wrnfile(LUSUM, ctl.bname);
    int nsets = 0;
    for (int sv = 1; sv <= BCMAXSV; ++sv)
        nsets += bceph.nbcset(sv);
    if (nsets == 0) {
        wrnmsg(LUSUM, "THE NAVIGATION FILE HOLDS NO SET");
        return;
    }
    wrnmsg(LUSUM, "THE NAVIGATION FILE HOLDS NO SET WITHIN 4 HOURS OF THE DATABASE SPAN");
    wrnmsg(LUSUM, "ITS REFERENCE TIMES SPAN " + datetime(first) + " TO " + datetime(last));
}

// Precise runs: leap seconds, the precise ephemeris header, and the database span
// against the precise span (one tabulation interval of slack at each end).
void readprecise(RunState& st) {
    const Control& ctl = st.ctl;
    int ios = ilpsec(LUOBS0);
    if (ios != 0 && lpstab.lpfile.empty()) {
        std::string msgbuf = "IOS=";
        putint(msgbuf, ios, 3);
        msgbuf += ", READING LEAP SECOND FILE";
        wrnmsg(LUSUM, msgbuf);
    } else if (ios != 0) {
        leapwarn(ios);
    }
    ios = ieph(LUPREC, ctl.pname, st.NWEPH);
    if (ios != 0) {
        erropen(LUSUM, ios, LUPREC, ctl.pname);
        if (peph.errline > 0)
            errwhere(LUSUM, ctl.pname, peph.errline);
        endpgm(LUSUM, ios);
    }
    const double step = 1.0 / peph.rate / 86400.0;
    const double lower = peph.mjd1 + peph.fmjd1 - step;
    const double upper = peph.mjd2 + peph.fmjd2 + step;
    if (ctl.tstart < lower) {
        errmsg(LUSUM, spanmsg("DATABASE START TIME:         ", epochcal(ctl.tstart, SPLITOFF)));
        errmsg(LUSUM, spanmsg("Precise ephemeris start time:", epochcal(peph.mjd1, peph.fmjd1)));
        errmsg(LUSUM, fixed("DATABASE START TIME EARLIER THAN " + ctl.pname, 80));
        endpgm(LUSUM, 11);
    }
    if (ctl.tstop > upper) {
        errmsg(LUSUM, spanmsg("DATABASE STOP TIME:          ", epochcal(ctl.tstop, SPLITOFF)));
        errmsg(LUSUM, spanmsg("PRECISE EPHEMERIS STOP TIME: ", epochcal(peph.mjd2, peph.fmjd2)));
        errmsg(LUSUM, fixed("DATABASE STOP TIME LATER THAN " + ctl.pname, 80));
        endpgm(LUSUM, 12);
    }
    std::string s = "     ";
    s += std::string_view(ctl.pname).substr(0, std::size_t(lastnb(ctl.pname)));
    s += ": IOS=";
    putint(s, ios, 4);
    s += "  NWEPH=";
    putint(s, st.NWEPH, 4);
    echoline(LUSUM, s);
}

// Start-up: summary head, control file, inputs.
void startup(RunState& st) {
    sysinit();
    // A file size limit refuses the write instead of killing the run unannounced, and a
    // file that lost records ends the run at the write that was refused, whatever file
    // it is: the write error line names it.
    std::signal(SIGXFSZ, SIG_IGN);
    usetwritefail(errwrite);
    st.svexcl.fill(0);
    const int ios = uopen(LUSUM, "kolvane.sum", "UNKNOWN", "FORMATTED");
    if (ios != 0) {
        erropen(0, ios, LUSUM, "kolvane.sum");
        endpgm(0, ios);
    }
    std::string s = " KOLVANE VERSION: ";
    s += VERSION;
    uwrite(LUSUM, s);
    blank();
    s = " MAXST = ";
    putint(s, MAXST, 5);
    uwrite(LUSUM, s);
    s = " MAXSV = ";
    putint(s, MAXSV, 5);
    uwrite(LUSUM, s);
    blank();

    rdinp(st.ctl, st.rnxnam, st.svexcl, st.staid);
    fopen(st.ctl.nsta, st.rnxnam, LUOBS0);

    progress("READING RINEX OBSERVATION FILE HEADERS");
    rinex(st.ctl.nsta, LUOBS0, st.rnxnam, st.staxyz, st.antneu);

    progress("INITIALIZE STATION INFO");
    if (const int ios = setapc(st.ctl.tstart, st.staxyz, st.antneu, st.stamet, st.antl12, st.antxyz,
                               st.staplh, st.ctl.nsta, st.antnam, st.rnxnam, st.staid);
        ios != 0) {
        errread(LUSUM, ios, LUTMP, "SETTING STATION A PRIORI COORDINATES");
        endpgm(LUSUM, ios);
    }

    progress("READING BROADCAST FILE");
    echoline(LUSUM, "     " + st.ctl.bname);
    if (const int ios = bcread(LUTMP, st.ctl.bname, st.ctl.tstart, st.ctl.tstop); ios > 0) {
        errread(LUSUM, ios, LUTMP, st.ctl.bname);
        if (bceph.bcerrln > 0)
            errwhere(LUSUM, st.ctl.bname, bceph.bcerrln);
        endpgm(LUSUM, ios);
    }
    navnoend(st.ctl);
    navdamage(st.ctl);
    // A span that runs no epoch needs no set: its warning is the control file's.
    if (!norecord(st.ctl))
        navspan(st.ctl);

    if (st.ctl.iprec == 0) {
        progress("PRECISE EPHEMERIS FLAG IS OFF (= 0)");
    } else {
        progress("READING PRECISE EPHEMERIS");
        readprecise(st);
    }

    progress("WRITING THE PLOT FILE HEADERS");
    const Control& c = st.ctl;
    plthdr(c.nsta, st.pmrmax, st.pmrmin, c.pmrflg, st.ionmax, st.ionmin, c.ionflg, st.wlnmax,
           st.wlnmin, c.wlnflg, st.elvmax, st.elvmin, c.elvflg, st.covmax, st.covmin, c.covflg,
           st.phsmax, st.phsmin, c.phsflg, st.clkmax, st.clkmin, c.clkflg);

    progress("START  READING DATA");
}

// The epoch loop: records from tstart at the database interval up to tstop.
void eploop(RunState& st) {
    const Control& ctl = st.ctl;
    // Without a type to write, the plot values are not looked at: their steps are left out,
    // but for the blank receiver clocks that the residual step relies on.
    const bool plotting = ctl.elvflg == 1 || ctl.covflg == 1 || ctl.phsflg == 1 ||
                          ctl.clkflg == 1 || ctl.pmrflg == 1 || ctl.ionflg == 1 || ctl.wlnflg == 1;
    st.irec = 0;
    for (;;) {
        st.tepoch = ctl.tstart + st.irec * ctl.intvl;
        // Tested before irec is raised, so that a span of 2147483647 records still counts.
        if (st.tepoch > ctl.tstop + STOPTOL)
            break;
        ++st.irec;
        if (st.irec % 25 == 0)
            reccount(st.irec, st.tepoch);
        rdobsf(st.irec, st.tepoch, ctl.nsta, st.nstact, st.rnxnam, LUOBS0, st.tsta, st.phsobs,
               st.rngobs, st.phsrd, st.rngrd, st.nsvsta, st.svsta, st.nsvep, st.svep, st.needrd,
               st.ststat, st.gapcnt, st.phsaux);
        if ((ctl.nsta >= 2 && st.nstact < 2) || (ctl.nsta == 1 && st.nstact < 1))
            break;

        if (plotting)
            initplt(ctl.nsta, st.elev, st.phsrng, st.rclk, st.pmrval, st.ionval, st.wlnval,
                    st.covval);
        else
            blankplt(ctl.nsta, st.rclk);
        svpos(ctl.iprec, st.nsvep, st.svep, st.tepoch, LUPREC, ctl.pname, st.NWEPH, st.svexcl,
              st.svxyz, st.svvel);
        phsres(ctl.nsta, st.nsvsta, st.svsta, st.ststat, st.svexcl, st.svxyz, st.svvel, st.staxyz,
               st.antxyz, st.staplh, st.stamet, ctl.elvcut, st.rngobs, st.tepoch, st.tsta,
               st.phsobs, st.elev, st.trop, st.rclk, st.phscor, st.rngcor, st.phsrng, st.phsaux);
        if (plotting) {
            parmplt(ctl.nsta, st.nsvsta, st.svsta, st.elev, st.phscor, st.rngcor, ctl.elvcut,
                    st.pmrval, st.ionval, st.covval, st.wlnval);
            plots(ctl.nsta, st.nsvep, st.svep, st.svexcl, st.tepoch, st.gapcnt, ctl.nphr, st.irec,
                  st.phsaux, st.pmrval, st.pmrmax, st.pmrmin, ctl.pmrflg, st.pmrfst, st.pmrcnt,
                  st.ionval, st.ionmax, st.ionmin, ctl.ionflg, st.ionfst, st.ioncnt, st.wlnval,
                  st.wlnmax, st.wlnmin, ctl.wlnflg, st.wlnfst, st.wlncnt, st.elev, st.elvmax,
                  st.elvmin, ctl.elvflg, st.covval, st.covmax, st.covmin, ctl.covflg, st.phsrng,
                  st.phsmax, st.phsmin, ctl.phsflg, st.phsfst, st.phscnt, st.rclk, st.clkmax,
                  st.clkmin, ctl.clkflg);
        }
        allsvs(st.irec, st.nsvep, st.svep, st.nall, st.allsv);
        wrtdat(LUTMP, LUOR, st.irec, st.tepoch, st.phscor, st.rngcor, st.phsaux, st.trop, st.svxyz,
               st.svvel, ctl.nsta, st.nsvep, st.svep, ctl.dbname, ctl.idtflg, ctl.iorflg, st.nobs,
               st.sumion, st.nion, st.ionlst, st.tionlst);
        eclipse(st.irec, st.nsvep, st.svep, st.svexcl, st.svxyz, st.tepoch, st.eclflg, st.ecln,
                st.eclbeg, st.eclend);
    }
}

// End of the run: close the files, write the end-of-run files.
[[noreturn]] void finish(RunState& st) {
    rdrest(st.ctl.nsta, st.rnxnam, LUOBS0, st.ststat, st.tsta, st.phsrd, st.rngrd, st.svsta,
           st.nsvsta);
    typlack(st.ctl.nsta, st.rnxnam, st.svexcl, st.nobs);
    ttmsg(LUSUM, "FINISH READING DATA");
    // A run that wrote no record (a start after the stop, no station at the first epoch) still
    // replaces an earlier run's databases: they stand as files of no record.
    if (!uisopen(LUTMP) && !uisopen(LUOR))
        opendbs(LUTMP, LUOR, st.ctl.dbname, st.ctl.idtflg, st.ctl.iorflg);
    // The databases and plot files get their last records here.
    for (int lu = LUTMP; lu <= LUOBS0 + st.ctl.nsta; ++lu)
        closeout(lu);
    ordsvs(st.nall, st.allsv, st.isvord);

    progress("WRITE THE *hd.dat FILE");
    wrthdr(st.ctl.dbname, st.ctl.tstart, st.ctl.tstop, st.ctl.nsta, st.nall, st.allsv, st.isvord,
           st.svexcl, st.staid, st.staxyz, st.stamet, st.antneu, st.antl12, VERSION, st.antnam,
           st.ctl.iprec, st.ctl.bname, st.ctl.pname);

    progress("WRITE THE PLOT LIMIT FILES");
    Control& c = st.ctl;
    wrlim(c.tstart, c.tstop, c.nsta, st.nall, st.allsv, st.isvord, st.svexcl, c.elvflg, st.elvmax,
          st.elvmin, c.phsflg, st.phsmax, st.phsmin, c.clkflg, st.clkmax, st.clkmin, c.pmrflg,
          st.pmrmax, st.pmrmin, c.ionflg, st.ionmax, st.ionmin, c.wlnflg, st.wlnmax, st.wlnmin,
          c.covflg, st.covmax, st.covmin);

    progress("WRITE THE ECLIPSING SATELLITE SUMMARY");
    wrtecl(st.nall, st.allsv, st.svexcl, st.ecln, st.eclbeg, st.eclend);

    obssum(st.ctl.nsta, st.staid, st.nall, st.allsv, st.nobs, st.sumion, st.nion);

    endpgm(LUSUM, 0);
}

} // namespace

void kolvane() {
    auto st = std::make_unique<RunState>();
    startup(*st);
    eploop(*st);
    finish(*st);
}

void allsvs(int irec, int nsvep, const PerSv<int>& svep, int& nall, PerSv<int>& allsv) {
    if (irec == 1)
        nall = 0;
    // A new number that finds the list full is dropped.
    for (int i = 1; i <= nsvep; ++i)
        absq(svep(i), 1, nall, allsv, MAXSV);
}

void ordsvs(int n, const PerSv<int>& list, PerSv<int>& index) {
    if (n < 1)
        return;
    index(1) = 1;
    for (int i = 2; i <= n; ++i) {
        int j = 1;
        while (j < i && !(list(i) < list(index(j))))
            ++j;
        if (j < i) {
            for (int k = i; k > j; --k)
                index(k) = index(k - 1);
            index(j) = i;
        } else {
            index(i) = i;
        }
    }
}

} // namespace obsmerge
