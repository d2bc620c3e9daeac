// The epoch loop allocates nothing: every allocation of this test program is counted, and
// a morning of four stations read through rdobsf makes none after the headers, nor do
// the positions and residuals of the epochs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "broadcast.h"
#include "positions.h"
#include "residuals.h"
#include "rinex_rig.h"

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

// Positions and residuals of those epochs allocate nothing either (satellites of other
// systems excluded beforehand, so that no orbit warning is written).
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
    const long before = allocations;
    for (int i = 0; i < 120; ++i) {
        const double t = t0 + i * 30 / 86400.0;
        r.epoch(t);
        obsmerge::svpos(0, st.nsvep, st.svep, t, obsmerge::LUPREC, st.ctl.pname, st.NWEPH,
                        st.svexcl, st.svxyz, st.svvel);
        obsmerge::phsres(2, st.nsvsta, st.svsta, st.ststat, st.svexcl, st.svxyz, st.svvel,
                         st.staxyz, st.antxyz, st.staplh, st.stamet, 10.0, st.rngobs, t, st.tsta,
                         st.phsobs, st.elev, st.trop, st.rclk, st.phscor, st.rngcor, st.phsrng,
                         st.phsaux);
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(st.elev(1, st.svsta(1, 1), 1), -9999.0);
}
