// Broadcast orbit: hand-worked orbits, the choice and blend of two sets, and positions
// against the IGS final orbits of the same days.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bcorbit.h"
#include "broadcast.h"
#include "navtest.h"

using namespace geodesy;

namespace {

constexpr double GMB = 3.986008e14;
constexpr double WE = 7.292115147e-5;

using navtest::putset;
using navtest::realsets;
using navtest::Set;

Vec3 calc(int sv, int k, double t) {
    Vec3 x{}, v{};
    int ierr = -5;
    bceph.ibcset = k;
    bccalc(t, sv, x, v, ierr, 0);
    EXPECT_EQ(ierr, 0);
    return x;
}

// A circular equatorial orbit: the position is A (cos, sin) of M0 + n tk less the
// Earth's rotation since the start of the week.
Set circular(double sqrta, double m0, double toe) {
    Set p{};
    p[BC_SQRTA - 1] = sqrta;
    p[BC_M0 - 1] = m0;
    p[BC_TOE - 1] = toe;
    return p;
}

} // namespace

TEST(Bccalc, CircularOrbitByHand) {
    bceph.reset();
    const double sqrta = 5153.6, a = sqrta * sqrta, n = std::sqrt(GMB / (a * a * a));
    putset(7, 1, circular(sqrta, 0.5, 0));
    struct Case {
        double t, lon; // s of week, angle of the satellite from the X axis
    } cases[] = {{0, 0.5}, {100, 0.5 + n * 100 - WE * 100}, {-250, 0.5 - n * 250 + WE * 250}};
    for (const auto& c : cases) {
        Vec3 x{}, v{};
        int ierr = -5;
        bceph.ibcset = 1;
        bccalc(c.t, 7, x, v, ierr, 1);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(x[0], a * std::cos(c.lon), 1e-6) << c.t;
        EXPECT_NEAR(x[1], a * std::sin(c.lon), 1e-6) << c.t;
        EXPECT_NEAR(x[2], 0, 1e-9);
        // Speed in the rotating frame: A (n - we), along the track.
        EXPECT_NEAR(v[0], -a * (n - WE) * std::sin(c.lon), 1e-8) << c.t;
        EXPECT_NEAR(v[1], a * (n - WE) * std::cos(c.lon), 1e-8) << c.t;
    }
}

TEST(Bccalc, InclinationRate) {
    // Equatorial at toe, tilting at IDOT: at tk = 1000 s the inclination is 1e-3 rad, and
    // Z = A sin(u) sin(i) with u = M0 + n tk.
    bceph.reset();
    const double sqrta = 5153.6, a = sqrta * sqrta, n = std::sqrt(GMB / (a * a * a));
    Set p = circular(sqrta, 0.5, 0);
    p[BC_IDOT - 1] = 1e-6;
    putset(4, 1, p);
    const Vec3 x = calc(4, 1, 1000);
    EXPECT_NEAR(x[2], a * std::sin(0.5 + n * 1000) * std::sin(1e-3), 1e-6);
}

TEST(Bccalc, KeplerUsesThirdIterate) {
    // e = 0.5, M = 1 rad at toe, no other terms: |X| = A (1 - e cos E3), where
    // E1 = 1.420735492, E2 = 1.494380927, E3 = 1.498540 (by hand from E = M + e sin E).
    bceph.reset();
    Set p = circular(5000, 1.0, 3600);
    p[BC_ECC - 1] = 0.5;
    putset(3, 1, p);
    const Vec3 x = calc(3, 1, 3600);
    double e3 = 1.0;
    for (int k = 0; k < 3; ++k)
        e3 = 1.0 + 0.5 * std::sin(e3);
    EXPECT_NEAR(e3, 1.498540, 1e-6);
    EXPECT_NEAR(std::hypot(x[0], x[1], x[2]), 25e6 * (1 - 0.5 * std::cos(e3)), 1e-6);
}

TEST(Bccalc, SatelliteZeroAndNoVelocity) {
    bceph.reset();
    putset(1, 1, circular(5153.6, 0.5, 0));
    Vec3 x{1, 2, 3}, v{4, 5, 6};
    int ierr = -5;
    bceph.ibcset = 1;
    bccalc(0, 0, x, v, ierr, 1);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(x, (Vec3{1, 2, 3}));
    bccalc(0, 1, x, v, ierr, 0);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v, (Vec3{4, 5, 6})); // velocity left unwritten
    EXPECT_NEAR(x[0], 5153.6 * 5153.6 * std::cos(0.5), 1e-6);
}

