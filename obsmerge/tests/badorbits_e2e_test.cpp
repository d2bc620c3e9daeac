// Orbits that cannot be had, through the real kolvane on the example job: a navigation
// set whose square root of the semi-major axis is blank, and a precise ephemeris that holds
// fewer epochs than its header claims. The run goes on in both, and no value that is
// not finite reaches a database.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "dbreader.h"
#include "e2e.h"

namespace {

std::string control(const std::string& db, int iprec, const std::string& pname) {
    std::string inp = db + "\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 " + std::to_string(iprec) +
                      " 1 1 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n";
    if (iprec)
        inp += pname + "\n";
    return inp + "0 0 0 0 0 0 0\n";
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines)
        n += l == line;
    return n;
}

} // namespace

// The 00:00 set of G10 has its sqrt(A) field cut off: it is not stored, G10 keeps the
// orbit of its later sets, and both databases hold finite values only.
TEST(BadOrbitRuns, NavigationSetWithoutOrbit) {
    e2e::Job job;
    e2e::copyExample(job);
    job.copy(e2e::testdata("nav_sqrta_blank.21n"), "brdc0010.21n");
    job.write("kolvane.inp", control("nav", 0, ""));
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    ASSERT_FALSE(sum.empty());
    EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    EXPECT_EQ(e2e::indexOf(sum, " WARNING: NO ORBIT DATA FOR PRN10"), sum.size());

    const auto dt = records(job.read("navdt.dat"));
    const auto orb = records(job.read("navor.dat"));
    ASSERT_EQ(dt.size(), 480u); // 240 epochs, two records each
    ASSERT_EQ(orb.size(), 480u);
    EXPECT_EQ(nonfinite(dt), 0);
    EXPECT_EQ(nonfinite(orb), 0);
    EXPECT_TRUE(orbitsats(orb).count(10));
}

// Every navigation set gives a satellite clock bias of 1e300 s: finite, but its range
// overflows. Every satellite is left without values, and both databases hold finite values
// only.
TEST(BadOrbitRuns, SatelliteClocksBeyondAnyRange) {
    e2e::Job job;
    e2e::copyExample(job);
    std::istringstream in(job.read("brdc0010.21n"));
    std::string nav, line;
    bool header = true;
    while (std::getline(in, line)) {
        // the first line of a set begins with its satellite number; the bias is in 23-41
        if (!header && line.size() >= 41 && line.compare(0, 2, "  ") != 0)
            line.replace(22, 19, " 1.00000000000D+300");
        header = header && line.find("END OF HEADER") == std::string::npos;
        nav += line + "\n";
    }
    job.write("brdc0010.21n", nav);
    job.write("kolvane.inp", control("clk", 0, ""));
    const e2e::Result r = job.run();
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    ASSERT_FALSE(sum.empty());
    EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    const auto dt = records(job.read("clkdt.dat"));
    ASSERT_EQ(dt.size(), 480u);
    EXPECT_EQ(nonfinite(dt), 0);
    EXPECT_EQ(nonfinite(records(job.read("clkor.dat"))), 0);
}

// The precise file's header claims 96 epochs and it holds 2, or the 9 of 00:00 to 02:00,
// one short of the interpolation's window even for a database that stops at 01:59:30: two
// warnings at the first epoch name the file whole, even at the longest path a control file
// holds, and say how many epochs it holds, each within the 80 characters of a warning line;
// the run ends normally with no observation, and no satellite is taken for one in the
// Earth's shadow for want of a position.
TEST(BadOrbitRuns, PreciseFileShorterThanItsHeader) {
    const struct Case {
        const char* fixture;
        int held;
        std::string path;
    } cases[] = {
        {"sp3_fewer_epochs_than_header.sp3", 2, "short.sp3"},
        {"sp3_9_of_96_epochs.sp3", 9, "short.sp3"},
        {"sp3_9_of_96_epochs.sp3", 9,
         "campaign_2021_first_week/final_orbits_of_the_day/igs21385_09.sp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_LE(c.path.size(), 64u);
        e2e::Job job;
        e2e::copyExample(job);
        std::filesystem::create_directories(
            std::filesystem::path(job.dir() + "/" + c.path).parent_path());
        job.copy(e2e::testdata(c.fixture), c.path);
        job.copy(e2e::example("leapsec.dat"), "leapsec.dat");
        job.write("kolvane.inp", control("short", 1, c.path));
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const auto con = e2e::masked(r.console);
        ASSERT_FALSE(sum.empty());
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        const std::vector<std::string> warning = {" WARNING: FILE " + c.path + ".",
                                                  " WARNING: THE PRECISE EPHEMERIS HOLDS " +
                                                      std::to_string(c.held) +
                                                      " OF THE 96 EPOCHS OF ITS HEADER."};
        for (const auto& text : {sum, con}) {
            const std::size_t at = e2e::indexOf(text, warning[0]);
            ASSERT_LT(at + 1, text.size());
            EXPECT_EQ(text[at + 1], warning[1]);
            EXPECT_EQ(count(text, warning[0]), 1);
            EXPECT_EQ(count(text, warning[1]), 1);
        }
        EXPECT_EQ(e2e::indexOf(con, warning[0]), e2e::indexOf(con, " START  READING DATA") + 1);
        // the only other warnings are those of the satellites of other systems
        for (const auto& l : sum) {
            if (l.rfind(" WARNING: ", 0) == 0) {
                EXPECT_LE(l.size(), 80u) << l;
                if (l == warning[0] || l == warning[1])
                    continue;
                EXPECT_EQ(l.rfind(" WARNING: NO ORBIT DATA FOR PRN", 0), 0u) << l;
                EXPECT_GE(std::stoi(l.substr(31, 2)), 37) << l;
            }
        }
        const std::size_t table = e2e::indexOf(sum, " Name       # Obs");
        ASSERT_LT(table + 2, sum.size());
        EXPECT_EQ(sum[table + 1], "  delf           0        ...            0");
        EXPECT_EQ(sum[table + 2], "  wsra           0        ...            0");
        ASSERT_TRUE(job.exists("eclipse"));
        EXPECT_EQ(job.read("eclipse"), "");
        EXPECT_EQ(nonfinite(records(job.read("shortdt.dat"))), 0);
        EXPECT_EQ(nonfinite(records(job.read("shortor.dat"))), 0);
    }
}
