// Phase and range residuals: the troposphere, elevation and clock statistics on hand-worked
// values; the cases of one synthetic station (cut-off, missing codes, rejection, skipped
// stations, the clock reference epoch in the previous GPS week); and a real epoch of DELF
// with broadcast orbits against a light-time solution written here from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "broadcast.h"
#include "positions.h"
#include "residuals.h"
#include "rinex_rig.h"
#include "stations.h"

using namespace obsmerge;
using namespace geodesy;

namespace {

bool miss(double x) {
    return std::fabs(x + 9999.0) < 0.1;
}

TEST(Tropdl, StandardAtmosphereAtSeaLevel) {
    const struct {
        double elev, delay;
    } cases[] = {{90, 2.3928}, {30, 4.7703}, {10, 13.3447}, {5, 24.4523}};
    for (const auto& c : cases)
        EXPECT_NEAR(tropdl(15, 1013.25, 50, 45, 0, c.elev), c.delay, 5e-5) << c.elev;
}

// Freezing point: the water vapour pressure is 6.11 h exactly (e = 4.888 mbar at 80 %),
// Z = 0.002277 (800 + (1255 / 273.16 + 0.05) 4.888) = 1.87329 m; at 2000 m and 60 degrees
// B = 0.0019835 and F = 1.0006800, so 5.43216 m at 20 degrees.
TEST(Tropdl, FreezingPointAtHeight) {
    EXPECT_NEAR(tropdl(0, 800, 80, 60, 2000, 20), 5.43216, 5e-5);
    // F = 1 - 0.0026 (1 - 2 sin^2 lat): at the equator 0.9974, at the pole 1.0026
    const double z = tropdl(15, 1013.25, 50, 45, 0, 90);
    EXPECT_NEAR(tropdl(15, 1013.25, 50, 0, 0, 90) * 0.9974, z, 1e-9);
    EXPECT_NEAR(tropdl(15, 1013.25, 50, 90, 0, 90) * 1.0026, z, 1e-9);
}

// The pole of the water vapour term, 7.5 (Tk - 273.16) / (Tk - 35.86) with Tk = Tc + 273.16,
// lies between -237.3 C and the next double below it. A temperature the delay takes, even
// the last one above the pole, gives an ordinary delay: 10^x underflows to 0 near the pole,
// leaving the delay of dry air. Every temperature at or below the pole gives an infinite
// delay, or one far beyond any real one. Air of 0.02 mbar seen at 15 degrees, 37.6 km up.
TEST(Tropdl, TakesOnlyTemperaturesAboveThePoleOfTheVapourTerm) {
    const double below = std::nextafter(-237.3, -1000.0);
    const struct {
        double tc;
        bool warm;
    } cases[] = {
        {15, true},           {0, true},        {-231, true},
        {-236.921882, true},  {-237.29, true},  {-237.3, true},
        {below, false},       {-237.31, false}, {-239.46368, false},
        {-252.172668, false}, {-273.15, false}, {-303.008622, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tc);
        EXPECT_EQ(tropwarm(c.tc), c.warm);
        const double d = tropdl(c.tc, 0.02, 50, -80, 37600, 15);
        if (c.warm) {
            EXPECT_TRUE(d > 0 && d < 1) << d;
            if (c.tc < -232) {
                EXPECT_EQ(d, tropdl(c.tc, 0.02, 0, -80, 37600, 15));
            }
        } else {
            EXPECT_FALSE(std::fabs(d) < 1e3) << d;
        }
    }
}

TEST(Elvgeo, LawOfCosines) {
    const double rr = 6378137, rho = 20.2e6;
    const double s30 = std::sqrt(rr * rr + rho * rho + rr * rho); // 2 rr rho sin 30
    const struct {
        double rs, elev;
    } cases[] = {
        {rr + rho, 90},                      // straight above: q = -1
        {rr + rho + 5, 90},                  // beyond: q clamped to -1
        {std::sqrt(rr * rr + rho * rho), 0}, // on the horizon: q = 0
        {s30, 30},                           //
        {std::sqrt(rr * rr + rho * rho - rr * rho), -30},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(elvgeo(c.rs, rr, rho), c.elev, 1e-7) << c.rs;
}

// Station clock statistics worked by hand; the median is that of the sorted estimates, the
// lower middle one for an even count, and 0 for none.
TEST(Clkstat, MedianWindowMeanAndSigma) {
    const struct {
        std::vector<double> v;
        int n;
        double mean, sigma, med;
    } cases[] = {
        {{10, 11, 50}, 3, 71.0 / 3, std::sqrt(3122.0 / 6), 11}, // 23.67 and 22.81
        {{0, 1000}, 1, 0, 0, 0},                                // upper one out, too few left
        {{1000, 0}, 1, 0, 0, 0},                                //
        {{0, 900}, 2, 450, std::sqrt(405000.0), 0},             // exactly 900 apart: both kept
        {{10, 2000, 11, 12}, 3, 11, 1, 11},                     // median 11, 2000 left out
        {{1, 2, 1000, 1001}, 2, 1.5, std::sqrt(0.5), 2},        // even count: lower middle value
        {{7, -3, 6, 5, -1}, 5, 2.8, std::sqrt(80.8 / 4), 5},    // unsorted, odd count
        {{5}, 1, 0, 0, 5},
        {{}, 0, 0, 0, 0},
        // One estimate of a damaged clock term far off: the others keep every digit.
        {{-3.25, 1.02e11, 2.5, 0.75},
         3,
         0,
         std::sqrt((3.25 * 3.25 + 2.5 * 2.5 + 0.75 * 0.75) / 2),
         0.75},
        {{1.02e11, 4.125, 4.125, 4.125}, 3, 4.125, 0, 4.125},
    };
    for (const auto& c : cases) {
        double v[MAXSV] = {};
        std::copy(c.v.begin(), c.v.end(), v);
        double mean = -1, sigma = -1, med = -1;
        const int n = clkstat(v, int(c.v.size()), mean, sigma, med);
        EXPECT_EQ(n, c.n) << c.v.size();
        EXPECT_EQ(med, c.med) << c.v.size();
        if (n > 1) {
            EXPECT_NEAR(mean, c.mean, 1e-9);
            EXPECT_NEAR(sigma, c.sigma, 1e-9);
        }
    }
}

// Whether an estimate rejects its satellite, worked by hand: beyond 5 sigma from the mean; with
// a sigma of 0 (estimates that agree but for rounding), beyond 900 from the median, however
// near the mean.
TEST(Clkbad, FiveSigmaOrTheMedianWindowWhereSigmaIsZero) {
    const struct {
        double x, mean, sigma, med;
        bool bad;
    } cases[] = {
        {16, 10, 1, 0, true},           {4.5, 10, 1, 0, true},
        {15, 10, 1, 0, false},          {5, 10, 1, 5000, false},
        {1000.5, 100.25, 0, 100, true}, {-801, -0.5, 0, 100, true},
        {1000, 100.25, 0, 100, false},  {100.25, 100.0000001, 0, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clkbad(c.x, c.mean, c.sigma, c.med), c.bad)
            << c.x << " " << c.mean << " " << c.sigma << " " << c.med;
}

// Three equal estimates of 0.1: rounding makes the variance negative.
TEST(Clkstat, NegativeVarianceLine) {
    double v[MAXSV] = {0.1, 0.1, 0.1};
    double mean = 0, sigma = -1, med = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(clkstat(v, 3, mean, sigma, med), 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sigma, 0.0);
    EXPECT_NE(mean, 0.1);
    EXPECT_EQ(out, "In phsres sigma bad: mean,sum2,knt  0.100000000000000E+00  "
                   "0.300000000000000E-01           3\n");
}

// One station at latitude 0, longitude 0 on the equator and satellites placed by elevation
// and azimuth at 20200 km from it.
struct Scene {
    std::unique_ptr<RunState> st = std::make_unique<RunState>();
    double elvcut = 10;
    double t = 59216.5; // 2 January 2021, 12:00

    Scene() {
        bceph.reset();
        RunState& r = *st;
        r.ctl.nsta = 2;
        for (int i = 1; i <= 2; ++i) {
            r.staxyz(i, 1) = 6378137.0;
            r.stamet(i, 1) = 15, r.stamet(i, 2) = 1013.25, r.stamet(i, 3) = 50;
            r.tsta(i) = t;
        }
        r.phsobs.fill(missval), r.rngobs.fill(missval), r.phsaux.fill(missval);
        r.elev.fill(missval), r.rclk.fill(missval), r.phsrng.fill(missval);
        r.phscor.fill(7.0), r.rngcor.fill(7.0), r.trop.fill(7.0); // as an earlier epoch left them
    }

    // Satellite s at elevation e and azimuth az (degrees) from station 1, with its
    // observations there: codes P1, P2 for a receiver clock of clk microseconds.
    void sat(int s, double e, double az, double clk = 0.3) {
        RunState& r = *st;
        const double d = M_PI / 180, rho = 20.2e6;
        const double dir[3] = {std::sin(e * d), std::cos(e * d) * std::sin(az * d),
                               std::cos(e * d) * std::cos(az * d)};
        for (int k = 1; k <= 3; ++k) {
            r.svxyz(s, k) = r.staxyz(1, k) + rho * dir[k - 1];
            r.svvel(s, k) = 0;
        }
        r.svvel(s, 3) = 3000.0;
        const double p = rho + CLIGHT * clk * 1e-6;
        r.rngobs(s, 1, 1) = p, r.rngobs(s, 1, 2) = p + 3.0;
        r.phsobs(s, 1, 1) = rho * FREQL1 / CLIGHT, r.phsobs(s, 1, 2) = rho * FREQL2 / CLIGHT;
        r.svsta(++r.nsvsta(1), 1) = s;
    }

    void run() {
        RunState& r = *st;
        phsres(r.ctl.nsta, r.nsvsta, r.svsta, r.ststat, r.svexcl, r.svxyz, r.svvel, r.staxyz,
               r.antxyz, r.staplh, r.stamet, elvcut, r.rngobs, t, r.tsta, r.phsobs, r.elev, r.trop,
               r.rclk, r.phscor, r.rngcor, r.phsrng, r.phsaux);
    }
};

// A satellite that is done before its clock estimate has only its phscor and rngcor reset;
// one at exactly the cut-off counts as below it.
TEST(Phsres, SatellitesDoneEarly) {
    double at = 0;
    {
        Scene sc;
        sc.sat(3, 35, 20);
        sc.run();
        at = sc.st->elev(1, 3, 1);
        ASSERT_NEAR(at, 35, 0.01);
    }
    enum Why { excluded, zeropos, belowcut, atcut };
    for (Why why : {excluded, zeropos, belowcut, atcut}) {
        Scene sc;
        RunState& r = *sc.st;
        sc.sat(3, 35, 20);
        if (why == excluded)
            r.svexcl(3) = 1;
        if (why == zeropos)
            for (int k = 1; k <= 3; ++k)
                r.svxyz(3, k) = 0.09;
        if (why == belowcut)
            sc.elvcut = 40;
        if (why == atcut)
            sc.elvcut = at;
        r.elev(1, 3, 1) = 5.0; // an earlier value is left by steps before the elevation
        sc.run();
        EXPECT_EQ(r.elev(1, 3, 1), why <= zeropos ? 5.0 : missval) << why;
        EXPECT_EQ(r.trop(1, 3), 7.0) << why;
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(r.phscor(3, 1, j), missval) << why;
            EXPECT_EQ(r.rngcor(3, 1, j), missval) << why;
            EXPECT_TRUE(miss(r.rclk(1, 3, j))) << why;
            EXPECT_TRUE(miss(r.phsrng(1, 3, j))) << why;
            EXPECT_TRUE(miss(r.phsaux(3, 1, j))) << why;
        }
        EXPECT_EQ(r.phscor(3, 2, 1), 7.0) << "a satellite not in station 2's slots";
    }
}

TEST(Phsres, StraightAboveIsNinetyDegrees) {
    Scene sc;
    sc.sat(4, 90, 0);
    sc.run();
    EXPECT_NEAR(sc.st->elev(1, 4, 1), 90.0, 1e-7);
    EXPECT_NEAR(sc.st->trop(1, 4), 2.3928 / 0.9974, 5e-5); // at the equator
}

// Without an L1 code (missing, or 0): elevation, troposphere and the L2 clock, nothing else,
// and left out of the clock check, however far its L2 clock is off.
TEST(Phsres, NoL1CodeGivesNoCorrectedObservations) {
    for (double p1 : {missval, 0.0, 0.1}) {
        Scene sc;
        RunState& r = *sc.st;
        sc.sat(1, 60, 0);
        sc.sat(2, 45, 90);
        sc.sat(5, 30, 200);
        sc.sat(9, 50, 300, 1500.0);
        r.rngobs(9, 1, 1) = p1;
        sc.run();
        EXPECT_GT(r.elev(1, 9, 1), 49.9) << p1;
        EXPECT_LT(r.trop(1, 9), 5.0) << p1;
        EXPECT_NEAR(r.rclk(1, 9, 2), 1500.0, 1.0) << p1;
        EXPECT_TRUE(miss(r.rclk(1, 9, 1))) << p1;
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(r.phscor(9, 1, j), missval) << p1;
            EXPECT_EQ(r.rngcor(9, 1, j), missval) << p1;
            EXPECT_TRUE(miss(r.phsrng(1, 9, j))) << p1;
            EXPECT_TRUE(miss(r.phsaux(9, 1, j))) << p1;
        }
        EXPECT_FALSE(miss(r.rngobs(9, 1, 2))) << "not rejected";
        EXPECT_FALSE(miss(r.phsobs(9, 1, 1))) << "not rejected";
    }
}

// A satellite whose clock estimate lies 1000 microseconds from the others is rejected:
// missing values in its observations and results, its troposphere and residuals kept. So is
// one of a damaged clock term, 1e11 microseconds off, and it alone.
TEST(Phsres, DisagreeingClockRejected) {
    for (double off : {1000.3, 1e11}) {
        SCOPED_TRACE(off);
        Scene clean, sc;
        for (Scene* s : {&clean, &sc}) {
            s->sat(1, 60, 0);
            s->sat(2, 45, 90);
            s->sat(5, 30, 200);
            s->sat(9, 50, 300, s == &sc ? off : 0.3);
            s->run();
        }
        const RunState &r = *sc.st, &c = *clean.st;
        for (int s : {1, 2, 5})
            EXPECT_NEAR(r.rclk(1, s, 1), 0.3, 1.0) << s; // light time moves them 200 m
        EXPECT_EQ(r.trop(1, 9), c.trop(1, 9));
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(r.phsobs(9, 1, j), missval);
            EXPECT_EQ(r.rngobs(9, 1, j), missval);
            EXPECT_EQ(r.phsaux(9, 1, j), missval);
            EXPECT_EQ(r.phscor(9, 1, j), missval);
            EXPECT_EQ(r.rngcor(9, 1, j), missval);
            EXPECT_EQ(r.elev(1, 9, j), missval);
            EXPECT_EQ(r.rclk(1, 9, j), missval);
            EXPECT_EQ(r.phsrng(1, 9, j), c.phsrng(1, 9, j));
            EXPECT_FALSE(miss(r.phsrng(1, 9, j)));
            EXPECT_EQ(c.phsaux(9, 1, j), 0.0);
            for (int s : {1, 2, 5}) {
                EXPECT_FALSE(miss(r.phscor(s, 1, j))) << s;
                EXPECT_FALSE(miss(r.rngcor(s, 1, j))) << s;
            }
        }
        for (int s : {1, 2, 5, 9})
            EXPECT_FALSE(miss(c.rclk(1, s, 1))) << s;
        for (int s : {1, 2, 5})
            EXPECT_EQ(r.rclk(1, s, 1), c.rclk(1, s, 1)) << s;
    }
}

