// The binary observation and orbit databases, read back by a reader of their own: each
// record framed by its 4-byte little-endian length before and after, 4-byte integers and
// 8-byte IEEE doubles, little-endian. In process with arrays filled here (hand-worked
// records, usability, ionospheric rates, file names, faults) and through the real program.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "broadcast.h"
#include "caltime.h"
#include "database.h"
#include "dbreader.h"
#include "e2e.h"
#include "fixed.h"
#include "positions.h"
#include "rinexhdr.h"
#include "scratch.h"

using namespace obsmerge;
using namespace geodesy;

namespace {

// Observation record A: the head fields.
struct Head {
    int year, month, day, hour, minute;
    double sec;
    int doy, ndbsv, nsta, irec;
    std::vector<int> sv;
};

Head head(const Rec& r) {
    Head h{r.i4(0),    r.i4(1),    r.i4(2),    r.i4(3),    r.i4(4), r.r8at(20),
           r.i4at(28), r.i4at(32), r.i4at(36), r.i4at(40), {}};
    EXPECT_EQ(r.size(), 44u + 4u * std::size_t(h.ndbsv));
    for (int k = 0; k < h.ndbsv && 44u + 4u * std::size_t(k) < r.size(); ++k)
        h.sv.push_back(r.i4at(44 + 4 * std::size_t(k)));
    return h;
}

// --- the run's arrays, filled by the tests ---

struct Arrays {
    SvSta2 phscor, rngcor, phsaux;
    Table<double, MAXST, MAXSV> trop;
    SvXyz svxyz, svvel;
    PerSv<int> svep;
    int nsvep = 0;
    SvStaI nobs, nion;
    SvStaD sumion, ionlst, tionlst;

