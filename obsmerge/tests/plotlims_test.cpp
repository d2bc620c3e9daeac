// Limit files line by line: start and stop lines, satellite blocks in ascending order,
// groups of 99 curve lines, clipping, and the types that get no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kolvane.h"
#include "plotlims.h"
#include "plots.h"
#include "rinex_rig.h"

using namespace obsmerge;

namespace {

struct Lims {
    std::unique_ptr<RunState> st = std::make_unique<RunState>();
    Lims() {
        for (StaSv3* a : {&st->elvmax, &st->phsmax, &st->clkmax, &st->pmrmax, &st->ionmax,
                          &st->wlnmax, &st->covmax})
            a->fill(RANGEMAX0);
        for (StaSv3* a : {&st->elvmin, &st->phsmin, &st->clkmin, &st->pmrmin, &st->ionmin,
                          &st->wlnmin, &st->covmin})
            a->fill(RANGEMIN0);
        st->svexcl.fill(0);
    }
    // The run's satellites in order of appearance, ordered as the main routine does.
    void satellites(const std::vector<int>& svs) {
        st->nall = int(svs.size());
        for (int k = 1; k <= st->nall; ++k)
            st->allsv(k) = svs[std::size_t(k - 1)];
        ordsvs(st->nall, st->allsv, st->isvord);
    }
    // wrlim with flags in its own order elv, phs, clk, pmr, ion, wln, cov.
    void write(double t0, double t1, int nsta, const int (&f)[7]) {
        RunState& s = *st;
        wrlim(t0, t1, nsta, s.nall, s.allsv, s.isvord, s.svexcl, f[0], s.elvmax, s.elvmin, f[1],
              s.phsmax, s.phsmin, f[2], s.clkmax, s.clkmin, f[3], s.pmrmax, s.pmrmin, f[4],
              s.ionmax, s.ionmin, f[5], s.wlnmax, s.wlnmin, f[6], s.covmax, s.covmin);
    }
};

std::vector<std::string> fileLines(const rig::Rig& r, const std::string& name) {
    return rig::lines(rig::slurp(r.path(name)));
}

} // namespace

TEST(Limit, StartAndStopLines) {
    struct Case {
        double t0, t1;
        std::string start, stop;
    } cases[] = {
        {rig::tday(2013, 2, 1, 6, 5, 3.5), rig::tday(2013, 2, 1, 23, 59, 30),
         "032 06 05  3.50    0", "032 23 59 30.00"},
        {rig::tday(2021, 12, 31, 0, 0, 0), rig::tday(2022, 1, 1, 0, 0, 59.25),
         "365 00 00  0.00    0", "001 00 00 59.25"},
        // a stop before the start: the two exchanged
        {rig::tday(2020, 3, 1, 12, 0, 0), rig::tday(2020, 2, 29, 1, 2, 3), "060 01 02  3.00    0",
         "061 12 00  0.00"},
    };
    for (const Case& c : cases) {
        rig::Rig r;
        Lims l;
        double t0 = c.t0, t1 = c.t1;
        limit("elv", t0, t1, l.st->elvmax, l.st->elvmin, l.st->allsv, l.st->isvord, l.st->svexcl, 0,
              2, 1, 0);
        EXPECT_EQ(fileLines(r, "elv.lim"), (std::vector<std::string>{c.start, c.stop}));
        EXPECT_LE(t0, t1);
    }
}

TEST(Limit, SatelliteBlocks) {
    rig::Rig r;
    Lims l;
    l.satellites({12, 3, 30, 5, 9});
    l.st->svexcl(9) = 1; // observed, but excluded: no block
    StaSv3 &max = l.st->phsmax, &min = l.st->phsmin;
    max(1, 3, 1) = 1e12, min(1, 3, 1) = -1e12; // clipped
    max(2, 3, 2) = 0.0125, min(2, 3, 2) = -0.0125;
    max(1, 5, 2) = 999999999.0, min(1, 5, 2) = -999999999.0;
    max(1, 12, 1) = 12.3456, min(1, 12, 1) = -7.0;
    const double t = rig::tday(2021, 1, 1);
    l.write(t, t + 1.0 / 24, 2, {0, 1, 0, 0, 0, 0, 0});
    const std::string never = "  -99999999.000   99999999.000";
    const std::vector<std::string> want = {
        "001 00 00  0.00    0",
        "001 01 00  0.00",
        " 3",
        "   1  999999999.000 -999999999.000",
        "   2" + never,
        "   1" + never,
        "   2          0.013         -0.013",
        " 5",
        "   1" + never,
        "   2" + never,
        "   1  999999999.000 -999999999.000",
        "   2" + never,
        "12",
        "   1         12.346         -7.000",
        "   2" + never,
        "   1" + never,
        "   2" + never,
        "30",
        "   1" + never,
        "   2" + never,
        "   1" + never,
        "   2" + never,
    };
    EXPECT_EQ(fileLines(r, "phs.lim"), want);
    EXPECT_EQ(max(1, 3, 1), LIMCLIP);
    for (const char* other : {"elv.lim", "clk.lim", "pmr.lim", "ion.lim", "wln.lim", "cov.lim"})
        EXPECT_FALSE(std::filesystem::exists(r.path(other))) << other;
}

// 40 stations and 3 series: the satellite line, 99 curve lines, an empty line and 21 more.
TEST(Limit, GroupsOfNinetyNineCurves) {
    rig::Rig r;
    Lims l;
    l.satellites({17});
    const double t = rig::tday(2021, 1, 1);
    l.write(t, t, 40, {0, 0, 0, 1, 0, 0, 0});
    const auto got = fileLines(r, "pmr.lim");
    ASSERT_EQ(got.size(), 2u + 1 + 99 + 1 + 21);
    EXPECT_EQ(got[2], "17");
    EXPECT_EQ(got[3].substr(0, 4), "   1");   // series 1, station 1
    EXPECT_EQ(got[101].substr(0, 4), "  19"); // curve 99: series 3, station 19
    EXPECT_EQ(got[102], "");                  //
    EXPECT_EQ(got[103].substr(0, 4), "  20"); // curve 100
    EXPECT_EQ(got[123].substr(0, 4), "  40"); // curve 120
}

// Only a flag of exactly 1 gives a limit file, in the order elv, phs, clk, pmr, ion, wln,
// cov; one that does not open is reported and the others are still written.
TEST(Wrlim, FlagsAndAFileThatDoesNotOpen) {
    rig::Rig r;
    Lims l;
    l.satellites({4});
    std::filesystem::create_directory(r.path("clk.lim"));
    const double t = rig::tday(2021, 1, 1);
    l.write(t, t, 1, {1, 2, 1, -1, 1, 0, 1});
    geodesy::uflushall();
    EXPECT_EQ(fileLines(r, "elv.lim").size(), 4u);
    EXPECT_EQ(fileLines(r, "ion.lim").size(), 4u);
    EXPECT_EQ(fileLines(r, "cov.lim"),
              (std::vector<std::string>{"001 00 00  0.00    0", "001 00 00  0.00", " 4",
                                        "   1  -99999999.000   99999999.000"}));
    for (const char* none : {"phs.lim", "pmr.lim", "wln.lim"})
        EXPECT_FALSE(std::filesystem::exists(r.path(none))) << none;
    EXPECT_EQ(r.summary(),
              (std::vector<std::string>{" ERROR: IOSTAT=   21 OPENING LU= 10, \"clk.lim\"."}));
}