// The same satellite in three slots (R05 and E05 both read as 41) gives three equal
// estimates. For a receiver clock whose estimate makes their variance round below zero:
// sigma 0 and the console line, but estimates that agree reject nothing, though not one of
// them is exactly the mean; a fourth satellite 1000 microseconds off, which the median test
// left out of the mean, is rejected.
TEST(Phsres, NegativeVarianceRejectsOnlyWhatTheMedianLeftOut) {
    Scene sc;
    RunState& r = *sc.st;
    sc.sat(41, 60, 0);
    sc.sat(9, 50, 300, 1000.3);
    r.svsta(2, 1) = r.svsta(3, 1) = 41;
    r.svsta(4, 1) = 9;
    const double rho = r.rngobs(41, 1, 1);
    int found = 0;
    for (int k = 1; k <= 400 && !found; ++k) {
        // The estimate of this clock, from a run with the satellite in one slot only.
        r.rngobs(41, 1, 1) = rho + CLIGHT * 0.0371e-6 * k;
        r.nsvsta(1) = 1;
        sc.run();
        const double v = r.rclk(1, 41, 1);
        double w[MAXSV] = {v, v, v}, mean = 0, sigma = -1, med = 0;
        testing::internal::CaptureStdout();
        clkstat(w, 3, mean, sigma, med);
        const std::string line = testing::internal::GetCapturedStdout();
        if (line.empty() || mean == v)
            continue;
        ++found;
        EXPECT_EQ(sigma, 0.0);
        r.nsvsta(1) = 4;
        testing::internal::CaptureStdout();
        sc.run();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
        EXPECT_EQ(line.rfind("In phsres sigma bad: mean,sum2,knt ", 0), 0u) << line;
        EXPECT_EQ(r.rclk(1, 41, 1), v);
        EXPECT_FALSE(miss(r.phsobs(41, 1, 1)));
        EXPECT_FALSE(miss(r.rngobs(41, 1, 2)));
        EXPECT_FALSE(miss(r.elev(1, 41, 1)));
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(r.phsobs(9, 1, j), missval);
            EXPECT_EQ(r.rngobs(9, 1, j), missval);
            EXPECT_EQ(r.rclk(1, 9, j), missval);
        }
    }
    EXPECT_EQ(found, 1) << "no clock among the candidates rounds below zero";
}

