// The database header file: byte for byte from arrays filled here, line by line against
// its layout for a small real run, and the ephemeris line of every precise flag.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include "e2e.h"
#include "fixed.h"
#include "hdrfile.h"
#include "kolvane.h"
#include "scratch.h"

using namespace obsmerge;
using namespace geodesy;

namespace {

struct Stations {
    PerSta<std::string> staid, antnam;
    StaVec staxyz, stamet, antneu;
    PerSta<double> antl12;
    PerSv<int> allsv, isvord, svexcl;
    int nall = 0;
    Stations() {
        staid.fill("    ");
        antnam.fill(std::string(20, ' '));
    }
    void sats(std::initializer_list<int> svs) {
        nall = 0;
        for (int s : svs)
            allsv(++nall) = s;
        ordsvs(nall, allsv, isvord);
    }
    void write(const std::string& dbname, double tstart, double tstop, int nsta, int iprec) {
        wrthdr(geodesy::fixed(dbname, 8), tstart, tstop, nsta, nall, allsv, isvord, svexcl, staid,
               staxyz, stamet, antneu, antl12, VERSION, antnam, iprec,
               geodesy::fixed("brdc0010.21n", 64), geodesy::fixed("igs21385.sp3", 64));
    }
};

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

// Two stations, five satellites of which one excluded; values of every sign and one too
// wide for its field; start 01:02:03.25 of 1 January 2021, stop 23:59:30 of 31 December.
TEST(Wrthdr, WholeFileByteForByte) {
    Scratch dir;
    auto st = std::make_unique<Stations>();
    st->sats({12, 3, 30, 5, 41});
    st->svexcl(30) = 1;
    st->svexcl(7) = 1; // not of the run: changes nothing
    st->staid(1) = "delf";
    st->staid(2) = "ab c";
    const double xyz[2][3] = {{3924687.702, 301132.766, 5001910.775}, {-2.5e9, -12.34567, 0.00004}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k)
            st->staxyz(i, k) = xyz[i - 1][k - 1];
    st->stamet(1, 1) = 8.5;
    st->stamet(1, 2) = 1013.25;
    st->stamet(1, 3) = 50.0;
    st->stamet(2, 1) = -12.3456;
    st->stamet(2, 2) = 1234567890.0;
    st->stamet(2, 3) = 99.9999;
    st->antneu(1, 3) = 0.05;
    st->antneu(2, 1) = -0.001;
    st->antneu(2, 2) = 0.00005;
    st->antneu(2, 3) = 1.5;
    st->antl12(2) = 0.0123;
    st->antnam(1) = geodesy::fixed("  TRM29659.00  UNAV", 20);
    st->antnam(2) = geodesy::fixed("NULL", 20);
    st->write("abc", 59215.0 + (3723.25 / 86400.0), 59579.0 + (86370.0 / 86400.0), 2, 0);
    const std::string want = crlf({
        "* TSTRT: 2021   1   1  2  3.25  TSTOP: 2021 365  23 59 30.00",
        "* kolvane versn:1310.18",
        "* Broadcast: brdc0010.21n" + std::string(52, ' '),
        "$",
        "  TOTAL # STATIONS:  2",
        "TOTAL # SATELLITES:  4",
        " 3",
        " 5",
        "12",
        "41",
        "",
        "delf                  delf  1  1",
        "             X,Y,Z (m):  3924687.7020   301132.7660  5001910.7750",
        "          TEMP(t)  (C):        8.500",
        "          PRES(t) (mB):     1013.250",
        "          RELH(t)  (%):       50.000",
        "          CLOCK (usec):",
        " ANT - N,E,U,L1-L2 (m):       0.0000       0.0000       0.0500       0.0000    "
        "TRM29659.00  UNAV",
        "ab c                  ab c  1  1",
        "             X,Y,Z (m):**************      -12.3457        0.0000",
        "          TEMP(t)  (C):      -12.346",
        "          PRES(t) (mB):*************",
        "          RELH(t)  (%):      100.000",
        "          CLOCK (usec):",
        " ANT - N,E,U,L1-L2 (m):      -0.0010       0.0001       1.5000       0.0123    NULL",
    });
    EXPECT_EQ(dir.read("abchd.dat"), want);
    EXPECT_EQ(dir.read("kolvane.sum"), "");
}

// The ephemeris line by the precise flag; a flag other than 0 and 1 gets the error line,
// which also goes to the summary. A seven-character name cuts the suffix.
TEST(Wrthdr, EphemerisLineByPreciseFlag) {
    const std::string err = "* ERROR in the Precise Ephemeris Control flag. ";
    const struct {
        int iprec;
        std::string line;
    } cases[] = {
        {0, "* Broadcast: brdc0010.21n" + std::string(52, ' ')},
        {1, "* Precise  : igs21385.sp3" + std::string(52, ' ')},
        {2, err},
        {-1, err},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iprec);
        Scratch dir;
        auto st = std::make_unique<Stations>();
        st->write("ABCDEFG", 59215.0, 59215.5, 0, c.iprec);
        const auto lines = e2e::lines(dir.read("ABCDEFGhd.da"));
        ASSERT_EQ(lines.size(), 7u); // no satellite, no station: the empty line ends it
        EXPECT_EQ(lines[2], c.line);
        EXPECT_EQ(lines[2].size(), c.iprec == 0 || c.iprec == 1 ? 77u : 47u);
        EXPECT_EQ(lines[5], "TOTAL # SATELLITES:  0");
        EXPECT_EQ(lines[6], "");
        EXPECT_EQ(dir.read("kolvane.sum"), c.line == err ? err + "\r\n" : "");
    }
}

