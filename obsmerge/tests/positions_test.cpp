// Satellite positions: seconds of week on hand-worked epochs; broadcast and precise
// positions of the same day compared as a user of either mode would see them; the
// no-orbit warning once per satellite; the end of the precise file; fatal precise faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "bcorbit.h"
#include "broadcast.h"
#include "inteph.h"
#include "positions.h"
#include "precise.h"
#include "units.h"

using namespace obsmerge;
using namespace geodesy;

namespace {

std::string data(const std::string& name) {
    return std::string(OBSMERGE_TEST_DATA) + "/" + name;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// One epoch's worth of the run's arrays.
struct Epoch {
    PerSv<int> svep, svexcl;
    SvXyz svxyz, svvel;
    int nsvep = 0;
    void see(std::initializer_list<int> svs) {
        nsvep = 0;
        for (int sv : svs)
            svep(++nsvep) = sv;
    }
};

// The summary file on unit 9 in a scratch directory.
struct Summary {
    std::string path;
    Summary() {
        char tmpl[] = "/tmp/positionsXXXXXX";
        path = std::string(mkdtemp(tmpl)) + "/kolvane.sum";
        ucloseall();
        peph.reset();
        pephbuf.reset();
        uopen(LUSUM, path, "UNKNOWN");
    }
    std::string text() {
        uclose(LUSUM);
        return slurp(path);
    }
};

constexpr double MJD0 = 59215.0; // 1 January 2021, a Friday of GPS week 2138

TEST(Tsecwk, SecondsOfWeek) {
    const struct {
        double t;
        double sow;
    } cases[] = {
        {44244.0, 0.0},         // Sunday 6 January 1980, 00:00
        {44244.5, 43200.0},     // noon of that day
        {44251.25, 21600.0},    // the next Sunday, 06:00
        {MJD0, 432000.0},       // Friday 1 January 2021 (the SP3 header says 432000)
        {MJD0 + 2.75, 64800.0}, // Sunday 3 January, 18:00
    };
    for (const auto& c : cases)
        EXPECT_NEAR(tsecwk(c.t), c.sow, 1e-6) << c.t;
}

// Broadcast and precise orbits of 1 January 2021 agree to a few metres (the broadcast
// orbit is of the antenna phase centre, the precise one of the centre of mass).
TEST(Svpos, BroadcastAndPreciseAgree) {
    Summary sum;
    bceph.reset();
    ASSERT_EQ(bcread(LUTMP, data("job-2021-001/brdc0010.21n"), MJD0, MJD0 + 1), 0);
    int nweph = 0;
    ASSERT_EQ(ieph(LUPREC, data("igs21385.sp3"), nweph), 0);
    const std::string pname = fixed(data("igs21385.sp3"), 64);

    auto bc = std::make_unique<Epoch>(), pr = std::make_unique<Epoch>();
    double sum2[33] = {}, worst[33] = {};
    int n = 0;
    for (double t = MJD0; t <= MJD0 + 1 - 1.0 / 96 + 1e-9; t += 300.0 / 86400.0, ++n) {
        bc->see({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
        pr->see({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
        svpos(0, bc->nsvep, bc->svep, t, LUPREC, pname, nweph, bc->svexcl, bc->svxyz, bc->svvel);
        svpos(1, pr->nsvep, pr->svep, t, LUPREC, pname, nweph, pr->svexcl, pr->svxyz, pr->svvel);
        for (int sv = 1; sv <= 32; ++sv) {
            if (bc->svexcl(sv) || pr->svexcl(sv))
                continue;
            const double d =
                std::hypot(bc->svxyz(sv, 1) - pr->svxyz(sv, 1), bc->svxyz(sv, 2) - pr->svxyz(sv, 2),
                           bc->svxyz(sv, 3) - pr->svxyz(sv, 3));
            sum2[sv] += d * d;
            worst[sv] = std::max(worst[sv], d);
            // velocities of the two modes: within 0.2 m/s (0.11 m/s seen on this day)
            for (int i = 1; i <= 3; ++i)
                EXPECT_NEAR(bc->svvel(sv, i), pr->svvel(sv, i), 0.2) << sv << " " << t;
        }
    }
    int compared = 0;
    for (int sv = 1; sv <= 32; ++sv) {
        bool healthy = bceph.nbcset(sv) > 0;
        for (int k = 1; k <= bceph.nbcset(sv); ++k)
            healthy = healthy && bceph.bcset(BC_HEALTH, k, sv) == 0;
        if (!healthy)
            continue;
        ++compared;
        EXPECT_LT(std::sqrt(sum2[sv] / n), 5.0) << "RMS of G" << sv;
        EXPECT_LT(worst[sv], 10.0) << "largest difference of G" << sv;
    }
    EXPECT_GE(compared, 29);
    EXPECT_EQ(count(sum.text(), "NO ORBIT DATA"), 0);
}

// GLONASS seen by the observation reader as 38: no precise orbit, one warning, and the
// satellite skipped from then on; one excluded by the control file is skipped silently.
TEST(Svpos, SatelliteWithoutOrbitWarnedOnceAndExcluded) {
    for (int iprec : {0, 1}) {
        Summary sum;
        bceph.reset();
        ASSERT_EQ(bcread(LUTMP, data("job-2021-001/brdc0010.21n"), MJD0, MJD0 + 1), 0);
        int nweph = 0;
        ASSERT_EQ(ieph(LUPREC, data("igs21385.sp3"), nweph), 0);
        auto ep = std::make_unique<Epoch>();
        ep->svexcl(5) = 1;
        for (int k = 0; k < 3; ++k) {
            ep->see({3, 38, 5});
            svpos(iprec, ep->nsvep, ep->svep, MJD0 + 0.1 + k * 30 / 86400.0, LUPREC,
                  data("igs21385.sp3"), nweph, ep->svexcl, ep->svxyz, ep->svvel);
        }
        const std::string text = sum.text();
        const std::string want = iprec
                                     ? " WARNING: NO ORBIT DATA FOR PRN38 IN PRECISE EPHEMERIS."
                                     : " WARNING: NO ORBIT DATA FOR PRN38 IN BROADCAST EPHEMERIS.";
        EXPECT_EQ(count(text, want), 1) << text;
        EXPECT_EQ(count(text, "PRN05"), 0);
        EXPECT_EQ(ep->svexcl(38), 1);
        EXPECT_EQ(ep->svexcl(3), 0);
        EXPECT_GT(std::hypot(ep->svxyz(3, 1), ep->svxyz(3, 2), ep->svxyz(3, 3)), 2.0e7);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(ep->svxyz(5, i), 0.0);
    }
}

// The interpolator meets the end of a file whose header claims more epochs: a zero
// position is stored, the satellite stays included, and one pair of warnings names the file,
// however many satellites and epochs follow. An epoch without satellites changes nothing.
TEST(Svpos, EndOfPreciseFileStoresZeros) {
    Summary sum;
    int nweph = 0;
    ASSERT_EQ(ieph(LUPREC, data("sp3_fewer_epochs_than_header.sp3"), nweph), 0);
    auto ep = std::make_unique<Epoch>();
    ep->svxyz(4, 1) = 123.0;
    ep->see({});
    const std::string pname = fixed("  short.sp3", 64);
    svpos(1, ep->nsvep, ep->svep, MJD0 + 0.5, LUPREC, pname, nweph, ep->svexcl, ep->svxyz,
          ep->svvel);
    EXPECT_EQ(ep->svxyz(4, 1), 123.0);
    for (int k = 0; k < 3; ++k) {
        ep->see({4, 7});
        svpos(1, ep->nsvep, ep->svep, MJD0 + 0.5 + k * 30 / 86400.0, LUPREC, pname, nweph,
              ep->svexcl, ep->svxyz, ep->svvel);
    }
    EXPECT_EQ(ep->svxyz(4, 1), 0.0);
    EXPECT_EQ(ep->svexcl(4), 0);
    const std::string text = sum.text();
    EXPECT_EQ(text, " WARNING: FILE short.sp3.\r\n"
                    " WARNING: THE PRECISE EPHEMERIS HOLDS 2 OF THE 96 EPOCHS OF ITS HEADER.\r\n");
}

// A position or velocity that is not finite, from either orbit, is no orbit: warned once,
// excluded, nothing stored, so it can reach no database.
TEST(Svpos, NonFinitePositionIsNoOrbit) {
    {
        Summary sum;
        bceph.reset();
        ASSERT_EQ(bcread(LUTMP, data("job-2021-001/brdc0010.21n"), MJD0, MJD0 + 1), 0);
        ASSERT_GT(bceph.nbcset(10), 1);
        bceph.bcset(BC_SQRTA, 1, 10) = 0.0; // a set that gives NaN, put past the reader
        auto ep = std::make_unique<Epoch>();
        ep->svxyz(10, 2) = 123.0;
        int nweph = 0;
        for (int k = 0; k < 3; ++k) {
            ep->see({10, 3});
            svpos(0, ep->nsvep, ep->svep, MJD0 + k * 30 / 86400.0, LUPREC, std::string(64, ' '),
                  nweph, ep->svexcl, ep->svxyz, ep->svvel);
        }
        EXPECT_EQ(ep->svexcl(10), 1);
        EXPECT_EQ(ep->svexcl(3), 0);
        EXPECT_EQ(ep->svxyz(10, 2), 123.0);
        const std::string text = sum.text();
        EXPECT_EQ(count(text, "WARNING"), 1) << text;
        EXPECT_EQ(count(text, " WARNING: NO ORBIT DATA FOR PRN10 IN BROADCAST EPHEMERIS."), 1);
    }
    {
        // X of G01 at the first epoch near the top of the double range: the sums overflow.
        Summary sum;
        std::string sp3 = slurp(data("igs21385.sp3"));
        const std::size_t at = sp3.find("\nPG01");
        ASSERT_NE(at, std::string::npos);
        sp3.replace(at + 5, 14, " 9.999999D+307");
        const std::string path = sum.path.substr(0, sum.path.rfind('/')) + "/huge.sp3";
        std::ofstream(path, std::ios::binary) << sp3;
        int nweph = 0;
        ASSERT_EQ(ieph(LUPREC, path, nweph), 0);
        auto ep = std::make_unique<Epoch>();
        for (int k = 0; k < 3; ++k) {
            ep->see({1, 2});
            svpos(1, ep->nsvep, ep->svep, MJD0 + k * 30 / 86400.0, LUPREC, fixed(path, 64), nweph,
                  ep->svexcl, ep->svxyz, ep->svvel);
        }
        EXPECT_EQ(ep->svexcl(1), 1);
        EXPECT_EQ(ep->svexcl(2), 0);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(ep->svxyz(1, i), 0.0);
        EXPECT_GT(std::hypot(ep->svxyz(2, 1), ep->svxyz(2, 2), ep->svxyz(2, 3)), 2.0e7);
        const std::string text = sum.text();
        EXPECT_EQ(count(text, "WARNING"), 1) << text;
        EXPECT_EQ(count(text, " WARNING: NO ORBIT DATA FOR PRN01 IN PRECISE EPHEMERIS."), 1);
    }
}

// A precise file without its 01:00 epoch and with the position of PRN07 at 01:45 written
// 0 0 0: both in the first window. At the first call the file is named once, then the epoch
// and the position with their lines, each once however many epochs follow; no orbit is
// stored where the window holds either, and later the whole file's orbit is, with both
// satellites still included.
TEST(Svpos, MissingEpochAndAbsentPositionGiveNoOrbitThere) {
    Summary sum;
    std::string sp3 = slurp(data("igs21385.sp3"));
    const std::size_t b5 = sp3.find("*  2021  1  1  1  0"), b6 = sp3.find("*  2021  1  1  1 15");
    ASSERT_LT(b5, b6);
    sp3.erase(b5, b6 - b5);
    const std::size_t g7 = sp3.find("PG07", sp3.find("*  2021  1  1  1 45"));
    sp3.replace(g7 + 4, 42, "      0.000000      0.000000      0.000000");
    const std::string dir = sum.path.substr(0, sum.path.rfind('/'));
    std::ofstream(dir + "/gaps.sp3", std::ios::binary) << sp3;
    const std::string pname = fixed(dir + "/gaps.sp3", 64);
    int nweph = 0;
    ASSERT_EQ(ieph(LUPREC, pname, nweph), 0);
    auto ep = std::make_unique<Epoch>();
    for (int k = 0; k < 360; ++k) { // 00:00 to 02:59:30
        ep->see({7, 3});
        svpos(1, ep->nsvep, ep->svep, MJD0 + k * 30 / 86400.0, LUPREC, pname, nweph, ep->svexcl,
              ep->svxyz, ep->svvel);
        for (int i = 0; i < 2; ++i) {
            const int sv = i == 0 ? 7 : 3;
            const bool zero = ep->svxyz(sv, 1) == 0 && ep->svvel(sv, 3) == 0;
            // Windows of 10 epochs hold epoch 5 (01:00) before 02:07:30, epoch 8 (01:45)
            // before 02:52:30; at those the request lies half-way between two epochs, where
            // the rounding of the time picks the window.
            const int until = sv == 7 ? 345 : 255;
            if (k != until) {
                EXPECT_EQ(zero, k < until) << sv << " " << k;
            }
        }
    }
    EXPECT_EQ(ep->svexcl(7), 0);
    EXPECT_EQ(ep->svexcl(3), 0);
    const std::string file = " WARNING: FILE " + dir + "/gaps.sp3.\r\n";
    EXPECT_EQ(sum.text(),
              file + " WARNING: EPOCH LINE 155 IS NOT 2021-01-01 01:00:00 OF ITS PLACE.\r\n"
                     " WARNING: NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS THAT EPOCH.\r\n"
                     " WARNING: LINE 228: THE POSITION OF PRN07 AT 2021-01-01 01:45:00 IS "
                     "ABSENT.\r\n"
                     " WARNING: PRN07 HAS NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS IT.\r\n");
}

// A file too short to interpolate ends the run with the read error line and its status.
TEST(SvposDeathTest, ShortPreciseFileEndsTheRun) {
    Summary sum;
    const std::string pname = fixed(data("sp3_nine_epochs.sp3"), 64);
    auto run = [&] {
        int nweph = 0;
        ieph(LUPREC, pname, nweph);
        auto ep = std::make_unique<Epoch>();
        ep->see({1});
        svpos(1, ep->nsvep, ep->svep, MJD0, LUPREC, pname, nweph, ep->svexcl, ep->svxyz, ep->svvel);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    const std::string text = slurp(sum.path);
    EXPECT_NE(
        text.find(" ERROR: IOSTAT=   -3 READING LU= 12, \"" + data("sp3_nine_epochs.sp3") + "\"."),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("TERMINATION WITH IOS=   -3"), std::string::npos) << text;
}

} // namespace

// A broadcast orbit reaches 4 hours from the reference time of the satellite's last set:
// at that epoch the satellite has its orbit, past it a zero position and velocity (it stays
// included, and gets its orbit again at an epoch near a set), with one pair of warnings
// naming the navigation file and the first epoch beyond the reach; within the day of the file
// no epoch is beyond it.
TEST(Svpos, BroadcastOrbitReachesFourHoursFromTheSets) {
    Summary sum;
    bceph.reset();
    ASSERT_EQ(bcread(LUTMP, data("job-2021-001/brdc0010.21n"), MJD0, MJD0 + 1), 0);
    double last = 0;
    for (int k = 1; k <= bceph.nbcset(3); ++k)
        last = std::max(last, bctoe(k, 3));
    ASSERT_NEAR(last, MJD0 + 1, 1e-9); // the set of 00:00 of the next day
    auto ep = std::make_unique<Epoch>();
    int nweph = 0;
    const auto at = [&](double t) {
        ep->see({3});
        svpos(0, ep->nsvep, ep->svep, t, LUPREC, std::string(64, ' '), nweph, ep->svexcl, ep->svxyz,
              ep->svvel);
        return std::hypot(ep->svxyz(3, 1), ep->svxyz(3, 2), ep->svxyz(3, 3));
    };
    for (double t = MJD0; t < MJD0 + 1; t += 30 / 86400.0)
        ASSERT_GT(at(t), 2.0e7) << t;
    EXPECT_GT(at(MJD0 + 1 + 4 / 24.0), 2.0e7);
    const Vec3 x = {ep->svxyz(3, 1), ep->svxyz(3, 2), ep->svxyz(3, 3)};
    double ts = tsecwk(MJD0 + 1 + 4 / 24.0);
    Vec3 xb, vb;
    int ierr = -1;
    bcorb(ts, 3, xb, vb, ierr, 1, MJD0 + 1 + 4 / 24.0);
    EXPECT_EQ(x, xb); // the orbit of today within the reach
    EXPECT_EQ(at(MJD0 + 1 + 4 / 24.0 + 30 / 86400.0), 0.0);
    EXPECT_EQ(std::hypot(ep->svvel(3, 1), ep->svvel(3, 2), ep->svvel(3, 3)), 0.0);
    EXPECT_EQ(at(MJD0 + 3), 0.0);
    EXPECT_EQ(ep->svexcl(3), 0);
    EXPECT_GT(at(MJD0 + 0.5), 2.0e7);
    EXPECT_EQ(sum.text(), " WARNING: FILE " + data("job-2021-001/brdc0010.21n") +
                              ".\r\n WARNING: PRN03 HAS NO BROADCAST SET WITHIN 4 HOURS OF "
                              "2021-01-02 04:00:30.\r\n");
}