// A station that delivers nothing at the epoch (state 1) or whose file has ended (2) keeps
// every result as it was.
TEST(Phsres, StationWithoutDataUntouched) {
    for (int state : {1, 2}) {
        Scene sc;
        RunState& r = *sc.st;
        sc.sat(1, 60, 0);
        sc.sat(2, 45, 90);
        r.ststat(1) = state;
        r.elev(1, 1, 1) = 3, r.rclk(1, 1, 1) = 4, r.phsrng(1, 1, 1) = 5;
        sc.run();
        EXPECT_EQ(r.phscor(1, 1, 1), 7.0);
        EXPECT_EQ(r.rngcor(2, 1, 2), 7.0);
        EXPECT_EQ(r.trop(1, 2), 7.0);
        EXPECT_EQ(r.elev(1, 1, 1), 3.0);
        EXPECT_EQ(r.rclk(1, 1, 1), 4.0);
        EXPECT_EQ(r.phsrng(1, 1, 1), 5.0);
        EXPECT_TRUE(miss(r.elev(1, 2, 1)));
        EXPECT_FALSE(miss(r.phsobs(1, 1, 1)));
    }
}

// The satellite clock runs from its reference epoch over the elapsed time, also when that
// epoch lies in the previous GPS week: a drift of 1e-8 s/s over one hour moves the receiver
// clock estimate by 36 microseconds, whichever week the reference epoch is in.
TEST(Phsres, SatelliteClockAcrossWeekBoundary) {
    const double sunday = 59217.0; // Sunday 3 January 2021, start of GPS week 2139
    for (double t : {sunday + 0.5 / 24, sunday + 3.5}) {
        double clk[2];
        for (int k = 0; k < 2; ++k) {
            Scene sc;
            sc.t = t;
            sc.st->tsta(1) = t;
            sc.sat(7, 50, 10);
            bceph.tbcclk(7) = t - 1.0 / 24;
            bceph.bcclk(1, 7) = 2e-4;
            bceph.bcclk(2, 7) = k == 0 ? 0.0 : 1e-8;
            sc.run();
            clk[k] = sc.st->rclk(1, 7, 1);
        }
        EXPECT_NEAR(clk[1] - clk[0], 36.0, 1e-6) << t;
    }
    EXPECT_GT(tsecwk(sunday - 0.5 / 24), tsecwk(sunday + 0.5 / 24)); // weeks do differ
}