    // A pair with both phases, both ranges (1 m apart) and corrected phases.
    void good(int s, int i) {
        for (int f = 1; f <= 2; ++f) {
            phscor(s, i, f) = 1000.0 * s + 100.0 * i + f + 0.25;
            rngcor(s, i, f) = 2.0e7 + 1000.0 * s + 10.0 * i + f;
            phsaux(s, i, f) = 0.0;
        }
    }
    void absent(int s, int i) {
        for (int f = 1; f <= 2; ++f)
            phscor(s, i, f) = rngcor(s, i, f) = phsaux(s, i, f) = missval;
    }
    void see(std::initializer_list<int> svs) {
        nsvep = 0;
        for (int s : svs)
            svep(++nsvep) = s;
    }
    void write(int irec, double t, int nsta, const std::string& dbname, int idtflg = 1,
               int iorflg = 1) {
        wrtdat(LUTMP, LUOR, irec, t, phscor, rngcor, phsaux, trop, svxyz, svvel, nsta, nsvep, svep,
               geodesy::fixed(dbname, 8), idtflg, iorflg, nobs, sumion, nion, ionlst, tionlst);
    }
};

void phsfrq(int frq) {
    obshdr.reset();
    for (int i = 1; i <= MAXST; ++i)
        obshdr.phsfrq(i) = frq;
}

constexpr double MJD20060 = 58909.0; // 1 March 2020, day 61 of a leap year

// Three stations, four satellites: 5 usable everywhere; 12 usable at station 2 only
// (station 3's equal ranges take its corrected phases away); 31 usable at stations 1 and
// 3 with station 2 absent; 40 usable at 1 and 2, station 3 with equal ranges.
TEST(Wrtdat, RecordsOfTwoEpochsHoldEveryValueInTheirPlace) {
    Scratch dir;
    phsfrq(3);
    auto a = std::make_unique<Arrays>();
    for (int s : {5, 12, 31, 40})
        for (int i = 1; i <= 3; ++i)
            a->good(s, i);
    a->absent(12, 1);
    a->rngcor(12, 3, 2) = a->rngcor(12, 3, 1) + 0.009;
    a->absent(31, 2);
    a->rngcor(40, 3, 2) = a->rngcor(40, 3, 1) - 0.005;
    for (int s = 1; s <= MAXSV; ++s) {
        for (int i = 1; i <= MAXST; ++i)
            a->trop(i, s) = 2.0 + 0.01 * s + 0.001 * i;
        for (int x = 1; x <= 3; ++x) {
            a->svxyz(s, x) = 1.0e7 * x + s + 0.123456789;
            a->svvel(s, x) = -100.0 * x - 0.001 * s;
        }
    }
    a->see({5, 12, 31, 40});
    const double t1 = MJD20060 + (13 * 3600 + 14 * 60 + 15.5) / 86400.0;
    const double t2 = MJD20060 + (13 * 3600 + 14 * 60 + 45.5) / 86400.0;
    a->write(1, t1, 3, "ABC");
    a->write(2, t2, 3, "ABC");
    uclose(LUTMP);
    uclose(LUOR);

    const std::vector<int> dbsv = {5, 31, 40};
    auto value = [&](int s, int i, int v) {
        if (s == 31 && i == 2 && v != 7)
            return missval;
        if (s == 40 && i == 3 && (v == 3 || v == 6))
            return missval; // equal ranges
        const int f = v <= 3 ? 1 : 2;
        switch (v) {
        case 1:
        case 4:
            return 1000.0 * s + 100.0 * i + f + 0.25;
        case 2:
            return 2.0e7 + 1000.0 * s + 10.0 * i + 1;
        case 5:
            return s == 40 && i == 3 ? 2.0e7 + 1000.0 * s + 10.0 * i + 1 - 0.005
                                     : 2.0e7 + 1000.0 * s + 10.0 * i + 2;
        case 7:
            return 2.0 + 0.01 * s + 0.001 * i;
        default:
            return 0.0;
        }
    };

    const auto dt = records(dir.read("ABCdt.dat"));
    ASSERT_EQ(dt.size(), 4u);
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e + 1);
        const Head h = head(dt[std::size_t(2 * e)]);
        EXPECT_EQ(h.year, 20);
        EXPECT_EQ(h.month, 3);
        EXPECT_EQ(h.day, 1);
        EXPECT_EQ(h.hour, 13);
        EXPECT_EQ(h.minute, 14);
        EXPECT_NEAR(h.sec, e == 0 ? 15.5 : 45.5, 1e-9);
        EXPECT_EQ(h.doy, 61);
        EXPECT_EQ(h.ndbsv, 3);
        EXPECT_EQ(h.nsta, 3);
        EXPECT_EQ(h.irec, e + 1);
        EXPECT_EQ(h.sv, dbsv);
        const Rec& b = dt[std::size_t(2 * e + 1)];
        ASSERT_EQ(b.size(), 56u * 3 * 3);
        std::size_t off = 0;
        for (int i = 1; i <= 3; ++i)
            for (int s : dbsv)
                for (int v = 1; v <= 7; ++v, off += 8)
                    EXPECT_EQ(b.r8at(off), value(s, i, v))
                        << "sta " << i << " sv " << s << " #" << v;
    }

    const auto orb = records(dir.read("ABCor.dat"));
    ASSERT_EQ(orb.size(), 4u);
    for (int e = 0; e < 2; ++e) {
        const Rec& ra = orb[std::size_t(2 * e)];
        ASSERT_EQ(ra.size(), 16u);
        EXPECT_EQ((std::vector<int>{ra.i4(0), ra.i4(1), ra.i4(2)}), dbsv);
        EXPECT_EQ(ra.i4(3), e + 1);
        const Rec& rb = orb[std::size_t(2 * e + 1)];
        ASSERT_EQ(rb.size(), 48u * 3);
        std::size_t off = 0;
        for (int s : dbsv)
            for (int x = 1; x <= 3; ++x, off += 16) {
                EXPECT_EQ(rb.bits(off), std::bit_cast<std::uint64_t>(1.0e7 * x + s + 0.123456789));
                EXPECT_EQ(rb.bits(off + 8), std::bit_cast<std::uint64_t>(-100.0 * x - 0.001 * s));
            }
    }
    // counted pairs, the database or not
    EXPECT_EQ(a->nobs(12, 2), 2);
    EXPECT_EQ(a->nobs(12, 1) + a->nobs(12, 3), 0);
    EXPECT_EQ(a->phsaux(12, 3, 1), missval);
    EXPECT_EQ(a->phsaux(12, 3, 2), missval);
    EXPECT_EQ(a->nobs(5, 3), 2);
    EXPECT_EQ(a->nobs(40, 3), 0);
}