// The velocity takes the true-anomaly rate from the corrected radius: a few cm/s off the
// rate of the position.
TEST(Bccalc, VelocityMatchesPositionDifference) {
    const auto& sets = realsets(2);
    ASSERT_GE(sets.size(), 1u);
    bceph.reset();
    putset(2, 1, sets[0]);
    const double toe = sets[0][BC_TOE - 1];
    for (double dt : {-5400.0, 0.0, 3000.0}) {
        Vec3 x{}, v{};
        int ierr;
        bceph.ibcset = 1;
        bccalc(toe + dt, 2, x, v, ierr, 1);
        const Vec3 xa = calc(2, 1, toe + dt - 0.5), xb = calc(2, 1, toe + dt + 0.5);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(v[k], xb[k] - xa[k], 0.1) << dt << ' ' << k;
    }
}

namespace {

constexpr double DAYS = 86400.0;
constexpr double WEEKS = 604800.0;
constexpr double W2138 = 59210.0; // the Sunday that begins GPS week 2138

// Sets of satellite 5 at whole times (s from the start of week 2138; a week on is the next
// week), with the elements of real sets of the satellite: the clock epoch is the reference
// time.
void placesets(const std::vector<double>& at) {
    const auto& sets = realsets(5);
    bceph.reset();
    for (std::size_t k = 0; k < at.size(); ++k) {
        Set p = sets[k % sets.size()];
        p[BC_TOE - 1] = std::fmod(at[k], WEEKS);
        p[BC_TCLK - 1] = W2138 + at[k] / DAYS;
        putset(5, int(k + 1), p);
    }
    bceph.nbcset(5) = int(at.size());
}

} // namespace

// The two sets around an epoch by their whole reference times, within 4 hours of it: their
// time blend, or the one set within reach alone; a set of another week at the same time of
// week takes no part.
TEST(Bcorb, ChoiceAndWeights) {
    ASSERT_GE(realsets(5).size(), 2u);
    constexpr double H = 3600;
    const double w19 = 18 * WEEKS; // 18 weeks on
    struct Case {
        const char* what;
        std::vector<double> at; // whole times of the sets, s from the start of week 2138
        double t;               // requested time of week
        double weeks;           // the week of the epoch, from week 2138
        int k1, k2;             // the sets blended
        double w1, w2;          // hand weights
        double teval;           // time of evaluation
    } cases[] = {
        {"at the first set", {7200, 14400}, 7200, 0, 1, 2, 1, 0, 7200},
        {"between", {7200, 14400}, 9000, 0, 1, 2, 0.75, 0.25, 9000},
        {"at the second set", {7200, 14400}, 14400, 0, 1, 2, 0, 1, 14400},
        {"before the first", {7200, 14400}, 100, 0, 1, 1, 0.5, 0.5, 100},
        {"after the last", {7200, 14400}, 20000, 0, 2, 2, 0.5, 0.5, 20000},
        {"across the week end", {597600, WEEKS + 7200}, 1800, 1, 1, 2, 0.375, 0.625, 1800},
        {"end of week", {597600, WEEKS + 7200}, WEEKS, 0, 1, 2, 0.5, 0.5, 0},
        {"a week of its own, 18 weeks on",
         {4 * H, 6 * H, w19 + 4 * H, w19 + 6 * H},
         5 * H,
         18,
         3,
         4,
         0.5,
         0.5,
         5 * H},
        {"18 weeks before",
         {w19 + 4 * H, w19 + 6 * H, 4 * H, 6 * H},
         4.5 * H,
         0,
         3,
         4,
         0.75,
         0.25,
         4.5 * H},
        {"the other set 9 hours on", {4 * H, 14 * H}, 5 * H - 30, 0, 1, 1, 0.5, 0.5, 5 * H - 30},
        {"the other set 10 hours before", {4 * H, 14 * H}, 10.5 * H, 0, 2, 2, 0.5, 0.5, 10.5 * H},
        {"both 3 hours away", {2 * H, 8 * H}, 5 * H, 0, 1, 2, 0.5, 0.5, 5 * H},
        {"set order not that of time", {6 * H, 4 * H}, 5.5 * H, 0, 2, 1, 0.25, 0.75, 5.5 * H},
    };
    for (const auto& c : cases) {
        placesets(c.at);
        const Vec3 x1 = calc(5, c.k1, c.teval), x2 = calc(5, c.k2, c.teval);
        double t = c.t;
        Vec3 x{}, v{};
        int ierr = -5;
        bcorb(t, 5, x, v, ierr, 1, W2138 + (c.weeks * WEEKS + c.t) / DAYS);
        EXPECT_EQ(ierr, 0) << c.what;
        EXPECT_EQ(t, c.teval) << c.what;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(x[k], c.w1 * x1[k] + c.w2 * x2[k], 1e-6) << c.what << ' ' << k;
        if (c.k1 == c.k2) {
            EXPECT_EQ(x, x1) << c.what; // the lone set's orbit itself
        }
    }
}

