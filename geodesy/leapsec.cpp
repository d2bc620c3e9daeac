#include "leapsec.h"

#include "caltime.h"
#include "fixed.h"
#include "units.h"

namespace geodesy {

Lpstab lpstab;
Lpsnam lpsnam;

void Lpstab::reset() {
    nlpsec = 0;
    lpmjd.fill(0);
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

int ilpsec(int lu) {
    lpstab.nlpsec = 0;
    int ios = 0;
    bool opened = false;
    for (int k = 1; k <= MAXLPNAM && !opened; ++k) {
        const std::string_view nm = rtrim(lpsnam.name(k));
        if (nm.empty())
            break;
        ios = uopen(lu, nm, "OLD");
        opened = ios == 0;
    }
    if (!opened)
        return ios;
    // Dates until the end of the file or the first record that is not three integers.
    int ymd[3] = {0, 0, 0}; // a slash in a record keeps the values before it
    for (;;) {
        if (ureadlist(lu, ymd, 3) != 0 || lpstab.nlpsec >= MAXLPS)
            break;
        lpstab.lpmjd(++lpstab.nlpsec) = iymdmj(ymd[0], ymd[1], ymd[2]);
    }
    uclose(lu);
    return 0;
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