// An epoch without a satellite usable at two stations: both records on each file, the
// observation head ending after the record number, both record B and the orbit A holding
// only the record number.
TEST(Wrtdat, EpochWithoutDatabaseSatellites) {
    Scratch dir;
    phsfrq(3);
    auto a = std::make_unique<Arrays>();
    a->good(7, 1);
    a->absent(7, 2);
    a->see({7});
    a->write(1, 59215.0, 2, "e");
    uclose(LUTMP);
    uclose(LUOR);
    const auto dt = records(dir.read("edt.dat"));
    ASSERT_EQ(dt.size(), 2u);
    const Head h = head(dt[0]);
    EXPECT_EQ(h.ndbsv, 0);
    EXPECT_EQ(h.irec, 1);
    EXPECT_EQ(dt[1].size(), 0u);
    const auto orb = records(dir.read("eor.dat"));
    ASSERT_EQ(orb.size(), 2u);
    ASSERT_EQ(orb[0].size(), 4u);
    EXPECT_EQ(orb[0].i4(0), 1);
    EXPECT_EQ(orb[1].size(), 0u);
    EXPECT_EQ(dir.read("eor.dat"), std::string("\4\0\0\0\1\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(a->nobs(7, 1), 1);
}

// Which values a pair needs follows the phase frequencies its station declares.
TEST(Wrtdat, UsablePairByDeclaredFrequencies) {
    struct Case {
        int frq;
        bool aux1, rng1, aux2, rng2; // present
        bool usable;
    } cases[] = {
        {3, true, true, true, true, true},
        {3, false, true, true, true, false},
        {3, true, false, true, true, false},
        {3, true, true, false, true, false},
        {3, true, true, true, false, true},
        {1, true, true, false, false, true},
        {1, false, true, true, true, false},
        {1, true, false, true, true, false},
        {2, false, false, true, true, true},
        {2, true, true, false, true, false},
        {0, true, true, true, true, true},
        {0, true, true, false, true, false},
        {0, true, false, true, true, false},
        {0, false, true, true, true, false},
        // missing within 0.1 of the missing value
        {3, true, true, true, true, true},
    };
    Scratch dir;
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        SCOPED_TRACE(c);
        phsfrq(k.frq);
        auto a = std::make_unique<Arrays>();
        a->good(9, 1);
        if (!k.aux1)
            a->phsaux(9, 1, 1) = missval + (c % 2 ? 0.09 : -0.09);
        if (!k.rng1)
            a->rngcor(9, 1, 1) = missval;
        if (!k.aux2)
            a->phsaux(9, 1, 2) = missval;
        if (!k.rng2)
            a->rngcor(9, 1, 2) = missval;
        if (c + 1 == std::size(cases))
            a->phsaux(9, 1, 1) = missval + 0.11; // just outside: present
        a->see({9});
        a->write(1, 59215.0, 1, "x", 0, 0);
        EXPECT_EQ(a->nobs(9, 1), k.usable ? 1 : 0);
    }
    EXPECT_FALSE(dir.exists("xdt.dat"));
    EXPECT_FALSE(dir.exists("xor.dat"));
}

// Hand-worked rates with L2 = 0 (the combination is the L1 phase): 0.6 cycles in 30 s is
// 0.02 c/s, added; 4.0 in 30 s is 0.133, left out but the new reference; an unusable
// epoch; 0.3 in 60 s is 0.005, added (from the old reference it would have been 0.048).
// Station 2 checks the frequency ratio: 1.2 L2 cycles in 30 s.
TEST(Wrtdat, IonosphericRatesBelowTheLimitAreSummed) {
    Scratch dir;
    phsfrq(3);
    auto a = std::make_unique<Arrays>();
    a->sumion(3, 1) = 99.0; // left from nothing: the first usable epoch starts afresh
    a->nion(3, 1) = 7;
    const double l1[] = {10.0, 10.6, 14.6, 0.0, 14.9};
    const double l2b[] = {0.0, 1.2, 0.0, 0.0, 0.0};
    a->see({3});
    for (int e = 0; e < 5; ++e) {
        a->good(3, 1);
        a->phscor(3, 1, 1) = l1[e];
        a->phscor(3, 1, 2) = 0.0;
        if (e == 3)
            a->phsaux(3, 1, 1) = missval;
        if (e < 2) {
            a->good(3, 2);
            a->phscor(3, 2, 1) = 0.0;
            a->phscor(3, 2, 2) = l2b[e];
        } else {
            a->absent(3, 2);
        }
        a->write(e + 1, 59215.0 + e * 30.0 / 86400.0, 2, "i", 0, 0);
    }
    EXPECT_EQ(a->nobs(3, 1), 4);
    EXPECT_EQ(a->nion(3, 1), 2);
    EXPECT_NEAR(a->sumion(3, 1), 0.025, 1e-9);
    EXPECT_EQ(a->ionlst(3, 1), 14.9);
    EXPECT_EQ(a->tionlst(3, 1), 59215.0 + 120.0 / 86400.0);
    EXPECT_EQ(a->nobs(3, 2), 2);
    EXPECT_EQ(a->nion(3, 2), 1);
    EXPECT_NEAR(a->sumion(3, 2), 1.2 * 77.0 / 60.0 / 30.0, 1e-9);
}

TEST(Wrtdat, FileNamesAndFlags) {
    struct Case {
        const char* dbname;
        int idtflg, iorflg;
        const char *dt, *orb; // nullptr: not created
    } cases[] = {
        {"ABCDEF", 1, 1, "ABCDEFdt.dat", "ABCDEFor.dat"},
        {"ABCDEFG", 1, 1, "ABCDEFGdt.da", "ABCDEFGor.da"},
        {"ABCDEFGH", 1, 1, "ABCDEFGHdt.d", "ABCDEFGHor.d"},
        {"  ab  ", 1, 0, "abdt.dat", nullptr},
        {"cd", 0, 1, nullptr, "cdor.dat"},
        {"ef", 2, -1, nullptr, nullptr}, // only a flag of exactly 1 writes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbname);
        Scratch dir;
        phsfrq(3);
        auto a = std::make_unique<Arrays>();
        a->see({});
        a->write(1, 59215.0, 2, c.dbname, c.idtflg, c.iorflg);
        a->write(2, 59215.5, 2, c.dbname, c.idtflg, c.iorflg);
        uclose(LUTMP);
        uclose(LUOR);
        std::set<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.dir))
            files.insert(e.path().filename().string());
        std::set<std::string> want = {"kolvane.sum"};
        if (c.dt) {
            want.insert(c.dt);
            EXPECT_EQ(records(dir.read(c.dt)).size(), 4u);
        }
        if (c.orb) {
            want.insert(c.orb);
            EXPECT_EQ(records(dir.read(c.orb)).size(), 4u);
        }
        EXPECT_EQ(files, want);
    }
}

