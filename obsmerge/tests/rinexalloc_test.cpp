// The epoch loop allocates nothing: every allocation of this test program is counted, and
// a morning of four stations read through rdobsf makes none after the headers, nor do
// the positions, residuals and plot records of the epochs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "broadcast.h"
#include "database.h"
#include "plots.h"
#include "positions.h"
#include "residuals.h"
#include "rinex_rig.h"
#include "rinexhdr.h"
#include "scratch.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free; the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(RinexEpochLoop, AllocatesNothingPerEpoch) {
    rig::Rig r;
    r.headers({rig::data("job-2021-001/zimm0010.21o"), rig::data("job-2021-001/cn000010.21o"),
               rig::data("job-2021-001/delf0010.21o"), rig::data("job-2021-001/wsra0010.21o")});
    const double t0 = rig::tday(2021, 1, 1);
    const long before = allocations;
    for (int i = 0; i < 240; ++i)
        r.epoch(t0 + i * 30 / 86400.0);
    EXPECT_EQ(allocations - before, 0);
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(r.st->ststat(s), 0);
}

// The database step likewise: after the files are opened at the first epoch, a full epoch
// of every satellite at every station to both databases allocates nothing.
TEST(DatabaseEpochLoop, AllocatesNothingPerEpoch) {
    Scratch dir;
    obsmerge::obshdr.reset();
    auto st = std::make_unique<obsmerge::RunState>();
    for (int s = 1; s <= obsmerge::MAXSV; ++s) {
        st->svep(s) = s;
        for (int i = 1; i <= obsmerge::MAXST; ++i)
            st->rngcor(s, i, 2) = 1.0;
    }
    const std::string dbname = "alloc   ";
    auto epoch = [&](int irec) {
        obsmerge::wrtdat(obsmerge::LUTMP, obsmerge::LUOR, irec, 59215.0 + irec / 2880.0, st->phscor,
                         st->rngcor, st->phsaux, st->trop, st->svxyz, st->svvel, obsmerge::MAXST,
                         obsmerge::MAXSV, st->svep, dbname, 1, 1, st->nobs, st->sumion, st->nion,
                         st->ionlst, st->tionlst);
    };
    epoch(1);
    const long before = allocations;
    for (int irec = 2; irec <= 5; ++irec)
        epoch(irec);
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(st->nobs(72, 150), 5);
}

// Positions, residuals and plot records (every plot on) of those epochs allocate nothing
// either (satellites of other systems excluded beforehand, so that no orbit warning is
// written).
TEST(ResidualsEpochLoop, AllocatesNothingPerEpoch) {
    rig::Rig r;
    obsmerge::RunState& st = *r.st;
    const double t0 = rig::tday(2021, 1, 1);
    geodesy::bceph.reset();
    ASSERT_EQ(geodesy::bcread(obsmerge::LUTMP, rig::data("job-2021-001/brdc0010.21n"), t0, t0 + 1),
              0);
    r.headers({rig::data("job-2021-001/zimm0010.21o"), rig::data("job-2021-001/delf0010.21o")});
    const double xyz[2][3] = {{4331297.3480, 567555.6390, 4633133.7280},
                              {3924687.7020, 301132.7660, 5001910.7750}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k)
            st.staxyz(i, k) = xyz[i - 1][k - 1];
    for (int s = 37; s <= obsmerge::MAXSV; ++s)
        st.svexcl(s) = 1;
    obsmerge::plthdr(2, st.pmrmax, st.pmrmin, 1, st.ionmax, st.ionmin, 1, st.wlnmax, st.wlnmin, 1,
                     st.elvmax, st.elvmin, 1, st.covmax, st.covmin, 1, st.phsmax, st.phsmin, 1,
                     st.clkmax, st.clkmin, 1);
    const long before = allocations;
    for (int i = 0; i < 120; ++i) {
        const double t = t0 + i * 30 / 86400.0;
        r.epoch(t);
        obsmerge::initplt(2, st.elev, st.phsrng, st.rclk, st.pmrval, st.ionval, st.wlnval,
                          st.covval);
        obsmerge::svpos(0, st.nsvep, st.svep, t, obsmerge::LUPREC, st.ctl.pname, st.NWEPH,
                        st.svexcl, st.svxyz, st.svvel);
        obsmerge::phsres(2, st.nsvsta, st.svsta, st.ststat, st.svexcl, st.svxyz, st.svvel,
                         st.staxyz, st.antxyz, st.staplh, st.stamet, 10.0, st.rngobs, t, st.tsta,
                         st.phsobs, st.elev, st.trop, st.rclk, st.phscor, st.rngcor, st.phsrng,
                         st.phsaux);
        obsmerge::parmplt(2, st.nsvsta, st.svsta, st.elev, st.phscor, st.rngcor, 10.0, st.pmrval,
                          st.ionval, st.covval, st.wlnval);
        obsmerge::plots(2, st.nsvep, st.svep, st.svexcl, t, st.gapcnt, 120, r.irec, st.phsaux,
                        st.pmrval, st.pmrmax, st.pmrmin, 1, st.pmrfst, st.pmrcnt, st.ionval,
                        st.ionmax, st.ionmin, 1, st.ionfst, st.ioncnt, st.wlnval, st.wlnmax,
                        st.wlnmin, 1, st.wlnfst, st.wlncnt, st.elev, st.elvmax, st.elvmin, 1,
                        st.covval, st.covmax, st.covmin, 1, st.phsrng, st.phsmax, st.phsmin, 1,
                        st.phsfst, st.phscnt, st.rclk, st.clkmax, st.clkmin, 1);
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(st.elev(1, st.svsta(1, 1), 1), -9999.0);
    EXPECT_GT(st.covmax(1, st.svsta(1, 1), 1), 0.0); // the plots were written
    geodesy::uflushall();
    EXPECT_GT(std::filesystem::file_size(r.path("pmr.plt")), 120u * 2 * 13 * 3 * 8);
}
