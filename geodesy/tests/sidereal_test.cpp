// Nutation series and sidereal time against published values and independent formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "nutation.h"
#include "sidereal.h"

using namespace geodesy;

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

// Julian centuries from J2000.0 of a Julian date.
double centuries(double jd) {
    return (jd - 2451545.0) / 36525.0;
}

// The four largest nutation terms with their own low-precision arguments (mean longitudes
// of Sun and Moon and the lunar node in degrees), good to 0.5" in longitude and 0.1" in
// obliquity.
void nutation4(double t, double& dpsi, double& deps) {
    const double om = (125.04452 - 1934.136261 * t) * DEG;
    const double ls = (280.4665 + 36000.7698 * t) * DEG;
    const double lm = (218.3165 + 481267.8813 * t) * DEG;
    dpsi = -17.20 * std::sin(om) - 1.32 * std::sin(2 * ls) - 0.23 * std::sin(2 * lm) +
           0.21 * std::sin(2 * om);
    deps = 9.20 * std::cos(om) + 0.57 * std::cos(2 * ls) + 0.10 * std::cos(2 * lm) -
           0.09 * std::cos(2 * om);
}

// Mean sidereal time in seconds of the IAU 1982 expression written the usual way: the
// value at 0h UT of the day plus the elapsed UT seconds times the sidereal rate.
double gmst82(int mjd, double frac) {
    const double tu = centuries(mjd + 2400000.5);
    const double at0 =
        24110.54841 + 8640184.812866 * tu + 0.093104 * tu * tu - 6.2e-6 * tu * tu * tu;
    const double rate = 1.002737909350795 + 5.9006e-11 * tu - 5.9e-15 * tu * tu;
    return std::fmod(std::fmod(at0 + rate * frac * 86400.0, 86400.0) + 86400.0, 86400.0);
}

// Difference of two times of day in seconds, across midnight.
double secdiff(double a, double b) {
    double d = std::fmod(a - b, 86400.0);
    if (d > 43200)
        d -= 86400;
    if (d < -43200)
        d += 86400;
    return d;
}

} // namespace