// A write that the system refuses ends the program with the runtime's message.
TEST(WrtdatDeathTest, FailedWriteEndsTheProgram) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Scratch dir;
    std::filesystem::create_symlink("/dev/full", dir.dir / "fulldt.dat");
    auto run = [&] {
        std::freopen("console.txt", "w", stdout);
        phsfrq(3);
        auto a = std::make_unique<Arrays>();
        for (int s = 1; s <= MAXSV; ++s)
            for (int i = 1; i <= MAXST; ++i)
                a->good(s, i);
        a->nsvep = MAXSV;
        for (int s = 1; s <= MAXSV; ++s)
            a->svep(s) = s;
        a->write(1, 59215.0, MAXST, "full", 1, 0);
        std::fprintf(stderr, "the write went through");
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^$");
    EXPECT_EQ(dir.read("console.txt"),
              " kolvane: write error, IOSTAT= 5020, LU= 10, \"fulldt.dat\"\n");
}

// --- the real program ---

std::string exampleInp(const std::string& dbname, const std::string& stop) {
    return dbname + "\n2021 1 1 0 0 0 2021 1 1 " + stop +
           "\n30 15 2 0 1 1 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n";
}

// Five epochs of the example job: two records per epoch in each file, the epochs and
// record numbers in their fields, the orbit records on the same satellites as the
// observation records, and every position and velocity bit for bit what the position
// step gives for that satellite and epoch.
TEST(DatabaseRun, ExampleJobRecordsAndOrbits) {
    e2e::Job job;
    e2e::copyExample(job);
    job.write("kolvane.inp", exampleInp("ex", "0 2 0"));
    const e2e::Result r = job.run();
    ASSERT_EQ(r.status, 0);
    const auto dt = records(job.read("exdt.dat"));
    const auto orb = records(job.read("exor.dat"));
    ASSERT_EQ(dt.size(), 10u);
    ASSERT_EQ(orb.size(), 10u);

    Scratch dir; // the position step's messages go here
    const double tstart = 59215.0, tstop = 59215.0 + 120.0 / 86400.0;
    ASSERT_EQ(bcread(LUTMP, e2e::example("brdc0010.21n"), tstart, tstop), 0);
    auto a = std::make_unique<Arrays>();
    PerSv<int> svexcl;
    int nweph = 0;
    for (int e = 0; e < 5; ++e) {
        SCOPED_TRACE(e + 1);
        const Head h = head(dt[std::size_t(2 * e)]);
        EXPECT_EQ(h.year, 21);
        EXPECT_EQ(h.month, 1);
        EXPECT_EQ(h.day, 1);
        EXPECT_EQ(h.hour, 0);
        EXPECT_EQ(h.minute, e / 2);
        EXPECT_EQ(h.sec, e % 2 ? 30.0 : 0.0);
        EXPECT_EQ(h.doy, 1);
        EXPECT_EQ(h.nsta, 2);
        EXPECT_EQ(h.irec, e + 1);
        EXPECT_GE(h.ndbsv, 5); // above the cut-off at both stations
        EXPECT_EQ(dt[std::size_t(2 * e + 1)].size(), 56u * 2 * std::size_t(h.ndbsv));
        const Rec& ra = orb[std::size_t(2 * e)];
        ASSERT_EQ(ra.size(), 4u * std::size_t(h.ndbsv) + 4);
        EXPECT_EQ(ra.i4(std::size_t(h.ndbsv)), e + 1);
        const Rec& rb = orb[std::size_t(2 * e + 1)];
        ASSERT_EQ(rb.size(), 48u * std::size_t(h.ndbsv));
        a->nsvep = 0;
        for (int k = 0; k < h.ndbsv; ++k) {
            EXPECT_EQ(ra.i4(std::size_t(k)), h.sv[std::size_t(k)]);
            a->svep(++a->nsvep) = h.sv[std::size_t(k)];
        }
        svpos(0, a->nsvep, a->svep, tstart + e * 30.0 / 86400.0, LUPREC, std::string(64, ' '),
              nweph, svexcl, a->svxyz, a->svvel);
        std::size_t off = 0;
        for (int k = 1; k <= a->nsvep; ++k)
            for (int x = 1; x <= 3; ++x, off += 16) {
                const int s = a->svep(k);
                EXPECT_EQ(rb.bits(off), std::bit_cast<std::uint64_t>(a->svxyz(s, x)));
                EXPECT_EQ(rb.bits(off + 8), std::bit_cast<std::uint64_t>(a->svvel(s, x)));
            }
    }
}

