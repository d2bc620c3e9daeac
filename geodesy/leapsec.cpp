#include "leapsec.h"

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

constexpr int MJDGPS0 = 44244; // 6 January 1980, the start of GPS time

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
    // Dates until the end of the file or the first record that is not the next date.
    int ymd[3] = {0, 0, 0}; // a slash in a record keeps the values before it
    int last = MJDGPS0;
    for (;;) {
        ios = ureadlist(lu, ymd, 3);
        long recno = 0;
        std::string_view rec = ulistrec(lu, recno);
        if (!rec.empty() && rec.back() == '\r') // a CR LF line end
            rec.remove_suffix(1);
        int mjd = 0;
        if (ios == IOS_EOF && recno == 0) {
            ios = lpstab.nlpsec == 0 ? LPS_NODATE : 0;
            break;
        }
        if (ios == IOS_EOF || ios == IOS_BADVALUE) // a date cut by the end, or not integers
            ios = LPS_NOTDATE;
        else if (ios == 0)
            ios = lpsdate(ymd, last, lpstab.nlpsec, mjd);
        if (ios != 0) {
            lpstab.lprecno = recno;
            lpstab.lprec = trimmed(rec);
            break;
        }
        lpstab.lpmjd(++lpstab.nlpsec) = mjd;
        last = mjd;
    }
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