// Within 4 hours (and the millisecond of the day count's rounding) of a set, and past it.
TEST(Bcorb, ReachOfTheSets) {
    placesets({7200, 14400});
    const struct {
        double t; // s of week 2138
        int ierr;
    } cases[] = {{7200 - 14400, 0},  {7200 - 14400.002, BCFAR}, {14400 + 14400, 0},
                 {28800.002, BCFAR}, {WEEKS + 7200, BCFAR},     {-WEEKS + 9000, BCFAR}};
    for (const auto& c : cases) {
        double t = std::fmod(c.t + WEEKS, WEEKS);
        Vec3 x{1, 1, 1}, v{1, 1, 1};
        int ierr = -5;
        bcorb(t, 5, x, v, ierr, 1, W2138 + c.t / DAYS);
        EXPECT_EQ(ierr, c.ierr) << c.t;
        if (c.ierr != 0) {
            EXPECT_EQ(x, (Vec3{0, 0, 0})) << c.t;
            EXPECT_EQ(v, (Vec3{0, 0, 0})) << c.t;
        }
    }
}

TEST(Bcorb, OneSetAndNoSet) {
    const auto& sets = realsets(5);
    bceph.reset();
    putset(5, 1, sets[0]);
    bceph.nbcset(5) = 1;
    double t = sets[0][BC_TOE - 1] + 5000;
    const double tepoch = bctoe(1, 5) + 5000 / DAYS;
    Vec3 x{}, v{};
    int ierr = -5;
    bcorb(t, 5, x, v, ierr, 1, tepoch);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(x, calc(5, 1, t));

    x = {1, 1, 1}, v = {1, 1, 1};
    bcorb(t, 9, x, v, ierr, 1, tepoch);
    EXPECT_EQ(ierr, 9);
    EXPECT_EQ(x, (Vec3{0, 0, 0}));
    EXPECT_EQ(v, (Vec3{0, 0, 0}));
    bcorb(t, 0, x, v, ierr, 1, tepoch);
    EXPECT_NE(ierr, 0); // satellite 0 never has an orbit
}

