// The epoch loop allocates nothing: every allocation of this test program is counted, and
// a morning of four stations read through rdobsf makes none after the headers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "database.h"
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