// Positions of the example day through the position step into the orbit database: the
// written bits are the computed ones.
TEST(Wrtdat, OrbitRecordsKeepThePositionStepsBits) {
    Scratch dir;
    phsfrq(3);
    const double tstart = 59215.0;
    ASSERT_EQ(bcread(LUTMP, e2e::example("brdc0010.21n"), tstart, tstart + 0.1), 0);
    auto a = std::make_unique<Arrays>();
    PerSv<int> svexcl;
    int nweph = 0;
    const std::vector<int> svs = {7, 8, 10, 13, 15, 16, 18, 20, 21, 23, 26, 27, 30};
    std::vector<std::vector<std::uint64_t>> want;
    for (int e = 0; e < 3; ++e) {
        a->nsvep = 0;
        for (int s : svs) {
            a->svep(++a->nsvep) = s;
            a->good(s, 1);
            a->good(s, 2);
        }
        const double t = tstart + e * 1800.0 / 86400.0;
        svpos(0, a->nsvep, a->svep, t, LUPREC, std::string(64, ' '), nweph, svexcl, a->svxyz,
              a->svvel);
        std::vector<std::uint64_t> bits;
        for (int s : svs)
            for (int x = 1; x <= 3; ++x) {
                EXPECT_GT(std::abs(a->svxyz(s, x)) + std::abs(a->svvel(s, x)), 0.0);
                bits.push_back(std::bit_cast<std::uint64_t>(a->svxyz(s, x)));
                bits.push_back(std::bit_cast<std::uint64_t>(a->svvel(s, x)));
            }
        want.push_back(bits);
        a->write(e + 1, t, 2, "pos", 0, 1);
    }
    uclose(LUOR);
    for (int s : svs)
        EXPECT_EQ(svexcl(s), 0) << s;
    const auto orb = records(dir.read("posor.dat"));
    ASSERT_EQ(orb.size(), 6u);
    for (std::size_t e = 0; e < 3; ++e) {
        ASSERT_EQ(orb[2 * e + 1].size(), 48u * svs.size());
        for (std::size_t k = 0; k < want[e].size(); ++k)
            EXPECT_EQ(orb[2 * e + 1].bits(8 * k), want[e][k]) << "epoch " << e << " value " << k;
    }
}

