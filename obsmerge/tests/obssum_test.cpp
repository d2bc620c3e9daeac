// The station observation summary: byte for byte from counts set here, and its place and
// rows at the end of a real run.
#include <gtest/gtest.h>

#include <memory>

#include "database.h"
#include "dbreader.h"
#include "e2e.h"
#include "obssum.h"
#include "rinexhdr.h"
#include "scratch.h"

using namespace obsmerge;
using namespace geodesy;

namespace {

const std::string HEAD = "\r\n STATION OBSERVATION SUMMARY\r\n"
                         " Name       # Obs    Ion Rate   # Ion Pts\r\n";

struct Counts {
    PerSta<std::string> staid;
    PerSv<int> allsv;
    int nall = 0;
    SvStaI nobs, nion;
    SvStaD sumion;
    std::string write(int nsta) {
        Scratch dir;
        obssum(nsta, staid, nall, allsv, nobs, sumion, nion);
        return dir.read("kolvane.sum");
    }
};

// Station 1: 0.012 c/s over 4 rates (3.000) on two satellites; satellite 9 is not of the
// run and does not count. Station 2: counted observations but no rate. Station 3: a rate
// too wide for its columns. Station 4: nothing at all.
TEST(Obssum, RowsByteForByte) {
    auto c = std::make_unique<Counts>();
    c->staid(1) = "delf";
    c->staid(2) = "wsra";
    c->staid(3) = "ab  ";
    c->staid(4) = "zz9z";
    c->allsv(1) = 12;
    c->allsv(2) = 3;
    c->nall = 2;
    c->nobs(12, 1) = 200, c->nobs(3, 1) = 39;
    c->sumion(12, 1) = 0.005, c->sumion(3, 1) = 0.007;
    c->nion(12, 1) = 1, c->nion(3, 1) = 3;
    c->nobs(9, 1) = 1000, c->sumion(9, 1) = 5.0, c->nion(9, 1) = 10;
    c->nobs(3, 2) = 1;
    c->nobs(12, 3) = 12345678;
    c->sumion(12, 3) = 2.0e9;
    c->nion(12, 3) = 1;
    EXPECT_EQ(c->write(4), HEAD + "  delf         239       3.000           4\r\n"
                                  "  wsra           1        ...            0\r\n"
                                  "  ab      12345678************           1\r\n"
                                  "  zz9z           0        ...            0\r\n");
}

TEST(Obssum, NoStationsOrNoSatellites) {
    auto c = std::make_unique<Counts>();
    EXPECT_EQ(c->write(0), HEAD);
    c->staid(1) = "delf";
    c->nobs(1, 1) = 5; // no satellite in the run's list
    EXPECT_EQ(c->write(1), HEAD + "  delf           0        ...            0\r\n");
}

// The counts come from the database step's statistics of the same epochs.
TEST(Obssum, PrintsTheDatabaseStepsCounts) {
    auto c = std::make_unique<Counts>();
    c->staid(1) = "stab";
    c->allsv(1) = 3;
    c->nall = 1;
    obshdr.reset();
    obshdr.phsfrq(1) = 3;
    {
        Scratch dir;
        auto ph = std::make_unique<SvSta2>(), rg = std::make_unique<SvSta2>(),
             aux = std::make_unique<SvSta2>();
        auto trop = std::make_unique<Table<double, MAXST, MAXSV>>();
        auto xyz = std::make_unique<SvXyz>(), vel = std::make_unique<SvXyz>();
        auto lst = std::make_unique<SvStaD>(), tlst = std::make_unique<SvStaD>();
        PerSv<int> svep;
        svep(1) = 3;
        // 0.6, 0.3 and 0.9 cycles in 30 s: 0.02, 0.01 and 0.03 c/s, mean 20 thousandths
        const double l1[] = {1.0, 1.6, 1.9, 2.8};
        for (int e = 0; e < 4; ++e) {
            (*ph)(3, 1, 1) = l1[e];
            (*rg)(3, 1, 1) = 2.0e7, (*rg)(3, 1, 2) = 2.0e7 + 1.0;
            wrtdat(LUTMP, LUOR, e + 1, 59215.0 + e * 30.0 / 86400.0, *ph, *rg, *aux, *trop, *xyz,
                   *vel, 1, 1, svep, "x       ", 0, 0, c->nobs, c->sumion, c->nion, *lst, *tlst);
        }
    }
    EXPECT_EQ(c->write(1), HEAD + "  stab           4      20.000           3\r\n");
}

// At the end of a real run: after the eclipse summary's progress line and before the
// termination line, one row per station in control-file order with whole counts.
TEST(ObssumRun, EndsTheSummaryOfARun) {
    e2e::Job job;
    e2e::copyExample(job);
    job.write("kolvane.inp", "sum\n2021 1 1 0 0 0 2021 1 1 0 2 0\n30 15 2 0 1 0 0\n"
                             "wsra0010.21o\ndelf0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
    const e2e::Result r = job.run();
    ASSERT_EQ(r.status, 0);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::size_t p = e2e::indexOf(sum, " WRITE THE ECLIPSING SATELLITE SUMMARY ");
    const std::size_t h = e2e::indexOf(sum, " STATION OBSERVATION SUMMARY");
    ASSERT_LT(p, h);
    ASSERT_EQ(sum.size(), h + 6);
    EXPECT_EQ(sum[h - 1], "");
    EXPECT_EQ(sum[h + 1], " Name       # Obs    Ion Rate   # Ion Pts");
    // every satellite of the observation database was usable at both stations
    int indb = 0;
    const auto dt = records(job.read("sumdt.dat"));
    for (std::size_t k = 0; k < dt.size(); k += 2)
        indb += dt[k].i4(8); // record A: the count of its satellites
    EXPECT_GE(indb, 5 * 5);
    const char* ids[] = {"wsra", "delf"};
    for (int i = 0; i < 2; ++i) {
        const std::string& row = sum[h + 2 + std::size_t(i)];
        SCOPED_TRACE(row);
        ASSERT_EQ(row.size(), 42u);
        EXPECT_EQ(row.substr(0, 6), std::string("  ") + ids[i]);
        const int total = std::stoi(row.substr(6, 12)), count = std::stoi(row.substr(30, 12));
        // at most one observation per satellite and epoch: 13 satellites, 5 epochs
        EXPECT_GE(total, indb);
        EXPECT_LE(total, 13 * 5);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, total);
        if (count == 0)
            EXPECT_EQ(row.substr(18, 12), "        ... ");
        else
            EXPECT_EQ(row[26], '.');
    }
    EXPECT_EQ(sum[h + 4], "");
    EXPECT_EQ(sum[h + 5], " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    // the summary file only, not the console
    EXPECT_EQ(e2e::indexOf(e2e::lines(r.console), " STATION OBSERVATION SUMMARY"),
              e2e::lines(r.console).size());
}

} // namespace
