#include "control.h"

#include <cmath>
#include <tuple>

#include "caltime.h"
#include "datparse.h"
#include "fixed.h"
#include "fmtout.h"
#include "messages.h"
#include "units.h"
#include "words.h"

namespace obsmerge {

using namespace geodesy;

namespace {

constexpr int LUINP = LUTMP;
constexpr int BUFLEN = 132;
constexpr double MAXREC = 2147483647.0; // records of the epoch loop, a 32-bit count

// Whether MJD and fraction of day lie in GPS time as the run counts it, MJDGPS0 to MJDRNXEND
// (the instants a start or stop may name), to the nanosecond to which the
// date routines count (a time of day of 24:00 or 23:59:60 is the bound itself). The whole days
// and the fraction are compared apart, so that a time a little past a bound counts as past it.
bool inrun(int mjd, double frac) {
    constexpr double eps = 1.1574074074074077e-14; // 1 ns in days
    return (double(mjd) - MJDGPS0) + frac >= -eps && (double(mjd) - MJDRNXEND) + frac <= eps;
}

[[noreturn]] void readfault(int ios, int lu, std::string_view label) {
    errread(LUSUM, ios, lu, label);
    endpgm(LUSUM, ios);
}

// Echo of a line read into the line buffer: up to its last non-blank character.
void echobuf(const std::string& buf) {
    echoline(LUSUM, std::string_view(buf).substr(0, std::size_t(lastnb(buf))));
}

// One line of the control file into field (cut or blank-padded to its length), and whole
// as it stands when given; the CR of a CR LF line end is no part of the line. On a failed
// read the field is unchanged.
int readline(std::string& field, std::string* whole = nullptr) {
    std::string_view line;
    const int ios = ureadtext(LUINP, line);
    if (ios == 0) {
        setfixed(field, line);
        if (whole)
            whole->assign(line);
    }
    return ios;
}

// Reads one record into field, echoes the whole field, then tests the read.
void readfield(std::string& field, std::string_view label) {
    const int ios = readline(field);
    echoline(LUSUM, field);
    if (ios != 0)
        readfault(ios, LUINP, label);
}

void readbuf(std::string& buf, std::string_view label, std::string* whole = nullptr) {
    const int ios = readline(buf, whole);
    echobuf(buf);
    if (ios != 0)
        readfault(ios, LUINP, label);
}

// Text of a value for a message: fixed-point, or exponent form for a value that shows
// no digit in three decimals; leading blanks dropped.
std::string number(double v) {
    std::string s;
    if (v != 0 && std::fabs(v) < 0.0005)
        putexp(s, v, 16, 6);
    else
        putfix(s, v, 16, 3);
    return s.substr(s.find_first_not_of(' ') == std::string::npos ? 0 : s.find_first_not_of(' '));
}

// Columns of the first and the last character of a token that text holds.
int firstcol(std::string_view text, std::string_view token) {
    return int(token.data() - text.data()) + 1;
}
int lastcol(std::string_view text, std::string_view token) {
    return firstcol(text, token) + int(token.size()) - 1;
}

// The next number of line 3 from pos, as rdnumb reads it (0 for a word that is none, and
// when no word is left); a word that is no number is named, so that a value taken as 0 (a
// cut-off at the horizon, a broadcast run) is never taken in silence.
double rdword(int& pos, std::string_view buf, std::string_view name) {
    const std::string_view word = nexttok(pos, buf);
    double v = 0;
    if (!word.empty() && !numtok(word, v)) {
        wrnmsg(LUSUM, wrnquote(std::string(name) + " ON LINE 3 IS ", word));
        wrnmsg(LUSUM, "NOT A NUMBER: TAKEN AS 0");
    }
    return v;
}

// The excluded satellites of line 3, from the whole line as read: the count is the token at
// pos (the parse position after the orbit database flag) and has the value nexcl, as the
// line buffer gives it. An entry is taken when it ends before the last column of the line
// buffer (where the buffer's parse position leaves it) and is a whole satellite number; each
// entry that is not, the entries missing up to the count and each word after them are named
// in a warning. A warning that quotes a word is followed by one that says what is wrong with
// it, so that no count is cut from the line.
void rdexcl(std::string_view line, int pos, int nexcl, PerSv<int>& svexcl) {
    std::string_view word = nexttok(pos, line);
    if (word.empty() || firstcol(line, word) > BUFLEN)
        return; // no count in the columns read: no entry is looked for
    const std::string count = std::to_string(nexcl > 0 ? nexcl : 0);
    double v = 0;
    if (!numtok(word, v) || v < 0 || v != std::trunc(v)) {
        wrnmsg(LUSUM, wrnquote("COUNT OF EXCLUDED SATELLITES ON LINE 3 IS ", word));
        wrnmsg(LUSUM, "NOT A WHOLE NUMBER OF 0 OR MORE: TAKEN AS " + count);
    }
    const std::string of = " OF " + std::to_string(nexcl);
    int i = 1;
    for (; i <= nexcl && !(word = nexttok(pos, line)).empty(); ++i) {
        const char* fault = nullptr;
        if (lastcol(line, word) >= BUFLEN)
            fault = "NOT ENDING BEFORE COLUMN 132: NOT READ";
        else if (numtok(word, v) && v >= 1 && v <= MAXSV && v == std::trunc(v))
            svexcl(int(v)) = 1;
        else
            fault = "NOT A SATELLITE NUMBER FROM 1 TO 72";
        if (fault) {
            wrnmsg(
                LUSUM,
                wrnquote("EXCLUDED SATELLITE " + std::to_string(i) + of + " ON LINE 3 IS ", word));
            wrnmsg(LUSUM, fault);
        }
    }
    if (i == nexcl)
        wrnmsg(LUSUM, "EXCLUDED SATELLITE " + std::to_string(i) + of + " IS MISSING ON LINE 3");
    else if (i < nexcl)
        wrnmsg(LUSUM, "EXCLUDED SATELLITES " + std::to_string(i) + " TO " + std::to_string(nexcl) +
                          of + " ARE MISSING ON LINE 3");
    for (bool first = true; !(word = nexttok(pos, line)).empty(); first = false) {
        if (first)
            wrnmsg(LUSUM, "LINE 3 HOLDS MORE THAN ITS COUNT OF " + count + " EXCLUDED SATELLITES");
        wrnmsg(LUSUM, wrnquote("", word, " IS NOT READ"));
    }
}

} // namespace

void rdinp(Control& ctl, PerSta<std::string>& rnxnam, PerSv<int>& svexcl,
           PerSta<std::string>& staid) {
    int ios = uopen(LUINP, "kolvane.inp", "OLD", "FORMATTED");
    if (ios != 0) {
        erropen(LUSUM, ios, LUINP, "kolvane.inp");
        endpgm(LUSUM, ios);
    }
    uwrite(LUSUM, "");
    uwrite(LUSUM, " INPUT VALUES FROM kolvane.inp:");
    uwrite(LUSUM, " ------------------------------");

    std::string buf(BUFLEN, ' ');

    readfield(ctl.dbname, "DATABASE NAME");

    readbuf(buf, "START/STOP TIME");
    int mjd1 = 0, mjd2 = 0;
    double frac1 = 0, frac2 = 0;
    ios = ldatim2(buf, BUFLEN, mjd1, frac1, mjd2, frac2);
    if (ios != 0)
        readfault(ios, 999, "START/STOP");
    for (const auto& [mjd, frac, end] :
         {std::tuple{mjd1, frac1, "START"}, std::tuple{mjd2, frac2, "STOP"}})
        if (!inrun(mjd, frac)) {
            errread(LUSUM, IOS_BADDATE, 999, "START/STOP");
            errmsg(LUSUM, std::string("START/STOP TIME: ") + end +
                              " IS NOT A TIME FROM 1980-01-06 00:00 TO THE END OF 2077-12-31");
            endpgm(LUSUM, IOS_BADDATE);
        }
    ctl.tstart = mjd1 + frac1;
    ctl.tstop = mjd2 + frac2;
    // Accepted, as the epoch loop then runs no epoch; the user is told why no record comes.
    if (norecord(ctl))
        wrnmsg(LUSUM, "DATABASE START LIES AFTER ITS STOP, SO NO RECORD IS WRITTEN");

    std::string line3;
    readbuf(buf, "INTERVAL,ETC.", &line3);
    int pos = 1;
    const double interval = rdword(pos, buf, "DATABASE INTERVAL");
    ctl.elvcut = rdword(pos, buf, "ELEVATION CUT-OFF");
    ctl.nsta = nint(rdword(pos, buf, "STATION COUNT"));
    ctl.iprec = nint(rdword(pos, buf, "PRECISE FLAG"));
    ctl.idtflg = nint(rdword(pos, buf, "OBSERVATION DATABASE FLAG"));
    ctl.iorflg = nint(rdword(pos, buf, "ORBIT DATABASE FLAG"));
    const int cpos = pos;
    const int nexcl = nint(rdnumb(pos, buf));
    rdexcl(line3, cpos, nexcl, svexcl);

    if (ctl.nsta > MAXST) {
        std::string msg = "MAX STATIONS=";
        putint(msg, MAXST, 5);
        msg += ", nsta=";
        putint(msg, ctl.nsta, 5);
        errmsg(LUSUM, msg);
        endpgm(LUSUM, 123);
    }
    // The epoch loop must reach the stop: the interval has to move the epoch on from the
    // start, and the span's records have to fit the 32-bit record number.
    if (!(interval > 0)) {
        errmsg(LUSUM, "DATABASE INTERVAL=" + number(interval) + " s IS NOT ABOVE ZERO");
        endpgm(LUSUM, IOS_BADINTERVAL);
    }
    ctl.nphr = itrunc(3600.0 / interval);
    ctl.intvl = interval / 86400.0;
    if (!std::isfinite(ctl.intvl) || !(ctl.tstart + ctl.intvl > ctl.tstart)) {
        errmsg(LUSUM, "DATABASE INTERVAL=" + number(interval) + " s DOES NOT ADVANCE THE EPOCH");
        endpgm(LUSUM, IOS_BADINTERVAL);
    }
    if (!((ctl.tstop + STOPTOL - ctl.tstart) / ctl.intvl < MAXREC)) {
        errmsg(LUSUM, "DATABASE SPAN NEEDS MORE THAN 2147483647 RECORDS AT INTERVAL=" +
                          number(interval) + " s");
        endpgm(LUSUM, IOS_BADINTERVAL);
    }

    for (int i = 1; i <= ctl.nsta; ++i) {
        readfield(rnxnam(i), "RINEX FILES");
        spltfn(rnxnam(i), 64, staid(i));
    }

    readfield(ctl.bname, "BROADCAST FILE");
    if (rtrim(ctl.bname).empty()) {
        errread(LUSUM, 125, LUINP, "BROADCAST FILE");
        errmsg(LUSUM, "NO BROADCAST FILE NAME GIVEN");
        endpgm(LUSUM, 125);
    }

    ios = readline(buf);
    if (ctl.iprec > 0) {
        echobuf(buf);
        const int nw = ios == 0 ? nwords(buf, BUFLEN) : 1;
        if (ios != 0 || nw != 1) {
            errread(LUSUM, 126, LUINP, "PRECISE EPHEMERIS");
            if (nw == 0)
                errmsg(LUSUM, "NO PRECISE EPHEMERIS NAME GIVEN");
            else if (nw > 1)
                errmsg(LUSUM, "POSSIBLE INCORRECT STATION COUNT OR MISSING LINE");
            endpgm(LUSUM, 126);
        }
        setfixed(ctl.pname, std::string_view(buf).substr(0, 64));
        ios = readline(buf);
    } else if (ctl.iprec == 0) {
        if (nwords(buf, BUFLEN) <= 1)
            ios = readline(buf); // the optional precise line, skipped
    } else {
        // A negative flag names no precise line: the run is a broadcast run.
        ctl.iprec = 0;
    }

    echobuf(buf);
    if (ios != 0)
        readfault(ios, LUINP, "PLOT FLAGS");
    pos = 1;
    int* flags[7] = {&ctl.elvflg, &ctl.covflg, &ctl.phsflg, &ctl.clkflg,
                     &ctl.pmrflg, &ctl.ionflg, &ctl.wlnflg};
    for (int* f : flags)
        *f = itrunc(rdnumb(pos, buf));
    if (pos <= 0) {
        errread(LUSUM, 127, 999, "PLOT FLAGS");
        endpgm(LUSUM, 127);
    }
    uclose(LUINP);
}

} // namespace obsmerge
