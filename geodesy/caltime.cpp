#include "caltime.h"

#include <cmath>

#include "words.h"

namespace geodesy {

namespace {

// Whole part towards zero, kept in double so that no argument can overflow an int.
double whole(double x) {
    return std::trunc(x);
}

// A year as iymdmj reads it: 0-77 are 2000-2077, 78-99 are 1978-1999.
long long fullyear(int year) {
    return year < 78 ? year + 2000LL : year <= 99 ? year + 1900LL : year;
}

} // namespace

int satint(long long v) {
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483648LL)
        return -2147483647 - 1;
    return int(v);
}

// Year, month, day -> MJD. The sum is formed in 64 bits, exact for every int argument, and
// held at the ends of the int range when it lies beyond: an absurd date never wraps round
// into a day of the calendar.
int iymdmj(int year, int month, int day) {
    double y = double(fullyear(year));
    double m = month;
    if (month < 3) {
        y -= 1;
        m += 12;
    }
    const double a = whole(0.01 * y);
    const double b = 2 - a + whole(0.25 * a);
    const double c = whole(365.25 * y);
    const double d = whole(30.6001 * (m + 1));
    const long long mjd = (long long)b + (long long)c + (long long)d + day - 679006;
    return satint(mjd);
}

bool ymdvalid(int year, int month, int day) {
    if (year < 0 || month < 1 || month > 12 || day < 1)
        return false;
    const long long y = fullyear(year);
    static constexpr int length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return day <= length[month - 1] + (month == 2 && leap ? 1 : 0);
}

// MJD -> Gregorian year, month, day (Meeus). Days before 15 October 1582 stay in the
// Gregorian calendar, as iymdmj counts them; floor in place of trunc keeps the steps right
// where their arguments turn negative and changes nothing from 1582 on.
void mjymd(int mjd, int& year, int& month, int& day) {
    const double z = double(mjd) + 2400001;
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    const double a = z + 1 + alpha - std::floor(0.25 * alpha);
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    day = int(b - d - std::floor(30.6001 * e));
    month = int(e > 13.5 ? e - 13 : e - 1);
    year = int(month > 2 ? c - 4716 : c - 4715);
}

// Day of year of a date; the year is passed on unexpanded.
void ymdyd(int year, int month, int day, int& yearout, int& doy) {
    const long long n = (long long)iymdmj(year, month, day) - iymdmj(year, 1, 1) + 1;
    yearout = year;
    doy = int(n);
}

// Hours, minutes, seconds -> fraction of day, in the multiplication order that the
// readers' epochs have always been formed with.
double hmsday(int hours, int minutes, double seconds) {
    constexpr double per60 = 1.0 / 60.0;
    constexpr double per24 = 1.0 / 24.0;
    return ((seconds * per60 + minutes) * per60 + hours) * per24;
}

// Fraction of a day count -> hours, minutes, seconds, rounded to whole microseconds.
// A negative day count gives parts that are all zero or negative.
void dayhms(double day, int& hours, int& minutes, double& seconds) {
    const double f = day - whole(day);
    double u = whole(f * 86400000000.0 + 0.5);
    const double h = whole(u / 3600000000.0);
    u = whole(u - h * 3600000000.0);
    const double m = whole(u / 60000000.0);
    u = whole(u - m * 60000000.0);
    hours = itrunc(h);
    minutes = itrunc(m);
    seconds = u / 1000000.0;
}

// The seconds written with ndec decimals reach 60 from 60 s less half a unit of the last
// decimal; the test is made on the whole microseconds of dayhms, so it is exact. The minute
// that follows is formed by hmsday, and dayhms gives that minute back with 0 seconds.
void roundjd(int& mjd, double& fraction, int ndec) {
    constexpr double USPERMIN = 60000000.0;
    static constexpr double half[7] = {500000, 50000, 5000, 500, 50, 5, 0.5}; // us
    if (!(fraction >= 0))
        return;
    int h, m;
    double s;
    dayhms(fraction, h, m, s);
    const double us = std::round(s * 1000000.0);
    if (h < 24 && us + half[ndec < 0 ? 0 : ndec > 6 ? 6 : ndec] < USPERMIN)
        return;
    const int minute = h * 60 + m + (h < 24); // of the day, the one that follows
    mjd = satint((long long)mjd + (long long)whole(fraction) + minute / 1440);
    fraction = hmsday(minute % 1440 / 60, minute % 60, 0.0);
}

// MJD and fraction -> 0 <= fraction < 1, to within one nanosecond.
void normjd(int& mjd, double& fraction) {
    constexpr double eps = 1.1574074074074077e-14; // 1 ns in days
    for (;;) {
        if (std::fabs(fraction) <= eps) {
            fraction = 0.0;
            return;
        }
        if (fraction < 0) {
            const double k = whole(fraction - eps);
            mjd = itrunc(double(mjd) + k - 1);
            fraction = fraction - k + 1;
            continue;
        }
        const double k = whole(fraction + eps);
        mjd = itrunc(double(mjd) + k);
        fraction = fraction - k;
        return;
    }
}

// MJD and fraction -> GPS week and seconds of week (s). Week 0 begins at MJD 44244; the
// fraction is not normalised, so it carries into the seconds.
int igpswk(int mjd, double fraction, double& sow) {
    const double week = whole((double(mjd) + 2400002) / 7 - 349178);
    sow = (double(mjd) - (7 * (week + 349178) - 2400002) + fraction) * 86400;
    return itrunc(week);
}

} // namespace geodesy