// Broadcast positions against the IGS final orbit of the same day.
namespace {

// Days from 1970-01-01 of a Gregorian date.
long daysfrom1970(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Sp3Pos {
    double sow;  // GPS seconds of week
    double tday; // MJD and fraction of day
    int sv;
    Vec3 x; // m
};

// The GPS positions of an SP3 file ("*" epoch lines and "PG" position lines, km).
std::vector<Sp3Pos> sp3gps(const std::string& path) {
    std::vector<Sp3Pos> out;
    std::istringstream in(navtest::readfile(path));
    std::string line;
    double sow = 0, tday = 0;
    while (std::getline(in, line)) {
        if (line.rfind("* ", 0) == 0) {
            const int y = std::stoi(line.substr(3, 4)), mo = std::stoi(line.substr(8, 2)),
                      d = std::stoi(line.substr(11, 2)), h = std::stoi(line.substr(14, 2)),
                      mi = std::stoi(line.substr(17, 2));
            const double s = std::stod(line.substr(20, 11));
            const long days = daysfrom1970(y, mo, d) - daysfrom1970(1980, 1, 6);
            sow = double(days % 7) * 86400 + h * 3600 + mi * 60 + s;
            tday = 44244.0 + double(days) + (h * 3600 + mi * 60 + s) / 86400;
        } else if (line.rfind("PG", 0) == 0) {
            Sp3Pos p{sow, tday, std::stoi(line.substr(2, 2)), {}};
            for (int k = 0; k < 3; ++k)
                p.x[k] = std::stod(line.substr(4 + 14 * k, 14)) * 1000.0;
            if (p.x[0] != 0 || p.x[1] != 0 || p.x[2] != 0)
                out.push_back(p);
        }
    }
    return out;
}

struct OrbitDay {
    const char* nav;
    const char* sp3;
    double mjd; // the day
};

void PrintTo(const OrbitDay& d, std::ostream* os) {
    *os << d.nav;
}

class BroadcastVsPrecise : public testing::TestWithParam<OrbitDay> {};

} // namespace

TEST_P(BroadcastVsPrecise, WithinFiveMetres) {
    const OrbitDay& day = GetParam();
    bceph.reset();
    ASSERT_EQ(bcread(10, navtest::datapath(day.nav), day.mjd, day.mjd + 1), 0);
    struct Stat {
        double sq = 0, inside = 0, outside = 0; // squares; largest within / past the sets
        int n = 0;
    };
    std::map<int, Stat> stat;
    for (const Sp3Pos& p : sp3gps(navtest::datapath(day.sp3))) {
        const int n = bceph.nbcset(p.sv);
        bool healthy = n > 0;
        for (int k = 1; k <= n; ++k)
            healthy = healthy && bceph.bcset(BC_HEALTH, k, p.sv) == 0;
        if (!healthy)
            continue;
        double t = p.sow;
        Vec3 x{}, v{};
        int ierr = -5;
        bcorb(t, p.sv, x, v, ierr, 1, p.tday);
        ASSERT_EQ(ierr, 0);
        const double d = std::hypot(x[0] - p.x[0], x[1] - p.x[1], x[2] - p.x[2]);
        // Files of one day hold no week change: the span of the sets is that of their toe.
        const bool within =
            p.sow >= bceph.bcset(BC_TOE, 1, p.sv) && p.sow <= bceph.bcset(BC_TOE, n, p.sv);
        Stat& s = stat[p.sv];
        s.sq += d * d;
        s.n += 1;
        (within ? s.inside : s.outside) = std::max(within ? s.inside : s.outside, d);
    }
    EXPECT_GE(stat.size(), 29u);
    double rmsmax = 0, inmax = 0, outmax = 0;
    for (const auto& [sv, s] : stat) {
        const double rms = std::sqrt(s.sq / s.n);
        EXPECT_LT(rms, 5.0) << "G" << sv;
        EXPECT_LT(s.inside, 10.0) << "G" << sv;
        rmsmax = std::max(rmsmax, rms);
        inmax = std::max(inmax, s.inside);
        outmax = std::max(outmax, s.outside);
    }
    std::printf("%s: %zu satellites, largest rms %.2f m, largest single %.2f m between the "
                "first and last set, %.2f m past them\n",
                day.nav, stat.size(), rmsmax, inmax, outmax);
}

INSTANTIATE_TEST_SUITE_P(RealDays, BroadcastVsPrecise,
                         testing::Values(OrbitDay{"brdc1820.10n", "igs15904.sp3", 55378.0},
                                         OrbitDay{"brdc0010.21n", "igs21385.sp3", 59215.0}));

// A satellite without sets from 04:00 to 14:00 (the sets of a file missing): within 4 hours of
// its last set before the gap or its first after it, that set alone gives the orbit, as near
// the precise orbit as the set's own age allows; in the middle of the gap it has none. The
// set 10 hours away takes no part in the blend.
TEST(Bcorb, ALoneSetWithinReachAgainstThePreciseOrbit) {
    const auto nt = navtest::navtext(navtest::datapath("brdc0010.21n"));
    std::string text;
    for (const auto& l : nt.header)
        text += l + "\n";
    int dropped = 0;
    for (const auto& r : nt.recs) {
        const bool gap = r[0].compare(0, 12, "21 21  1  1 ") == 0 &&
                         std::stoi(r[0].substr(12, 2)) >= 4 && std::stoi(r[0].substr(12, 2)) < 14;
        dropped += gap;
        for (const auto& l : r)
            text += gap ? "" : l + "\n";
    }
    ASSERT_EQ(dropped, 4); // 06:00 to 12:00; the last set before the gap is that of 03:59:44
    const std::string path = navtest::scratch("gap21.21n");
    navtest::writefile(path, text);
    bceph.reset();
    ASSERT_EQ(bcread(10, path, 59215, 59216), 0);
    const double before = 59215 + (4 * 3600 - 16) / 86400.0, after = 59215 + 14 / 24.0;
    double within2 = 0, within4 = 0;
    int far = 0;
    for (const Sp3Pos& p : sp3gps(navtest::datapath("igs21385.sp3"))) {
        const double from = std::min(std::fabs(p.tday - before), std::fabs(p.tday - after)) * DAYS;
        if (p.sv != 21 || p.tday <= before || p.tday >= after)
            continue;
        double t = p.sow;
        Vec3 x{}, v{};
        int ierr = -5;
        bcorb(t, 21, x, v, ierr, 1, p.tday);
        if (from > BCREACH + BCREACHTOL) {
            EXPECT_EQ(ierr, BCFAR) << p.tday;
            ++far;
            continue;
        }
        ASSERT_EQ(ierr, 0) << p.tday;
        const double d = std::hypot(x[0] - p.x[0], x[1] - p.x[1], x[2] - p.x[2]);
        (from <= 7200 ? within2 : within4) = std::max(from <= 7200 ? within2 : within4, d);
    }
    EXPECT_EQ(far, 8); // 08:00 to 09:45, 10:00 being 4 hours before the set of 14:00
    std::printf("PRN21 alone: %.1f m within 2 hours of its set, %.1f m within 4 hours\n", within2,
                within4);
    EXPECT_LT(within2, 15.0);
    EXPECT_LT(within4, 80.0);
}

// The reach of a satellite's sets counts GPS weeks: the reference time of a set lies in the
// week of its clock epoch, or in the next or the one before where its toe lies across the
// week's end from the clock epoch; a set of the same time of another week is a week away.
TEST(Bctoe, CountsGpsWeeks) {
    const struct Case {
        const char* what;
        double tclk, toe; // clock epoch (tday) and reference time (s of week) of the set
        double t;         // epoch (tday)
        double gap;       // s
    } cases[] = {
        {"at the reference time", W2138 + 5.5, 475200, W2138 + 5.5, 0},
        {"four hours after", W2138 + 5.5, 475200, W2138 + 5.5 + 4 / 24.0, 14400},
        {"across the week's end", W2138 + 6 + 22 / 24.0, 597600, W2138 + 7 + 1.5 / 24.0, 12600},
        {"toe in the next week", W2138 + 7 - 16 / 86400.0, 0, W2138 + 7 + 2 / 24.0, 7200},
        {"toe in the week before", W2138 + 7 + 16 / 86400.0, 604784, W2138 + 7, 16},
        {"a week later", W2138 + 5.5, 475200, W2138 + 12.5, 604800},
        {"ten years on, the same time of week", W2138 - 7 * 548 + 5.5, 475200, W2138 + 5.5,
         7 * 548 * 86400.0},
    };
    for (const Case& c : cases) {
        bceph.reset();
        Set s = realsets(5)[0];
        s[BC_TCLK - 1] = c.tclk;
        s[BC_TOE - 1] = c.toe;
        putset(5, 1, s);
        bceph.nbcset(5) = 1;
        EXPECT_NEAR(std::fabs(c.t - bctoe(1, 5)) * 86400, c.gap, 1e-3) << c.what;
    }
}

// The sets of a whole file against a window: how many lie in it, and the span of them all.
TEST(Bcspan, CountsTheSetsOfAWindow) {
    bceph.reset();
    double first = -1, last = -1;
    EXPECT_EQ(bcspan(0, 1e6, first, last), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    ASSERT_EQ(bcread(30, navtest::datapath("brdc0010.21n"), 59215, 59216), 0);
    // the daily file of 1 January 2021: its sets from 22:00 the day before to 00:00 after
    EXPECT_GT(bcspan(59215, 59216, first, last), 300);
    EXPECT_NEAR(first, 59214 + 22 / 24.0, 1e-9);
    EXPECT_NEAR(last, 59216, 1e-9);
    EXPECT_EQ(bcspan(59217, 59218, first, last), 0);
    EXPECT_EQ(bcspan(59216, 59217, first, last) > 0, true); // the sets of 00:00
}
