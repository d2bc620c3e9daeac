#include "leapsec.h"

#include <algorithm>
#include <charconv>

#include "caltime.h"
#include "fixed.h"
#include "messages.h"
#include "units.h"

namespace geodesy {

Lpstab lpstab;
Lpsnam lpsnam;

void Lpstab::reset() {
    nlpsec = 0;
    lpmjd.fill(0);
    lpfile.clear();
    lprecno = 0;
    lprec.clear();
}

void Lpsnam::reset() {
    static constexpr const char* standard[] = {"./leapsec.dat", "./leap_seconds",
                                               "/usr/share/Zephs/info/leapsec.dat",
                                               "/usr/share/Zephs/info/leap_seconds"};
    name.fill(std::string(LPNAMLEN, ' '));
    int k = 0;
    for (const char* s : standard)
        name(++k) = fixed(s, LPNAMLEN);
}

namespace {

// Status of the date year, month, day as the next entry after the day last (MJD) of a table
// holding n dates; mjd receives its day.
int lpsdate(const int ymd[3], int last, int n, int& mjd) {
    if (!ymdvalid(ymd[0], ymd[1], ymd[2]))
        return LPS_NOTDAY;
    mjd = iymdmj(ymd[0], ymd[1], ymd[2]);
    if (mjd <= MJDGPS0)
        return LPS_EARLY;
    if (mjd <= last)
        return LPS_NOTLATER;
    return n >= MAXLPS ? LPS_FULL : 0;
}

// The first three items of line, separated by runs of blanks, tabs or commas, as whole
// numbers (an optional sign and digits) in ymd. False when the line holds fewer, or one of
// them is anything else (a decimal point, an exponent, a slash) or beyond the int range.
bool ymdline(std::string_view line, int ymd[3]) {
    static constexpr std::string_view sep = " \t,";
    std::size_t p = 0;
    for (int i = 0; i < 3; ++i) {
        p = line.find_first_not_of(sep, p);
        if (p == std::string_view::npos)
            return false;
        const std::size_t e = std::min(line.find_first_of(sep, p), line.size());
        const std::string_view item = line.substr(p, e - p);
        p = e;
        const bool sign = item.front() == '+' || item.front() == '-';
        const std::string_view digits = item.substr(sign ? 1 : 0);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        // from_chars takes a minus sign but no plus
        const char* b = item.front() == '-' ? item.data() : digits.data();
        const auto r = std::from_chars(b, item.data() + item.size(), ymd[i]);
        if (r.ec != std::errc())
            return false;
    }
    return true;
}

// Takes one line of the file as the next entry of lpstab after the day last (MJD), which
// moves on with it. A wholly blank line holds no entry. Returns 0 or the LPS_ status of
// the line.
int lpsline(std::string_view line, int& last) {
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return 0;
    int ymd[3];
    if (!ymdline(line, ymd))
        return LPS_NOTDATE;
    int mjd = 0;
    const int ios = lpsdate(ymd, last, lpstab.nlpsec, mjd);
    if (ios == 0) {
        lpstab.lpmjd(++lpstab.nlpsec) = mjd;
        last = mjd;
    }
    return ios;
}

} // namespace

int ilpsec(int lu) {
    lpstab.reset();
    int ios = 0;
    std::string_view nm;
    for (int k = 1; k <= MAXLPNAM; ++k) {
        nm = rtrim(lpsnam.name(k));
        if (nm.empty())
            break;
        ios = uopen(lu, nm, "OLD");
        if (ios == 0)
            break;
    }
    if (ios != 0 || nm.empty())
        return ios;
    lpstab.lpfile = nm;
    // Dates until the end of the file or the first line that is not the next date. A unit
    // record ends at LF; a CR within it ends a line too (files of old systems), and the CR
    // of a CR LF end, or the last one of a file, ends the record's last line.
    int last = MJDGPS0;
    long lineno = 0;
    std::string_view rec;
    while (ios == 0 && (ios = uread(lu, rec)) == 0) {
        if (rec.ends_with('\r'))
            rec.remove_suffix(1);
        for (bool more = true; more && ios == 0;) {
            const std::size_t cr = rec.find('\r');
            more = cr != std::string_view::npos;
            const std::string_view line = rec.substr(0, cr);
            rec.remove_prefix(more ? cr + 1 : rec.size());
            ++lineno;
            ios = lpsline(line, last);
            if (ios != 0) {
                lpstab.lprecno = lineno;
                lpstab.lprec = trimmed(line);
            }
        }
    }
    if (ios == IOS_EOF)
        ios = lpstab.nlpsec == 0 ? LPS_NODATE : 0;
    uclose(lu);
    return ios;
}

void lpsec(int mjd, double& utctai, double& nleap) {
    nleap = 0;
    utctai = -19;
    for (int k = 1; k <= lpstab.nlpsec; ++k) {
        const int d = lpstab.lpmjd(k);
        if (d > 0 && d <= mjd) {
            nleap += 1;
            utctai -= 1;
        }
    }
}

} // namespace geodesy