// The station's own epoch off the nominal one moves phase and code by the range rate over
// the offset; the code also by the offset itself and the satellite clock.
TEST(Phsres, ObservationsMovedToNominalEpoch) {
    Scene at, late;
    late.st->tsta(1) = late.t + 0.2 / 86400;
    for (Scene* s : {&at, &late}) {
        s->sat(6, 40, 120);
        bceph.bcclk(1, 6) = 1e-5;
        bceph.tbcclk(6) = s->t;
        s->run();
    }
    const RunState &a = *at.st, &o = *late.st;
    // The receiver clock estimate does not depend on the epoch offset.
    EXPECT_EQ(a.rclk(1, 6, 1), o.rclk(1, 6, 1));
    const double off = (o.tsta(1) - late.t) * 86400; // 0.2 s as the day count holds it
    const double dt0 = -a.rclk(1, 6, 1) * 1e-6, dt1 = off + dt0;
    // rho' = 3000 m/s times the north component of the line of sight (cos 40 cos 120)
    const double rdot = 3000.0 * std::cos(40 * M_PI / 180) * std::cos(120 * M_PI / 180);
    // (the line of sight differs from the placing direction by the light-time turn)
    EXPECT_NEAR(a.phscor(6, 1, 1) - o.phscor(6, 1, 1), rdot * (dt1 - dt0) * FREQL1 / CLIGHT, 0.05);
    EXPECT_NEAR(a.phscor(6, 1, 1), a.phsobs(6, 1, 1) - rdot * dt0 * FREQL1 / CLIGHT, 1e-3);
    EXPECT_NEAR(o.rngcor(6, 1, 2) - a.rngcor(6, 1, 2), (CLIGHT - rdot) * off, 0.01);
    EXPECT_NEAR(a.rngcor(6, 1, 1), a.rngobs(6, 1, 1) + (CLIGHT - rdot) * dt0 + CLIGHT * 1e-5, 1e-6);
    EXPECT_EQ(a.phsaux(6, 1, 1), 0.0);
    EXPECT_EQ(a.phsaux(6, 1, 2), 0.0);
}