// GPS satellites of the epoch lines of a RINEX 2 observation file up to a time of the
// first day (seconds), read with the header's type count.
std::set<int> gpsseen(const std::string& path, double upto) {
    std::ifstream f(path, std::ios::binary);
    std::string l;
    int ntypes = 0;
    while (std::getline(f, l) && l.find("END OF HEADER") == std::string::npos)
        if (l.find("# / TYPES OF OBSERV") != std::string::npos)
            ntypes = std::stoi(l.substr(0, 6));
    std::set<int> out;
    while (std::getline(f, l)) {
        const double t = std::stoi(l.substr(10, 2)) * 3600 + std::stoi(l.substr(13, 2)) * 60 +
                         std::stod(l.substr(15, 11));
        const int nsat = std::stoi(l.substr(29, 3));
        std::string sats = l.substr(32, 36);
        for (int k = 12; k < nsat; k += 12) {
            std::getline(f, l);
            sats += l.substr(32, 36);
        }
        for (int k = 0; k < nsat; ++k)
            if ((sats[3 * k] == 'G' || sats[3 * k] == ' ') && t <= upto)
                out.insert(std::stoi(sats.substr(3 * k + 1, 2)));
        for (int k = 0; k < nsat * ((ntypes + 4) / 5); ++k)
            std::getline(f, l);
        if (t > upto)
            break;
    }
    return out;
}

