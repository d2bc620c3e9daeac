// Plot and limit files through the real kolvane: the example job over its first minute
// line by line, flags other than 1, a plot file that does not open, a stop before the
// start, and a whole day of four stations with every plot on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dbreader.h"
#include "e2e.h"

namespace {

// The example job (station 1 delf, station 2 wsra) from 00:00:00 to the stop time, with a
// cut-off of 15 degrees and the plot flags in control-file order elv, cov, phs, clk, pmr,
// ion, wln.
void exampleJob(const e2e::Job& job, const std::string& stop, const std::string& flags,
                const std::string& start = "2021 1 1 0 0 0") {
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "delf.pom", "wsra.pom"})
        job.copy(e2e::example(f), f);
    job.write("kolvane.inp", "plots\n" + start + " " + stop + "\n30 15 2 0 0 0 0\n" +
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n" + flags + "\n");
}

struct Type {
    std::string name;
    int nser;
    std::string title;
};
// In control-file order.
const std::vector<Type> types = {
    {"elv", 1, "ELV (deg)"},      {"cov", 1, "COVERAGE"},    {"phs", 2, "PHS RES (cy)"},
    {"clk", 2, "RCVR CLK (us)"},  {"pmr", 3, "PHS-RNG (m)"}, {"ion", 1, "ION RES (cy)"},
    {"wln", 1, "WIDE LANE (cy)"},
};

// One epoch record of a plot file: its epoch line, satellites and values (satellite by
// satellite, series by series, station by station).
struct Record {
    std::string epoch;
    std::vector<int> svs;
    std::vector<double> values;
};

struct PlotFile {
    std::vector<std::string> header;
    std::vector<Record> records;
    bool ok = true; // every line of the layout that was expected
};

// Reads a plot file of nsta stations and nser series, checking the layout as it goes:
// epoch lines of 30 + 3 n characters (n at most 35 here), value lines of 13-character
// values, 1440 to a line.
PlotFile readPlot(const std::string& text, int nsta, int nser) {
    const auto ls = e2e::lines(text);
    PlotFile f;
    const std::size_t nhdr = 2 + std::size_t(nsta * nser);
    for (std::size_t i = 0; i < nhdr && i < ls.size(); ++i)
        f.header.push_back(ls[i]);
    std::size_t i = nhdr;
    while (i < ls.size() && !(i + 1 == ls.size() && ls[i].empty())) {
        Record r;
        r.epoch = ls[i++];
        const int n = std::atoi(r.epoch.substr(27, 3).c_str());
        f.ok = f.ok && r.epoch.size() == 30 + 3 * std::size_t(n);
        for (int k = 0; k < n; ++k)
            r.svs.push_back(std::atoi(r.epoch.substr(30 + 3 * std::size_t(k), 3).c_str()));
        const std::size_t nval = std::size_t(n * nsta * nser);
        std::size_t lines = nval == 0 ? 1 : (nval + 1439) / 1440;
        for (; lines > 0 && i < ls.size(); --lines, ++i) {
            const std::string& l = ls[i];
            f.ok = f.ok && l.size() % 13 == 0 && l.size() <= 1440 * 13;
            for (std::size_t c = 0; c + 13 <= l.size(); c += 13) {
                f.ok = f.ok && l[c + 2] == '.' && l[c + 9] == 'E';
                r.values.push_back(std::strtod(l.substr(c, 13).c_str(), nullptr));
            }
        }
        f.ok = f.ok && r.values.size() == nval;
        f.records.push_back(r);
    }
    return f;
}

bool missing(double v) {
    return std::fabs(v + 9999.0) < 0.1;
}

// Value of satellite index k, series p, station i (from 1) of a record.
double value(const Record& r, std::size_t k, int p, int i, int nsta, int nser) {
    return r.values[(k * std::size_t(nser) + std::size_t(p - 1)) * std::size_t(nsta) +
                    std::size_t(i - 1)];
}

std::vector<std::string> after(const std::vector<std::string>& ls, const std::string& prefix,
                               std::size_t n) {
    const std::size_t i = e2e::indexOf(ls, prefix);
    std::vector<std::string> out;
    for (std::size_t k = i + 1; k < ls.size() && k <= i + n; ++k)
        out.push_back(ls[k]);
    return out;
}

const std::string hdrProgress = " WRITING THE PLOT FILE HEADERS";

} // namespace