// --- A real epoch: DELF at 10:00 on 1 January 2021, broadcast orbits ----------------------

constexpr double A80 = 6378137.0, F80 = 1 / 298.257222101;

// Geodetic latitude, longitude (radians) and height of an Earth-fixed point, by iteration.
void geodetic(const double (&x)[3], double& lat, double& lon, double& h) {
    const double e2 = F80 * (2 - F80);
    const double p = std::hypot(x[0], x[1]);
    lon = std::atan2(x[1], x[0]);
    lat = std::atan2(x[2], p * (1 - e2));
    for (int k = 0; k < 10; ++k) {
        const double n = A80 / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
        h = p / std::cos(lat) - n;
        lat = std::atan2(x[2], p * (1 - e2 * n / (n + h)));
    }
}

// The transmit position seen in the frame of the reception epoch: iterate the light time
// to convergence, rotate the frame by the Earth's turn meanwhile, shorten the radius 1.1 m.
void transmitpos(const double (&sv)[3], const double (&v)[3], const double (&rx)[3],
                 double (&out)[3]) {
    const double omega = 7.2722052e-05;
    double dt = 0;
    for (int it = 0; it < 20; ++it) {
        const double a = omega * dt;
        const double x = sv[0] - dt * v[0], y = sv[1] - dt * v[1], z = sv[2] - dt * v[2];
        out[0] = std::cos(a) * x + std::sin(a) * y;
        out[1] = -std::sin(a) * x + std::cos(a) * y;
        out[2] = z;
        dt = std::hypot(out[0] - rx[0], out[1] - rx[1], out[2] - rx[2]) / CLIGHT;
    }
    const double r = std::hypot(out[0], out[1], out[2]);
    for (double& c : out)
        c *= (r - 1.1) / r;
}