// A database or header file that does not open ends the run with the open error and its
// status: the databases at the first epoch, the header file after its progress line. A
// directory of the file's name stands in the way.
TEST(DatabaseRun, FileThatDoesNotOpenEndsTheRun) {
    const struct {
        const char* blocked;
        const char* lu;
    } cases[] = {{"faultdt.dat", " 10"}, {"faultor.dat", " 11"}, {"faulthd.dat", " 10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", exampleInp("fault", "0 2 0"));
        std::filesystem::create_directory(job.dir() + "/" + c.blocked);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> want = {std::string(" ERROR: IOSTAT=   21 OPENING LU=") +
                                                   c.lu + ", \"" + c.blocked + "\".",
                                               "", " TERMINATION WITH IOS=   21 AT MM/DD/YY HH:MM"};
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        ASSERT_GE(sum.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(sum.end() - 3, sum.end()), want);
        const auto con = e2e::masked(r.console);
        ASSERT_GE(con.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(con.end() - 4, con.end() - 1), want);
        EXPECT_EQ(con.back(), "1");
        const std::size_t finish = e2e::indexOf(sum, " FINISH READING DATA ");
        if (std::string(c.blocked) == "faulthd.dat") {
            EXPECT_EQ(sum[sum.size() - 4].substr(0, 24), " WRITE THE *hd.dat FILE ");
            EXPECT_EQ(records(job.read("faultdt.dat")).size(), 10u); // written and closed
        } else {
            // at the first epoch: only the epoch's warnings since the start of the loop
            EXPECT_EQ(finish, sum.size());
            const std::size_t start = e2e::indexOf(sum, " START  READING DATA ");
            ASSERT_LT(start, sum.size() - 3);
            for (std::size_t k = start + 1; k < sum.size() - 3; ++k)
                EXPECT_EQ(sum[k].substr(0, 31), " WARNING: NO ORBIT DATA FOR PRN") << sum[k];
            EXPECT_FALSE(job.exists("faulthd.dat"));
        }
    }
}

} // namespace