// Three epochs of the example job with every plot on: headers with the marker names of the
// RINEX headers, epoch lines with the GPS satellites of the two stations' epoch lines in
// order of first appearance (delf's twelve, then wsra's G30; the GLONASS satellites have no
// broadcast orbit), and values that say what each plot is.
TEST(PlotRun, ExampleJobFirstMinute) {
    e2e::Job job;
    exampleJob(job, "2021 1 1 0 1 0", "1 1 1 1 1 1 1");
    ASSERT_EQ(job.run().status, 0);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    EXPECT_EQ(
        after(sum, hdrProgress, 8),
        (std::vector<std::string>{"    PMR PLOT", "    WLN PLOT", "    ION PLOT", "    ELV PLOT",
                                  "    COV PLOT", "    PHS PLOT", "    CLK PLOT", ""}));
    const std::vector<int> svs = {7, 23, 26, 20, 21, 18, 8, 27, 10, 16, 13, 15, 30};
    const std::string sats = " 13  7 23 26 20 21 18  8 27 10 16 13 15 30";
    const std::string epochs[3] = {"2021   1   1   0   0  0.000" + sats,
                                   "2021   1   1   0   0 30.000" + sats,
                                   "2021   1   1   0   1  0.000" + sats};
    for (const Type& ty : types) {
        SCOPED_TRACE(ty.name);
        const std::string text = job.read(ty.name + ".plt");
        EXPECT_NE(text.find("\r\n"), std::string::npos); // CR LF lines
        const PlotFile f = readPlot(text, 2, ty.nser);
        EXPECT_TRUE(f.ok);
        std::vector<std::string> hdr = {ty.title, "    2    " + std::to_string(ty.nser)};
        for (int p = 1; p <= ty.nser; ++p)
            for (const char* name : {"DELFT-16", "WSRA"})
                hdr.push_back(ty.nser == 1 ? std::string(name)
                                           : " (L" + std::to_string(p) + ")  " + name);
        EXPECT_EQ(f.header, hdr);
        ASSERT_EQ(f.records.size(), 3u);
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(f.records[std::size_t(e)].epoch, epochs[e]);
            EXPECT_EQ(f.records[std::size_t(e)].svs, svs);
        }
        // the plot's own meaning of its values
        int present = 0;
        for (int e = 0; e < 3; ++e)
            for (std::size_t k = 0; k < svs.size(); ++k)
                for (int p = 1; p <= ty.nser; ++p)
                    for (int i = 1; i <= 2; ++i) {
                        const double v = value(f.records[std::size_t(e)], k, p, i, 2, ty.nser);
                        if (missing(v))
                            continue;
                        ++present;
                        if (ty.name == "elv") {
                            EXPECT_GT(v, 15.0);
                            EXPECT_LE(v, 90.0);
                        } else if (ty.name == "cov") {
                            EXPECT_EQ(v, svs[k]);
                        } else if (ty.name != "clk" && e == 0) {
                            EXPECT_EQ(v, 0.0); // first value of every arc
                        }
                    }
        EXPECT_GT(present, 3 * 2 * 8 * ty.nser) << "too few values";
    }
    // One receiver clock per station and epoch: every satellite's L1 estimate agrees.
    const PlotFile clk = readPlot(job.read("clk.plt"), 2, 2);
    for (const Record& r : clk.records)
        for (int i = 1; i <= 2; ++i) {
            double lo = 1e9, hi = -1e9;
            for (std::size_t k = 0; k < svs.size(); ++k)
                if (const double v = value(r, k, 1, i, 2, 2); !missing(v))
                    lo = std::min(lo, v), hi = std::max(hi, v);
            EXPECT_LT(hi - lo, 0.5) << r.epoch << " station " << i;
        }

    // Limit files: the span, then the satellites ascending, each with the range of its
    // curves over the plot file's values.
    const std::vector<int> ascending = {7, 8, 10, 13, 15, 16, 18, 20, 21, 23, 26, 27, 30};
    for (const Type& ty : types) {
        SCOPED_TRACE(ty.name + ".lim");
        const PlotFile f = readPlot(job.read(ty.name + ".plt"), 2, ty.nser);
        const auto lim = e2e::lines(job.read(ty.name + ".lim"));
        const std::size_t block = 1 + 2 * std::size_t(ty.nser);
        ASSERT_EQ(lim.size(), 2 + ascending.size() * block);
        EXPECT_EQ(lim[0], "001 00 00  0.00    0");
        EXPECT_EQ(lim[1], "001 00 01  0.00");
        for (std::size_t b = 0; b < ascending.size(); ++b) {
            const int sv = ascending[b];
            const std::size_t at = 2 + b * block;
            EXPECT_EQ(std::atoi(lim[at].c_str()), sv);
            EXPECT_EQ(lim[at].size(), 2u);
            std::size_t k = 0;
            while (svs[k] != sv)
                ++k;
            std::size_t line = at + 1;
            for (int p = 1; p <= ty.nser; ++p)
                for (int i = 1; i <= 2; ++i, ++line) {
                    double hi = -99999999.0, lo = 99999999.0;
                    for (const Record& r : f.records)
                        if (const double v = value(r, k, p, i, 2, ty.nser); !missing(v))
                            hi = std::max(hi, v), lo = std::min(lo, v);
                    const std::string& l = lim[line];
                    ASSERT_EQ(l.size(), 34u);
                    EXPECT_EQ(std::atoi(l.substr(0, 4).c_str()), i);
                    const double lmax = std::strtod(l.substr(4, 15).c_str(), nullptr);
                    const double lmin = std::strtod(l.substr(19, 15).c_str(), nullptr);
                    // the plot file holds six digits, the limit file three decimals
                    EXPECT_NEAR(lmax, hi, 1e-3 + 1e-5 * std::fabs(hi)) << l;
                    EXPECT_NEAR(lmin, lo, 1e-3 + 1e-5 * std::fabs(lo)) << l;
                }
        }
    }
}