TEST(Nutation, TableHoldsTheSeriesInOrderOfAmplitude) {
    nodtab.reset();
    nodblk();
    const double first[5][9] = {{0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
                                {0, 0, 2, -2, 2, -13187, -1.6, 5736, -3.1},
                                {0, 0, 2, 0, 2, -2274, -0.2, 977, -0.5},
                                {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
                                {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1}};
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(nodtab.term(i, k), first[i - 1][k - 1]) << "row " << i << " column " << k;
    for (int i = 2; i <= NODROWS; ++i) {
        const double a = nodtab.term(i - 1, 6), b = nodtab.term(i, 6);
        EXPECT_TRUE(std::fabs(a) > std::fabs(b) || (std::fabs(a) == std::fabs(b) && a <= b))
            << "rows " << i - 1 << " and " << i;
    }
    for (int i = NODROWS - 16; i <= NODROWS; ++i)
        EXPECT_EQ(nodtab.term(i, 6), 1.0) << "row " << i;
    EXPECT_EQ(nodtab.term(NODROWS - 17, 6), -1.0);
    // Filling again changes nothing.
    const Nodtab once = nodtab;
    nodblk();
    for (int i = 1; i <= NODROWS; ++i)
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(nodtab.term(i, k), once.term(i, k));
}

TEST(Nutation, PublishedValues) {
    struct Case {
        const char* what;
        double t, dpsi, deps, tol; // arcseconds
    };
    constexpr double RAD = 206264.8062470964;
    const Case cases[] = {
        {"J2000.0", 0.0, -13.923, -5.774, 0.0005},
        // 1987 April 10, 0h TD: nutation -3.788" and +9.443" (astronomical algorithms
        // worked example, from the IAU 1980 series cut at 0.0003").
        {"1987-04-10", centuries(2446895.5), -3.788, 9.443, 0.0015},
        // 2006 January 1, 0h TT: the IAU SOFA reference value of the full series, in radians.
        {"2006-01-01", centuries(2400000.5 + 53736.0), -0.9643658353226563966e-5 * RAD,
         0.4060051006879713322e-4 * RAD, 1e-7},
    };
    for (const Case& c : cases) {
        double dpsi = 0, deps = 0;
        nod(c.t, dpsi, deps);
        EXPECT_NEAR(dpsi, c.dpsi, c.tol) << c.what;
        EXPECT_NEAR(deps, c.deps, c.tol) << c.what;
    }
}

TEST(Nutation, FollowsTheLargestTermsOverSixtyYears) {
    for (double jd = 2444239.5; jd < 2466154.5; jd += 37.3) { // 1980 to 2040
        const double t = centuries(jd);
        double dpsi, deps, p4, e4;
        nod(t, dpsi, deps);
        nutation4(t, p4, e4);
        EXPECT_NEAR(dpsi, p4, 0.5) << "JD " << jd;
        EXPECT_NEAR(deps, e4, 0.1) << "JD " << jd;
    }
}

TEST(SiderealTime, MeanAndApparentAtJ2000) {
    struct Case {
        int day;
        double frac;
        int ieq;
        double gst;
    };
    const Case cases[] = {
        {51544, 0.5, 0, 18.697374558},   {2451545, 0.0, 0, 18.697374558},
        {51544, 0.5, -1, 18.697374558},  {51544, 0.5, 1, 18.697137991},
        {2451545, 0.0, 2, 18.697137991},
    };
    for (const Case& c : cases) {
        double gst = -1;
        sidtim(c.day, c.frac, c.ieq, gst);
        EXPECT_NEAR(gst, c.gst, 1e-9) << c.day << " " << c.frac << " " << c.ieq;
    }
}

TEST(SiderealTime, PublishedExamples) {
    // 1987 April 10: 13h10m46.3668s mean and 13h10m46.1351s apparent at 0h UT, and
    // 8h34m57.0896s mean at 19h21m00s UT (astronomical algorithms worked examples).
    struct Case {
        int mjd;
        double frac;
        int ieq;
        double sec;
    };
    const Case cases[] = {
        {46895, 0.0, 0, 13 * 3600 + 10 * 60 + 46.3668},
        {46895, 0.0, 1, 13 * 3600 + 10 * 60 + 46.1351},
        {46895, (19 * 3600 + 21 * 60) / 86400.0, 0, 8 * 3600 + 34 * 60 + 57.0896},
    };
    for (const Case& c : cases) {
        double gst;
        sidtim(c.mjd, c.frac, c.ieq, gst);
        EXPECT_NEAR(secdiff(gst * 3600, c.sec), 0, 2e-4) << c.mjd << " " << c.frac << " " << c.ieq;
    }
}

TEST(SiderealTime, AgreesWithTheUsualFormulaFrom1950To2050) {
    for (int mjd = 33282; mjd <= 69807; mjd += 997) {
        for (double frac : {0.0, 0.123456789, 0.5, 0.99999}) {
            double mean, apparent;
            sidtim(mjd, frac, 0, mean);
            sidtim(mjd, frac, 1, apparent);
            EXPECT_GE(mean, 0.0);
            EXPECT_LT(mean, 24.0);
            EXPECT_GE(apparent, 0.0);
            EXPECT_LT(apparent, 24.0);
            EXPECT_NEAR(secdiff(mean * 3600, gmst82(mjd, frac)), 0, 1e-4) << mjd << " " << frac;
            // Equation of the equinoxes: the nutation in longitude times cos(obliquity),
            // at most about 1.1 s of time.
            double dpsi, deps;
            nod(centuries(mjd + 2400000.5 + frac), dpsi, deps);
            const double eqeq = dpsi / 15 * std::cos(23.4393 * DEG);
            EXPECT_NEAR(secdiff(apparent * 3600, mean * 3600), eqeq, 1e-4);
            EXPECT_LT(std::fabs(eqeq), 1.2);
        }
    }
}

TEST(SiderealTime, JulianDayAndMjdFormsAgree) {
    for (int mjd : {40000, 51544, 59215, 60000}) {
        for (double frac : {0.0, 0.25, 0.75}) {
            double a, b;
            sidtim(mjd, frac, 1, a);
            // The same instant as a Julian day number counted from noon.
            const int jd = mjd + 2400000 + (frac >= 0.5 ? 1 : 0);
            sidtim(jd, frac + 0.5 - (frac >= 0.5 ? 1 : 0), 1, b);
            EXPECT_NEAR(secdiff(a * 3600, b * 3600), 0, 1e-5) << mjd << " " << frac;
        }
    }
}
