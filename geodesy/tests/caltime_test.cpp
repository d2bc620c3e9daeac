#include "caltime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "fmtout.h"

using namespace geodesy;

namespace {

// Civil date <-> days since 1970-01-01 in the proleptic Gregorian calendar, written
// after H. Hinnant's "chrono-compatible low-level date algorithms", as an independent
// reference for the Meeus-style conversions.
long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

constexpr long long mjd_of_unix_epoch = 40587; // 1970-01-01

struct Ymd {
    int year, month, day, mjd;
};

} // namespace

TEST(Iymdmj, KnownDates) {
    const Ymd cases[] = {
        {1980, 1, 6, 44244},  {80, 1, 6, 44244},   {0, 1, 1, 51544},     {77, 12, 31, 80033},
        {78, 1, 1, 43509},    {1858, 11, 17, 0},   {2020, 2, 29, 58908}, {2020, 3, 1, 58909},
        {1900, 3, 1, 15079},  {2020, 3, 0, 58908}, // day 0 is the last day of the month before
        {2020, 1, 32, 58880},                      // a day past the month runs into the next
    };
    for (const Ymd& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(iymdmj(c.year, c.month, c.day), c.mjd);
    }
}

TEST(Mjymd, KnownDays) {
    const Ymd cases[] = {
        {1858, 11, 17, 0},
        {1980, 1, 6, 44244},
        {1999, 12, 31, 51543},
        {1582, 10, 15, -100840},
    };
    for (const Ymd& c : cases) {
        SCOPED_TRACE(c.mjd);
        int y = 0, m = 0, d = 0;
        mjymd(c.mjd, y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

// Every day from the Gregorian reform through MJD 120000 both ways, against the
// independent civil-date algorithm.
TEST(Mjymd, RoundTripAndReferenceOverWholeRange) {
    int bad = 0;
    for (int mjd = -100840; mjd <= 120000 && bad < 5; ++mjd) {
        int y = 0, m = 0, d = 0;
        mjymd(mjd, y, m, d);
        long long ry;
        unsigned rm, rd;
        civil_from_days(mjd - mjd_of_unix_epoch, ry, rm, rd);
        const bool ok = y == ry && m == int(rm) && d == int(rd) && iymdmj(y, m, d) == mjd &&
                        days_from_civil(y, unsigned(m), unsigned(d)) + mjd_of_unix_epoch == mjd;
        if (!ok) {
            ++bad;
            ADD_FAILURE() << "MJD " << mjd << ": " << y << "-" << m << "-" << d << ", reference "
                          << ry << "-" << rm << "-" << rd;
        }
    }
    EXPECT_EQ(bad, 0);
}

// Before the reform the days stay in the Gregorian calendar that iymdmj counts in.
TEST(Mjymd, EarlierDaysAreProlepticGregorian) {
    int bad = 0;
    for (int mjd = -640000; mjd < -100840 && bad < 5; mjd += 7) {
        int y = 0, m = 0, d = 0;
        mjymd(mjd, y, m, d);
        long long ry;
        unsigned rm, rd;
        civil_from_days(mjd - mjd_of_unix_epoch, ry, rm, rd);
        if (y != ry || m != int(rm) || d != int(rd)) {
            ++bad;
            ADD_FAILURE() << "MJD " << mjd << ": " << y << "-" << m << "-" << d;
        }
    }
    EXPECT_EQ(bad, 0);
}

// Every year, month 0 to 13 and day 0 to 32 of 1896 to 2104 against the independent
// calendar: a day is valid when it comes back from its day count unchanged. Two-digit years
// expand as for iymdmj; no negative year is a day.
TEST(Ymdvalid, RealCalendarDaysOnly) {
    int bad = 0;
    for (int y = 1896; y <= 2104; ++y)
        for (int m = 0; m <= 13; ++m)
            for (int d = 0; d <= 32; ++d) {
                bool want = false;
                if (m >= 1 && m <= 12 && d >= 1) {
                    long long ry;
                    unsigned rm, rd;
                    civil_from_days(days_from_civil(y, unsigned(m), unsigned(d)), ry, rm, rd);
                    want = ry == y && int(rm) == m && int(rd) == d;
                }
                if (ymdvalid(y, m, d) != want && ++bad <= 5)
                    ADD_FAILURE() << y << "-" << m << "-" << d;
            }
    EXPECT_EQ(bad, 0);
    const struct Case {
        int year, month, day;
        bool valid;
    } cases[] = {{0, 2, 29, true},     {0, 0, 0, false},     {81, 7, 1, true},
                 {99, 2, 29, false},   {96, 2, 29, true},    {-1, 1, 1, false},
                 {2018, 13, 1, false}, {2017, 2, 30, false}, {2147483647, 12, 31, true},
                 {2017, 12, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ymdvalid(c.year, c.month, c.day), c.valid)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Ymdyd, DayOfYear) {
    struct Case {
        int year, month, day, doy;
    } const cases[] = {
        {2020, 12, 31, 366}, {20, 3, 1, 61},      {2021, 12, 31, 365},
        {1900, 12, 31, 365}, {2000, 12, 31, 366}, {2020, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        int yout = -7, doy = -7;
        ymdyd(c.year, c.month, c.day, yout, doy);
        EXPECT_EQ(doy, c.doy);
        EXPECT_EQ(yout, c.year); // not expanded
    }
}

TEST(Hmsday, FractionOfDay) {
    EXPECT_DOUBLE_EQ(hmsday(12, 0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(hmsday(6, 0, 0.0), 0.25);
    EXPECT_DOUBLE_EQ(hmsday(24, 0, 0.0), 1.0);
    EXPECT_NEAR(hmsday(23, 59, 59.5), 86399.5 / 86400, 1e-15);
    EXPECT_NEAR(hmsday(-1, 0, 0.0), -1.0 / 24, 1e-15); // no range test
}

TEST(Dayhms, RoundsToMicroseconds) {
    struct Case {
        double day;
        int h, m;
        double s;
    } const cases[] = {
        {58849.25, 6, 0, 0.0},
        {0.999999999999, 24, 0, 0.0}, // within half a microsecond of a whole day
        {0.99999999999, 23, 59, 59.999999},
        {hmsday(12, 34, 56.789012), 12, 34, 56.789012},
        {-0.25, -5, -59, -59.999999}, // -0.25 d + 0.5 us, cut towards zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        int h = -99, m = -99;
        double s = -99;
        dayhms(c.day, h, m, s);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(m, c.m);
        EXPECT_NEAR(s, c.s, 1e-9);
    }
}

TEST(Dayhms, NegativeDayCountGivesNoPositivePart) {
    for (double day : {-0.1, -0.75, -58849.3, -1e-7}) {
        SCOPED_TRACE(day);
        int h, m;
        double s;
        dayhms(day, h, m, s);
        EXPECT_LE(h, 0);
        EXPECT_LE(m, 0);
        EXPECT_LE(s, 0.0);
        EXPECT_NEAR(h / 24.0 + m / 1440.0 + s / 86400, day - std::trunc(day), 2e-11);
    }
}

namespace {

// The text a writer makes of an epoch with the seconds to ndec decimals (0: whole seconds,
// halves away from zero), after roundjd when carry is set: "yyyy-mm-dd hh:mm:ss[.ddd]".
std::string written(int mjd, double frac, int ndec, bool carry) {
    if (carry)
        roundjd(mjd, frac, ndec);
    int y, mo, d, h, mi;
    double s;
    mjymd(mjd, y, mo, d);
    dayhms(frac, h, mi, s);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:", y, mo, d, h, mi);
    std::string t = b;
    if (ndec == 0)
        putintz(t, std::lround(s), 2, 2);
    else
        putfix(t, s, ndec + 3, ndec);
    return t;
}

// The same text worked out independently: the instant in whole microseconds from MJD 0 is
// rounded in integers to the written unit, halves up, and split by the civil calendar.
std::string reference(long long us, int ndec) {
    const long long unit = ndec == 0 ? 1000000 : ndec == 2 ? 10000 : 1000;
    const long long r = (us + unit / 2) / unit * unit;
    const long long day = r / 86400000000LL, inday = r % 86400000000LL;
    long long y;
    unsigned mo, d;
    civil_from_days(day - mjd_of_unix_epoch, y, mo, d);
    char b[48];
    const long long sec = inday % 60000000;
    std::snprintf(b, sizeof b,
                  ndec == 0 ? "%04lld-%02u-%02u %02lld:%02lld:%02lld"
                            : "%04lld-%02u-%02u %02lld:%02lld:%2lld",
                  y, mo, d, inday / 3600000000LL, inday / 60000000 % 60, sec / 1000000);
    std::string t = b;
    if (ndec > 0) {
        std::snprintf(b, sizeof b, ".%06lld", sec % 1000000);
        t += std::string(b).substr(0, std::size_t(ndec + 1));
    }
    return t;
}

// MJD and fraction of an instant in whole microseconds from MJD 0.
void split(long long us, int& mjd, double& frac) {
    mjd = int(us / 86400000000LL);
    const long long in = us % 86400000000LL;
    frac = hmsday(int(in / 3600000000LL), int(in / 60000000 % 60), double(in % 60000000) / 1e6);
}

} // namespace

// Instants just below (and at, and just after) the ends of minutes, hours, days, months and
// years are written as the civil calendar rounds them, never with 60 seconds or hour 24.
TEST(Roundjd, WrittenEpochsAgreeWithTheCivilCalendarAtEveryEdge) {
    struct Edge {
        int y, mo, d, h, mi; // the whole minute that begins at the edge
    } const edges[] = {
        {2021, 1, 1, 0, 10}, {2060, 1, 1, 0, 10}, {2021, 6, 15, 13, 0},   {2021, 6, 16, 0, 0},
        {2021, 3, 1, 0, 0},  {2020, 2, 29, 0, 0}, {2020, 3, 1, 0, 0},     {2021, 1, 1, 0, 0},
        {2078, 1, 1, 0, 0},  {1980, 1, 6, 0, 0},  {1999, 12, 31, 23, 59}, {2000, 1, 1, 0, 0},
    };
    const long long below[] = {-1,   0,    1,    2,      400,    499,    500,    501,
                               4999, 5000, 5001, 499999, 500000, 500001, 999999, 59999999};
    for (const Edge& e : edges)
        for (long long off : below)
            for (int ndec : {0, 2, 3}) {
                const long long edge = (long long)iymdmj(e.y, e.mo, e.d) * 86400000000LL +
                                       (e.h * 60LL + e.mi) * 60000000LL;
                const long long us = edge - off;
                int mjd;
                double frac;
                split(us, mjd, frac);
                const std::string got = written(mjd, frac, ndec, true);
                SCOPED_TRACE(testing::Message() << got << " from " << us << " us, " << ndec);
                EXPECT_EQ(got, reference(us, ndec));
                EXPECT_EQ(got.find(":60"), std::string::npos);
                EXPECT_NE(got.substr(11, 2), "24");
            }
}

// Within half a microsecond below a whole day, dayhms gives hour 24: the next day.
TEST(Roundjd, HourTwentyFourIsTheNextDay) {
    for (int ndec : {0, 2, 3, 6}) {
        int mjd = 80033; // 2077-12-31
        double frac = 1 - 0.4e-6 / 86400;
        roundjd(mjd, frac, ndec);
        EXPECT_EQ(mjd, 80034);
        EXPECT_EQ(frac, 0.0);
    }
    int mjd = 59215;
    double frac = 1.5; // a fraction beyond the day keeps its whole day
    roundjd(mjd, frac, 2);
    EXPECT_EQ(mjd, 59215);
    EXPECT_EQ(frac, 1.5);
    frac = 1 + hmsday(23, 59, 59.996);
    roundjd(mjd, frac, 2);
    EXPECT_EQ(mjd, 59217);
    EXPECT_EQ(frac, 0.0);
}

// Every minute of the day that a carry lands on is written back as that minute with 0 s.
TEST(Roundjd, EveryMinuteOfTheDayIsReachedExactly) {
    for (int minute = 0; minute < 1440; ++minute) {
        int mjd = 59215;
        double frac = hmsday(minute / 60, minute % 60, 0.0) - 1e-9 / 86400;
        if (minute == 0) {
            mjd = 59214;
            frac = hmsday(23, 59, 59.9999);
        }
        roundjd(mjd, frac, 3);
        int h, m;
        double s;
        dayhms(frac, h, m, s);
        EXPECT_EQ(mjd, 59215);
        EXPECT_EQ(h * 60 + m, minute);
        EXPECT_EQ(s, 0.0);
    }
}

// Epochs away from a rounding edge are written byte for byte as without roundjd, and every
// written epoch agrees with the civil calendar.
TEST(Roundjd, OtherEpochsAreWrittenAsBefore) {
    std::mt19937_64 rng(20770101);
    const long long lo = 44244LL * 86400000000LL, hi = 80034LL * 86400000000LL;
    std::uniform_int_distribution<long long> pick(lo, hi);
    int carried = 0;
    for (int k = 0; k < 60000; ++k) {
        long long us = pick(rng);
        if (k % 4 == 0) // a quarter near the end of a minute
            us = us / 60000000 * 60000000 + 59990000 + us % 10000;
        int mjd;
        double frac;
        split(us, mjd, frac);
        for (int ndec : {0, 2, 3}) {
            const long long unit = ndec == 0 ? 1000000 : ndec == 2 ? 10000 : 1000;
            const std::string before = written(mjd, frac, ndec, false);
            const std::string after = written(mjd, frac, ndec, true);
            SCOPED_TRACE(testing::Message() << before << " from " << us << " us, " << ndec);
            // A tie (half a unit of the last decimal) is a rounding edge: the written digits
            // round the seconds' double, roundjd the whole microseconds, halves up.
            const bool tie = us % unit == unit / 2;
            // (the ties at the end of a minute are in the table of edges above).
            carried += before.find(":60") != std::string::npos;
            if (tie)
                continue;
            if (before.find(":60") == std::string::npos) {
                EXPECT_EQ(after, before);
            }
            EXPECT_EQ(after, reference(us, ndec));
        }
    }
    EXPECT_GT(carried, 300);
}

TEST(Normjd, NormalForm) {
    struct Case {
        int mjd;
        double frac;
        int mjd_out;
        double frac_out;
    } const cases[] = {
        {100, -0.25, 99, 0.75}, {100, -1.0, 99, 0.0}, {100, -2.5, 97, 0.5},    {100, 2.5, 102, 0.5},
        {100, 1e-15, 100, 0.0}, {100, 0.0, 100, 0.0}, {100, -1e-15, 100, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mjd << " " << c.frac);
        int mjd = c.mjd;
        double f = c.frac;
        normjd(mjd, f);
        EXPECT_EQ(mjd, c.mjd_out);
        EXPECT_DOUBLE_EQ(f, c.frac_out);
    }
}

// A fraction within one nanosecond below a whole day moves the day on and keeps the tiny
// negative rest.
TEST(Normjd, JustBelowOneCarries) {
    const double eps = 1.1574074074074077e-14;
    int mjd = 100;
    double f = 1.0 - 5e-15;
    normjd(mjd, f);
    EXPECT_EQ(mjd, 101);
    EXPECT_LT(f, 0.0);
    EXPECT_GT(f, -eps);
}

TEST(Igpswk, WeeksAndSeconds) {
    struct Case {
        int mjd;
        double frac;
        int week;
        double sow;
    } const cases[] = {
        {44244, 0.0, 0, 0.0},
        {51544, 0.5, 1042, 561600.0},
        {44243, 0.0, 0, -86400.0},
        {44238, 0.0, 0, -6 * 86400.0},
        {44237, 0.0, -1, 0.0},
        {iymdmj(1999, 8, 22), 0.0, 1024, 0.0}, // first week rollover
        {iymdmj(2019, 4, 7), 0.0, 2048, 0.0},  // second week rollover
        {44244, 7.25, 0, 7.25 * 86400},        // fraction not normalised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mjd << " " << c.frac);
        double sow = -1;
        EXPECT_EQ(igpswk(c.mjd, c.frac, sow), c.week);
        EXPECT_NEAR(sow, c.sow, 1e-6);
    }
}
