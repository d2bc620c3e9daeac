#include "datparse.h"

#include <cmath>

#include "caltime.h"
#include "words.h"

namespace geodesy {

namespace {

// Field values become ints through nint and itrunc, which hold values beyond the int range
// at its ends: the year and the day of the month are never range-tested, and a wild one
// must not overflow on its way to iymdmj, which holds a day beyond the int range at its
// ends too, so that no wild date lands in the calendar. Whether a value was held there:
// it no longer is the value written.
bool held(int v) {
    return v == 2147483647 || v == -2147483647 - 1;
}

bool inside(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Year, month (0 to 12, 0 meaning 1) and untested day -> MJD; bad is the month's code.
int monthday(double y, double mo, double d, int bad, int& mjd) {
    int month = nint(mo);
    if (!inside(month, 0, 12))
        return bad;
    if (month == 0)
        month = 1;
    // A held day puts the date beyond the int range on the day's side.
    const int day = nint(d);
    mjd = held(day) ? day : iymdmj(nint(y), month, day);
    return 0;
}

// Year and day of year (1 to 366 in every year) -> MJD; bad is the day of year's code.
int yeardoy(double y, double doy, int bad, int& mjd) {
    const int d = nint(doy);
    if (!inside(d, 1, 366))
        return bad;
    mjd = satint((long long)iymdmj(nint(y), 1, 1) + d - 1);
    return 0;
}

// Hour (0 to 24), minute (0 to 60) and second (0 to 60, keeping its fraction) -> fraction of
// day; bad is the hour's code, and the minute's and second's codes follow it downwards.
int timefields(const double* hms, int bad, double& frac) {
    const int hour = nint(hms[0]);
    if (!inside(hour, 0, 24))
        return bad;
    const int minute = nint(hms[1]);
    if (!inside(minute, 0, 60))
        return bad - 1;
    if (!(hms[2] >= 0 && hms[2] <= 60))
        return bad - 2;
    frac = hmsday(hour, minute, hms[2]);
    return 0;
}

} // namespace

// One to six blank-separated numbers -> MJD and fraction of day. The code names the first
// field found wrong; on failure mjd is -1 and frac 0.
int ldatim(std::string_view text, int count, int& mjd, double& frac) {
    mjd = -1;
    frac = 0.0;
    if (count > int(text.size()))
        count = int(text.size());
    double v[7] = {};
    int n = 0;
    int start = 0; // position of the number being walked, 0 between numbers
    for (int i = 1; i <= count; ++i) {
        const bool blank = text[std::size_t(i - 1)] == ' ';
        if (!blank && start == 0) {
            if (++n == 7)
                return -6;
            start = i;
        }
        if (start != 0 && (blank || i == count)) {
            const int end = blank ? i - 1 : i;
            const std::string_view word =
                text.substr(std::size_t(start - 1), std::size_t(end - start + 1));
            // A sign alone reads as 0 on a date line, as it always has.
            if (word != "+" && word != "-" && !numtok(word, v[n]))
                return -1;
            start = 0;
        }
    }

    int m = 0;
    double f = 0.0;
    int code = 0;
    switch (n) {
    case 6:
        code = monthday(v[1], v[2], v[3], -11, m);
        if (code == 0)
            code = timefields(&v[4], -13, f);
        break;
    case 5:
        code = yeardoy(v[1], v[2], -16, m);
        if (code == 0)
            code = timefields(&v[3], -17, f);
        break;
    case 3:
        code = monthday(v[1], v[2], v[3], -20, m);
        break;
    case 2:
        code = v[1] >= 3000 ? -23 : yeardoy(v[1], v[2], -22, m);
        break;
    case 1:
        if (v[1] < 3000)
            return -23;
        m = itrunc(v[1]);
        f = held(m) ? 0.0 : v[1] - m; // no fraction beyond the range
        break;
    default:
        return -23;
    }
    if (code != 0)
        return code;
    mjd = m;
    frac = f;
    return 0;
}

// Start and end epoch on one line: the words are split in two equal halves at the blank
// that ends the middle word, and each half is parsed on its own.
int ldatim2(std::string_view text, int count, int& mjd1, double& frac1, int& mjd2, double& frac2) {
    if (count > int(text.size()))
        count = int(text.size());
    const int words = nwords(text, count);
    if (words % 2 != 0 || words < 4 || words > 12)
        return 1;
    int pos = 1;
    for (int k = 0; k < words / 2; ++k) {
        pos = nextch(pos, text);
        if (pos < 0)
            return 1; // words of only '$' and ';' leave no start to split at
        pos = nextsp(text, pos);
        if (pos < 0 || pos > count)
            return 1;
    }
    const int code = ldatim(text.substr(0, std::size_t(pos)), pos, mjd1, frac1);
    if (code != 0)
        return code;
    return ldatim(text.substr(std::size_t(pos - 1)), count - pos + 1, mjd2, frac2);
}

} // namespace geodesy
