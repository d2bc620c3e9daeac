// The Sun direction against an independent formula, the shadow test and its passages on
// made-up satellite positions, and the layout of the eclipse summary.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "caltime.h"
#include "e2e.h"
#include "eclipses.h"
#include "units.h"

using namespace obsmerge;
using namespace geodesy;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180;
constexpr double AU = 149597870660.0;

// Angle difference in degrees, in (-180, 180].
double angdiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

// The Sun's geometric position of date after the astronomical algorithms' low-accuracy
// theory (0.01 degree): right ascension and declination in degrees, distance in AU.
void sunref(double jd, double& ra, double& dec, double& r) {
    const double t = (jd - 2451545.0) / 36525;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double e = 0.016708634 - 0.000042037 * t;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m * DEG) +
                     (0.019993 - 0.000101 * t) * std::sin(2 * m * DEG) +
                     0.000289 * std::sin(3 * m * DEG);
    const double lam = (l0 + c) * DEG;
    const double eps = (23.439291 - 0.0130042 * t) * DEG;
    ra = std::atan2(std::cos(eps) * std::sin(lam), std::cos(lam)) / DEG;
    dec = std::asin(std::sin(eps) * std::sin(lam)) / DEG;
    r = 1.000001018 * (1 - e * e) / (1 + e * std::cos((m + c) * DEG));
}

// Mean sidereal time in degrees (IAU 1982 in its usual form).
double gmstdeg(double jd) {
    const double t = (jd - 2451545.0) / 36525;
    return std::fmod(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t -
                         t * t * t / 38710000,
                     360.0);
}

} // namespace

TEST(Sunpos, HandValuesAtJ2000Noon) {
    double dec, lon;
    Table<double, 3> xsun;
    sunpos(51544, 0.5, dec, lon, xsun);
    EXPECT_NEAR(dec / DEG, -23.0339, 5e-5);
    // lon is the right ascension less the apparent sidereal time, 18.697137991 h.
    EXPECT_NEAR(angdiff(lon / DEG + 18.697137991 * 15, 281.2924), 0, 5e-5);
    EXPECT_NEAR(std::hypot(xsun(1), xsun(2), xsun(3)), 1.47100494e11, 1e3);
    EXPECT_GE(lon, 0);
    EXPECT_LE(lon, 2 * PI);
}

TEST(Sunpos, AgreesWithAnIndependentSunFrom1990To2040) {
    for (int mjd = 47892; mjd <= 66154; mjd += 173) {
        for (double frac : {0.0, 0.3, 0.77}) {
            const double jd = mjd + 2400000.5 + frac;
            double ra, dec, r;
            sunref(jd, ra, dec, r);
            double sdec, slon;
            Table<double, 3> xsun;
            sunpos(mjd, frac, sdec, slon, xsun);
            EXPECT_NEAR(sdec / DEG, dec, 0.01) << mjd << " " << frac;
            // Earth-fixed longitude: right ascension less sidereal time (the equation of
            // the equinoxes, below 0.005 degree, is left out here).
            EXPECT_NEAR(angdiff(slon / DEG, ra - gmstdeg(jd)), 0, 0.015) << mjd << " " << frac;
            EXPECT_GE(slon, 0);
            EXPECT_LE(slon, 2 * PI);
            const double n = std::hypot(xsun(1), xsun(2), xsun(3));
            EXPECT_NEAR(n / AU, r, 2e-4);
            EXPECT_NEAR(std::asin(xsun(3) / n), sdec, 1e-12);
            EXPECT_NEAR(std::atan2(xsun(2), xsun(1)), slon > PI ? slon - 2 * PI : slon, 1e-12);
        }
    }
}

namespace {

// Epochs and made-up positions for the shadow test: a satellite at 26560 km from the
// geocentre, at an angle from the anti-Sun direction of the epoch such that its distance
// from the anti-Sun point at its own radius is a chosen value.
class Shadow : public testing::Test {
  protected:
    static constexpr double R = 26560e3;
    static constexpr double T0 = 59215.0; // 2021 January 1
    static constexpr double STEP = 30.0 / 86400;

    void SetUp() override {
        st_ = std::make_unique<State>();
        // Left-overs of an earlier run, which record 1 must clear.
        st_->eclflg.fill(1);
        st_->ecln.fill(7);
    }

