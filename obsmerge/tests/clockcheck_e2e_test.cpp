// The receiver clock check through the real kolvane: one satellite clock term damaged by one
// byte of its exponent (PRN10's record nearest mid-span of the example job, -2.89D-05 s
// written D+05) gives that satellite's receiver clock estimates some 1e11 microseconds off.
// They are left out of the mean and sigma, so only PRN10 is rejected: the databases are
// those of the job that excludes PRN10, and no negative variance is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace {

// The observation table of a summary: the station lines under its head.
std::vector<std::string> obstable(const std::vector<std::string>& sum) {
    const std::size_t at = e2e::indexOf(sum, " Name       # Obs");
    if (at + 2 >= sum.size())
        return {};
    return {sum.begin() + long(at) + 1, sum.begin() + long(at) + 3};
}

} // namespace

TEST(ClockCheck, OneWildClockRejectsOnlyItsSatellite) {
    e2e::Job damaged, excluded;
    for (const e2e::Job* j : {&damaged, &excluded}) {
        e2e::copyExample(*j);
        j->copy(e2e::example("kolvane.inp"), "kolvane.inp");
    }
    std::string nav = damaged.read("brdc0010.21n");
    const std::string clk = "10 21  1  1  0  0  0.0-2.894550561905D-05";
    const std::size_t at = nav.find(clk);
    ASSERT_NE(at, std::string::npos);
    nav[at + clk.size() - 3] = '+';
    damaged.write("brdc0010.21n", nav);

    std::string inp = excluded.read("kolvane.inp");
    const std::string line3 = "30 15 2 0 1 1 0";
    ASSERT_NE(inp.find(line3), std::string::npos);
    inp.replace(inp.find(line3), line3.size(), "30 15 2 0 1 1 1 10");
    excluded.write("kolvane.inp", inp);

    const e2e::Result r = damaged.run();
    ASSERT_EQ(excluded.run().status, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console.find("sigma bad"), std::string::npos);
    const auto sum = e2e::masked(damaged.read("kolvane.sum"));
    EXPECT_EQ(obstable(sum),
              (std::vector<std::string>{"  delf        1860       0.498        1845",
                                        "  wsra        1710       0.606        1697"}));
    EXPECT_EQ(obstable(sum), obstable(e2e::masked(excluded.read("kolvane.sum"))));
    for (const char* f : {"exampldt.dat", "examplor.dat"}) {
        EXPECT_FALSE(damaged.read(f).empty()) << f;
        EXPECT_TRUE(damaged.read(f) == excluded.read(f)) << f;
    }
}