void realepoch(const char* file, const double (&rx)[3], double antup, double t, double lat0,
               double h0);

// Real epochs of DELF (5 cm antenna height) and ZIMM with the station file positions.
TEST(Phsres, RealEpochAgainstIndependentGeometry) {
    const struct {
        const char* file;
        double rx[3], antup;
        int hour, minute;
        double lat, height;
    } cases[] = {
        {"delf0010.21o", {3924687.7020, 301132.7660, 5001910.7750}, 0.05, 10, 0, 52.0, 77},
        {"zimm0010.21o", {4331297.3480, 567555.6390, 4633133.7280}, 0.0, 18, 30, 46.9, 956},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        realepoch(c.file, c.rx, c.antup, rig::tday(2021, 1, 1, c.hour, c.minute), c.lat, c.height);
    }
}

void realepoch(const char* file, const double (&rx)[3], double antup, double t, double lat0,
               double h0) {
    rig::Rig rg;
    bceph.reset();
    const double t0 = rig::tday(2021, 1, 1);
    ASSERT_EQ(bcread(LUTMP, rig::data("job-2021-001/brdc0010.21n"), t0, t0 + 1), 0);
    rg.headers({rig::data(std::string("job-2021-001/") + file)});
    RunState& r = *rg.st;
    rg.epoch(t);
    ASSERT_EQ(r.ststat(1), 0);
    svpos(0, r.nsvep, r.svep, t, LUPREC, r.ctl.pname, r.NWEPH, r.svexcl, r.svxyz, r.svvel);

    // Station a-priori values as the station file gives them.
    double lat, lon, h;
    geodetic(rx, lat, lon, h);
    const double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                          std::sin(lat)};
    for (int k = 1; k <= 3; ++k) {
        r.staxyz(1, k) = rx[k - 1];
        r.antxyz(1, k) = antup * up[k - 1];
    }
    r.staplh(1, 1) = lat * 180 / M_PI, r.staplh(1, 2) = lon * 180 / M_PI, r.staplh(1, 3) = h;
    r.stamet(1, 1) = 7, r.stamet(1, 2) = 1010, r.stamet(1, 3) = 50;
    ASSERT_NEAR(r.staplh(1, 1), lat0, 0.1);
    ASSERT_NEAR(h, h0, 5);
    r.elev.fill(missval), r.rclk.fill(missval), r.phsrng.fill(missval);
    const double elvcut = 10;
    phsres(1, r.nsvsta, r.svsta, r.ststat, r.svexcl, r.svxyz, r.svvel, r.staxyz, r.antxyz, r.staplh,
           r.stamet, elvcut, r.rngobs, t, r.tsta, r.phsobs, r.elev, r.trop, r.rclk, r.phscor,
           r.rngcor, r.phsrng, r.phsaux);
    int checked = 0;
    double lo = 1e9, hi = -1e9;
    for (int k = 1; k <= r.nsvsta(1); ++k) {
        const int s = r.svsta(k, 1);
        if (s > 32 || r.svexcl(s))
            continue;
        const double sv[3] = {r.svxyz(s, 1), r.svxyz(s, 2), r.svxyz(s, 3)};
        const double v[3] = {r.svvel(s, 1), r.svvel(s, 2), r.svvel(s, 3)};
        double tx[3];
        transmitpos(sv, v, rx, tx);
        const double d[3] = {tx[0] - rx[0], tx[1] - rx[1], tx[2] - rx[2]};
        const double rho = std::hypot(d[0], d[1], d[2]);
        const double u[3] = {d[0] / rho, d[1] / rho, d[2] / rho};
        const double rr = std::hypot(rx[0], rx[1], rx[2]);
        const double egc = std::asin((u[0] * rx[0] + u[1] * rx[1] + u[2] * rx[2]) / rr);
        const double egd = std::asin(u[0] * up[0] + u[1] * up[1] + u[2] * up[2]);
        const double egcdeg = egc * 180 / M_PI, egddeg = egd * 180 / M_PI;
        if (std::fabs(egcdeg - elvcut) < 0.01)
            continue; // too near the cut-off to say which side
        if (egcdeg < elvcut) {
            EXPECT_TRUE(miss(r.elev(1, s, 1))) << s;
            continue;
        }
        ++checked;
        EXPECT_NEAR(r.elev(1, s, 1), egcdeg, 1e-3) << s;
        EXPECT_NEAR(r.elev(1, s, 1), egddeg, 0.2) << s; // the vertical deflection at 52 N
        // Modelled range in metres back from the residual of the phase as read.
        const double model = (r.phsobs(s, 1, 1) - r.phsrng(1, s, 1)) * CLIGHT / FREQL1;
        const double ua = (u[0] * up[0] + u[1] * up[1] + u[2] * up[2]) * antup;
        EXPECT_NEAR(model - r.trop(1, s) + ua, rho, 1e-3) << s;
        EXPECT_GT(r.trop(1, s), 2.2) << s;
        EXPECT_LT(r.trop(1, s), 14.0) << s;
        const double dts = bceph.bcclk(1, s) + bceph.bcclk(2, s) * (t - bceph.tbcclk(s)) * 86400;
        const double clk =
            (r.rngobs(s, 1, 1) + CLIGHT * dts - (rho + r.trop(1, s) - ua)) / CLIGHT * 1e6;
        EXPECT_NEAR(r.rclk(1, s, 1), clk, 1e-5) << s;
        lo = std::min(lo, r.rclk(1, s, 1));
        hi = std::max(hi, r.rclk(1, s, 1));
    }
    EXPECT_GE(checked, 6);
    // One receiver clock seen through every satellite: the estimates agree within the
    // unmodelled ionosphere, relativity and orbit errors, tens of metres.
    EXPECT_LT(hi - lo, 0.15) << lo << " " << hi;
}

} // namespace

