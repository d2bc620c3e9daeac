// Orbits that cannot be had, through the real kolvane on the example job: a navigation
// set whose square root of the semi-major axis is blank, and a precise ephemeris that holds
// fewer epochs than its header claims. The run goes on in both, and no value that is
// not finite reaches a database.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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

// Navigation sets that cannot be placed in time: a reference time that is no time of week, or
// a clock epoch that is no GPS time. Each such set is left out whatever its satellite holds,
// and the first is named with the line of its record after the line of the file; no date of
// a message shows stars for it, and the run ends normally.
TEST(BadOrbitRuns, NavigationSetsThatCannotBePlacedInTimeAreNamed) {
    const auto navlines = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> v;
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    };
    const auto find = [](const std::vector<std::string>& v, const std::string& head) {
        for (std::size_t k = 0; k < v.size(); ++k)
            if (v[k].rfind(head, 0) == 0)
                return k;
        return v.size();
    };
    const std::string toe = " 9.000000000000D+30"; // columns 4-22 of the third orbit line
    const auto day = navlines(e2e::example("brdc0010.21n"));
    const auto other = navlines(e2e::testdata("brdc1820.10n"));
    ASSERT_FALSE(day.empty());
    ASSERT_FALSE(other.empty());
    struct Case {
        const char* what;
        std::vector<std::string> nav;
        std::vector<std::string> told; // after the line of the file
    };
    std::vector<Case> cases;
    {
        auto v = day;
        const std::size_t r = find(v, "10 21  1  1  0  0  0.0");
        ASSERT_LT(r + 3, v.size());
        v[r + 3].replace(3, 19, toe);
        cases.push_back(
            {"the reference time of the 00:00 set of PRN10 9e30",
             v,
             {" WARNING: FILE brdc0010.21n.",
              " WARNING: DAMAGED SET LEFT OUT: PRN10 ON LINE " + std::to_string(r + 1) + ".",
              " WARNING: ITS REFERENCE TIME IS NO TIME OF WEEK."}});
    }
    {
        auto v = day;
        const std::size_t r1 = find(v, "10 21  1  1  2  0  0.0"), r2 = find(v, " 7 21  1  1  4");
        ASSERT_LT(r2, v.size());
        v[r1].replace(17, 5, "9D+30");
        v[r2].replace(17, 5, "-9D30");
        cases.push_back({"clock epoch seconds of 9e30 on two sets",
                         v,
                         {" WARNING: FILE brdc0010.21n.",
                          " WARNING: FIRST OF 2 DAMAGED SETS LEFT OUT: PRN10 ON LINE " +
                              std::to_string(r1 + 1) + ".",
                          " WARNING: ITS CLOCK EPOCH IS NO GPS TIME FROM 1980 TO 2077."}});
    }
    {
        // a file of another day with three sets, one set each; the second set's reference
        // time is damaged, and the span of the file's sets is that of the other two
        const std::size_t end = find(other, std::string(60, ' ') + "END OF HEADER");
        std::vector<std::string> v(other.begin(), other.begin() + long(find(other, " 4 10  7  1")));
        ASSERT_EQ(v.size(), end + 1 + 3 * 8);
        v[end + 1 + 8 + 3].replace(3, 19, toe);
        cases.push_back(
            {"a file of another day, the damaged set its satellite's only one",
             v,
             {" WARNING: FILE brdc0010.21n.",
              " WARNING: DAMAGED SET LEFT OUT: PRN02 ON LINE " + std::to_string(end + 1 + 8 + 1) +
                  ".",
              " WARNING: ITS REFERENCE TIME IS NO TIME OF WEEK.", " WARNING: FILE brdc0010.21n.",
              " WARNING: THE NAVIGATION FILE HOLDS NO SET WITHIN 4 HOURS OF THE "
              "DATABASE SPAN.",
              " WARNING: ITS REFERENCE TIMES SPAN 2010-07-01 00:00:00 TO 2010-07-01 "
              "00:00:00."}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        e2e::copyExample(job);
        std::string nav;
        for (const auto& l : c.nav)
            nav += l + "\n";
        job.write("brdc0010.21n", nav);
        job.write("kolvane.inp", control("dmg", 0, ""));
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const auto con = e2e::masked(r.console);
        ASSERT_FALSE(sum.empty());
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        const std::size_t at = e2e::indexOf(sum, "     brdc0010.21n");
        ASSERT_LT(at + c.told.size(), sum.size());
        EXPECT_EQ(std::vector<std::string>(sum.begin() + long(at) + 1,
                                           sum.begin() + long(at + 1 + c.told.size())),
                  c.told);
        EXPECT_EQ(count(con, c.told[1]), 1);
        for (const auto& l : sum)
            if (l.rfind(" WARNING: ", 0) == 0) {
                EXPECT_LE(l.size(), 80u) << l;
                EXPECT_EQ(l.find('*'), std::string::npos) << l;
            }
    }
}