    struct State {
        PerSv<int> svep, svexcl, eclflg, ecln;
        Table<double, MAXSV, 3> svxyz;
        EclTimes eclbeg, eclend;
    };

    // Places satellite sv at chord distance dist (m) from the anti-Sun point of epoch t.
    void place(int sv, double t, double dist) {
        const int mjd = int(t);
        double dec, lon;
        Table<double, 3> xsun;
        sunpos(mjd, t - mjd, dec, lon, xsun);
        // The anti-Sun direction as the shadow test forms it, with pi in single precision.
        const double l = lon + 3.1415927410125732, b = -dec;
        const double a[3] = {std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
        // A unit vector at right angles to it, in its meridian plane.
        const double p[3] = {-std::sin(b) * std::cos(l), -std::sin(b) * std::sin(l), std::cos(b)};
        const double th = 2 * std::asin(dist / (2 * R));
        for (int i = 1; i <= 3; ++i)
            st_->svxyz(sv, i) = R * (std::cos(th) * a[i - 1] + std::sin(th) * p[i - 1]);
    }

    // Record irec: satellites seen with their chord distances (negative: zero position).
    void epoch(int irec, std::initializer_list<std::pair<int, double>> seen) {
        const double t = T0 + (irec - 1) * STEP;
        int n = 0;
        for (auto [sv, dist] : seen) {
            st_->svep(++n) = sv;
            if (dist < 0)
                for (int i = 1; i <= 3; ++i)
                    st_->svxyz(sv, i) = 0;
            else
                place(sv, t, dist);
        }
        eclipse(irec, n, st_->svep, st_->svexcl, st_->svxyz, t, st_->eclflg, st_->ecln, st_->eclbeg,
                st_->eclend);
    }

    double at(int irec) const { return T0 + (irec - 1) * STEP; }

    std::unique_ptr<State> st_;
};

constexpr double IN = 1000e3, OUT = 9000e3;

} // namespace

TEST_F(Shadow, OneEpochInShadowGivesAPassageThatStartsWhereItEnds) {
    epoch(1, {{3, OUT}, {5, OUT}});
    EXPECT_EQ(st_->ecln(3), 0);
    EXPECT_EQ(st_->eclflg(3), 0);
    EXPECT_EQ(st_->ecln(60), 0); // cleared at record 1 though not seen
    epoch(2, {{3, IN}, {5, OUT}});
    epoch(3, {{3, OUT}, {5, OUT}});
    EXPECT_EQ(st_->ecln(3), 1);
    EXPECT_EQ(st_->eclbeg(3, 1), at(2));
    EXPECT_EQ(st_->eclend(3, 1), at(2));
    EXPECT_EQ(st_->eclflg(3), 0);
    EXPECT_EQ(st_->ecln(5), 0);
}

TEST_F(Shadow, FirstAndLastEpochInShadowGiveTwoPassages) {
    epoch(1, {{7, IN}});
    for (int k = 2; k <= 9; ++k)
        epoch(k, {{7, OUT}});
    epoch(10, {{7, IN}});
    EXPECT_EQ(st_->ecln(7), 2);
    EXPECT_EQ(st_->eclbeg(7, 1), at(1));
    EXPECT_EQ(st_->eclend(7, 1), at(1));
    EXPECT_EQ(st_->eclbeg(7, 2), at(10));
    EXPECT_EQ(st_->eclend(7, 2), at(10));
    EXPECT_EQ(st_->eclflg(7), 1); // still open at the end
}

TEST_F(Shadow, APassageGoesOnAcrossEpochsWithoutTheSatellite) {
    epoch(1, {{9, IN}, {11, IN}});
    epoch(2, {{11, OUT}}); // 9 not seen
    st_->svexcl(11) = 1;   // 11 excluded from now on: no longer tested
    epoch(3, {{9, IN}, {11, IN}});
    epoch(4, {{11, IN}});
    epoch(5, {{9, OUT}});
    EXPECT_EQ(st_->ecln(9), 1);
    EXPECT_EQ(st_->eclbeg(9, 1), at(1));
    EXPECT_EQ(st_->eclend(9, 1), at(3));
    EXPECT_EQ(st_->ecln(11), 1);
    EXPECT_EQ(st_->eclend(11, 1), at(1));
    EXPECT_EQ(st_->eclflg(11), 0);
}

TEST_F(Shadow, EdgeOfTheShadowAndZeroPosition) {
    struct Case {
        int sv;
        double dist;
        bool in;
    };
    const Case cases[] = {
        {1, 0.0, true},
        {2, 6378145.0 - 1e-6, true},
        {3, 6378145.0 + 1e-3, false},
        {4, 6378145.0 * 2, false},
        {5, -1, false}, // zero position: no position, not tested
    };
    for (const Case& c : cases) {
        epoch(1, {{c.sv, c.dist}});
        EXPECT_EQ(st_->eclflg(c.sv), c.in ? 1 : 0) << c.sv;
        EXPECT_EQ(st_->ecln(c.sv), c.in ? 1 : 0) << c.sv;
    }
}

// A satellite without a position (the precise file ended: zeros stored) is not tested,
// like one not seen: an open passage stays open without a new end, and none begins.
TEST_F(Shadow, SatelliteWithoutPositionIsNotTested) {
    epoch(1, {{13, IN}, {14, -1}});
    epoch(2, {{13, -1}, {14, -1}});
    epoch(3, {{13, -1}, {14, -1}});
    EXPECT_EQ(st_->ecln(13), 1);
    EXPECT_EQ(st_->eclflg(13), 1);
    EXPECT_EQ(st_->eclend(13, 1), at(1));
    EXPECT_EQ(st_->ecln(14), 0);
    EXPECT_EQ(st_->eclflg(14), 0);
    epoch(4, {{13, IN}, {14, IN}});
    EXPECT_EQ(st_->ecln(13), 1); // the same passage
    EXPECT_EQ(st_->eclend(13, 1), at(4));
    EXPECT_EQ(st_->ecln(14), 1);
    EXPECT_EQ(st_->eclbeg(14, 1), at(4));
    // Coordinates below 0.1 m each are no position, as for the residuals; 0.2 m is one.
    st_->svep(1) = 15;
    st_->svxyz(15, 1) = 0.09, st_->svxyz(15, 2) = -0.09, st_->svxyz(15, 3) = 0.0;
    eclipse(5, 1, st_->svep, st_->svexcl, st_->svxyz, at(5), st_->eclflg, st_->ecln, st_->eclbeg,
            st_->eclend);
    EXPECT_EQ(st_->ecln(15), 0);
    st_->svxyz(15, 1) = 0.2;
    eclipse(6, 1, st_->svep, st_->svexcl, st_->svxyz, at(6), st_->eclflg, st_->ecln, st_->eclbeg,
            st_->eclend);
    EXPECT_EQ(st_->ecln(15), 1);
}

TEST_F(Shadow, PassagesBeyondTheTablesAreCountedButNotKept) {
    for (int k = 1; k <= 24; ++k)
        epoch(k, {{72, k % 2 ? IN : OUT}});
    EXPECT_EQ(st_->ecln(72), 12);
    EXPECT_EQ(st_->eclbeg(72, MAXECL), at(19));
    EXPECT_EQ(st_->eclend(72, MAXECL), at(19));
}

namespace {

// Runs wrtecl in a directory of its own and gives back the file it wrote.
class Summary : public testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(job_.dir());
        st_ = std::make_unique<State>();
    }
    void TearDown() override {
        ucloseall();
        std::filesystem::current_path(old_);
    }
    struct State {
        PerSv<int> allsv, svexcl, ecln;
        EclTimes eclbeg, eclend;
        int nall = 0;
    };
    // A passage of satellite sv from date and time to time of the same date.
    void passage(int sv, int y, int mo, int d, double h1, double m1, double s1, double h2,
                 double m2, double s2) {
        const double day = iymdmj(y, mo, d);
        const int n = ++st_->ecln(sv);
        if (n <= MAXECL) {
            st_->eclbeg(sv, n) = day + (h1 * 3600 + m1 * 60 + s1) / 86400;
            st_->eclend(sv, n) = day + (h2 * 3600 + m2 * 60 + s2) / 86400;
        }
    }
    std::string write() {
        wrtecl(st_->nall, st_->allsv, st_->svexcl, st_->ecln, st_->eclbeg, st_->eclend);
        return job_.read("eclipse");
    }
    e2e::Job job_;
    std::filesystem::path old_;
    std::unique_ptr<State> st_;
};

} // namespace

