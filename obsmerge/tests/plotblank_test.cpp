// Blanking of the plot values as the tables are stored: every satellite and series of the
// stations 1..nsta, and nothing of the stations beyond.
#include <gtest/gtest.h>

#include <memory>

#include "plots.h"

using namespace obsmerge;

TEST(Blankplt, StationsOfTheRunOnly) {
    auto st = std::make_unique<RunState>();
    for (int nsta : {1, 3, MAXST}) {
        st->rclk.fill(4.0);
        blankplt(nsta, st->rclk);
        for (int p = 1; p <= 3; ++p)
            for (int s = 1; s <= MAXSV; ++s)
                for (int i = 1; i <= MAXST; ++i)
                    ASSERT_EQ(st->rclk(i, s, p), i <= nsta ? missval : 4.0)
                        << nsta << " " << i << " " << s << " " << p;
    }
}

// Pairs without phase are blanked in all seven arrays for every satellite and series,
// whatever the flags; stations beyond nsta keep their values.
TEST(Plots, PairsWithoutPhaseBlankedOverEveryTable) {
    auto st = std::make_unique<RunState>();
    StaSv3* arrays[] = {&st->elev,   &st->phsrng, &st->rclk,  &st->pmrval,
                        &st->ionval, &st->wlnval, &st->covval};
    for (StaSv3* v : arrays)
        v->fill(4.0);
    st->phsaux.fill(missval);
    st->phsaux(1, 2, 1) = 0.0;  // station 2: L1 phase of satellite 1
    st->phsaux(72, 1, 2) = 0.0; // station 1: L2 phase of satellite 72
    st->irec = 1;
    const int nsta = 3;
    plots(nsta, 0, st->svep, st->svexcl, 59215.0, st->gapcnt, 120, 1, st->phsaux, st->pmrval,
          st->pmrmax, st->pmrmin, 0, st->pmrfst, st->pmrcnt, st->ionval, st->ionmax, st->ionmin, 0,
          st->ionfst, st->ioncnt, st->wlnval, st->wlnmax, st->wlnmin, 0, st->wlnfst, st->wlncnt,
          st->elev, st->elvmax, st->elvmin, 0, st->covval, st->covmax, st->covmin, 0, st->phsrng,
          st->phsmax, st->phsmin, 0, st->phsfst, st->phscnt, st->rclk, st->clkmax, st->clkmin, 0);
    for (StaSv3* v : arrays)
        for (int p = 1; p <= 3; ++p)
            for (int s = 1; s <= MAXSV; ++s)
                for (int i = 1; i <= MAXST; ++i) {
                    const bool kept = i > nsta || (i == 2 && s == 1) || (i == 1 && s == 72);
                    ASSERT_EQ((*v)(i, s, p), kept ? 4.0 : missval) << i << " " << s << " " << p;
                }
}