// A flag of 2 or -1 gives the file with its header and no records, and no limit file; a
// flag of 0 gives neither.
TEST(PlotRun, FlagsOtherThanOne) {
    e2e::Job job;
    exampleJob(job, "2021 1 1 0 1 0", "1 2 -1 1 0 1 1");
    ASSERT_EQ(job.run().status, 0);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    EXPECT_EQ(after(sum, hdrProgress, 7),
              (std::vector<std::string>{"    WLN PLOT", "    ION PLOT", "    ELV PLOT",
                                        "    COV PLOT", "    PHS PLOT", "    CLK PLOT", ""}));
    const std::map<std::string, std::size_t> recs = {{"elv", 3}, {"cov", 0}, {"phs", 0},
                                                     {"clk", 3}, {"ion", 3}, {"wln", 3}};
    for (const auto& [name, n] : recs) {
        const int nser = name == "phs" || name == "clk" ? 2 : 1;
        const PlotFile f = readPlot(job.read(name + ".plt"), 2, nser);
        EXPECT_EQ(f.header.size(), 2u + 2 * std::size_t(nser)) << name;
        EXPECT_EQ(f.records.size(), n) << name;
        EXPECT_EQ(job.exists(name + ".lim"), n > 0) << name;
    }
    EXPECT_FALSE(job.exists("pmr.plt"));
    EXPECT_FALSE(job.exists("pmr.lim"));
}

// A plot file that does not open ends the run with the open status; the files opened
// before it keep their headers.
TEST(PlotRun, PlotFileThatDoesNotOpen) {
    e2e::Job job;
    exampleJob(job, "2021 1 1 0 1 0", "1 1 1 1 1 1 1");
    std::filesystem::create_directory(job.dir() + "/elv.plt");
    const auto r = job.run();
    EXPECT_EQ(r.status, 0);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::vector<std::string> want = {"    PMR PLOT",
                                           "    WLN PLOT",
                                           "    ION PLOT",
                                           " ERROR: IOSTAT=   21 OPENING LU= 16, \"elv.plt\".",
                                           "",
                                           " TERMINATION WITH IOS=   21 AT MM/DD/YY HH:MM"};
    EXPECT_EQ(after(sum, hdrProgress, 10), want);
    const auto con = e2e::masked(r.console);
    EXPECT_NE(e2e::indexOf(con, " ERROR: IOSTAT=   21 OPENING LU= 16, \"elv.plt\"."), con.size());
    EXPECT_EQ(e2e::lines(job.read("ion.plt")),
              (std::vector<std::string>{"ION RES (cy)", "    2    1", "DELFT-16", "WSRA"}));
    EXPECT_EQ(e2e::lines(job.read("pmr.plt")).size(), 8u);
    for (const char* none : {"cov.plt", "phs.plt", "clk.plt", "elv.lim", "ion.lim"})
        EXPECT_FALSE(job.exists(none)) << none;
}

// A stop before the start: no epochs and no satellites; the plot files hold their headers
// and each limit file its start line, with the earlier time, and its stop line.
TEST(PlotRun, StopBeforeStart) {
    e2e::Job job;
    exampleJob(job, "2021 1 1 0 0 0", "1 1 1 1 1 1 1", "2021 1 1 1 0 0");
    ASSERT_EQ(job.run().status, 0);
    for (const Type& ty : types) {
        EXPECT_EQ(e2e::lines(job.read(ty.name + ".lim")),
                  (std::vector<std::string>{"001 00 00  0.00    0", "001 01 00  0.00"}))
            << ty.name;
        EXPECT_EQ(e2e::lines(job.read(ty.name + ".plt")).size(), 2u + 2 * std::size_t(ty.nser))
            << ty.name;
    }
}