TEST_F(Summary, OnePassageLayout) {
    st_->nall = 1;
    st_->allsv(1) = 5;
    passage(5, 2001, 3, 7, 1, 2, 3, 1, 50, 0);
    EXPECT_EQ(write(), "\r\n"
                       "    5   2001/ 3/ 7   1: 2: 3\r\n"
                       "                     1:50: 0\r\n");
}

TEST_F(Summary, SecondsRoundToTheNearestAndCarryIntoMinuteHourDayAndYear) {
    struct Case {
        int y, mo, d;
        double h, m, s;
        const char* shown; // date and time of the start line
    };
    const Case cases[] = {
        {2021, 1, 1, 12, 34, 56.49, "   2021/ 1/ 1  12:34:56"},
        {2021, 1, 1, 12, 34, 56.5, "   2021/ 1/ 1  12:34:57"},
        {2021, 1, 1, 0, 0, 0.4, "   2021/ 1/ 1   0: 0: 0"},
        {2021, 1, 1, 5, 7, 59.5, "   2021/ 1/ 1   5: 8: 0"},
        {2021, 1, 1, 5, 59, 59.5, "   2021/ 1/ 1   6: 0: 0"},
        {2021, 1, 1, 23, 59, 59.4, "   2021/ 1/ 1  23:59:59"},
        {2021, 1, 1, 23, 59, 59.6, "   2021/ 1/ 2   0: 0: 0"},
        {2021, 2, 28, 23, 59, 59.5, "   2021/ 3/ 1   0: 0: 0"},
        {2020, 2, 28, 23, 59, 59.5, "   2020/ 2/29   0: 0: 0"},
        {2020, 12, 31, 23, 59, 59.7, "   2021/ 1/ 1   0: 0: 0"},
    };
    for (const Case& c : cases) {
        st_->nall = 1;
        st_->allsv(1) = 12;
        st_->ecln(12) = 0;
        passage(12, c.y, c.mo, c.d, c.h, c.m, c.s, c.h, c.m, c.s);
        const std::string time = std::string(c.shown).substr(13);
        EXPECT_EQ(write(),
                  std::string("\r\n   12") + c.shown + "\r\n                  " + time + "\r\n")
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(Summary, RunSatellitesInTheirOrderWithoutExcludedOrShadowless) {
    const int order[] = {30, 2, 17, 9, 41};
    for (int sv : order)
        st_->allsv(++st_->nall) = sv;
    passage(30, 2021, 1, 1, 3, 25, 0, 4, 15, 0);
    passage(2, 2021, 1, 1, 22, 40, 0, 23, 17, 0);
    passage(2, 2021, 1, 2, 10, 40, 30, 11, 17, 30);
    passage(9, 2021, 1, 1, 1, 0, 0, 1, 30, 0);
    passage(41, 2021, 1, 1, 1, 0, 0, 1, 30, 0);
    st_->svexcl(9) = 1;
    st_->svexcl(41) = 1;
    EXPECT_EQ(write(), "\r\n"
                       "   30   2021/ 1/ 1   3:25: 0\r\n"
                       "                     4:15: 0\r\n"
                       "\r\n"
                       "    2   2021/ 1/ 1  22:40: 0   2021/ 1/ 2  10:40:30\r\n"
                       "                    23:17: 0               11:17:30\r\n");
}

TEST_F(Summary, MoreThanFourPassagesGoOnFurtherLines) {
    st_->nall = 1;
    st_->allsv(1) = 25;
    for (int k = 1; k <= 12; ++k)
        passage(25, 2021, 1, k, 8, 7, 0, 8, 52, 30);
    const std::string g = "   2021/ 1/ 1   8: 7: 0";
    auto day = [&](int d) {
        std::string s = g;
        s.replace(11, 2, d < 10 ? " " + std::to_string(d) : std::to_string(d));
        return s;
    };
    const std::string e = "                8:52:30";
    EXPECT_EQ(write(), "\r\n   25" + day(1) + day(2) + day(3) + day(4) + "\r\n" + day(5) + day(6) +
                           day(7) + day(8) + "\r\n" + day(9) + day(10) + "\r\n     " + e + e + e +
                           e + "\r\n" + e + e + e + e + "\r\n" + e + e + "\r\n");
}

TEST_F(Summary, NoPassageGivesAnEmptyFileInPlaceOfAnOldOne) {
    job_.write("eclipse", "old summary\r\nof an earlier run\r\n");
    st_->nall = 2;
    st_->allsv(1) = 1;
    st_->allsv(2) = 2;
    EXPECT_EQ(write(), "");
    EXPECT_TRUE(job_.exists("eclipse"));
}