// Four real stations set up from their station files, two hours of epochs every ten
// minutes with broadcast orbits: no GPS satellite above the cut-off is rejected, each
// station's clock estimates agree within 0.15 microseconds, and nothing goes to the console.
TEST(Phsres, FourStationsAfterStationSetup) {
    rig::Rig rg;
    bceph.reset();
    const double t0 = rig::tday(2021, 1, 1);
    ASSERT_EQ(bcread(LUTMP, rig::data("job-2021-001/brdc0010.21n"), t0, t0 + 1), 0);
    const char* ids[] = {"zimm", "cn00", "delf", "wsra"};
    std::vector<std::string> files;
    for (const char* id : ids) {
        files.push_back(rig::data(std::string("job-2021-001/") + id + "0010.21o"));
        rg.local(rig::data(std::string("job-2021-001/") + id + ".pom"));
    }
    rg.headers(files);
    RunState& r = *rg.st;
    for (int i = 1; i <= 4; ++i)
        setfixed(r.staid(i), ids[i - 1]);
    ASSERT_EQ(setapc(t0, r.staxyz, r.antneu, r.stamet, r.antl12, r.antxyz, r.staplh, 4, r.antnam,
                     r.rnxnam, r.staid),
              0);
    for (int i = 37; i <= MAXSV; ++i)
        r.svexcl(i) = 1; // no broadcast orbits for other systems
    const double elvcut = 10;
    int estimates = 0;
    testing::internal::CaptureStdout();
    for (int m = 0; m <= 120; m += 10) {
        const double t = t0 + m / 1440.0;
        rg.epoch(t);
        r.elev.fill(missval), r.rclk.fill(missval), r.phsrng.fill(missval);
        svpos(0, r.nsvep, r.svep, t, LUPREC, r.ctl.pname, r.NWEPH, r.svexcl, r.svxyz, r.svvel);
        phsres(4, r.nsvsta, r.svsta, r.ststat, r.svexcl, r.svxyz, r.svvel, r.staxyz, r.antxyz,
               r.staplh, r.stamet, elvcut, r.rngobs, t, r.tsta, r.phsobs, r.elev, r.trop, r.rclk,
               r.phscor, r.rngcor, r.phsrng, r.phsaux);
        for (int i = 1; i <= 4; ++i) {
            ASSERT_EQ(r.ststat(i), 0) << i << " " << m;
            double lo = 1e9, hi = -1e9;
            for (int k = 1; k <= r.nsvsta(i); ++k) {
                const int s = r.svsta(k, i);
                // a residual is formed above the cut-off and kept on rejection
                if (s > 32 || miss(r.phsrng(i, s, 1)))
                    continue;
                EXPECT_FALSE(miss(r.rclk(i, s, 1))) << ids[i - 1] << " G" << s << " " << m;
                EXPECT_GT(r.trop(i, s), 2.0);
                EXPECT_LT(r.trop(i, s), 14.0);
                lo = std::min(lo, r.rclk(i, s, 1));
                hi = std::max(hi, r.rclk(i, s, 1));
                ++estimates;
            }
            EXPECT_LT(hi - lo, 0.15) << ids[i - 1] << " " << m;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_GT(estimates, 4 * 13 * 5);
}