// A whole day of four stations with every plot on stays fast, and every file holds one
// record per epoch in the layout, of a sane size.
TEST(PlotRun, WholeDayOfFourStations) {
    e2e::Job job;
    const std::vector<std::string> obs = {"zimm0010.21o", "cn000010.21o", "delf0010.21o",
                                          "wsra0010.21o"};
    for (const auto& f : obs)
        job.copy(e2e::testdata("job-2021-001/" + f), f);
    for (const char* f : {"zimm.pom", "cn00.pom", "delf.pom", "wsra.pom", "brdc0010.21n"})
        job.copy(e2e::testdata(std::string("job-2021-001/") + f), f);
    job.write("kolvane.inp", "day\n2021 1 1 0 0 0 2021 1 1 23 59 30\n30 10 4 0 0 0 0\n"
                             "zimm0010.21o\ncn000010.21o\ndelf0010.21o\nwsra0010.21o\n"
                             "brdc0010.21n\n1 1 1 1 1 1 1\n");
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(job.run().status, 0);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(secs, 60.0); // about a second in an optimised build
    for (const Type& ty : types) {
        SCOPED_TRACE(ty.name);
        const std::string text = job.read(ty.name + ".plt");
        const PlotFile f = readPlot(text, 4, ty.nser);
        EXPECT_TRUE(f.ok);
        ASSERT_EQ(f.records.size(), 2880u);
        EXPECT_EQ(f.records.front().epoch.substr(0, 27), "2021   1   1   0   0  0.000");
        EXPECT_EQ(f.records.back().epoch.substr(0, 27), "2021   1   1  23  59 30.000");
        std::size_t nsv = 0;
        for (const Record& r : f.records)
            nsv += r.svs.size();
        // GPS satellites in view of four European stations: some 12 to 20 an epoch
        EXPECT_GT(nsv, 2880u * 12);
        EXPECT_LT(nsv, 2880u * 21);
        // a value takes 13 characters; epoch lines and line ends are small beside them
        const std::size_t values = nsv * 4 * std::size_t(ty.nser);
        EXPECT_GT(text.size(), values * 13);
        EXPECT_LT(text.size(), values * 13 + 2880u * 120 + 1000);
        EXPECT_TRUE(job.exists(ty.name + ".lim"));
    }
}

// Delft's observations taken at 80 S, 4.4 E, up to just below the height where the seasonal
// model of 1 January reaches the pole of the troposphere's water vapour term (-237.3 C,
// some 37.66 km up): the delay of such thin air is ordinary. The station keeps the
// satellites it has 20 km up, in the same station line of the summary, and every plot
// value and database value is finite, the plot values in their usual form.
TEST(PlotRun, StationJustWarmerThanThePoleOfTheVapourTerm) {
    const auto run = [](const e2e::Job& job, const char* xyz) {
        for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "wsra.pom"})
            job.copy(e2e::example(f), f);
        job.write("delf.pom", std::string(xyz) + "\n0 0 0.05 0\n20 1013.25 50\nX\n");
        job.write("kolvane.inp", "polar\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 1 1 0\n"
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n");
        EXPECT_EQ(job.run().status, 0);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        const std::size_t i = e2e::indexOf(sum, "  delf ");
        return i < sum.size() ? sum[i] : std::string();
    };
    std::string delf20;
    {
        e2e::Job job;
        delf20 = run(job, "1111352.720506 85513.931367 -6279239.115983"); // 20 km, -125.1 C
        ASSERT_EQ(delf20.substr(0, 22), "  delf          53    ");
    }
    const struct {
        const char* xyz;
        const char* what;
    } cases[] = {
        {"1114296.039195 85740.407397 -6295980.847784", "37 km, -233.109 C"},
        {"1114399.921031 85748.400669 -6296571.732436", "37.6 km, -236.922 C"},
        {"1114410.221605 85749.193255 -6296630.322573", "1 cm below the pole, -237.29994 C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        EXPECT_EQ(run(job, c.xyz), delf20);
        for (const Type& ty : types) {
            SCOPED_TRACE(ty.name);
            const PlotFile f = readPlot(job.read(ty.name + ".plt"), 2, ty.nser);
            EXPECT_TRUE(f.ok);
            EXPECT_EQ(f.records.size(), 240u);
            for (const Record& r : f.records)
                for (double v : r.values)
                    ASSERT_TRUE(std::fabs(v) < 1e9) << v;
        }
        for (const char* db : {"polardt.dat", "polaror.dat"})
            EXPECT_EQ(nonfinite(records(job.read(db))), 0) << db;
    }
}