// Two stations of the example job over five epochs: the header file against its layout,
// the satellites seen in the observation files and the values of the station files (the
// weather values come from the seasonal model: their layout only).
TEST(HeaderRun, ExampleJobLayout) {
    e2e::Job job;
    e2e::copyExample(job);
    job.write("kolvane.inp", "hdr\n2021 1 1 0 0 0 2021 1 1 0 2 0\n30 15 2 0 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
    const e2e::Result r = job.run();
    ASSERT_EQ(r.status, 0);
    const std::string text = job.read("hdrhd.dat");
    const auto lines = e2e::lines(text);
    std::size_t crlfs = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++crlfs;
    EXPECT_EQ(crlfs, lines.size()); // every line ends with CR LF
    std::set<int> svs = gpsseen(e2e::example("delf0010.21o"), 120.0);
    for (int s : gpsseen(e2e::example("wsra0010.21o"), 120.0))
        svs.insert(s);
    ASSERT_EQ(svs.size(), 13u);

    std::vector<std::string> want = {
        "* TSTRT: 2021   1   0  0  0.00  TSTOP: 2021   1   0  2  0.00",
        "* kolvane versn:1310.18",
        "* Broadcast: brdc0010.21n" + std::string(52, ' '),
        "$",
        "  TOTAL # STATIONS:  2",
        "TOTAL # SATELLITES: 13",
    };
    for (int s : svs)
        want.push_back((s < 10 ? " " : "") + std::to_string(s));
    want.push_back("");
    ASSERT_EQ(lines.size(), want.size() + 14);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(want.size())), want);

    // per station seven lines: labels of 23 characters, then fields of fixed width with
    // the decimal point in its place
    auto fields = [](const std::string& l, int n, std::size_t w, std::size_t d) {
        ASSERT_GE(l.size(), 23 + n * w) << l;
        for (int k = 0; k < n; ++k) {
            const std::string f = l.substr(23 + std::size_t(k) * w, w);
            EXPECT_EQ(f[w - d - 1], '.') << l;
            EXPECT_NO_THROW((void)std::stod(f)) << l;
        }
    };
    // coordinates and antenna as the station files give them
    const struct {
        const char *id, *xyz, *ant;
    } stations[] = {
        {"delf", "  3924687.7020   301132.7660  5001910.7750",
         "       0.0000       0.0000       0.0500       0.0000    TRM29659.00     UNAV"},
        {"wsra", "  3828736.1370   443304.7380  5064884.5080",
         "       0.0000       0.0000       0.3888       0.0000    AOAD/M_T        DUTD"},
    };
    std::size_t i = want.size();
    for (const auto& sta : stations) {
        const std::string id = sta.id;
        SCOPED_TRACE(id);
        EXPECT_EQ(lines[i], id + std::string(18, ' ') + id + "  1  1");
        EXPECT_EQ(lines[i + 1], std::string("             X,Y,Z (m):") + sta.xyz);
        const char* met[] = {
            "          TEMP(t)  (C):", "          PRES(t) (mB):", "          RELH(t)  (%):"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(lines[i + 2 + std::size_t(k)].substr(0, 23), met[k]);
            EXPECT_EQ(lines[i + 2 + std::size_t(k)].size(), 36u);
            fields(lines[i + 2 + std::size_t(k)], 1, 13, 3);
        }
        EXPECT_EQ(lines[i + 5], "          CLOCK (usec):");
        EXPECT_EQ(lines[i + 6], std::string(" ANT - N,E,U,L1-L2 (m):") + sta.ant);
        i += 7;
    }
    // after its progress line, nothing on the summary
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::size_t p = e2e::indexOf(sum, " WRITE THE *hd.dat FILE ");
    ASSERT_LT(p + 2, sum.size());
    EXPECT_EQ(sum[p + 1], "");
    EXPECT_EQ(sum[p + 2].substr(0, 28), " WRITE THE PLOT LIMIT FILES ");
}

// A precise flag of 2 runs as a precise run; the header file, the summary and the console
// carry the error line in place of the ephemeris line, and the run ends normally.
TEST(HeaderRun, PreciseFlagOtherThanOne) {
    e2e::Job job;
    e2e::copyExample(job);
    job.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
    job.write("kolvane.inp", "hdr\n2021 1 1 0 0 0 2021 1 1 0 2 0\n30 15 2 2 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\nigs21385.sp3\n"
                             "0 0 0 0 0 0 0\n");
    const e2e::Result r = job.run();
    ASSERT_EQ(r.status, 0);
    const std::string err = "* ERROR in the Precise Ephemeris Control flag. ";
    const auto hd = e2e::lines(job.read("hdrhd.dat"));
    ASSERT_GE(hd.size(), 3u);
    EXPECT_EQ(hd[2], err);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const auto con = e2e::masked(r.console);
    for (const auto* l : {&sum, &con}) {
        const std::size_t p = e2e::indexOf(*l, " WRITE THE *hd.dat FILE ");
        ASSERT_LT(p + 1, l->size());
        EXPECT_EQ((*l)[p + 1], err);
    }
    EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    EXPECT_EQ(con.back(), "0");
}

} // namespace
